// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/rendering.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace host::validator {
namespace {

// 10 log10 of a ratio of energies, with nothing at all as kSilenceDb.
double Decibels(double ratio) {
  // A ratio of 0.001 gives -30 dB, and the result is never below kSilenceDb.
  return ratio > 0 ? std::max(10.0 * std::log10(ratio), kSilenceDb) : kSilenceDb;
}

}  // namespace

// Samples are stored block by block, with each output's frames for that block in turn. For
// example, 1000 frames in blocks of 512 are processed as 512 and then 488. Block must be positive,
// or done never advances.
Rendering Render(AudioDriver<float>& driver, const Signal& signal, std::int64_t frames, int block) {
  Rendering rendering;
  rendering.samples.reserve(static_cast<std::size_t>(frames * driver.outputCount()));
  for (std::int64_t done = 0; done < frames; done += block) {
    const int length = static_cast<int>(std::min<std::int64_t>(block, frames - done));
    rendering.scan.Merge(driver.Process(signal, length));
    for (int c = 0; c < driver.outputCount(); ++c) {
      rendering.samples.insert(rendering.samples.end(), driver.output(c),
                               driver.output(c) + length);
    }
  }
  return rendering;
}

// Mean energy: non-finite samples add nothing but still count toward the divisor. An empty
// rendering divides by 1 and gives kSilenceDb.
double LevelDb(const Rendering& rendering) {
  double energy = 0.0;
  for (const float sample : rendering.samples) {
    if (std::isfinite(sample)) energy += static_cast<double>(sample) * sample;
  }
  const auto count = static_cast<double>(std::max<std::size_t>(rendering.samples.size(), 1));
  return Decibels(energy / count);
}

double DifferenceDb(const Rendering& rendering, const Rendering& reference) {
  double difference = 0.0;
  double energy = 0.0;
  const std::size_t count = std::min(rendering.samples.size(), reference.samples.size());
  for (std::size_t i = 0; i < count; ++i) {
    const double gap = static_cast<double>(rendering.samples[i]) - reference.samples[i];
    difference += gap * gap;
    energy += static_cast<double>(reference.samples[i]) * reference.samples[i];
  }
  // Equal samples give kSilenceDb. A non-finite difference, or any difference against a silent
  // reference, gives -kSilenceDb. Otherwise, an error of 1% of the reference's energy gives -20
  // dB.
  if (difference == 0.0) return kSilenceDb;
  if (!std::isfinite(difference)) return -kSilenceDb;
  return energy > 0.0 ? Decibels(difference / energy) : -kSilenceDb;
}

// Compares raw bytes, so NaNs with the same bits match, while 0.0 and -0.0 do not.
bool BitIdentical(const Rendering& first, const Rendering& second) {
  return first.samples.size() == second.samples.size() &&
         std::memcmp(first.samples.data(), second.samples.data(),
                     first.samples.size() * sizeof(float)) == 0;
}

}  // namespace host::validator
