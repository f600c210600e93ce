// SPDX-License-Identifier: GPL-3.0-or-later
// The level timeline a plot is drawn from, and the plot itself as a PNG.
#include "host/level_plot.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "host/host_error.h"
#include "host/plot_chart.h"
#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;
using host_test::Sine;
using host_test::WriteSound;

// Adding 0.2 s of silence makes 1.2 s, or 57600 frames, which 2400-frame (50 ms) windows split
// into 24. Window 10 starts at 0.5 s and holds the 0.25 gain, -12.04 dB, while window 9 is
// unchanged.
TEST(LevelTimelineTest, HasOneWindowPer50MsAndCountsOnlyWholeAudibleOnes) {
  ScratchFolder folder;
  WriteSound(folder / "in.wav", Sine(1.0, 0.0, 0.0, 0.2));
  WriteSound(folder / "out.wav", Sine(0.25, 0.5, 0.55, 0.2));
  const host::LevelTimeline timeline = host::ReadLevelTimeline(folder / "in.wav", folder / "out.wav");
  ASSERT_EQ(timeline.windows.size(), 24u);
  EXPECT_DOUBLE_EQ(timeline.windows[10].seconds, 0.5);
  EXPECT_NEAR(timeline.windows[9].outputDb - timeline.windows[9].inputDb, 0.0, 1e-6);
  EXPECT_NEAR(timeline.windows[10].outputDb - timeline.windows[10].inputDb, -12.04, 0.01);
  EXPECT_TRUE(timeline.windows[19].counted);
  // Windows from 1.0 s on hold only zeros, so their input level is -inf and they are left out of
  // the count.
  EXPECT_FALSE(timeline.windows[20].counted);  // silence
  EXPECT_EQ(timeline.windows[20].inputDb, -INFINITY);
}

struct StepCase {
  double span;
  int maxSteps;
  double step;
};

class NiceStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(NiceStepTest, IsOneTwoOrFiveTimesAPowerOfTen) {
  EXPECT_DOUBLE_EQ(host::NiceStep(GetParam().span, GetParam().maxSteps), GetParam().step);
}

// In each case the expected step is the smallest 1, 2 or 5 times a power of ten not below span /
// maxSteps. For example, 20/12 ≈ 1.67 gives 2 and 3600/12 = 300 gives 500. A span of 0 gives 1.
INSTANTIATE_TEST_SUITE_P(Spans, NiceStepTest,
                         testing::Values(StepCase{60, 6, 10}, StepCase{20, 12, 2},
                                         StepCase{12, 4, 5}, StepCase{1, 12, 0.1},
                                         StepCase{3600, 12, 500}, StepCase{0, 6, 1}));

// Holds the pixels decoded by stb_image, freed with stbi_image_free when the Picture goes. rgba
// stays null if decoding failed.
struct Picture {
  int width = 0, height = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba{nullptr, stbi_image_free};
  // Pixels are four bytes each in rows of width pixels, because Decode asks stbi_load for RGBA.
  const stbi_uc* at(int x, int y) const { return rgba.get() + 4 * (y * width + x); }
};

Picture Decode(const std::string& path) {
  Picture picture;
  int channels = 0;
  // The last argument forces four channels whatever the PNG holds; channels receives the file's
  // own count and is not read.
  picture.rgba.reset(stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 4));
  return picture;
}

// The gain reduction is drawn in a colour of its own: its columns show
// where in time the output was turned down.
TEST(LevelPlotTest, DrawsTheGainReductionWhereTheOutputWasTurnedDown) {
  ScratchFolder folder;
  WriteSound(folder / "in.wav", Sine());
  WriteSound(folder / "out.wav", Sine(0.25, 0.5, 0.55));
  host::WriteLevelPlot(host::ReadLevelTimeline(folder / "in.wav", folder / "out.wav"),
                       {"ZEFT", "Peak 7"}, folder / "plot.png",
                       host::OutputFile::Existing::kKeep);
  const Picture picture = Decode(folder / "plot.png");
  ASSERT_NE(picture.rgba, nullptr);
  EXPECT_EQ(picture.width, 900);
  EXPECT_EQ(picture.height, 540);
  std::set<int> reduced;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const stbi_uc* p = picture.at(x, y);
      // Each column holding any pixel of the reduction colour is recorded once, however many rows
      // it spans.
      if (p[0] == 196 && p[1] == 52 && p[2] == 52) reduced.insert(x);
    }
  }
  ASSERT_FALSE(reduced.empty());
  // One window of twenty, half-way across the time axis.
  const double share = static_cast<double>(reduced.size()) / picture.width;
  // The expected share takes the time axis as about nine tenths of the picture's width, with one
  // twentieth of that for the single reduced window.
  EXPECT_NEAR(share, 0.9 / 20, 0.01);
  const double middle = (*reduced.begin() + *reduced.rbegin()) / 2.0 / picture.width;
  EXPECT_NEAR(middle, 0.55, 0.03);
}

TEST(LevelPlotTest, AFolderThatIsNotThereIsAnErrorAndLeavesNoFile) {
  ScratchFolder folder;
  EXPECT_THROW(host::WriteLevelPlot({}, {"", ""}, folder / "none/plot.png",
                                   host::OutputFile::Existing::kKeep),
               host::HostError);
  // The folder stays empty: the failed write created neither the missing subfolder nor a file.
  EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
