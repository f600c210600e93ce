// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness range as EBU Tech 3342 defines it, from short-term (3 s)
// loudness taken every 100 ms: the spread between the 10th and 95th
// percentiles of the blocks above the absolute (-70 LUFS) and relative
// (-20 LU) gates. libebur128 takes its short-term blocks once a second,
// which reads a programme whose level moves within seconds by up to
// several LU off.
#pragma once

#include <vector>

namespace host {

class LoudnessRange {
 public:
  // The mean square, K-weighted and summed over channels, of the next
  // 100 ms of the signal.
  void AddStep(double energy);
  // 0 when no short-term block passes the gates.
  double RangeLu() const;

 private:
  static constexpr int kStepsPerBlock = 30;  // 3 s of 100 ms steps

  std::vector<double> steps_;   // the last kStepsPerBlock steps, oldest first
  std::vector<double> blocks_;  // short-term energy every 100 ms
};

// BS.1770's loudness of a K-weighted mean square, and back.
double LoudnessOf(double energy);
double EnergyOf(double lufs);

}  // namespace host
