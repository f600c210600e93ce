// SPDX-License-Identifier: GPL-3.0-or-later
// How the strips turn: the angle of each frame, in degrees clockwise from
// straight up, and the panel scales that must agree with them.
#pragma once

namespace art::dial {

// The editor shows frame 1 for a knob's lowest value and the last frame for
// its highest, so those two span the sweep; frame 0 sits one step below.
inline constexpr float kKnobSweep = 270;
float KnobAngle(int frame, int frames);
// Angle of a knob value in 0..10, for the scales printed around the knobs.
float KnobValueAngle(float value);

// The needle turns linearly from frame 0 at -kNeedleSwing to the last frame
// at +kNeedleSwing.
inline constexpr float kNeedleSwing = 50;
float NeedleAngle(float frame);
// The frame the editor shows for a gain reduction in decibels: it picks
// frame 1 + 88 (1 - gain), so 0 dB is frame 1.
float NeedleFrameForReduction(float decibels);

}  // namespace art::dial
