// SPDX-License-Identifier: GPL-3.0-or-later
// A small stereo plug-in for testing the validator: a gentle low-pass
// blend with two parameters. Built once sound and once per fault, each a
// defect a validator must report (ZEFT_FAULT names it).
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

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
};

constexpr Fault kFault = Fault::ZEFT_FAULT;
constexpr VstInt32 kParameters = 2;
// Values below this are taken as zero: far below hearing, and far above the
// denormal range, where arithmetic is many times slower.
constexpr double kTiny = 1e-20;

struct Blend {
  AEffect effect{};
  std::atomic<float> parameters[kParameters] = {0.5f, 0.25f};  // set and read on any thread
  double memory[2] = {};
  std::mutex mutex;
};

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
  const double mix = blend.parameters[0].load(std::memory_order_relaxed);
  const double pole = 0.1 + 0.8 * blend.parameters[1].load(std::memory_order_relaxed);
  for (int c = 0; c < 2; ++c) {
    double memory = blend.memory[c];
    for (VstInt32 i = 0; i < frames; ++i) {
      const double in = Flushed(inputs[c][i]);
      memory = Flushed(memory + (1 - pole) * (in - memory));
      outputs[c][i] = static_cast<Sample>((1 - mix) * in + mix * memory);
    }
    // Sound plug-ins forget what cannot be recovered from.
    if (kFault != Fault::kKeepsNaN && !std::isfinite(memory)) memory = 0;
    blend.memory[c] = memory;
  }
}

void SetParameter(AEffect* effect, VstInt32 index, float value) {
  if (index >= 0 && index < kParameters && std::isfinite(value)) {
    Of(effect).parameters[index].store(std::fmin(1.0f, std::fmax(0.0f, value)),
                                       std::memory_order_relaxed);
  }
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

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr,
                   float) {
  switch (opcode) {
    case effOpen:
      if constexpr (kFault == Fault::kLeaks) gLeaked = gAllocate(4096);
      return 0;
    case effClose:
      delete &Of(effect);
      return 1;
    case effGetParamName:
      CopyText(ptr, index == 0 ? "Mix" : "Tone");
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
    case effCanDo:
      return 0;
    default:
      if (kFault == Fault::kCrashes && opcode > effGetNumMidiOutputChannels) std::raise(SIGSEGV);
      return 0;
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
  auto* blend = new Blend;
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
  effect.flags = effFlagsCanReplacing | effFlagsCanDoubleReplacing;
  effect.uniqueID = 0x426C6E64;
  effect.version = 1;
  effect.ioRatio = 1.0f;
  effect.object = blend;
  return &effect;
}
