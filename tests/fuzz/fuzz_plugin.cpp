// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/fuzz_plugin.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "plugin/zeft_plugin.h"

namespace {

// Answers only the version query, with 2400, and 0 to every other host callback, so nothing the
// plug-in asks of the host has an effect.
VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

// Prints the failed check and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace

// Fails before any dispatch when creation gives no instance, then opens, sets 48 kHz and 64
// frames, and resumes, in that order.
FuzzPlugin::FuzzPlugin() : effect_(CreateZeftPlugin(&QuietHost)) {
  if (effect_ == nullptr) Fail("no plug-in");
  Dispatch(effOpen, 0, 0, nullptr, 0.0f);
  Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(effSetBlockSize, 0, 64, nullptr, 0.0f);
  Dispatch(effMainsChanged, 0, 1, nullptr, 0.0f);
}

// The dispatcher fuzzer skips effClose, so this is the instance's one close.
FuzzPlugin::~FuzzPlugin() { Dispatch(effClose, 0, 0, nullptr, 0.0f); }

VstIntPtr FuzzPlugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

void FuzzPlugin::ProcessNoise() {
  constexpr int kFrames = 64;
  float left[kFrames], right[kFrames];
  double leftDouble[kFrames], rightDouble[kFrames];
  unsigned seed = 1;
  for (int i = 0; i < kFrames; ++i) {
    // A fixed seed makes the noise the same on every call; the top 24 bits over 2^24 give 0..1,
    // minus 0.5 gives -0.5..0.5.
    seed = seed * 1664525u + 1013904223u;
    left[i] = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    right[i] = -left[i];
    leftDouble[i] = left[i];
    rightDouble[i] = right[i];
  }
  float* io[2] = {left, right};
  double* ioDouble[2] = {leftDouble, rightDouble};
  // Input and output are the same arrays, so both entries process in place.
  effect_->processReplacing(effect_, io, io, kFrames);
  effect_->processDoubleReplacing(effect_, ioDouble, ioDouble, kFrames);
}

void FuzzPlugin::CheckParametersInRange() {
  for (VstInt32 i = 0; i < effect_->numParams; ++i) {
    // Host values are clamped and restored ones put into range.
    const float value = effect_->getParameter(effect_, i);
    // Written as a negated range test so that NaN fails too.
    if (!(value >= 0.0f && value <= 1.0f)) Fail("parameter outside 0..1");
  }
}
