// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_setup.h"

#include <cstdio>

#include "host/state_file.h"

namespace host {

// Each option takes the argument after it as its value. --set accumulates its values in order,
// while a repeated --plugin or --state keeps only the last.
bool TakeSetupOption(const std::string& option, ArgumentReader& reader, PluginSetup& setup) {
  if (option == "--plugin") {
    setup.plugin = reader.TakeValue(option);
  } else if (option == "--state") {
    setup.state = reader.TakeValue(option);
  } else if (option == "--set") {
    setup.settings.push_back(reader.TakeValue(option));
  } else {
    return false;
  }
  return true;
}

void PrintNotes(const std::vector<AppliedSetting>& settings) {
  for (const AppliedSetting& setting : settings) {
    // Only settings that carry a note are printed; the others are silent.
    if (!setting.note.empty()) std::fprintf(stderr, "zeft-host: note: %s\n", setting.note.c_str());
  }
}

// The state is loaded first, so --set values override what it restored.
std::vector<AppliedSetting> ApplySetup(Plugin& plugin, const PluginSetup& setup) {
  if (!setup.state.empty()) LoadState(plugin, setup.state);
  return ApplySettings(plugin, setup.settings);
}

}  // namespace host
