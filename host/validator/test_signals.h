// SPDX-License-Identifier: GPL-3.0-or-later
// Input signals for the checks, as functions of the frame and the channel,
// so that any stretch of any signal can be made for any block.
#pragma once

#include <cstdint>
#include <functional>

namespace host::validator {

using Signal = std::function<double(std::int64_t frame, int channel)>;

Signal Silence();
// Uniform white noise in [-amplitude, amplitude], different in each channel.
Signal Noise(double amplitude, std::uint64_t seed);
Signal Dc(double level);
Signal Sine(double hertz, double sampleRate, double amplitude);
// Noise of amplitudes far below the smallest normal float (a denormal-range
// input), as float or as double samples: `doubleRange` picks which.
Signal DenormalRange(bool doubleRange, std::uint64_t seed);
// Music-like material: a few detuned tones and noise under a beat-like
// envelope, peaking near -6 dBFS.
Signal Music(double sampleRate, std::uint64_t seed);
// `base`, with `value` (NaN or infinity) in every channel for `length`
// frames from `start` on.
Signal Burst(Signal base, double value, std::int64_t start, std::int64_t length);

}  // namespace host::validator
