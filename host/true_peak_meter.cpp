// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/true_peak_meter.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr int kFilterLength = 49;
constexpr int kChunkFrames = 1024;  // small enough to stay in the first-level cache
constexpr int kFourTimesBelow = 96000;
constexpr int kTwiceBelow = 192000;

int OversamplingFactor(int sampleRate) {
  return sampleRate < kFourTimesBelow ? 4 : sampleRate < kTwiceBelow ? 2 : 1;
}

// Tap j of the filter for `factor`: sinc(m / factor) under a Hann window,
// m counted from the middle tap. Its phases each sum to about 1, so an
// interpolated value is on the signal's scale.
double Coefficient(int j, int factor) {
  const double m = j - (kFilterLength - 1) / 2.0;
  const double x = M_PI * m / factor;
  const double sinc = m == 0.0 ? 1.0 : std::sin(x) / x;
  return sinc * 0.5 * (1.0 - std::cos(2.0 * M_PI * j / (kFilterLength - 1)));
}

}  // namespace

TruePeakMeter::TruePeakMeter(int sampleRate, int channels)
    : channels_(channels),
      factor_(OversamplingFactor(sampleRate)),
      taps_((kFilterLength + factor_ - 1) / factor_),
      history_(static_cast<std::size_t>(channels),
               std::vector<float>(static_cast<std::size_t>(taps_ - 1 + kChunkFrames), 0.0f)),
      sums_(kChunkFrames) {
  // Phase 0 falls on the samples themselves (the sinc's zeros elsewhere):
  // it is the sample peak, taken directly.
  for (int phase = 1; phase < factor_; ++phase) {
    std::vector<float> taps;
    double gain = 0.0;
    for (int k = 0; k < taps_; ++k) {
      const int j = phase + factor_ * k;
      const double c = j < kFilterLength ? Coefficient(j, factor_) : 0.0;
      taps.push_back(static_cast<float>(c));
      gain += std::abs(c);
    }
    phases_.push_back(std::move(taps));
    phaseGain_ = std::max(phaseGain_, gain);
  }
}

void TruePeakMeter::Add(const double* interleaved, std::int64_t frames) {
  while (frames > 0) {
    const int chunk = static_cast<int>(std::min<std::int64_t>(frames, kChunkFrames));
    AddChunk(interleaved, chunk);
    interleaved += static_cast<std::ptrdiff_t>(chunk) * channels_;
    frames -= chunk;
  }
}

void TruePeakMeter::AddChunk(const double* interleaved, int frames) {
  for (int c = 0; c < channels_; ++c) {
    float* samples = history_[static_cast<std::size_t>(c)].data() + taps_ - 1;
    float loudest = 0.0f;
    for (int i = 0; i < frames; ++i) {
      samples[i] = static_cast<float>(interleaved[static_cast<std::ptrdiff_t>(i) * channels_ + c]);
      loudest = std::max(loudest, std::abs(samples[i]));
    }
    peak_ = std::max(peak_, static_cast<double>(loudest));
    // No value between these samples can exceed the loudest sample the
    // filter reaches times the phase's gain: a chunk too quiet to raise
    // the peak so far is not interpolated.
    float reach = loudest;
    for (int i = 1 - taps_; i < 0; ++i) reach = std::max(reach, std::abs(samples[i]));
    if (static_cast<double>(reach) * phaseGain_ > peak_) Interpolate(c, frames);
    std::copy(samples + frames - (taps_ - 1), samples + frames, samples - (taps_ - 1));
  }
}

// The values between the chunk's samples, phase by phase; a tap at a time
// over the whole chunk, which the compiler turns into vector arithmetic
// (CMakeLists.txt lets it for this file).
void TruePeakMeter::Interpolate(int channel, int frames) {
  const float* newest = history_[static_cast<std::size_t>(channel)].data() + taps_ - 1;
  float* __restrict sums = sums_.data();
  float loudest = 0.0f;
  for (const std::vector<float>& taps : phases_) {
    std::fill(sums, sums + frames, 0.0f);
    for (int k = 0; k < taps_; ++k) {
      const float tap = taps[static_cast<std::size_t>(k)];
      const float* __restrict x = newest - k;
      for (int i = 0; i < frames; ++i) sums[i] += tap * x[i];
    }
    for (int i = 0; i < frames; ++i) loudest = std::max(loudest, std::abs(sums[i]));
  }
  peak_ = std::max(peak_, static_cast<double>(loudest));
}

}  // namespace host
