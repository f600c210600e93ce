// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness as ITU-R BS.1770 and EBU R 128 define it: integrated loudness
// measured by libebur128, and from its K-weighted signal the loudness range
// at short-term loudness every 100 ms; true peak on its own oversampler.
#pragma once

#include <ebur128.h>

#include <cstdint>
#include <memory>

#include "host/loudness_range.h"
#include "host/true_peak_meter.h"

namespace host {

// Decibels of an amplitude against full scale; -inf for 0.
double Decibels(double amplitude);

struct Loudness {
  double integratedLufs = 0.0;  // -inf when nothing rises above the absolute gate
  double rangeLu = 0.0;
  double truePeakDbtp = 0.0;  // -inf for silence
};

class LoudnessMeter {
 public:
  // Throws HostError when the library cannot measure at this rate.
  LoudnessMeter(int sampleRate, int channels);
  ~LoudnessMeter();
  LoudnessMeter(LoudnessMeter&&) noexcept;
  LoudnessMeter& operator=(LoudnessMeter&&) noexcept;

  void Add(const double* interleaved, std::int64_t frames);
  Loudness Result() const;

 private:
  struct Release {
    void operator()(ebur128_state* state) const;
  };
  void AddPiece(const double* interleaved, std::int64_t frames);

  std::unique_ptr<ebur128_state, Release> state_;
  std::int64_t stepFrames_;  // 100 ms, as libebur128 counts a window of that length
  std::int64_t framesIntoStep_ = 0;
  LoudnessRange range_;
  TruePeakMeter truePeak_;
};

}  // namespace host
