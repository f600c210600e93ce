// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host info`: everything a plug-in's descriptor and dispatcher declare.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/vst3/module.h"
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

// The table's order is the order FlagNames prints the names in.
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

// Names the set bits the table knows, in table order, and clears each one it names; whatever
// remains is printed as one hex number. A value holding CanReplacing and a bit the table lacks,
// say 0x400, gives "CanReplacing 0x400".
std::string FlagNames(VstInt32 flags) {
  std::string names;
  for (const FlagName& entry : kFlagNames) {
    if ((flags & entry.flag) == 0) continue;
    // Adds a space only between names, never before the first.
    names += names.empty() ? "" : " ";
    names += entry.name;
    flags &= ~entry.flag;
  }
  if (flags != 0) {
    // 32 bytes hold a space, "0x" and up to eight hex digits with room to spare.
    char unknown[32];
    std::snprintf(unknown, sizeof unknown, "%s0x%x", names.empty() ? "" : " ",
                  static_cast<unsigned>(flags));
    names += unknown;
  }
  // A value of zero prints as "(none)" rather than an empty field.
  return names.empty() ? "(none)" : names;
}

// Follows the VST 2.4 canDo convention: a positive answer means yes, a negative one no, and zero
// that the plug-in does not say.
const char* CanDoAnswer(VstIntPtr answer) {
  if (answer > 0) return "yes";
  return answer < 0 ? "no" : "don't know";
}

// What a VST3 module's effect class tells through the factory's second
// interface; empty where the module does not offer it.
struct ClassVersions {
  std::string version;
  std::string sdkVersion;
};

// The class info fields are fixed-size arrays that may fill their whole size with no terminator;
// strnlen stops at `size` either way.
std::string FieldText(const char* field, std::size_t size) {
  return std::string(field, strnlen(field, size));
}

// Asks the factory for its second interface and looks for the class whose cid matches the module's
// effect class; the first match wins. Without the interface, or without a match, both strings stay
// empty and PrintVersions shows "(not declared)".
ClassVersions EffectClassVersions(const vst3::Module& module) {
  void* object = nullptr;
  if (module.factory().queryInterface(vst3::IPluginFactory2::iid.bytes, &object) !=
          vst3::kResultOk ||
      object == nullptr) {
    return {};
  }
  auto* factory = static_cast<vst3::IPluginFactory2*>(object);
  ClassVersions versions;
  const vst3::int32 count = factory->countClasses();
  for (vst3::int32 i = 0; i < count; ++i) {
    // Zeroed before each call, so a call that fails leaves no text from an earlier class.
    vst3::PClassInfo2 info{};
    if (factory->getClassInfo2(i, &info) != vst3::kResultOk ||
        std::memcmp(info.cid, module.effectClass().cid, sizeof info.cid) != 0) {
      continue;
    }
    versions = {FieldText(info.version, sizeof info.version),
                FieldText(info.sdkVersion, sizeof info.sdkVersion)};
    break;
  }
  // Releases the reference queryInterface handed out, whether or not a class matched.
  factory->release();
  return versions;
}

// The returned pointer belongs to `text` and stays valid only while that string lives; here it is
// used inside the printf call that follows.
const char* Declared(const std::string& text) {
  return text.empty() ? "(not declared)" : text.c_str();
}

// The versions in the loaded format's own terms: a module's VST 2.4 view
// would give the view's version, 2400, whatever the module was built with.
void PrintVersions(Plugin& plugin) {
  const vst3::Module* module = plugin.vst3Module();
  // No VST3 module means a VST 2.4 plug-in, whose versions come from its own dispatcher.
  if (module == nullptr) {
    std::printf("Vendor version:  %d\n", plugin.VendorVersion());
    std::printf("VST version:     %d\n", plugin.VstVersion());
    return;
  }
  const ClassVersions versions = EffectClassVersions(*module);
  std::printf("Class version:   %s\n", Declared(versions.version));
  std::printf("SDK version:     %s\n", Declared(versions.sdkVersion));
}

void PrintInfo(Plugin& plugin) {
  const AEffect& effect = plugin.effect();
  std::printf("Plug-in:         %s\n", plugin.path().c_str());
  std::printf("Format:          %s\n",
              plugin.vst3Module() == nullptr ? "VST 2.4 plug-in" : "VST3 module");
  std::printf("Effect name:     %s\n", plugin.EffectName().c_str());
  std::printf("Vendor:          %s\n", plugin.VendorString().c_str());
  std::printf("Product:         %s\n", plugin.ProductString().c_str());
  PrintVersions(plugin);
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
  // Only a plug-in that declares program chunks is asked for a chunk size.
  if (plugin.HasFlag(effFlagsProgramChunks)) {
    // Cast to long so the value matches %ld whatever ChunkSize returns.
    std::printf("Chunk size:      %ld bytes\n", static_cast<long>(plugin.ChunkSize()));
  } else {
    std::printf("Chunk size:      none (programs are not chunks)\n");
  }
}

int RunInfo(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  std::string path = kDefaultPlugin;
  // At most one operand, the plug-in; with none, kDefaultPlugin is loaded.
  if (!reader.Done()) path = reader.Take();
  // Peek names the extra argument in the message without taking it.
  if (!reader.Done()) throw HostError("info takes one plug-in, not '" + reader.Peek() + "'");
  Plugin plugin(path);
  PrintInfo(plugin);
  return 0;
}

}  // namespace

const Command kInfoCommand{
    "info",
    "[PLUGIN]",
    "Loads a VST 2.4 plug-in or a VST3 module and prints what it declares.",
    "Prints the format, the descriptor (flags, unique ID, inputs, outputs,\n"
    "programs), every parameter with its name, label, display text and\n"
    "normalised value, the effect name, vendor, product, the versions (of a VST\n"
    "2.4 plug-in its vendor version and VST version; of a VST3 module its\n"
    "effect class's version and the SDK version it names), the answers to the\n"
    "common canDo texts and the size of the state chunk. A VST3 module shows\n"
    "the rest through the VST 2.4 view zeft-host drives it by.\n"
    "PLUGIN is a path, or a name looked for beside zeft-host, in $VST_PATH,\n"
    "~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/lib/vst, /usr/local/lib/lxvst\n"
    "and /usr/lib/lxvst; NAME.vst3 (a bundle, or its binary) beside zeft-host,\n"
    "in $VST3_PATH, ~/.vst3, /usr/local/lib/vst3 and /usr/lib/vst3. It\n"
    "defaults to ZEFT.so.\n",
    RunInfo,
};

}  // namespace host
