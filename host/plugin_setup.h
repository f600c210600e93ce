// SPDX-License-Identifier: GPL-3.0-or-later
// The options that pick a plug-in and the state it starts from, shared by
// the commands that load one: --plugin PATH, --state FILE and --set
// NAME=VALUE (repeatable).
#pragma once

#include <string>
#include <vector>

#include "host/command_line.h"
#include "host/parameter_settings.h"
#include "host/plugin_locator.h"

namespace host {

struct PluginSetup {
  std::string plugin = kDefaultPlugin;  // a path, or a name to look for
  std::string state;                  // a saved state restored first, or empty
  std::vector<std::string> settings;  // NAME=VALUE, applied in order after the state
};

// Takes the value after `option` into `setup` when it is one of the three
// options; false for any other argument.
bool TakeSetupOption(const std::string& option, ArgumentReader& reader, PluginSetup& setup);

// Restores the state, if any, then applies the settings; call it once the
// plug-in is resumed. Throws HostError.
std::vector<AppliedSetting> ApplySetup(Plugin& plugin, const PluginSetup& setup);

// The notes of settings that took a nearby value, on standard error.
void PrintNotes(const std::vector<AppliedSetting>& settings);

}  // namespace host
