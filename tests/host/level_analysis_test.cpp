// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/level_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;
using host_test::Sine;
using host_test::Sound;
using host_test::WriteSound;

TEST(LevelAnalysisTest, MeasuresLevelsAndTheDeepestGainReduction) {
  ScratchFolder folder;
  WriteSound(folder / "in.wav", Sine());
  WriteSound(folder / "out.wav", Sine(0.25, 0.5, 0.55));  // 12 dB less in one window
  const host::LevelComparison result = host::CompareLevels(folder / "in.wav", folder / "out.wav");
  EXPECT_NEAR(result.input.peakDb, -6.02, 0.01);
  EXPECT_NEAR(result.input.rmsDb, -9.03, 0.01);
  EXPECT_NEAR(result.output.rmsDb, -9.03 + 10 * std::log10(0.95 + 0.05 / 16), 0.01);
  EXPECT_NEAR(result.largestReductionDb, 12.04, 0.01);
  EXPECT_NEAR(result.mostGainDb, 0.0, 0.01);
  EXPECT_NEAR(result.leastGainDb, -12.04, 0.01);
  EXPECT_DOUBLE_EQ(result.reductionAtSeconds, 0.5);
  EXPECT_EQ(result.windows, 20);
}

TEST(LevelAnalysisTest, IgnoresWindowsOfNearSilence) {
  ScratchFolder folder;
  Sound quiet = Sine(1e-4, 0.5, 1.0);  // the second half lies below -50 dBFS
  WriteSound(folder / "in.wav", quiet);
  for (double& x : quiet.samples) x *= 2;
  WriteSound(folder / "out.wav", quiet);
  const host::LevelComparison result = host::CompareLevels(folder / "in.wav", folder / "out.wav");
  EXPECT_EQ(result.windows, 10);
  EXPECT_NEAR(result.largestReductionDb, 0.0, 1e-9);
}

}  // namespace
