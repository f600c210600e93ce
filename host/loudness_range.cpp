// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/loudness_range.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace host {
namespace {

// kLoudnessOffset makes LoudnessOf and EnergyOf exact inverses: EnergyOf(-70) is 10^(-6.9309),
// about 1.17e-7, and LoudnessOf of that gives -70 again.
constexpr double kLoudnessOffset = -0.691;  // BS.1770's calibration of 0 dBFS at 997 Hz
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateLu = -20.0;
constexpr double kLowPercentile = 0.10;
constexpr double kHighPercentile = 0.95;

// The loudness at `fraction` of the sorted values, interpolated between ranks.
double Percentile(const std::vector<double>& sorted, double fraction) {
  // Linear interpolation between neighbouring ranks: with 11 values and fraction 0.95 the rank is
  // 9.5, halfway between sorted[9] and sorted[10]. A single value gives rank 0 and returns that
  // value.
  const double rank = fraction * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(rank);
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  return sorted[below] + (rank - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

}  // namespace

double LoudnessOf(double energy) {
  return energy > 0.0 ? kLoudnessOffset + 10.0 * std::log10(energy)
                      : -std::numeric_limits<double>::infinity();
}

double EnergyOf(double lufs) { return std::pow(10.0, (lufs - kLoudnessOffset) / 10.0); }

void LoudnessRange::AddStep(double energy) {
  // The oldest step leaves before the newest enters, so the window holds at most 30 steps. No
  // block is recorded until 30 steps (3 s) have arrived, so a shorter signal leaves blocks_ empty.
  if (steps_.size() == kStepsPerBlock) steps_.erase(steps_.begin());
  steps_.push_back(energy);
  if (steps_.size() < kStepsPerBlock) return;
  // Summed afresh each time: a running sum would drift over hours.
  blocks_.push_back(std::accumulate(steps_.begin(), steps_.end(), 0.0) / kStepsPerBlock);
}

double LoudnessRange::RangeLu() const {
  const double absoluteGate = EnergyOf(kAbsoluteGateLufs);
  std::vector<double> gated;
  for (const double block : blocks_) {
    if (block >= absoluteGate) gated.push_back(block);
  }
  if (gated.empty()) return 0.0;
  const double mean = std::accumulate(gated.begin(), gated.end(), 0.0) / gated.size();
  // The relative gate is 20 LU below the mean energy of the gated blocks, so it is that mean times
  // 0.01. The loudest gated block is at least the mean, so `loudness` is never empty below.
  const double relativeGate = mean * std::pow(10.0, kRelativeGateLu / 10.0);
  std::vector<double> loudness;
  for (const double block : gated) {
    if (block >= relativeGate) loudness.push_back(LoudnessOf(block));
  }
  std::sort(loudness.begin(), loudness.end());
  return Percentile(loudness, kHighPercentile) - Percentile(loudness, kLowPercentile);
}

}  // namespace host
