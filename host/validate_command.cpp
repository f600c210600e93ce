// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host validate`: checks a VST 2.4 plug-in or a VST3 module the way
// demanding hosts and plug-in validators exercise one, and reports each check.
#include <cstdio>
#include <random>
#include <vector>

#include "host/command.h"
#include "host/command_line.h"
#include "host/plugin_host.h"
#include "host/plugin_locator.h"
#include "host/validator/check_groups.h"
#include "host/validator/group_runner.h"

namespace host {
namespace {

using validator::CheckGroup;

// Generous: sanitizer builds run many times slower than release ones.
constexpr unsigned kGroupTimeoutSeconds = 900;

// What the command line asked for, filled in by ParseRequest and used by SelectGroups and
// RunValidate.
struct ValidateRequest {
  validator::ValidationOptions options;
  std::vector<std::string> only;  // group names; empty for all
};

// Empty names are dropped. For example, "a,,b" gives "a" and "b", and "a," gives "a". An empty
// text gives no names, so `--only ""` selects every group.
std::vector<std::string> SplitNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) names.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

// When no --seed is given, the seed comes from std::random_device, and RunValidate prints it so
// the run can be repeated.
ValidateRequest ParseRequest(const Arguments& arguments) {
  ValidateRequest request;
  request.options.plugin = kDefaultPlugin;
  request.options.seed = std::random_device{}();
  bool pluginGiven = false;
  ArgumentReader reader(arguments);
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    // The first operand is the plug-in; any further operand is rejected.
    if (reader.TookOperand() && !pluginGiven) {
      request.options.plugin = argument;
      pluginGiven = true;
    } else if (reader.TookOperand()) {
      throw HostError("validate: unexpected argument " + argument);
    } else if (argument == "--seed") {
      // The seed must be between 0 and 0x7FFFFFFF; ParseInteger rejects other values.
      request.options.seed = static_cast<std::uint64_t>(
          ParseInteger(reader.TakeValue(argument), argument, 0, 0x7FFFFFFF));
    } else if (argument == "--quick") {
      request.options.quick = true;
    } else if (argument == "--only") {
      // A later --only replaces an earlier one rather than adding to it.
      request.only = SplitNames(reader.TakeValue(argument));
    } else {
      throw HostError("validate: unexpected argument " + argument);
    }
  }
  // This runs after the loop, so the default plug-in is located too, the same way as a named one.
  request.options.plugin = LocatePlugin(request.options.plugin);
  return request;
}

// The load group always runs first; --only picks among the others.
std::vector<CheckGroup> SelectGroups(const std::vector<std::string>& only) {
  const auto all = validator::AllGroups();
  std::vector<CheckGroup> groups{all.front()};
  // Every name is checked before any group is selected, so an unknown name stops the run before
  // any check runs. Naming load is accepted, but it is not added a second time.
  for (const std::string& name : only) {
    bool known = false;
    for (const CheckGroup& group : all) known = known || name == group.name;
    if (!known) throw HostError("validate: no group of checks is called " + name);
  }
  // Groups keep the order of AllGroups, not the order given to --only. A name given twice still
  // adds its group once.
  for (const CheckGroup& group : all.subspan(1)) {
    bool wanted = only.empty();
    for (const std::string& name : only) wanted = wanted || name == group.name;
    if (wanted) groups.push_back(group);
  }
  return groups;
}

// Parses the request and selects the groups, so any error in them is thrown before the header line
// is printed.
int RunValidate(const Arguments& arguments) {
  const ValidateRequest request = ParseRequest(arguments);
  const std::vector<CheckGroup> groups = SelectGroups(request.only);
  std::printf("validating %s with seed %llu%s\n", request.options.plugin.c_str(),
              static_cast<unsigned long long>(request.options.seed),
              request.options.quick ? ", quick" : "");
  const validator::RunTotals totals =
      validator::RunGroups(request.options, groups, kGroupTimeoutSeconds);
  std::printf("%d passed, %d failed", totals.passed, totals.failed);
  if (totals.skipped > 0) std::printf(", %d skipped", totals.skipped);
  std::printf("\n");
  // Skipped checks do not change the exit status; only a failed check gives 1.
  return totals.failed == 0 ? 0 : 1;
}

}  // namespace

const Command kValidateCommand{
    "validate",
    "[PLUGIN] [--seed N] [--quick] [--only GROUP,...]",
    "Checks a VST 2.4 plug-in or a VST3 module as demanding hosts exercise it.",
    "Runs groups of checks on the plug-in (found as for `info`; default\n"
    "ZEFT.so) and prints each with pass, FAIL or skip, then \"N passed, N\n"
    "failed\". Exits with 1 when a check failed. Each group runs in a process of\n"
    "its own, so a crash or a hang fails that group and the run goes on. A\n"
    "VST3 module is checked through the VST 2.4 view zeft-host drives it by.\n"
    "\n"
    "groups: load, lifecycle, description, dispatcher, processing, signals,\n"
    "parameters, state, editor (needs DISPLAY), threads, realtime, memory,\n"
    "timing, session (what DAW sessions do: parameters from two threads at\n"
    "once, automation with the editor open (needs DISPLAY), a rate set while\n"
    "resumed, values out of range, foreign states). The realtime and memory\n"
    "groups watch the allocator, which builds with a sanitizer do not allow;\n"
    "they are skipped there.\n"
    "\n"
    "  --seed N         the random choices of this run (default: a new one,\n"
    "                   printed first); the same seed repeats a run\n"
    "  --quick          fewer repetitions and shorter runs\n"
    "  --only GROUP,... only these groups (after load)\n",
    RunValidate,
};

}  // namespace host
