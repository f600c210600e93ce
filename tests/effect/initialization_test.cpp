// SPDX-License-Identifier: GPL-3.0-or-later
// Open and initialization: a blank effect after an open, the coefficients
// and shape table after a resume, and what a second resume keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "effect_driver.h"

namespace {

class InitializationTest : public testing::Test {
 protected:
  EffectDriver driver;
  TQuonEffect& leveler = driver.Leveler();

  // Some music-like signal, so that every state variable moves; answers the
  // left output.
  static std::vector<double> Play(const EffectDriver& player, int frames) {
    std::vector<double> left(frames), right(frames), outLeft(frames), outRight(frames);
    for (int n = 0; n < frames; ++n) {
      left[n] = 0.6 * std::sin(0.03 * n) + 0.2 * std::sin(0.9 * n);
      right[n] = 0.5 * std::sin(0.021 * n);
    }
    player.ProcessDouble(left.data(), right.data(), outLeft.data(), outRight.data(), frames);
    return outLeft;
  }
  void Play(int frames) { Play(driver, frames); }
};

TEST_F(InitializationTest, CoefficientsAt44100) {
  driver.Start(44100.0f);
  const TLevelerSetup& setup = leveler.setup;
  EXPECT_EQ(setup.sampleRate, 44100.0);
  EXPECT_EQ(setup.checkInterval, 11025.0);
  EXPECT_EQ(setup.slowCoef, 1 - std::exp(-1 / 44100.0));
  EXPECT_EQ(setup.detLowCoef, 1 - std::exp(-376.99111843077515 / 44100.0));
  EXPECT_EQ(setup.detHighCoef, 1 - std::exp(-100530.96491487337 / 44100.0));
  EXPECT_EQ(setup.holdRelease, setup.peakRelease);
  EXPECT_EQ(setup.holdMix, 1 - setup.holdRelease);
  EXPECT_NEAR(-1 / std::log(setup.ceilingRelease) / 44100, 2.0, 1e-9);
  EXPECT_NEAR(-1 / std::log(1 - setup.quietCoef) / 44100, 0.02, 1e-9);
  EXPECT_NEAR(-1 / std::log(1 - setup.shapeCoef) / 44100, 0.0226643, 1e-9);
  EXPECT_EQ(leveler.state.windowLimit, 2000.0);
  EXPECT_EQ(leveler.state.active, 1.0);
  EXPECT_EQ(setup.meterHold, 1.0);
  EXPECT_EQ(leveler.FrameRate, 30.0);
}

TEST_F(InitializationTest, ShapeTable) {
  driver.Start();
  // Below 1 the curve goes through pow, whose last bit differs between C libraries.
  EXPECT_DOUBLE_EQ(leveler.MemoryRead(1001), 1.0000666644271836);
  EXPECT_DOUBLE_EQ(leveler.MemoryRead(1050), 1.192523177805951);
  EXPECT_DOUBLE_EQ(leveler.MemoryRead(1099), 1.979581246117056);
  EXPECT_EQ(leveler.MemoryRead(1100), 1.996007984031936);
  EXPECT_EQ(leveler.MemoryRead(11000), 199.6007984031936);
  EXPECT_EQ(leveler.MemoryRead(11001), 0.0);
}

TEST_F(InitializationTest, ASecondResumeResetsOnlyFiltersAndWindow) {
  driver.Start();
  Play(30000);
  const TLevelerSetup setup = leveler.setup;
  const TLevelerState state = leveler.state;
  const double cell = leveler.MemoryRead(5000);
  ASSERT_NE(state.detHighState, 0.0);
  driver.Suspend();
  driver.Resume();
  EXPECT_EQ(leveler.setup.slowCoef, setup.slowCoef);
  EXPECT_EQ(leveler.setup.shapeCoef, setup.shapeCoef);
  EXPECT_EQ(leveler.MemoryRead(5000), cell);
  EXPECT_EQ(leveler.state.peakEnv, state.peakEnv);
  EXPECT_EQ(leveler.state.gain, state.gain);
  EXPECT_EQ(leveler.state.ceiling, state.ceiling);
  EXPECT_EQ(leveler.state.windowCount, state.windowCount);
  EXPECT_EQ(leveler.state.detHighState, 0.0);
  EXPECT_EQ(leveler.state.detLowState, 0.0);
  EXPECT_EQ(leveler.state.fat200State, 0.0);
  EXPECT_EQ(leveler.state.windowLimit, 2000.0);
}

// The first state restore initialises again, possibly while a block runs on
// its own copy of the state; that block's return then writes the filters
// and the silence window back as they were before the reset. The reset must
// reach the following block all the same.
TEST_F(InitializationTest, AResetUndoneByARunningBlocksReturnStillReachesTheNextBlock) {
  EffectDriver undisturbed;
  for (const EffectDriver* player : {&driver, &undisturbed}) {
    player->Start();
    Play(*player, 30000);
  }
  const TLevelerState before = leveler.state;
  ASSERT_NE(before.detHighState, 0.0);
  ASSERT_NE(before.windowLimit, 2000.0);
  driver.Resume();
  undisturbed.Resume();
  // What the overlapping block's return leaves.
  leveler.state.detHighState = before.detHighState.load();
  leveler.state.detLowState = before.detLowState.load();
  leveler.state.windowLimit = before.windowLimit.load();

  EXPECT_EQ(Play(driver, 4096), Play(undisturbed, 4096));
  EXPECT_EQ(leveler.state.detLowState, undisturbed.Leveler().state.detLowState);
}

TEST_F(InitializationTest, AnOpenBlanksTheEffectButKeepsTheSliders) {
  driver.Start();
  driver.SetParameter(1, 0.7f);
  Play(5000);
  driver.Suspend();
  driver.Open();
  EXPECT_EQ(leveler.state.gain, 0.0);
  EXPECT_EQ(leveler.state.ceiling, 0.0);
  EXPECT_EQ(leveler.state.active, 0.0);
  EXPECT_EQ(leveler.state.lastOutL, 0.0);
  EXPECT_EQ(leveler.setup.slowCoef, 0.0);
  EXPECT_EQ(leveler.controls.makeupGain, 0.0);
  EXPECT_EQ(leveler.MemoryRead(1001), 0.0);
  EXPECT_EQ(leveler.SliderValues[2], 7.0);
  const char* const literals[] = {"Build 170206", "Courier New", "Arial", "%.1f", "%.1f", "Arial"};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(leveler.LiteralAt(10000 + n), literals[n]);
  EXPECT_EQ(leveler.StringAt(3), "zeft_gfx\\needles.png");
}

TEST_F(InitializationTest, ANonFiniteSampleRateIsZeroAndProcessingStillRuns) {
  driver.Open();
  driver.SetSampleRate(std::numeric_limits<float>::quiet_NaN());
  driver.Resume();
  EXPECT_EQ(leveler.setup.sampleRate, 0.0);
  EXPECT_EQ(leveler.setup.slowCoef, 1.0);
  EXPECT_EQ(leveler.setup.ceilingRelease, 0.0);
  EXPECT_EQ(leveler.setup.checkInterval, 0.0);
  EXPECT_EQ(leveler.controls.loudCoef, 1.0);
  Play(1000);
  EXPECT_TRUE(std::isfinite(leveler.SampleChannels[0]));
}

}  // namespace
