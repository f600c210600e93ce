// SPDX-License-Identifier: GPL-3.0-or-later
#include "daw_session.h"

#include <cmath>
#include <cstring>
#include <string>

#include "plugin_instance.h"

namespace {

// Descriptor checks and report sweeps expect this many parameters.
constexpr VstInt32 kParameterCount = 5;
// 66150 frames make 1.5 s at 44100 Hz, and the halfway point is frame 33075.
constexpr int kSignalFrames = 66150;  // 1.5 s

// Every request gets 0, including audioMasterVersion, so this host reports version 0.
VstIntPtr RefusingHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

void CheckEntryPoints(const PluginLibrary& library, Checks& checks) {
  const PluginEntry vstMain = library.entry("VSTPluginMain");
  const PluginEntry main = library.entry("main");
  const PluginEntry upperMain = library.entry("MAIN");
  checks.require(vstMain != nullptr && main != nullptr && upperMain != nullptr,
                 "exports VSTPluginMain, main and MAIN");
  checks.require(main == vstMain, "main is VSTPluginMain");
  // Entries that are missing are skipped here, because the check above already reports them and
  // calling null would crash. main is not called separately, since it must be the same function as
  // VSTPluginMain.
  for (const PluginEntry entry : {vstMain, upperMain}) {
    checks.require(entry == nullptr || entry(RefusingHost) == nullptr,
                   "a host that answers version 0 gets no plug-in");
  }
}

void CheckDescriptor(const AEffect& effect, Checks& checks) {
  checks.require(effect.magic == kEffectMagic, "descriptor magic");
  checks.require(effect.numInputs == 2 && effect.numOutputs == 2, "two inputs and two outputs");
  checks.require(effect.numParams == kParameterCount && effect.numPrograms == 1,
                 "five parameters and one program");
  constexpr VstInt32 kFlags = effFlagsHasEditor | effFlagsCanReplacing |
                              effFlagsCanDoubleReplacing | effFlagsProgramChunks;
  // The mask test asks for all four flags at once and allows any others to be set as well.
  checks.require((effect.flags & kFlags) == kFlags, "editor, both processing entries, chunks");
  checks.require(effect.processReplacing != nullptr && effect.processDoubleReplacing != nullptr,
                 "processing entries present");
}

void ReportDescription(const PluginInstance& plugin, Report& report) {
  const AEffect& effect = *plugin.effect;
  report.add("uniqueID", effect.uniqueID);
  report.add("version", effect.version);
  report.add("flags", effect.flags);
  report.add("initialDelay", effect.initialDelay);
  report.add("effectName", plugin.text(effGetEffectName));
  report.add("vendor", plugin.text(effGetVendorString));
  report.add("product", plugin.text(effGetProductString));
  report.add("vendorVersion", static_cast<double>(plugin.dispatch(effGetVendorVersion)));
  report.add("vstVersion", static_cast<double>(plugin.dispatch(effGetVstVersion)));
  report.add("category", static_cast<double>(plugin.dispatch(effGetPlugCategory)));
  report.add("tailSize", static_cast<double>(plugin.dispatch(effGetTailSize)));
  // effCanDo takes a writable char pointer, so each feature name is copied into a local buffer
  // before the call.
  for (const char* feature : {"receiveVstMidiEvent", "sendVstMidiEvent", "bypass"}) {
    char text[64];
    std::strcpy(text, feature);
    report.add(std::string("canDo.") + feature,
               static_cast<double>(plugin.dispatch(effCanDo, 0, 0, text)));
  }
  report.add("programName", plugin.text(effGetProgramName));
}

void ReportParameter(const PluginInstance& plugin, VstInt32 index, const std::string& key,
                     Report& report) {
  report.add(key + ".value", plugin.parameter(index));
  report.add(key + ".display", plugin.text(effGetParamDisplay, index));
}

// Names, defaults, and how each parameter maps host values to its own.
void ReportParameters(const PluginInstance& plugin, Report& report) {
  for (VstInt32 i = 0; i < kParameterCount; ++i) {
    const std::string key = "parameter" + std::to_string(i);
    report.add(key + ".name", plugin.text(effGetParamName, i));
    report.add(key + ".label", plugin.text(effGetParamLabel, i));
    // The default is read before any set, so it records what the plug-in starts with.
    ReportParameter(plugin, i, key + ".default", report);
    const float initial = plugin.parameter(i);
    // The values include both ends of the range and points between them. Reading back the value
    // and its display shows how each one is quantised or mapped.
    for (const float value : {0.0f, 0.06f, 0.333f, 0.5f, 0.77f, 1.0f}) {
      plugin.setParameter(i, value);
      ReportParameter(plugin, i, key + ".set(" + std::to_string(value) + ")", report);
    }
    // Restoring the first value means each parameter's sweep starts from defaults for the other
    // parameters.
    plugin.setParameter(i, initial);
  }
}

// A setting that drives the compressor hard, then automation halfway.
void Settings(const PluginInstance& plugin) {
  plugin.setParameter(0, 0.7f);   // Peak
  plugin.setParameter(1, 0.55f);  // Gain
  plugin.setParameter(2, 0.4f);   // Comp/Lim
  plugin.setParameter(3, 0.6f);   // Emphasis
  plugin.setParameter(4, 0.5f);   // Mode: Fat 1
}

void Automation(const PluginInstance& plugin, int at) {
  // Blocks that start inside this window, which is kBlockSize frames wide from the midpoint,
  // switch Peak and Mode. A block no longer than the window cannot step over it, and if several
  // blocks start inside it the same values are simply set again.
  if (at >= kSignalFrames / 2 && at < kSignalFrames / 2 + PluginInstance::kBlockSize) {
    plugin.setParameter(0, 0.9f);
    plugin.setParameter(4, 1.0f);
  }
}

bool AllFinite(const StereoSignal& signal) {
  // The check fails on any NaN or infinity in either channel.
  for (const auto* channel : {&signal.left, &signal.right}) {
    for (const double sample : *channel) {
      if (!std::isfinite(sample)) return false;
    }
  }
  return true;
}

template <typename Sample>
void ProcessAndReport(PluginEntry entry, const StereoSignal& input, const std::string& key,
                      Report& report, Checks& checks) {
  // Each sample type gets a new instance, so the float and double runs start from the same state
  // and settings.
  const PluginInstance plugin(entry);
  plugin.start();
  Settings(plugin);
  const StereoSignal output = plugin.process<Sample>(input, &Automation);
  checks.require(AllFinite(output), key + " output is finite");
  // The exact vector comparison fails only if the plug-in returns the left channel sample for
  // sample unchanged.
  checks.require(output.left != input.left, key + " output differs from the input");
  report.add(key + ".left", output.left);
  report.add(key + ".right", output.right);
}

void SaveAndRestore(PluginEntry entry, Report& report, Checks& checks) {
  const PluginInstance saved(entry);
  saved.start();
  Settings(saved);
  const std::vector<unsigned char> chunk = saved.saveChunk();
  report.add("chunk.size", static_cast<double>(chunk.size()));
  // The chunk is read as consecutive 4-byte floats, and any trailing bytes short of four are not
  // reported. memcpy avoids reading unaligned floats.
  for (std::size_t at = 0; at + 4 <= chunk.size(); at += 4) {
    float value;
    std::memcpy(&value, &chunk[at], sizeof value);
    report.add("chunk[" + std::to_string(at / 4) + "]", value);
  }

  // A second started instance, separate from the first, shows that the chunk alone carries the
  // settings.
  const PluginInstance restored(entry);
  restored.start();
  restored.restoreChunk(chunk);
  for (VstInt32 i = 0; i < kParameterCount; ++i) {
    // Parameters are compared exactly, so the save and restore must not change any value in the
    // round trip.
    checks.require(restored.parameter(i) == saved.parameter(i),
                   "restored parameter " + std::to_string(i));
    ReportParameter(restored, i, "restored" + std::to_string(i), report);
  }
}

// A VST3 module's exports: the factory, and the calls that follow loading
// and precede unloading.
void CheckModuleExports(const PluginLibrary& library, Checks& checks) {
#if defined(_WIN32)
  const char* const names[] = {"GetPluginFactory", "InitDll", "ExitDll"};
#else
  const char* const names[] = {"GetPluginFactory", "ModuleEntry", "ModuleExit"};
#endif
  // Windows modules must export InitDll and ExitDll, and other platforms must export ModuleEntry
  // and ModuleExit.
  for (const char* name : names) checks.require(library.exports(name), std::string("exports ") + name);
  checks.require(!library.exports("VSTPluginMain"), "exports no VST 2.4 entry");
}

}  // namespace

