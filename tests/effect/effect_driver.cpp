// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect_driver.h"

#include <cstring>

#include "plugin/bridge.h"
#include "plugin/cvest.h"
#include "plugin/host_services.h"

// Version queries get 2400, and transport queries get a pointer to one static, zeroed VstTimeInfo
// shared by every instance and thread. Nothing is written or recorded, and every other opcode gets
// 0.
VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  static VstTimeInfo timeInfo{};
  switch (opcode) {
    case audioMasterVersion:
      return 2400;
    case audioMasterGetTime:
      return reinterpret_cast<VstIntPtr>(&timeInfo);
    default:
      return 0;
  }
}

EffectDriver::EffectDriver(TQuonEffect* leveler, audioMasterCallback host)
    : effect(CreatePlugin(leveler != nullptr ? leveler : new TQuonEffect, host)) {}

EffectDriver::~EffectDriver() {
  if (effect != nullptr) Dispatch(effClose);
}

// This casts the descriptor's object pointer and the runtime it yields back to TQuonEffect. It is
// meaningful only for effects built around a TQuonEffect, as the constructor makes them.
TQuonEffect& EffectDriver::Leveler() const {
  return *static_cast<TQuonEffect*>(VeST_GetRuntime(static_cast<CVeST*>(effect->object)));
}

VstIntPtr EffectDriver::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) const {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The order is open, rate, block size, resume. Open and SetSampleRate come before the resume so
// that it initialises at the given rate.
void EffectDriver::Start(float sampleRate, VstInt32 blockSize) const {
  Open();
  SetSampleRate(sampleRate);
  Dispatch(effSetBlockSize, 0, blockSize);
  Resume();
}

void EffectDriver::SetParameter(VstInt32 index, float value) const {
  effect->setParameter(effect, index, value);
}

float EffectDriver::GetParameter(VstInt32 index) const { return effect->getParameter(effect, index); }

// The zeroed buffer keeps the text terminated, so a dispatcher that writes nothing yields an empty
// string.
std::string EffectDriver::Name(VstInt32 index) const {
  char text[256] = {};
  Dispatch(effGetParamName, index, 0, text);
  return text;
}

std::string EffectDriver::Label(VstInt32 index) const {
  char text[256] = {};
  Dispatch(effGetParamLabel, index, 0, text);
  return text;
}

std::string EffectDriver::Display(VstInt32 index) const {
  char text[256] = {};
  Dispatch(effGetParamDisplay, index, 0, text);
  return text;
}

std::vector<float> EffectDriver::SaveChunk() const {
  void* data = nullptr;
  // effGetChunk answers the byte count and points data at the bytes. Whole floats are copied out,
  // so 260 bytes give 65 values and any remainder under four bytes is dropped. At 0 bytes the
  // result is empty and nothing is copied.
  const auto bytes = Dispatch(effGetChunk, 0, 0, &data);
  std::vector<float> values(static_cast<std::size_t>(bytes) / sizeof(float));
  if (bytes > 0) std::memcpy(values.data(), data, values.size() * sizeof(float));
  return values;
}

void EffectDriver::RestoreChunk(const std::vector<float>& values) const {
  // The marker goes first. Five values make a chunk of six floats, sent as 24 bytes through the
  // value argument.
  std::vector<float> chunk{kChunkMarker};
  chunk.insert(chunk.end(), values.begin(), values.end());
  Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size() * sizeof(float)), chunk.data());
}

void EffectDriver::ProcessFloat(float* left, float* right, float* outLeft, float* outRight,
                                int frames) const {
  // These are the two-entry channel pointer arrays the process entry expects. They live on the
  // stack, so a call allocates nothing.
  float* inputs[] = {left, right};
  float* outputs[] = {outLeft, outRight};
  effect->processReplacing(effect, inputs, outputs, frames);
}

void EffectDriver::ProcessDouble(double* left, double* right, double* outLeft, double* outRight,
                                 int frames) const {
  double* inputs[] = {left, right};
  double* outputs[] = {outLeft, outRight};
  effect->processDoubleReplacing(effect, inputs, outputs, frames);
}
