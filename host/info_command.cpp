// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host info`: everything a plug-in's descriptor and dispatcher declare.
#include <cstdio>
#include <string>
#include <vector>

#include "host/command.h"
#include "host/command_line.h"
#include "host/plugin_host.h"
#include "host/plugin_locator.h"
#include "host/plugin_report.h"

namespace host {
namespace {

struct FlagName {
  VstInt32 flag;
  const char* name;
};

constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "HasEditor"},         {effFlagsCanReplacing, "CanReplacing"},
    {effFlagsProgramChunks, "ProgramChunks"}, {effFlagsIsSynth, "IsSynth"},
    {effFlagsNoSoundInStop, "NoSoundInStop"}, {effFlagsCanDoubleReplacing, "CanDoubleReplacing"},
};

// The texts hosts commonly ask about.
constexpr const char* kCanDoTexts[] = {
    "sendVstEvents",      "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "offline",          "midiProgramNames", "bypass",
};

std::string FlagNames(VstInt32 flags) {
  std::string names;
  for (const FlagName& entry : kFlagNames) {
    if ((flags & entry.flag) == 0) continue;
    names += names.empty() ? "" : " ";
    names += entry.name;
    flags &= ~entry.flag;
  }
  if (flags != 0) {
    char unknown[32];
    std::snprintf(unknown, sizeof unknown, "%s0x%x", names.empty() ? "" : " ",
                  static_cast<unsigned>(flags));
    names += unknown;
  }
  return names.empty() ? "(none)" : names;
}

const char* CanDoAnswer(VstIntPtr answer) {
  if (answer > 0) return "yes";
  return answer < 0 ? "no" : "don't know";
}

void PrintInfo(Plugin& plugin) {
  const AEffect& effect = plugin.effect();
  std::printf("Plug-in:         %s\n", plugin.path().c_str());
  std::printf("Effect name:     %s\n", plugin.EffectName().c_str());
  std::printf("Vendor:          %s\n", plugin.VendorString().c_str());
  std::printf("Product:         %s\n", plugin.ProductString().c_str());
  std::printf("Vendor version:  %d\n", plugin.VendorVersion());
  std::printf("VST version:     %d\n", plugin.VstVersion());
  std::printf("Unique ID:       %s\n", UniqueIdText(effect.uniqueID).c_str());
  std::printf("Flags:           %s\n", FlagNames(effect.flags).c_str());
  std::printf("Inputs:          %d\n", effect.numInputs);
  std::printf("Outputs:         %d\n", effect.numOutputs);
  std::printf("Initial delay:   %d\n", effect.initialDelay);
  std::printf("Programs:        %d\n", effect.numPrograms);
  std::printf("Parameters:      %d\n", effect.numParams);
  PrintParameters(plugin);
  std::printf("canDo:\n");
  for (const char* text : kCanDoTexts) {
    std::printf("  %-20s %s\n", text, CanDoAnswer(plugin.CanDo(text)));
  }
  if (plugin.HasFlag(effFlagsProgramChunks)) {
    std::printf("Chunk size:      %ld bytes\n", static_cast<long>(plugin.ChunkSize()));
  } else {
    std::printf("Chunk size:      none (programs are not chunks)\n");
  }
}

int RunInfo(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  std::string path = kDefaultPlugin;
  if (!reader.Done()) path = reader.Take();
  if (!reader.Done()) throw HostError("info takes one plug-in, not '" + reader.Peek() + "'");
  Plugin plugin(path);
  PrintInfo(plugin);
  return 0;
}

}  // namespace

const Command kInfoCommand{
    "info",
    "[PLUGIN]",
    "Loads a VST 2.4 plug-in and prints what it declares.",
    "Prints the descriptor (flags, unique ID, inputs, outputs, programs), every\n"
    "parameter with its name, label, display text and normalised value, the\n"
    "effect name, vendor, product, vendor version, VST version, the answers to\n"
    "the common canDo texts and the size of the state chunk.\n"
    "PLUGIN is a path, or a name looked for beside zeft-host, in $VST_PATH,\n"
    "~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/lib/vst, /usr/local/lib/lxvst\n"
    "and /usr/lib/lxvst; it defaults to ZEFT.so.\n",
    RunInfo,
};

}  // namespace host
