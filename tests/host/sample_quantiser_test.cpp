// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sample_quantiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

// One 16-bit step on the full scale of ±1.0.
constexpr double kStep16 = 1.0 / 32768.0;

struct Rounding {
  double steps;        // the input, in 16-bit steps
  std::int32_t value;  // the integer written
};

class RoundingTest : public testing::TestWithParam<Rounding> {};

TEST_P(RoundingTest, RoundsToTheNearestStepAndClipsAtFullScale) {
  // 16 bits with no dither, so the result is plain rounding.
  host::SampleQuantiser quantiser(16, false);
  double sample = GetParam().steps * kStep16;
  std::int32_t integer = 0;
  quantiser.Quantise(&sample, &integer, 1);
  // Quantise left-justifies into 32 bits, so one 16-bit step is 65536 in integer. It also writes
  // the quantised value back into sample.
  EXPECT_EQ(integer, GetParam().value * 65536);
  EXPECT_EQ(sample, GetParam().value * kStep16);
}

// 0.5 rounds away from zero to 1, while 0.49 and -0.49 go to 0. Inputs past full scale clip to
// 32767 or -32768, and NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(Values, RoundingTest,
                         testing::Values(Rounding{0.0, 0}, Rounding{0.49, 0}, Rounding{0.5, 1},
                                         Rounding{-0.49, 0}, Rounding{-0.51, -1},
                                         Rounding{-1.4, -1}, Rounding{1000.6, 1001},
                                         Rounding{32766.7, 32767}, Rounding{40000.0, 32767},
                                         Rounding{-32768.0, -32768}, Rounding{-1e9, -32768},
                                         Rounding{std::numeric_limits<double>::quiet_NaN(), 0}));

TEST(SampleQuantiserTest, LeftJustifiesEveryWidth) {
  for (const int bits : {8, 16, 24, 32}) {
    host::SampleQuantiser quantiser(bits, false);
    double samples[] = {0.5, -1.0};
    std::int32_t integers[2] = {};
    quantiser.Quantise(samples, integers, 2);
    // 0.5 and -1.0 lie exactly on a step at every width, so the left-justified result is the same
    // for all: 2^30 and the smallest int32.
    EXPECT_EQ(integers[0], std::int32_t{1} << 30) << bits;
    EXPECT_EQ(integers[1], std::numeric_limits<std::int32_t>::min()) << bits;
  }
}

// count samples of a 997 Hz sine at 48000 samples a second, peaking at 10^(dbfs/20) of full scale.
// For example, -60 dBFS peaks at 0.001.
std::vector<double> Sine(double dbfs, std::size_t count) {
  std::vector<double> samples;
  for (std::size_t i = 0; i < count; ++i) {
    samples.push_back(std::pow(10.0, dbfs / 20.0) * std::sin(2 * M_PI * 997.0 * i / 48000.0));
  }
  return samples;
}

// Rounding down would give only 0 and -1, a steady offset of half a step.
TEST(SampleQuantiserTest, AQuietSineComesOutCentred) {
  // -95 dBFS peaks near 1.78e-5, about 0.58 of a 16-bit step, so rounding to the nearest step
  // gives only -1, 0 and 1.
  std::vector<double> samples = Sine(-95.0, 48000);
  std::vector<std::int32_t> integers(samples.size());
  host::SampleQuantiser(16, false).Quantise(samples.data(), integers.data(), samples.size());
  std::map<std::int32_t, int> counts;
  // Dividing by 65536 turns each left-justified integer back into 16-bit steps.
  for (const std::int32_t value : integers) ++counts[value / 65536];
  ASSERT_EQ(counts.size(), 3u);
  EXPECT_EQ(counts.begin()->first, -1);
  EXPECT_EQ(counts.rbegin()->first, 1);
  // Equal counts of -1 and 1, within 1% of the samples (480), show there is no offset.
  EXPECT_NEAR(counts[-1], counts[1], samples.size() / 100);
}

