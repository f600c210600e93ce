// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/test_signals.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace host::validator {
namespace {

// A well-mixed 64-bit hash: noise as a pure function of where it is.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// In [-1, 1).
double HashNoise(std::uint64_t seed, std::int64_t frame, int channel) {
  // Frame times 64 plus channel gives each (frame, channel) pair its own input while the channel
  // is below 64; the seed is mixed in after that, so each seed gives an unrelated stream.
  const std::uint64_t bits =
      Mix(seed ^ Mix(static_cast<std::uint64_t>(frame) * 64 + static_cast<std::uint64_t>(channel)));
  // The top 53 bits times 2^-52 lie in [0, 2), and subtracting 1 gives [-1, 1): all ones gives
  // just under 1, and zero gives -1.
  return static_cast<double>(bits >> 11) * 0x1.0p-52 - 1.0;
}

}  // namespace

Signal Silence() {
  return [](std::int64_t, int) { return 0.0; };
}

Signal Noise(double amplitude, std::uint64_t seed) {
  return [=](std::int64_t frame, int channel) {
    return amplitude * HashNoise(seed, frame, channel);
  };
}

Signal Dc(double level) {
  return [=](std::int64_t, int) { return level; };
}

Signal Sine(double hertz, double sampleRate, double amplitude) {
  // The phase comes from the frame index rather than being added up block by block, so a block may
  // start anywhere; at 20 kHz and 48 kHz the step is about 2.62 radians.
  const double step = 2 * std::numbers::pi * hertz / sampleRate;
  return [=](std::int64_t frame, int channel) {
    // Each channel is offset by half a radian, so the channels differ.
    return amplitude * std::sin(step * static_cast<double>(frame) + channel * 0.5);
  };
}

Signal DenormalRange(bool doubleRange, std::uint64_t seed) {
  // Float subnormals lie below 1.2e-38, double ones below 2.2e-308.
  const double scale = doubleRange ? 1e-310 : 1e-40;
  return [=](std::int64_t frame, int channel) { return scale * HashNoise(seed, frame, channel); };
}

Signal Music(double sampleRate, std::uint64_t seed) {
  return [=](std::int64_t frame, int channel) {
    const double t = static_cast<double>(frame) / sampleRate;
    const double beat = std::fmod(t * 2.0, 1.0);  // 120 bpm
    // The weight is 1 at each beat and falls toward 0.25; halfway through a beat exp(-3) is about
    // 0.05, which gives about 0.29.
    const double envelope = 0.25 + 0.75 * std::exp(-6.0 * beat);
    // The tones' amplitudes sum to 0.4 and the noise adds at most 0.1, so the peak is at most 0.5,
    // about -6 dBFS; the second tone rises 1 Hz per channel.
    const double tones = 0.20 * std::sin(2 * std::numbers::pi * 110.0 * t) +
                         0.12 * std::sin(2 * std::numbers::pi * (220.0 + channel) * t) +
                         0.08 * std::sin(2 * std::numbers::pi * 1318.5 * t);
    return envelope * (tones + 0.1 * HashNoise(seed, frame, channel));
  };
}

Signal Burst(Signal base, double value, std::int64_t start, std::int64_t length) {
  return [base = std::move(base), value, start, length](std::int64_t frame, int channel) {
    return frame >= start && frame < start + length ? value : base(frame, channel);
  };
}

}  // namespace host::validator
