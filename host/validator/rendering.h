// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in's output for a stretch of a signal, kept whole, and the ways
// two such stretches compare: by level, by their difference, bit for bit.
#pragma once

#include <cstdint>
#include <vector>

#include "host/validator/audio_driver.h"

namespace host::validator {

struct Rendering {
  std::vector<float> samples;  // block by block, each block channel after channel
  OutputScan scan;
};

// The next `frames` frames of `signal` through the driver's plug-in, in
// blocks of `block`.
Rendering Render(AudioDriver<float>& driver, const Signal& signal, std::int64_t frames, int block);

// The RMS level of the finite samples in dBFS, with silence at kSilenceDb.
double LevelDb(const Rendering& rendering);
// The energy of `rendering` - `reference` over the energy of `reference`,
// in dB (kSilenceDb when they are equal, -kSilenceDb when a sample is not
// finite): how far apart two renderings of the same signal are.
double DifferenceDb(const Rendering& rendering, const Rendering& reference);
bool BitIdentical(const Rendering& first, const Rendering& second);

// Far below any output's level: what silence, and no difference, measure.
constexpr double kSilenceDb = -200.0;

}  // namespace host::validator
