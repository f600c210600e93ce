// SPDX-License-Identifier: GPL-3.0-or-later
// True peak as ITU-R BS.1770 measures it: the largest magnitude of the
// signal oversampled four times below 96 kHz (twice below 192 kHz), where
// the peaks between samples show. The interpolation filter is the one
// libebur128 uses (49 taps of a Hann-windowed sinc), so the figures match
// its own, but it runs on contiguous blocks the compiler vectorises, and
// skips blocks too quiet to raise the peak: a fraction of the cost.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

class TruePeakMeter {
 public:
  TruePeakMeter(int sampleRate, int channels);

  void Add(const double* interleaved, std::int64_t frames);
  // The largest magnitude over every channel, linear; 0 for silence.
  double Peak() const { return peak_; }

 private:
  void AddChunk(const double* interleaved, int frames);
  void Interpolate(int channel, int frames);

  int channels_;
  int factor_;  // 4, 2, or 1 where the rate needs no oversampling
  int taps_;    // coefficients per phase
  // The phases between samples, newest sample's coefficient first.
  std::vector<std::vector<float>> phases_;
  double phaseGain_ = 1.0;  // the largest sum of magnitudes of a phase
  // Per channel: the last taps_ - 1 samples, then the chunk being measured.
  std::vector<std::vector<float>> history_;
  std::vector<float> sums_;
  double peak_ = 0.0;
};

}  // namespace host