void RunHeadlessSession(const PluginLibrary& library, Report& report, Checks& checks) {
  if (library.isVst3()) {
    CheckModuleExports(library, checks);
  } else {
    CheckEntryPoints(library, checks);
  }
  // For a VST3 module, which must not export this entry, the session ends here once the export
  // checks are done.
  const PluginEntry entry = library.entry("VSTPluginMain");
  if (entry == nullptr) return;
  {
    // Both instances are closed at the end of this block, before any audio is processed. Only the
    // first instance is started.
    const PluginInstance first(entry), second(entry);
    checks.require(first.effect != nullptr && second.effect != nullptr, "the entry makes plug-ins");
    if (first.effect == nullptr || second.effect == nullptr) return;
    checks.require(first.effect != second.effect && first.effect->object != second.effect->object,
                   "each call makes a separate instance");
    CheckDescriptor(*first.effect, checks);
    // Later steps depend on the descriptor, so a failed check up to this point stops the session.
    if (!checks.passed()) return;
    first.start();
    ReportDescription(first, report);
    ReportParameters(first, report);
  }
  const StereoSignal input = MakeTestSignal(kSignalFrames);
  ProcessAndReport<float>(entry, input, "float", report, checks);
  ProcessAndReport<double>(entry, input, "double", report, checks);
  SaveAndRestore(entry, report, checks);
}
