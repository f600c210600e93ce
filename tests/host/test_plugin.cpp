// SPDX-License-Identifier: GPL-3.0-or-later
// A small, deterministic VST 2.4 plug-in for the host's tests: stereo gain
// in dB (0 dB at its default, so it passes audio through bit for bit), a
// stepped 0..10 control and a three-way switch that leave the audio alone.
// Its chunk is its three values; built with ZEFT_TEST_PLUGIN_WITHOUT_CHUNKS
// it keeps no chunk, so hosts save its parameter values instead; built with
// ZEFT_TEST_PLUGIN_CRASHES it crashes a little way into its audio, as a
// faulty plug-in would.
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "plugin/vst/aeffect.h"

namespace {

// Parameter indices run 0 to 2, and kParameterCount is the count that every range check below and
// every array size uses.
enum Parameter { kGain, kLevel, kMode, kParameterCount };

constexpr const char* kNames[kParameterCount] = {"Gain", "Level", "Mode"};
constexpr const char* kModes[3] = {"Flat", "Fat 1", "Fat 2"};

struct TestPlugin {
  AEffect effect{};
  // The defaults give 0 dB of gain, a Level of 0 and a Mode of 0.5, which Mode() rounds to 1 ("Fat
  // 1").
  float values[kParameterCount] = {0.5f, 0.0f, 0.5f};
  // This buffer is handed to the host by effGetChunk and stays in the plug-in, so the pointer
  // remains readable after the call returns; each later effGetChunk refreshes it.
  float chunk[kParameterCount] = {};
  char programName[kVstMaxProgNameLen + 1] = "Init";

