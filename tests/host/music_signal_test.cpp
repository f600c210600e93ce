// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/music_signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A low rate keeps the twenty generated seconds small: 160000 frames per channel.
constexpr int kRate = 8000;

double RmsDb(const host::StereoSignal& signal, double from, double to) {
  double sum = 0.0;
  const auto first = static_cast<std::size_t>(from * kRate);
  const auto last = static_cast<std::size_t>(to * kRate);
  for (std::size_t i = first; i < last; ++i) {
    sum += signal.left[i] * signal.left[i] + signal.right[i] * signal.right[i];
  }
  return 10 * std::log10(sum / (2.0 * static_cast<double>(last - first)));
}

TEST(MusicSignalTest, IsTwentySecondsPeakingAtMinusOneDbfs) {
  const host::StereoSignal music = host::GenerateMusic(kRate);
  ASSERT_EQ(music.left.size(), 20u * kRate);
  ASSERT_EQ(music.right.size(), music.left.size());
  double peak = 0.0;
  for (const auto* channel : {&music.left, &music.right}) {
    for (const double x : *channel) peak = std::max(peak, std::abs(x));
  }
  // The peak is the largest magnitude in either channel. -1 dBFS corresponds to a peak of about
  // 0.891.
  EXPECT_NEAR(20 * std::log10(peak), -1.0, 1e-9);
}

TEST(MusicSignalTest, HasQuietVersesAndLoudChoruses) {
  const host::StereoSignal music = host::GenerateMusic(kRate);
  const double verse = RmsDb(music, 2.0, 6.0);
  const double chorus = RmsDb(music, 6.0, 10.0);
  // The 6 to 10 second span must be more than 15 dB louder in mean power than the 2 to 6 second
  // span.
  EXPECT_GT(chorus - verse, 15.0);
  EXPECT_LT(RmsDb(music, 0.0, 2.0), verse);  // the intro is quieter still
}

TEST(MusicSignalTest, IsTheSameEveryTime) {
  const host::StereoSignal a = host::GenerateMusic(kRate);
  const host::StereoSignal b = host::GenerateMusic(kRate);
  // The whole vectors are compared sample by sample, so two calls must give identical output.
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
}

}  // namespace
