// SPDX-License-Identifier: GPL-3.0-or-later
// What the signal path promises: at most 20 dB of reduction, output below
// full scale, the silence bypass, stereo linking, coloration only with gain
// reduction, the first block's precharge; and the three repairs: non-finite
// input, non-finite host values (in the parameter tests) and the ceiling
// after silence.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "effect_driver.h"
#include "reference/signals.h"

namespace {

namespace ref = zeft::reference;
using Settings = std::vector<std::pair<int, float>>;  // host index, host value

class Leveler {
 public:
  explicit Leveler(const Settings& settings = {}) {
    driver.Open();
    driver.SetSampleRate(44100.0f);
    for (auto [index, value] : settings) driver.SetParameter(index, value);
    driver.Resume();
  }

  std::pair<double, double> Frame(double left, double right) {
    double outLeft = 0, outRight = 0;
    driver.ProcessDouble(&left, &right, &outLeft, &outRight, 1);
    return {outLeft, outRight};
  }

  ref::StereoBuffer Play(ref::StereoBuffer in) {
    const int frames = in.Frames();
    ref::StereoBuffer out{std::vector<double>(frames), std::vector<double>(frames)};
    for (int at = 0; at < frames; at += 512) {
      driver.ProcessDouble(in.left.data() + at, in.right.data() + at, out.left.data() + at,
                           out.right.data() + at, std::min(512, frames - at));
    }
    return out;
  }

  // A faint tone, then silence until a window check has just found the input
  // silent: the next two frames fall in an idle window, with the gain
  // resting just below 1.
  void IdleAtWindowStart() {
    for (int n = 0; n < 44100; ++n) Frame(0.001 * std::sin(0.05 * n), 0);
    while (!(state().active == 0 && state().windowCount == 0)) Frame(0, 0);
    ASSERT_GE(state().gain, 0.999);
    ASSERT_LT(state().gain, 1.0);
  }

  const TLevelerState& state() const { return driver.Leveler().state; }
  const TLevelerControls& controls() const { return driver.Leveler().controls; }