  // This maps 0..1 linearly onto -12..+12 dB: 0 gives -12, 0.5 gives 0, 1 gives +12.
  double GainDb() const { return -12.0 + 24.0 * values[kGain]; }
  // The stepped control keeps multiples of 0.1 between 0 and 10.
  double Level() const { return std::floor((10.0 * values[kLevel] + 0.05) / 0.1) * 0.1; }
  // This rounds 2v to the nearest whole number: 0.2 gives floor(0.9) = 0, 0.25 gives floor(1.0) =
  // 1, and 1.0 gives 2, an index into kModes.
  int Mode() const { return static_cast<int>(std::floor(2.0 * values[kMode] + 0.5)); }
};

TestPlugin& Of(AEffect* effect) { return *static_cast<TestPlugin*>(effect->object); }

// The text is clipped at kVstMaxParamStrLen, and an unknown index leaves an empty string.
void Display(const TestPlugin& plugin, VstInt32 index, char* text) {
  switch (index) {
    case kGain:
      std::snprintf(text, kVstMaxParamStrLen, "%.1f", plugin.GainDb());
      break;
    case kLevel:
      std::snprintf(text, kVstMaxParamStrLen, "%.2f", plugin.Level());
      break;
    case kMode:
      std::snprintf(text, kVstMaxParamStrLen, "%s", kModes[plugin.Mode()]);
      break;
    default:
      text[0] = '\0';
  }
}

VstIntPtr Dispatcher(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                     float) {
  // The TestPlugin object owns the AEffect, so deleting the plug-in at effClose also ends the
  // effect that the host holds.
  TestPlugin& plugin = Of(effect);
  // Only the parameter name checks the index; the label gives "dB" for Gain and an empty string
  // for everything else.
  const bool known = index >= 0 && index < kParameterCount;
  switch (opcode) {
    case effClose:
      delete &plugin;
      return 1;
    case effGetParamName:
      std::snprintf(static_cast<char*>(ptr), kVstMaxParamStrLen, "%s", known ? kNames[index] : "");
      return 0;
    case effGetParamLabel:
      std::snprintf(static_cast<char*>(ptr), kVstMaxParamStrLen, "%s", index == kGain ? "dB" : "");
      return 0;
    case effGetParamDisplay:
      Display(plugin, index, static_cast<char*>(ptr));
      return 0;
    case effGetProgramName:
      std::snprintf(static_cast<char*>(ptr), kVstMaxProgNameLen + 1, "%s", plugin.programName);
      return 0;
    case effSetProgramName:
      std::snprintf(plugin.programName, sizeof plugin.programName, "%s", static_cast<char*>(ptr));
      return 0;
    case effGetEffectName:
    case effGetProductString:
      std::strcpy(static_cast<char*>(ptr), "Test Gain");
      return 1;
    case effGetVendorString:
      std::strcpy(static_cast<char*>(ptr), "ZEFT tests");
      return 1;
    case effGetVendorVersion:
      return 7;
    case effGetVstVersion:
      return kVstVersion;
    case effCanDo:
      // Only "receiveVstTimeInfo" answers 1, and every other query gets -1.
      return std::strcmp(static_cast<const char*>(ptr), "receiveVstTimeInfo") == 0 ? 1 : -1;
    case effGetChunk:
      // The values are copied when the chunk is taken, so the host sees a snapshot that later
      // parameter changes do not alter; the size is three floats, 12 bytes.
      std::memcpy(plugin.chunk, plugin.values, sizeof plugin.chunk);
      *static_cast<void**>(ptr) = plugin.chunk;
      return sizeof plugin.chunk;
    case effSetChunk:
      // A chunk of any size other than exactly three floats is ignored, and the values stay as
      // they were.
      if (value == static_cast<VstIntPtr>(sizeof plugin.values)) std::memcpy(plugin.values, ptr, sizeof plugin.values);
      return 0;
    default:
      return 0;
  }
}

void SetParameter(AEffect* effect, VstInt32 index, float value) {
  // An out-of-range index is dropped; values are stored without clamping.
  if (index >= 0 && index < kParameterCount) Of(effect).values[index] = value;
}

float GetParameter(AEffect* effect, VstInt32 index) {
  return index >= 0 && index < kParameterCount ? Of(effect).values[index] : 0.0f;
}

#ifdef ZEFT_TEST_PLUGIN_CRASHES
// Late enough that a render has begun writing its output.
constexpr long kFramesBeforeCrash = 1 << 16;
// This counter lives at namespace scope, so it adds up frames from every instance in the process.
long framesProcessed = 0;
#endif

template <typename Sample>
void Process(AEffect* effect, Sample** inputs, Sample** outputs, VstInt32 frames) {
#ifdef ZEFT_TEST_PLUGIN_CRASHES
  framesProcessed += frames;
  // The crash fires in the first block that takes the running total past 65536 frames, not at an
  // exact frame.
  if (framesProcessed > kFramesBeforeCrash) std::raise(SIGSEGV);
#endif
  // At 0 dB, pow(10, 0) is exactly 1, so each sample is multiplied by 1 and passes through
  // unchanged; at +12 dB the factor is about 3.98.
  const Sample gain = static_cast<Sample>(std::pow(10.0, Of(effect).GainDb() / 20.0));
  // Only two channels are processed, matching numInputs and numOutputs.
  for (int c = 0; c < 2; ++c) {
    for (VstInt32 i = 0; i < frames; ++i) outputs[c][i] = inputs[c][i] * gain;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  // A host that reports version 0 gets no plug-in.
  if (host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
  auto* plugin = new TestPlugin;
  AEffect& effect = plugin->effect;
  effect.magic = kEffectMagic;
  effect.dispatcher = Dispatcher;
  effect.setParameter = SetParameter;
  effect.getParameter = GetParameter;
  effect.numPrograms = 1;
  effect.numParams = kParameterCount;
  effect.numInputs = 2;
  effect.numOutputs = 2;
  effect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
#ifndef ZEFT_TEST_PLUGIN_WITHOUT_CHUNKS
  // Without this flag, hosts save the parameter values instead of the chunk.
  effect.flags |= effFlagsProgramChunks;
#endif
  // The object pointer is how Of() finds the TestPlugin again in every callback.
  effect.object = plugin;
  effect.uniqueID = ('T' << 24) | ('g' << 16) | ('a' << 8) | 'n';
  effect.version = 1;
  effect.processReplacing = Process<float>;
  effect.processDoubleReplacing = Process<double>;
  return &effect;
}
