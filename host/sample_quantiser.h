// SPDX-License-Identifier: GPL-3.0-or-later
// Integer samples from floating-point ones, rounded to the nearest step of
// the integer format, with TPDF dither when asked: two uniform random
// values summed give noise of up to one step either way, which turns the
// error of a lost low bit into steady noise instead of distortion.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// Samples the output's format could not hold as they were.
struct SampleFaults {
  std::int64_t nonFinite = 0;  // NaN or infinite
  std::int64_t clipped = 0;    // beyond the integer format's range
};

class SampleQuantiser {
 public:
  // `bits`: 8 to 32, the integer format's width. With `dither`, a sample
  // that lies between two steps gets TPDF dither; one already on a step
  // (an untouched sample of an input at this width, digital silence) is
  // kept bit for bit, since no error is lost there.
  SampleQuantiser(int bits, bool dither);

  // Rounds each sample in place to the value the integer format holds and
  // stores that integer, left-justified in 32 bits as libsndfile takes it,
  // in `integers`. Beyond full scale it clips; NaN becomes 0. Both are
  // counted in faults().
  void Quantise(double* samples, std::int32_t* integers, std::size_t count);

  // Whether any sample so far got dither.
  bool dithered() const { return dithered_; }
  const SampleFaults& faults() const { return faults_; }

 private:
  double NextUniform();
  double Rounded(double step);

  double steps_;  // integer steps from 0 to full scale: 2^(bits - 1)
  int shift_;     // left-justifies a sample in 32 bits
  bool dither_;
  bool dithered_ = false;
  SampleFaults faults_;
  std::uint64_t state_;
};

}  // namespace host
