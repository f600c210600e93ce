// SPDX-License-Identifier: GPL-3.0-or-later
// The current value of every slider (the effect's controls), the
// control-change hook, and the one path by which a changed slider reaches
// it (runtime/slider_change_path.h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/platform.h"
#include "runtime/quon_vest.h"
#include "runtime/shared_double.h"
#include "runtime/slider_change_path.h"

class CQuonSliders : public CQuonVeST {
 public:
  static constexpr int kSliderCount = 128;

  // Slider n's value is SliderValues[n]; entry 0 is never declared.
  std::array<SharedDouble, kSliderCount> SliderValues{};

  // A slider addressed by a computed script number always lands in the array.
  SharedDouble& SliderAt(double number) noexcept { return SliderValues[ToInt(number) & 127]; }

  virtual void DoSlider() {}

  // After storing a slider, on any thread: the control hook runs from the
  // slider values on one thread at a time, at the audio thread's next block
  // while it processes, at once otherwise.
  void SliderChanged() noexcept {
    changes_.Changed([this] { DoSlider(); }, platform::MilliClock());
  }
  // The audio thread, before each block of `frames`: the changes made
  // since the last.
  void ApplySliderChanges(std::int32_t frames) noexcept {
    changes_.BlockStarts(frames, platform::MilliClock);
    changes_.ApplyPending([this] { DoSlider(); });
  }
  // The editor's idle: changes left to blocks that stopped coming.
  void ApplySliderChangesIfAudioPaused() noexcept {
    changes_.ApplyIfAudioPaused([this] { DoSlider(); }, platform::MilliClock());
  }
  // A suspend: what no block took is applied on the suspending thread.
  void ApplySliderChangesNow() noexcept { changes_.ApplyPending([this] { DoSlider(); }); }
  // Between resume and suspend an audio thread applies the changes.
  void SetProcessing(bool processing) noexcept { changes_.SetProcessing(processing); }
  // At an open, which resets what the control hook computed.
  void ResetSliderChanges() noexcept { changes_.Reset(); }

 protected:
  CQuonSliders() = default;
  ~CQuonSliders() = default;

 private:
  SliderChangePath changes_;
};
