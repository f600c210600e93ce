// SPDX-License-Identifier: GPL-3.0-or-later
// A zeft-host command: its name, how it is called, what it does, and the
// function that runs it on the arguments after its name.
#pragma once

#include <string>
#include <vector>

namespace host {

using Arguments = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;    // one line: the arguments after the command's name
  const char* summary;  // one line for the list of commands
  const char* details;  // the rest of `zeft-host COMMAND --help`
  int (*run)(const Arguments& arguments);
};

extern const Command kInfoCommand;
extern const Command kProcessCommand;
extern const Command kBenchCommand;
extern const Command kGenerateCommand;
extern const Command kCompareCommand;
extern const Command kSnapshotCommand;
extern const Command kStateCommand;
extern const Command kValidateCommand;
extern const Command kParamsCommand;

}  // namespace host
