// SPDX-License-Identifier: GPL-3.0-or-later
// A small stereo plug-in for testing the validator: a gentle low-pass
// blend with a gain, three parameters and its state as a chunk. Built once
// sound and once per fault, each a defect a validator must report
// (ZEFT_FAULT names it).
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <numbers>
#include <thread>

#include "plugin/vst/aeffect.h"

namespace {

enum class Fault {
  kNone,
  kAllocates,  // processing allocates
  kLocks,      // processing takes a mutex
  kLongTexts,  // parameter displays overrun the 8-character field
  kKeepsNaN,   // a NaN in the input stays in the filter for good
  kCrashes,    // an unknown opcode crashes the plug-in
  kLeaks,      // every instance leaves memory behind
  kDenormals,  // denormal numbers reach the filter and slow it down
  // Each setter works out what blocks play with from every parameter, so
  // two setters at once can leave the other's older value in force.
  kStaleSettings,
  kReportsAutomation,  // its editor tells the host of every change it sees, as the user's
  kIgnoresRate,        // a rate set while resumed waits for the next resume
  kTakesAnyValue,      // values outside 0..1 and NaN are kept, and the filter keeps their result
  kTakesForeignChunk,  // any bytes restore as its state
};

constexpr Fault kFault = Fault::ZEFT_FAULT;
constexpr bool kHasEditor = kFault == Fault::kReportsAutomation;
enum Parameter { kMix, kTone, kGain, kParameters };
constexpr const char* kNames[kParameters] = {"Mix", "Tone", "Gain"};
// Values below this are taken as zero: far below hearing, and far above the
// denormal range, where arithmetic is many times slower.
constexpr double kTiny = 1e-20;
// Tone moves the low-pass from 200 Hz to 5 kHz; Gain spans 24 dB.
constexpr double kLowestCutoff = 200.0;
constexpr double kCutoffSpan = 25.0;
constexpr double kGainSpanDb = 24.0;
// A stand-in for a costly computation of the settings, which widens the
// window in which a setter on another thread goes unseen.
constexpr auto kSettingsCost = std::chrono::microseconds(50);
constexpr char kMarker[4] = {'B', 'l', 'n', 'd'};
constexpr std::size_t kChunkSize = sizeof kMarker + kParameters * sizeof(float);

struct Blend {
  AEffect effect{};
  audioMasterCallback host = nullptr;
  // Set and read on any thread.
  std::atomic<float> parameters[kParameters] = {0.5f, 0.25f, 1.0f};
  std::atomic<double> rate{44100.0};
  // With kStaleSettings, the parameters as the last setter found them; with
  // kIgnoresRate, the rate taken at the last resume. Written on the host's
  // threads, read by the audio thread.
  std::atomic<float> applied[kParameters] = {0.5f, 0.25f, 1.0f};
  std::atomic<double> resumedRate{44100.0};
  double memory[2] = {};  // the audio thread's
  std::mutex mutex;
  // The host's main thread's: the values the editor shows, the state handed out.
  float shown[kParameters] = {};
  std::uint8_t chunk[kChunkSize] = {};
};

// What blocks play with, worked out from the parameters and the rate.
struct Settings {
  double mix;
  double smoothing;  // the low-pass's step towards the input, per frame
  double gain;
};

Settings SettingsOf(const std::atomic<float>* parameters, double rate) {
  const double tone = parameters[kTone].load(std::memory_order_relaxed);
  const double gainDb = -kGainSpanDb * (1.0 - parameters[kGain].load(std::memory_order_relaxed));
  const double cutoff = kLowestCutoff * std::pow(kCutoffSpan, tone);
  return {parameters[kMix].load(std::memory_order_relaxed),
          1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate), std::pow(10.0, gainDb / 20.0)};
}

// Through volatile pointers, so that the compiler keeps what the faults do.
void* (*volatile gAllocate)(std::size_t) = std::malloc;
void* volatile gLeaked = nullptr;

Blend& Of(AEffect* effect) { return *static_cast<Blend*>(effect->object); }

void CopyText(void* ptr, const char* text) {
  if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), text);
}

// Many processors take a slow microcode path for every denormal operand;
// some take none. This stands in for that cost, so that the fault shows on
// every machine.
double WithDenormalCost(double value) {
  if (value != 0 && std::abs(value) < std::numeric_limits<double>::min()) {
    volatile double operand = value;
    for (int i = 0; i < 16; ++i) operand = operand * 1.0;
  }
  return value;
}

double Flushed(double value) {
  if constexpr (kFault == Fault::kDenormals) return WithDenormalCost(value);
  return std::abs(value) < kTiny ? 0.0 : value;
}

template <typename Sample>
void Process(AEffect* effect, Sample** inputs, Sample** outputs, VstInt32 frames) {
  Blend& blend = Of(effect);
  if constexpr (kFault == Fault::kAllocates) std::free(gAllocate(sizeof(Sample) * frames + 1));
  if constexpr (kFault == Fault::kLocks) std::lock_guard lock(blend.mutex);
  const Settings settings =
      SettingsOf(kFault == Fault::kStaleSettings ? blend.applied : blend.parameters,
                 (kFault == Fault::kIgnoresRate ? blend.resumedRate : blend.rate).load());
  for (int c = 0; c < 2; ++c) {
    double memory = blend.memory[c];
    for (VstInt32 i = 0; i < frames; ++i) {
      const double in = Flushed(inputs[c][i]);
      memory = Flushed(memory + settings.smoothing * (in - memory));
      outputs[c][i] =
          static_cast<Sample>(settings.gain * ((1 - settings.mix) * in + settings.mix * memory));
    }
    // Sound plug-ins forget what cannot be recovered from.
    if (kFault != Fault::kKeepsNaN && kFault != Fault::kTakesAnyValue && !std::isfinite(memory)) {
      memory = 0;
    }
    blend.memory[c] = memory;
  }
}

