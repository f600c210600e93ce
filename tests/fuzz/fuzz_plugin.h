// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in instance set up as a host leaves it before the fuzzed calls:
// opened, at 48 kHz, resumed. Closed when it goes out of scope.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/vst/aeffect.h"

class FuzzPlugin {
 public:
  FuzzPlugin();
  ~FuzzPlugin();
  FuzzPlugin(const FuzzPlugin&) = delete;
  FuzzPlugin& operator=(const FuzzPlugin&) = delete;

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  // A short block of noise through both entries; aborts on output that is
  // not finite.
  void ProcessNoise();
  // Aborts when a parameter reads as a value outside 0..1.
  void CheckParametersInRange();

 private:
  AEffect* effect_;
};
