// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/level_analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "host/level_report.h"
#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;
using host_test::Sine;
using host_test::Sound;
using host_test::WriteSound;

// Sine() peaks at 0.5, which is -6.02 dBFS, with an RMS of 0.5/√2, which is -9.03 dBFS. The output
// turns the tone down to 0.25, or -12.04 dB, from 0.5 to 0.55 s: exactly one 50 ms window.
TEST(LevelAnalysisTest, MeasuresLevelsAndTheDeepestGainReduction) {
  ScratchFolder folder;
  WriteSound(folder / "in.wav", Sine());
  WriteSound(folder / "out.wav", Sine(0.25, 0.5, 0.55));  // 12 dB less in one window
  const host::LevelComparison result = host::CompareLevels(folder / "in.wav", folder / "out.wav");
  EXPECT_NEAR(result.input.peakDb, -6.02, 0.01);
  EXPECT_NEAR(result.input.rmsDb, -9.03, 0.01);
  // The turned-down window is 5% of the second at 1/16 of the energy (0.25 squared), so the
  // output's mean energy is 0.95 + 0.05/16 of the input's.
  EXPECT_NEAR(result.output.rmsDb, -9.03 + 10 * std::log10(0.95 + 0.05 / 16), 0.01);
  EXPECT_NEAR(result.largestReductionDb, 12.04, 0.01);
  EXPECT_NEAR(result.mostGainDb, 0.0, 0.01);
  EXPECT_NEAR(result.leastGainDb, -12.04, 0.01);
  EXPECT_DOUBLE_EQ(result.reductionAtSeconds, 0.5);
  // One second of 48000 frames in 50 ms windows gives 20.
  EXPECT_EQ(result.windows, 20);
}

TEST(LevelAnalysisTest, IgnoresWindowsOfNearSilence) {
  ScratchFolder folder;
  // Only the first 0.5 s keeps its -6 dBFS peak, so 10 of the 20 windows are expected to count.
  Sound quiet = Sine(1e-4, 0.5, 1.0);  // the second half lies below -50 dBFS
  WriteSound(folder / "in.wav", quiet);
  // Doubling every sample raises each window by 6.02 dB. The quiet half stays near -80 dBFS, still
  // ignored, and no counted window is turned down.
  for (double& x : quiet.samples) x *= 2;
  WriteSound(folder / "out.wav", quiet);
  const host::LevelComparison result = host::CompareLevels(folder / "in.wav", folder / "out.wav");
  EXPECT_EQ(result.windows, 10);
  EXPECT_NEAR(result.largestReductionDb, 0.0, 1e-9);
}

// EBU Tech 3341's signals that can be made here: 20 s of 1 kHz at 48 kHz.
struct EbuSignal {
  const char* what;
  double leftDbfs;
  double rightDbfs;  // -inf: silent
  double lufs;
};

class LoudnessTest : public testing::TestWithParam<EbuSignal> {};

TEST_P(LoudnessTest, ReadsTheExpectedLoudness) {
  constexpr int kRate = 48000;
  constexpr int kSeconds = 20;
  // A level of -inf gives pow(10, -inf) = 0, so that channel is silent.
  const double left = std::pow(10.0, GetParam().leftDbfs / 20.0);
  const double right = std::pow(10.0, GetParam().rightDbfs / 20.0);
  std::vector<double> samples;
  for (int i = 0; i < kRate * kSeconds; ++i) {
    const double x = std::sin(2 * M_PI * 1000.0 * i / kRate);
    samples.push_back(left * x);
    samples.push_back(right * x);
  }
  host::SignalMeter meter(kRate, 2);
  // The count is in frames; the buffer holds twice as many interleaved samples.
  meter.Add(samples.data(), kRate * kSeconds);
  const host::Levels levels = meter.Result();
  EXPECT_NEAR(levels.loudness.integratedLufs, GetParam().lufs, 0.1);
  EXPECT_NEAR(levels.loudness.rangeLu, 0.0, 0.1);  // a steady tone has no range
  // At 48 kHz a 1 kHz cycle spans 48 samples, so sample 12 lands exactly on the crest. Both peaks
  // then equal the left channel's level.
  EXPECT_NEAR(levels.loudness.truePeakDbtp, GetParam().leftDbfs, 0.1);
  EXPECT_NEAR(levels.peakDb, GetParam().leftDbfs, 0.01);
}

// Tests are named by index because the descriptions hold spaces. The last signal puts -20 dBFS in
// one channel only, half the power of two, so it reads 3 dB lower, at -23 LUFS.
INSTANTIATE_TEST_SUITE_P(Ebu3341, LoudnessTest,
                         testing::Values(EbuSignal{"stereo at -23", -23.0, -23.0, -23.0},
                                         EbuSignal{"stereo at -33", -33.0, -33.0, -33.0},
                                         EbuSignal{"left alone at -20", -20.0, -INFINITY, -23.0}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(LevelReportTest, GivesTheFiguresAsOneJsonObject) {
  host::LevelComparison levels;
  levels.input = {-1.0, -18.25, {-14.0625, 8.5, -0.75}};
  levels.output = {-INFINITY, -INFINITY, {-INFINITY, 0.0, -INFINITY}};
  levels.windows = 3;
  levels.largestReductionDb = 6.125;
  // Figures are printed with three decimals, so -14.0625 shows as -14.062. A level of -inf becomes
  // null, while a range of 0.0 stays a number.
  EXPECT_EQ(host::LevelsJson(levels),
            "{\"input\": {\"peak_dbfs\": -1.000, \"rms_dbfs\": -18.250, \"integrated_lufs\": "
            "-14.062, \"loudness_range_lu\": 8.500, \"true_peak_dbtp\": -0.750}, \"output\": "
            "{\"peak_dbfs\": null, \"rms_dbfs\": null, \"integrated_lufs\": null, "
            "\"loudness_range_lu\": 0.000, \"true_peak_dbtp\": null}, "
            "\"largest_gain_reduction_db\": 6.125}");
  // With no windows the reduction is written as null even though largestReductionDb still holds
  // 6.125.
  levels.windows = 0;
  EXPECT_NE(host::LevelsJson(levels).find("\"largest_gain_reduction_db\": null}"),
            std::string::npos);
}

}  // namespace
