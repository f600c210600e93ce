// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host params`: what each parameter of a plug-in shows, so that
// settings for --set can be written without opening a DAW.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "host/command.h"
#include "host/command_line.h"
#include "host/parameter_settings.h"
#include "host/plugin_locator.h"

namespace host {
namespace {

constexpr double kSampleRate = 48000.0;
constexpr VstInt32 kBlockSize = 512;

// Prints "over 1000" when DescribeParameter saw a different text at every one of its 1001 sweep
// values; otherwise it prints the count of distinct texts, so a parameter showing only "Off" and
// "On" prints 2.
std::string Steps(const ParameterDescription& description) {
  return description.continuous ? "over 1000" : std::to_string(description.steps);
}

void PrintDescriptions(const std::vector<ParameterDescription>& descriptions) {
  // Each width starts at the length of its column heading ("Name" 4, "Label" 5, "Default" 7), so
  // no column is narrower than its heading, and then grows to its longest entry.
  std::size_t name = 4, label = 5, atZero = 4, atOne = 4, current = 7;
  for (const ParameterDescription& d : descriptions) {
    name = std::max(name, d.name.size());
    label = std::max(label, d.label.size());
    atZero = std::max(atZero, d.atZero.size());
    atOne = std::max(atOne, d.atOne.size());
    current = std::max(current, d.atCurrent.size());
  }
  // printf's * field width must be an int, so the size_t widths are converted here.
  const auto w = [](std::size_t width) { return static_cast<int>(width); };
  std::printf("  %5s  %-*s  %-*s  %-*s  %-*s  %-*s  %s\n", "Index", w(name), "Name", w(label),
              "Label", w(atZero), "At 0", w(atOne), "At 1", w(current), "Default", "Steps");
  // The row number is the parameter index, because RunParams pushes the descriptions in index
  // order starting at 0.
  for (std::size_t i = 0; i < descriptions.size(); ++i) {
    const ParameterDescription& d = descriptions[i];
    std::printf("  %5zu  %-*s  %-*s  %-*s  %-*s  %-*s  %s\n", i, w(name), d.name.c_str(), w(label),
                d.label.empty() ? "-" : d.label.c_str(), w(atZero), d.atZero.c_str(), w(atOne),
                d.atOne.c_str(), w(current), d.atCurrent.c_str(), Steps(d).c_str());
  }
}

int RunParams(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  std::string name = kDefaultPlugin;
  // An optional plug-in name comes first when the next argument is not an option; otherwise the
  // default plug-in is used.
  if (!reader.Done() && !reader.NextIsOption()) name = reader.Take();
  // params takes no options, so anything left after the name is rejected, option or not.
  if (!reader.Done()) throw HostError("params: unexpected argument " + reader.Peek());
  Plugin plugin(name);
  // The plug-in is started before any parameter is read, and the current value is read straight
  // after loading, which makes it the freshly loaded default.
  plugin.Start(kSampleRate, kBlockSize);
  std::vector<ParameterDescription> descriptions;
  // Every description is gathered before anything is printed, because PrintDescriptions needs all
  // rows to size its columns.
  for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
    descriptions.push_back(DescribeParameter(plugin, i));
  }
  std::printf("%s (%s): %d parameters\n", plugin.EffectName().c_str(), plugin.path().c_str(),
              plugin.effect().numParams);
  PrintDescriptions(descriptions);
  return 0;
}

}  // namespace

const Command kParamsCommand{
    "params",
    "[PLUGIN]",
    "Lists what each parameter of a plug-in shows, for --set.",
    "For each parameter: its index and name, its unit label (- for none), the\n"
    "value it shows at 0 and at 1 and freshly loaded, and how many steps it\n"
    "shows between them (looked at in 1001 even steps; \"over 1000\" for a\n"
    "parameter that shows a different value at each). --set takes a name or an\n"
    "index and any value shown; a number between two steps takes the nearer.\n"
    "PLUGIN is found as for `info`; it defaults to ZEFT.so.\n",
    RunParams,
};

}  // namespace host