  EffectDriver driver;
};

double Peak(const ref::StereoBuffer& b) {
  double peak = 0;
  for (int n = 0; n < b.Frames(); ++n) peak = std::max({peak, std::fabs(b.left[n]), std::fabs(b.right[n])});
  return peak;
}

const Settings kHard{{0, 1.0f}, {2, 1.0f}, {4, 0.0f}};  // Peak 10, Comp/Lim 10, Flat

TEST(SignalPath, GainReductionStopsAt20dB) {
  Leveler leveler(kHard);
  const ref::StereoBuffer noise = ref::FullScaleNoise(20000, 44100);
  double lowestGain = 1;
  for (int n = 0; n < noise.Frames(); ++n) {
    leveler.Frame(noise.left[n], noise.right[n]);
    lowestGain = std::min(lowestGain, leveler.state().gain);
    const double mid = (noise.left[n] + noise.right[n]) * 0.5;
    const double side = (noise.left[n] - noise.right[n]) * 0.5;
    ASSERT_GE(std::fabs(leveler.state().lastOutL), 0.1 * std::fabs(mid + side)) << n;
    ASSERT_GE(std::fabs(leveler.state().lastOutR), 0.1 * std::fabs(mid - side)) << n;
  }
  EXPECT_LT(lowestGain, 0.01);
}

class OutputCeiling : public testing::TestWithParam<ref::NamedSignal> {};

TEST_P(OutputCeiling, OutputStaysBelowFullScaleWithFullMakeUp) {
  Leveler leveler({{1, 1.0f}});  // Gain 10: 40 dB of make-up
  const ref::StereoBuffer out = leveler.Play(GetParam().make(3 * 44100, 44100));
  EXPECT_LT(Peak(out), 1.0);
  EXPECT_GT(Peak(out), 0.9);
}

INSTANTIATE_TEST_SUITE_P(Signals, OutputCeiling, testing::ValuesIn(ref::AllSignals()),
                         [](const testing::TestParamInfo<ref::NamedSignal>& info) {
                           return info.param.name;
                         });

TEST(SignalPath, SilenceBypassesForTwoFramesThenProcesses) {
  Leveler leveler({{1, 0.3f}});
  leveler.IdleAtWindowStart();
  const double makeupGain = leveler.controls().makeupGain;
  EXPECT_EQ(leveler.Frame(0.1, -0.2), std::make_pair(0.1 * makeupGain, -0.2 * makeupGain));
  EXPECT_EQ(leveler.Frame(0.1, -0.2), std::make_pair(0.1 * makeupGain, -0.2 * makeupGain));
  EXPECT_NE(leveler.Frame(0.1, -0.2), std::make_pair(0.1 * makeupGain, -0.2 * makeupGain));
  EXPECT_EQ(leveler.state().active, 1.0);
}

// Between blocks the sample channels hold the last output frame, which the
// first block after an open looks at, and the meter the last gain, processed
// or bypassed.
TEST(SignalPath, ABlockLeavesItsLastOutputFrameInTheChannels) {
  Leveler leveler({{0, 0.6f}, {1, 0.3f}});
  const TQuonEffect& effect = leveler.driver.Leveler();
  const ref::StereoBuffer out = leveler.Play(ref::MusicMix(1000, 44100));
  EXPECT_EQ(effect.SampleChannels[0], out.left.back());
  EXPECT_EQ(effect.SampleChannels[1], out.right.back());
  EXPECT_LT(leveler.state().meterGain, 1.0);
  EXPECT_EQ(leveler.state().meterGain, leveler.state().gain);


  Leveler idle({{1, 0.3f}});
  idle.IdleAtWindowStart();
  const auto [left, right] = idle.Frame(0.1, -0.2);
  ASSERT_EQ(left, 0.1 * idle.controls().makeupGain);  // bypassed
  EXPECT_EQ(idle.driver.Leveler().SampleChannels[0], left);
  EXPECT_EQ(idle.driver.Leveler().SampleChannels[1], right);
  EXPECT_EQ(idle.state().meterGain, idle.state().gain);
}

TEST(SignalPath, ALoudOnsetAfterSilenceMeetsTheCeiling) {
  Leveler leveler({{1, 0.4f}});  // Gain 4: the bypass alone would give 1.67
  leveler.IdleAtWindowStart();
  const double makeupGain = leveler.controls().makeupGain;
  const auto [left, right] = leveler.Frame(0.8, 0.8);
  EXPECT_LT(std::fabs(left), 1.0);
  EXPECT_LT(std::fabs(right), 1.0);
  // A quiet frame of the same idle window is still only made up.
  EXPECT_EQ(leveler.Frame(0.1, 0.05), std::make_pair(0.1 * makeupGain, 0.05 * makeupGain));
}

TEST(SignalPath, LeftOnlyAndRightOnlyGiveTheSameGain) {
  Leveler leftOnly({{0, 0.6f}, {1, 0.3f}});
  Leveler rightOnly({{0, 0.6f}, {1, 0.3f}});
  const ref::StereoBuffer music = ref::MusicMix(44100, 44100);
  for (int n = 0; n < music.Frames(); ++n) {
    leftOnly.Frame(music.left[n], 0);
    rightOnly.Frame(0, music.left[n]);
    ASSERT_EQ(leftOnly.state().gain, rightOnly.state().gain) << n;
  }
  EXPECT_LT(leftOnly.state().gain, 0.9);
}

TEST(SignalPath, ColorationChangesNothingWhileTheGainIsOne) {
  // No drive and the steepest slow stage keep a quiet signal's gain at
  // exactly 1 for the first frames after an open.
  Leveler flat({{2, 1.0f}, {4, 0.0f}});
  Leveler fat1({{2, 1.0f}, {4, 0.5f}});
  Leveler fat2({{2, 1.0f}, {4, 1.0f}});
  for (int n = 0; n < 3000; ++n) {
    const double left = 0.005 * std::sin(0.02 * n), right = 0.004 * std::sin(0.013 * n);
    const auto expected = flat.Frame(left, right);
    ASSERT_EQ(flat.state().gain, 1.0) << n;
    ASSERT_EQ(fat1.Frame(left, right), expected) << n;
    ASSERT_EQ(fat2.Frame(left, right), expected) << n;
  }
  EXPECT_NE(fat1.state().fat200State, 0.0);
  EXPECT_NE(fat2.state().fat400State, 0.0);
}

TEST(SignalPath, FlatKeepsTheColorationStatesAndEmphasisZeroKeepsTheDetectorFilter) {
  Leveler leveler({{0, 0.6f}, {3, 0.0f}, {4, 0.5f}});
  const ref::StereoBuffer music = ref::MusicMix(22050, 44100);
  leveler.Play(music);
  const double fat200State = leveler.state().fat200State;
  const double detHighState = leveler.state().detHighState;
  leveler.driver.SetParameter(4, 0.0f);
  leveler.Play(music);
  EXPECT_EQ(leveler.state().fat200State, fat200State);
  EXPECT_NE(leveler.state().detHighState, detHighState);
}

struct PrechargeCase {
  double left, right;
  bool precharged;
};

class FirstBlock : public testing::TestWithParam<PrechargeCase> {};

TEST_P(FirstBlock, PrechargesWhenTheLastOutputEndedAbove0001) {
  Leveler leveler;
  TQuonEffect& effect = leveler.driver.Leveler();
  effect.SampleChannels[0] = GetParam().left;
  effect.SampleChannels[1] = GetParam().right;
  leveler.driver.ProcessDouble(nullptr, nullptr, nullptr, nullptr, 0);
  const double expected = GetParam().precharged ? 1.0 : 0.0;
  EXPECT_EQ(leveler.state().fastMeanSquare, expected);
  EXPECT_EQ(leveler.state().slowMeanSquare, expected);
  // Only the first block after an open looks.
  effect.state.fastMeanSquare = 0.0;
  effect.SampleChannels[0] = 0.5;
  leveler.driver.ProcessDouble(nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(leveler.state().fastMeanSquare, 0.0);
}

INSTANTIATE_TEST_SUITE_P(LastFrames, FirstBlock,
                         testing::Values(PrechargeCase{0.5, -0.7, true},
                                         PrechargeCase{-0.5, -0.7, false},
                                         PrechargeCase{-0.7, 0.002, true},
                                         PrechargeCase{0.001, 0.001, false}));

bool SameBits(const ref::StereoBuffer& a, const ref::StereoBuffer& b) {
  for (int n = 0; n < a.Frames(); ++n) {
    if (std::bit_cast<std::uint64_t>(a.left[n]) != std::bit_cast<std::uint64_t>(b.left[n]) ||
        std::bit_cast<std::uint64_t>(a.right[n]) != std::bit_cast<std::uint64_t>(b.right[n])) {
      return false;
    }
  }
  return true;
}

struct TableBoundsCase {
  double tableBase, tableLimit;
  bool inBlockZero;
};

class TableBounds : public testing::TestWithParam<TableBoundsCase> {};

// The frames read the table straight from memory block 0 only when every
// position they may reach, up to tableBase + tableLimit + 1, is a whole
// number inside it.
TEST_P(TableBounds, DirectReadsOnlyInsideBlockZero) {
  EXPECT_EQ(TLevelerBlockSettings::TableInBlockZero(GetParam().tableBase, GetParam().tableLimit),
            GetParam().inBlockZero);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Settings, TableBounds,
                         testing::Values(TableBoundsCase{1000, 11001, true},  // initialised
                                         TableBoundsCase{0, 0, true},         // after an open
                                         TableBoundsCase{1000, 64534, true},
                                         TableBoundsCase{1000, 64535, false},
                                         TableBoundsCase{1000, kNaN, false},
                                         TableBoundsCase{1000, kInfinity, false},
                                         TableBoundsCase{1000.5, 100, false},
                                         TableBoundsCase{-1, 100, false},
                                         TableBoundsCase{kNaN, 100, false}));

TEST(SignalPath, ANonFiniteSampleCountsAsSilence) {
  const ref::StereoBuffer poisoned = ref::NonFiniteMix(5 * 44100, 44100);
  ref::StereoBuffer zeroed = poisoned;
  for (double* sample : {zeroed.left.data(), zeroed.right.data()}) {
    for (int n = 0; n < zeroed.Frames(); ++n) {
      if (!std::isfinite(sample[n])) sample[n] = 0.0;
    }
  }
  Leveler a({{0, 0.6f}, {1, 0.3f}}), b({{0, 0.6f}, {1, 0.3f}});
  const ref::StereoBuffer fromPoisoned = a.Play(poisoned);
  EXPECT_TRUE(SameBits(fromPoisoned, b.Play(zeroed)));
  EXPECT_TRUE(std::isfinite(Peak(fromPoisoned)));
  EXPECT_GT(Peak(fromPoisoned), 0.1);
}

}  // namespace