// TPDF dither makes the average output follow the input between steps, with
// noise of a quarter of a step squared: a twelfth from rounding, a sixth
// from the dither.
TEST(SampleQuantiserTest, DitherFollowsTheInputBetweenStepsWithKnownNoise) {
  constexpr std::size_t kCount = 200000;
  // Levels between steps, a negative level, and one far from zero; each is held for every sample.
  for (const double level : {0.25, 0.5, -0.3, 1000.001}) {
    std::vector<double> samples(kCount, level * kStep16);
    std::vector<std::int32_t> integers(kCount);
    host::SampleQuantiser(16, true).Quantise(samples.data(), integers.data(), kCount);
    double sum = 0.0, sumOfSquares = 0.0;
    for (const double sample : samples) {
      // Quantise wrote its result back into samples, so this is the error in steps. The dither
      // spans up to one step either way and rounding adds at most half a step, hence the bound of
      // 1.5.
      const double error = sample / kStep16 - level;
      EXPECT_LE(std::abs(error), 1.5);
      sum += error;
      sumOfSquares += error * error;
    }
    // A mean error near zero shows that the average output follows the input rather than the
    // nearest step.
    EXPECT_NEAR(sum / kCount, 0.0, 0.01) << level;
    EXPECT_NEAR(sumOfSquares / kCount, 0.25, 0.02) << level;
  }
}

// A sample already on a step loses nothing to rounding: a bypassed 16-bit
// input and digital silence come out bit for bit, with no dither noise.
TEST(SampleQuantiserTest, KeepsSamplesOnAStepBitForBit) {
  std::vector<double> samples;
  for (const double steps : {0.0, 1.0, -1.0, 12345.0, -32768.0, 32767.0}) {
    samples.push_back(steps * kStep16);
  }
  const std::vector<double> original = samples;
  std::vector<std::int32_t> integers(samples.size());
  // Dither is requested, yet samples already on a step must come through untouched.
  host::SampleQuantiser quantiser(16, true);
  quantiser.Quantise(samples.data(), integers.data(), samples.size());
  EXPECT_EQ(samples, original);
  // dithered() stays false when no sample called for dither.
  EXPECT_FALSE(quantiser.dithered());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Each integer is the exact step count times 65536; for example, 12345 steps becomes
    // 809041920.
    EXPECT_EQ(integers[i], static_cast<std::int32_t>(original[i] / kStep16) * 65536);
  }
}

// One fault case: the input, and how many non-finite and clipped samples the quantiser should
// count for it.
struct FaultCase {
  double steps;  // the input, in 16-bit steps
  std::int64_t nonFinite;
  std::int64_t clipped;
};

class FaultCountTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultCountTest, CountsWhatTheFormatCannotHold) {
  // Dither is on here, so the full-scale values on a step, 32767 and -32768, must still count no
  // clipping.
  host::SampleQuantiser quantiser(16, true);
  double sample = GetParam().steps * kStep16;
  std::int32_t integer = 0;
  quantiser.Quantise(&sample, &integer, 1);
  EXPECT_EQ(quantiser.faults().nonFinite, GetParam().nonFinite);
  EXPECT_EQ(quantiser.faults().clipped, GetParam().clipped);
}

// 32767 and -32768 steps are the extremes that fit. 32768 and -40000.5 clip, while NaN and either
// infinity count as non-finite, not as clipped.
INSTANTIATE_TEST_SUITE_P(
    Values, FaultCountTest,
    testing::Values(FaultCase{0.0, 0, 0}, FaultCase{32767.0, 0, 0}, FaultCase{-32768.0, 0, 0},
                    FaultCase{32768.0, 0, 1}, FaultCase{-40000.5, 0, 1},
                    FaultCase{std::numeric_limits<double>::quiet_NaN(), 1, 0},
                    FaultCase{std::numeric_limits<double>::infinity(), 1, 0},
                    FaultCase{-std::numeric_limits<double>::infinity(), 1, 0}));

TEST(SampleQuantiserTest, DitherIsTheSameOnEveryRun) {
  std::vector<double> first = Sine(-60.0, 1000), second = first;
  std::vector<std::int32_t> a(first.size()), b(first.size());
  // Two separate quantisers given the same samples must produce the same integers, so each new
  // instance starts the same dither sequence.
  host::SampleQuantiser(16, true).Quantise(first.data(), a.data(), first.size());
  host::SampleQuantiser(16, true).Quantise(second.data(), b.data(), second.size());
  EXPECT_EQ(a, b);
}

}  // namespace
