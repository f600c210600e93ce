// SPDX-License-Identifier: GPL-3.0-or-later
#include "dial.h"

#include <cmath>

#include "layout.h"

namespace art::dial {

float KnobAngle(int frame, int frames) {
  // Frames 1 to frames-1 share frames-2 steps; with 100 frames each step is 270/98 ≈ 2.76 degrees,
  // frame 1 is at -135, frame 99 at +135 and frame 0 at about -137.8. frames must exceed 2.
  const float step = kKnobSweep / static_cast<float>(frames - 2);
  return -kKnobSweep / 2 + static_cast<float>(frame - 1) * step;
}

// 0 gives -135, 5 straight up, 10 gives +135.
float KnobValueAngle(float value) { return -kKnobSweep / 2 + kKnobSweep * value / 10; }

float NeedleAngle(float frame) {
  const float last = static_cast<float>(layout::kNeedleFrames - 1);
  // Frame 0 is -50, frame 89 is +50; fractional frames are allowed.
  return -kNeedleSwing + 2 * kNeedleSwing * frame / last;
}

float NeedleFrameForReduction(float decibels) {
  // 6 dB gives gain ≈ 0.501, so frame ≈ 1 + 88 × 0.499 ≈ 44.9; larger reductions approach frame
  // 89.
  const double gain = std::pow(10.0, -static_cast<double>(decibels) / 20.0);
  const double last = layout::kNeedleFrames - 1;
  return static_cast<float>(1.0 + (last - 1.0) * (1.0 - gain));
}

}  // namespace art::dial
