// SPDX-License-Identifier: GPL-3.0-or-later
// zeft-host: loads VST 2.4 plug-ins and VST3 modules, shows what they
// declare and renders audio files through them.
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>

#include "host/command.h"
#include "host/plugin_host.h"
#include "host/signal_cleanup.h"

namespace {

// Add a command here and it is listed, helped and dispatched.
constexpr const host::Command* kCommands[] = {
    &host::kInfoCommand,     &host::kParamsCommand,   &host::kProcessCommand,
    &host::kBenchCommand,    &host::kGenerateCommand, &host::kCompareCommand,
    &host::kSnapshotCommand, &host::kStateCommand,    &host::kValidateCommand,
};

// Names are padded to 9 columns so that the summaries line up.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: zeft-host COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const host::Command* command : kCommands) {
    std::fprintf(out, "  %-9s %s\n", command->name, command->summary);
  }
  std::fprintf(out,
               "\n`zeft-host COMMAND --help` describes a command; `zeft-host --version` tells "
               "the version.\n");
}

// The bare word "help" counts only as the first word; arguments after a command are checked by
// WantsHelp, which accepts only --help and -h.
bool IsHelp(const char* word) {
  return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0 ||
         std::strcmp(word, "help") == 0;
}

void PrintHelp(const host::Command& command) {
  std::printf("usage: zeft-host %s %s\n\n%s\n\n%s", command.name, command.usage, command.summary,
              command.details);
}

const host::Command* FindCommand(const char* name) {
  for (const host::Command* command : kCommands) {
    if (std::strcmp(command->name, name) == 0) return command;
  }
  return nullptr;
}

// Any position counts, so --help anywhere after the command name prints the command's help instead
// of running it.
bool WantsHelp(const host::Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const std::span<char*> words(argv, static_cast<std::size_t>(argc));
  // No command at all is a usage error: the list goes to standard error with status 2. Asking for
  // help prints the same list to standard output with status 0.
  if (words.size() < 2 || IsHelp(words[1])) {
    PrintUsage(words.size() < 2 ? stderr : stdout);
    return words.size() < 2 ? 2 : 0;
  }
  if (std::strcmp(words[1], "--version") == 0) {
    std::printf("zeft-host %s\n", ZEFT_HOST_VERSION);
    return 0;
  }
  const host::Command* command = FindCommand(words[1]);
  if (command == nullptr) {
    std::fprintf(stderr, "zeft-host: unknown command '%s' (try zeft-host --help)\n", words[1]);
    return 2;
  }
  // The program's name and the command's name are dropped; the remaining words are handed to the
  // command.
  const host::Arguments arguments(words.begin() + 2, words.end());
  if (WantsHelp(arguments)) {
    PrintHelp(*command);
    return 0;
  }
  // Installed only once a command is about to run; the help, version and unknown-command paths
  // return before it.
  host::InstallSignalCleanup();
  try {
    // A HostError's message is printed as it stands, while any other exception is prefixed with
    // the command's name; either way the exit status is 1.
    return command->run(arguments);
  } catch (const host::HostError& error) {
    std::fprintf(stderr, "zeft-host: %s\n", error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zeft-host: %s: %s\n", command->name, error.what());
  }
  return 1;
}
