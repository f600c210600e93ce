// SPDX-License-Identifier: GPL-3.0-or-later
// Deterministic stereo test signals for comparing the plug-in with the
// reference model. Each is the same on every run (fixed seeds) and, apart
// from NonFiniteMix, holds only values a 32-bit float represents exactly,
// so the float and double processing entries can be fed identical input.
#pragma once

#include <string>
#include <vector>

namespace zeft::reference {

struct StereoBuffer {
  std::vector<double> left, right;
  int Frames() const { return static_cast<int>(left.size()); }
};

// Decaying tones with harmonics and noise bursts, cut by silent gaps long
// enough for the silence bypass to engage; repeats every four seconds.
StereoBuffer MusicMix(int frames, double sampleRate);
// A logarithmic sine sweep from 20 Hz to 20 kHz over the whole buffer.
StereoBuffer SineSweep(int frames, double sampleRate);
// Independent uniform noise in [-1, 1) on both channels.
StereoBuffer FullScaleNoise(int frames, double sampleRate);
// Full-scale impulses ten times a second, alternating channel and sign.
StereoBuffer ImpulseTrain(int frames, double sampleRate);
// One second of exact silence, then a loud 1 kHz tone.
StereoBuffer SilenceThenOnset(int frames, double sampleRate);
// MusicMix with NaN and infinities scattered over both channels.
StereoBuffer NonFiniteMix(int frames, double sampleRate);

struct NamedSignal {
  std::string name;
  StereoBuffer (*make)(int frames, double sampleRate);
};
// Every signal above, for parameterised tests.
const std::vector<NamedSignal>& AllSignals();

}  // namespace zeft::reference
