// SPDX-License-Identifier: GPL-3.0-or-later
// The current value of every slider (the effect's controls) and the
// control-change hook.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/quon_vest.h"
#include "runtime/shared_double.h"

class CQuonSliders : public CQuonVeST {
 public:
  static constexpr int kSliderCount = 128;

  // Slider n's value is SliderValues[n]; entry 0 is never declared.
  std::array<SharedDouble, kSliderCount> SliderValues{};

  // A slider addressed by a computed script number always lands in the array.
  SharedDouble& SliderAt(double number) noexcept { return SliderValues[ToInt(number) & 127]; }

  virtual void DoSlider() {}

 protected:
  CQuonSliders() = default;
  ~CQuonSliders() = default;
};
