// SPDX-License-Identifier: GPL-3.0-or-later
// Drives one ZEFT instance as a host does: through the descriptor's
// dispatcher and process entries, with a host callback that answers the
// version and transport queries and records nothing (so it neither allocates
// nor races when several threads call it).
#pragma once

#include <string>
#include <vector>

#include "effect/quon_effect.h"
#include "plugin/vst/aeffect.h"

VstIntPtr QuietHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                    float opt);

class EffectDriver {
 public:
  static constexpr float kChunkMarker = -1000.0f;

  // Wraps the given effect (a fresh TQuonEffect when none is given).
  explicit EffectDriver(TQuonEffect* leveler = nullptr, audioMasterCallback host = QuietHost);
  ~EffectDriver();
  EffectDriver(const EffectDriver&) = delete;
  EffectDriver& operator=(const EffectDriver&) = delete;

  TQuonEffect& Leveler() const;
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) const;

  // Open, sample rate and block size, then resume: what a host does first.
  void Start(float sampleRate = 44100.0f, VstInt32 blockSize = 512) const;
  void Open() const { Dispatch(effOpen); }
  void SetSampleRate(float rate) const { Dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
  void Resume() const { Dispatch(effMainsChanged, 0, 1); }
  void Suspend() const { Dispatch(effMainsChanged, 0, 0); }

  void SetParameter(VstInt32 index, float value) const;
  float GetParameter(VstInt32 index) const;
  std::string Name(VstInt32 index) const;
  std::string Label(VstInt32 index) const;
  std::string Display(VstInt32 index) const;

  // The state chunk as floats, and a restore from marker + values.
  std::vector<float> SaveChunk() const;
  void RestoreChunk(const std::vector<float>& values) const;

  void ProcessFloat(float* left, float* right, float* outLeft, float* outRight, int frames) const;
  void ProcessDouble(double* left, double* right, double* outLeft, double* outRight,
                     int frames) const;

  AEffect* effect = nullptr;
};
