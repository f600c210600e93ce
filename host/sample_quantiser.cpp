// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sample_quantiser.h"

#include <cmath>

namespace host {
namespace {

constexpr int kWordBits = 32;
// The same noise on every run, so that a render can be repeated exactly.
constexpr std::uint64_t kSeed = 0x5A454654;  // 'ZEFT'
constexpr double kUnitFromTop53Bits = 0x1.0p-53;

}  // namespace

SampleQuantiser::SampleQuantiser(int bits, bool dither)
    : steps_(std::ldexp(1.0, bits - 1)), shift_(kWordBits - bits), dither_(dither), state_(kSeed) {}

// splitmix64: fast, and with no pattern the ear or a spectrum could find.
double SampleQuantiser::NextUniform() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * kUnitFromTop53Bits;
}

// The nearest step of the format, dithered where the sample lies between
// steps; NaN becomes 0 and what lies beyond full scale clips.
double SampleQuantiser::Rounded(double step) {
  if (!std::isfinite(step)) {
    ++faults_.nonFinite;
    if (std::isnan(step)) return 0.0;
  } else if (dither_ && step != std::floor(step)) {
    step += NextUniform() - NextUniform();
    dithered_ = true;
  }
  const double rounded = std::floor(step + 0.5);
  const double clipped = std::fmin(std::fmax(rounded, -steps_), steps_ - 1.0);
  if (clipped != rounded && std::isfinite(rounded)) ++faults_.clipped;
  return clipped;
}

void SampleQuantiser::Quantise(double* samples, std::int32_t* integers, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const double rounded = Rounded(samples[i] * steps_);
    samples[i] = rounded / steps_;
    integers[i] =
        static_cast<std::int32_t>(static_cast<std::int64_t>(rounded) * (std::int64_t{1} << shift_));
  }
}

}  // namespace host
