// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel's edits as the host hears them: notches on one knob within half
// a second of each other are one gesture, so a host records one undo step
// and one pass of Touch automation. The gesture ends from the editor's idle
// half a second after the last notch, when another control is taken, or
// with the editor.
#include "effect/quon_effect.h"

namespace {

constexpr std::int64_t kWheelGestureMilliseconds = 500;

}  // namespace

void TQuonEffect::TellWheel(std::int32_t slider, bool changed) {
  TWheelGesture& wheel = panel.wheel;
  if (wheel.slider != slider) {
    if (!changed) return;  // a knob at its end starts nothing
    EndWheelGesture();
    TellGesture(slider, true, false, false);
    wheel.slider = slider;
  }
  TellGesture(slider, false, changed, false);
  wheel.lastNotch = panel.runTime;
}

void TQuonEffect::EndWheelGesture() {
  const std::int32_t slider = panel.wheel.slider;
  if (slider == 0) return;
  panel.wheel.slider = 0;
  TellGesture(slider, false, false, true);
}

void TQuonEffect::DoIdle() {
  TQuon::DoIdle();
  if (panel.wheel.slider != 0 && Now() - panel.wheel.lastNotch >= kWheelGestureMilliseconds) {
    EndWheelGesture();
  }
}

void TQuonEffect::DoEditorClose() { EndWheelGesture(); }