void ApplyEveryParameter(Blend& blend) {
  float found[kParameters];
  for (int i = 0; i < kParameters; ++i) found[i] = blend.parameters[i].load();
  std::this_thread::sleep_for(kSettingsCost);
  for (int i = 0; i < kParameters; ++i) blend.applied[i].store(found[i]);
}

void SetParameter(AEffect* effect, VstInt32 index, float value) {
  if (index < 0 || index >= kParameters) return;
  if constexpr (kFault != Fault::kTakesAnyValue) {
    if (!std::isfinite(value)) return;
    value = std::fmin(1.0f, std::fmax(0.0f, value));
  }
  Blend& blend = Of(effect);
  blend.parameters[index].store(value, std::memory_order_relaxed);
  if constexpr (kFault == Fault::kStaleSettings) ApplyEveryParameter(blend);
}

float GetParameter(AEffect* effect, VstInt32 index) {
  if (index < 0 || index >= kParameters) return 0.0f;
  return Of(effect).parameters[index].load(std::memory_order_relaxed);
}

void Display(AEffect* effect, VstInt32 index, void* ptr) {
  if (ptr == nullptr) return;
  const char* format = kFault == Fault::kLongTexts ? "%.20f" : "%.3f";
  std::snprintf(static_cast<char*>(ptr), 24, format,
                static_cast<double>(GetParameter(effect, index)));
}

VstIntPtr SaveChunk(Blend& blend, void* ptr) {
  if (ptr == nullptr) return 0;
  std::memcpy(blend.chunk, kMarker, sizeof kMarker);
  for (int i = 0; i < kParameters; ++i) {
    const float value = blend.parameters[i].load();
    std::memcpy(blend.chunk + sizeof kMarker + i * sizeof(float), &value, sizeof value);
  }
  *static_cast<void**>(ptr) = blend.chunk;
  return static_cast<VstIntPtr>(kChunkSize);
}

// Only its own state, by its size and marker, unless the fault takes any
// bytes long enough to read values from.
VstIntPtr RestoreChunk(AEffect* effect, VstIntPtr size, const void* ptr) {
  const auto* bytes = static_cast<const std::uint8_t*>(ptr);
  if (bytes == nullptr || size < static_cast<VstIntPtr>(kChunkSize)) return 0;
  const bool own = size == static_cast<VstIntPtr>(kChunkSize) &&
                   std::memcmp(bytes, kMarker, sizeof kMarker) == 0;
  if (!own && kFault != Fault::kTakesForeignChunk) return 0;
  for (int i = 0; i < kParameters; ++i) {
    float value = 0.0f;
    std::memcpy(&value, bytes + sizeof kMarker + i * sizeof(float), sizeof value);
    SetParameter(effect, i, value);
  }
  return 1;
}

// The faulty editor shows the values, and takes every change it sees for
// the user's.
void IdleEditor(AEffect* effect) {
  Blend& blend = Of(effect);
  for (int i = 0; i < kParameters; ++i) {
    const float value = blend.parameters[i].load();
    if (value == blend.shown[i]) continue;
    blend.shown[i] = value;
    blend.host(effect, audioMasterAutomate, i, 0, nullptr, value);
  }
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) {
  Blend& blend = Of(effect);
  switch (opcode) {
    case effOpen:
      if constexpr (kFault == Fault::kLeaks) gLeaked = gAllocate(4096);
      return 0;
    case effClose:
      delete &Of(effect);
      return 1;
    case effGetParamName:
      CopyText(ptr, index >= 0 && index < kParameters ? kNames[index] : "");
      return 0;
    case effGetParamDisplay:
      Display(effect, index, ptr);
      return 0;
    case effGetParamLabel:
      CopyText(ptr, "");
      return 0;
    case effGetEffectName:
    case effGetProductString:
      CopyText(ptr, "Blend");
      return 1;
    case effGetVendorString:
      CopyText(ptr, "ZEFT tests");
      return 1;
    case effGetVstVersion:
      return kVstVersion;
    case effSetSampleRate:
      blend.rate.store(opt);
      return 0;
    case effMainsChanged:
      if (value != 0) blend.resumedRate.store(blend.rate.load());
      return 0;
    case effGetChunk:
      return SaveChunk(blend, ptr);
    case effSetChunk:
      return RestoreChunk(effect, value, ptr);
    case effEditOpen:
      if (!kHasEditor) return 0;
      for (int i = 0; i < kParameters; ++i) blend.shown[i] = blend.parameters[i].load();
      return 1;
    case effEditIdle:
      if constexpr (kHasEditor) IdleEditor(effect);
      return 0;
    case effCanDo:
      return 0;
    default:
      if (kFault == Fault::kCrashes && opcode > effGetNumMidiOutputChannels) std::raise(SIGSEGV);
      return 0;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host) {
  auto* blend = new Blend;
  blend->host = host;
  AEffect& effect = blend->effect;
  effect.magic = kEffectMagic;
  effect.dispatcher = Dispatch;
  effect.setParameter = SetParameter;
  effect.getParameter = GetParameter;
  effect.processReplacing = Process<float>;
  effect.processDoubleReplacing = Process<double>;
  effect.numPrograms = 1;
  effect.numParams = kParameters;
  effect.numInputs = 2;
  effect.numOutputs = 2;
  effect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing | effFlagsProgramChunks |
                 (kHasEditor ? effFlagsHasEditor : 0);
  effect.uniqueID = 0x426C6E64;
  effect.version = 1;
  effect.ioRatio = 1.0f;
  effect.object = blend;
  return &effect;
}
