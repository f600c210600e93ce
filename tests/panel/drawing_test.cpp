// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel shows, read back from the rendered editor: the needle and
// knob frames against the strips they come from, the readout's hold, the
// limiter lamp, and the options page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "artwork.h"
#include "panel_plugin.h"

namespace {

using Frames = std::vector<int>;

// Rows of the needle's rectangle above the readout and the lamp.
const StripPlacement kNeedle{"needles.png", 232, 148, 84, 20};
const CRect kAboveReadout{84, 20, 316, 104};

const StripPlacement kGainKnob{"bigpot.png", 115, 115, 37, 192};
const StripPlacement kPeakKnob{"bigpot.png", 115, 115, 248, 192};
const StripPlacement kCompLimKnob{"prepot.png", 35, 35, 184, 252};
const StripPlacement kEmphasisKnob{"prepot.png", 35, 35, 184, 183};

CRect AreaOf(const StripPlacement& p) {
  return {static_cast<double>(p.x), static_cast<double>(p.y),
          static_cast<double>(p.x + p.frameWidth), static_cast<double>(p.y + p.frameHeight)};
}

Frames KnobFrame(const CPixelBuffer& rendered, const StripPlacement& knob) {
  return FramesShown(rendered, knob, AreaOf(knob));
}

std::string Readout(const TQuonEffect& leveler) {
  auto& runtime = const_cast<TQuonEffect&>(leveler);
  return runtime.LiteralAt(ToInt(runtime.panel.readoutString));
}

TEST(NeedleTest, RestsOnFrameOneWithoutGainReduction) {
  PanelPlugin p;
  p.Leveler().state.meterGain = 1;
  EXPECT_EQ(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{1});
}

// The smoothing leaves the level one step of rounding below 1 (1 - 2^-53 at
// 44.1 kHz), which the frame formula turns into 88; a level of exactly 1
// is the last frame, 89.
TEST(NeedleTest, GlidesToTheEndOfTheScaleWhileTheGainIsZero) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  leveler.state.meterGain = 0;
  EXPECT_EQ(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{48});  // one step of 0.29
  p.Draws(200);
  EXPECT_EQ(leveler.panel.meterLevel, 1 - 0x1p-53);
  EXPECT_EQ(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{88});
  leveler.panel.meterLevel = 1;
  EXPECT_EQ(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{89});
}

// Hosts often show the editor with the transport stopped.
TEST(MeterBeforeAudioTest, ShowsNoReductionUntilTheFirstProcessedFrame) {
  PanelPlugin p;
  for (int run = 1; run <= 30; ++run) {
    ASSERT_EQ(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{1}) << "run " << run;
    ASSERT_EQ(Readout(p.Leveler()), "0.0") << "run " << run;
  }
  // Then audio that the detector, driven hard, reduces at once.
  p.SetParameter(0, 1.0f);
  std::vector<float> loud(512);
  for (std::size_t i = 0; i < loud.size(); ++i) loud[i] = i / 10 % 2 == 0 ? 0.5f : -0.5f;
  float* channels[] = {loud.data(), loud.data()};
  p.effect->processReplacing(p.effect, channels, channels, 512);
  EXPECT_GT(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{1});
  EXPECT_NE(Readout(p.Leveler()), "0.0");
}

// Before the first resume the panel has no layout yet; the meter rests all
// the same and shows so once the layout comes.
TEST(MeterBeforeAudioTest, RestsBeforeTheFirstResumeToo) {
  PanelPlugin p(false);
  p.Draws(30);
  EXPECT_EQ(p.Leveler().panel.meterLevel, 0.0);
  EXPECT_EQ(Readout(p.Leveler()), "0.0");
  p.Resume();
  EXPECT_EQ(FramesShown(p.Draw(), kNeedle, kAboveReadout), Frames{1});
  EXPECT_EQ(Readout(p.Leveler()), "0.0");
}

TEST(ReadoutTest, HoldsTheLowestGainThenRisesFromTheTwentyFirstRunUntilItMeetsTheGain) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  leveler.state.meterGain = 0.5;
  p.Draw();
  EXPECT_EQ(Readout(leveler), "-6.0");

  leveler.state.meterGain = 1;
  for (int run = 1; run <= 20; ++run) {
    p.Draw();
    ASSERT_EQ(Readout(leveler), "-6.0") << "run " << run;
  }
  std::vector<std::string> shown;
  for (int run = 21; run <= 37; ++run) {
    p.Draw();
    shown.push_back(Readout(leveler));
  }
  // 0.5 x 1.05^n: about 0.42 dB a run; the run after the held value passed
  // the gain of 1 sets it back to the gain.
  const std::vector<std::string> expected{"-5.6", "-5.2", "-4.7", "-4.3", "-3.9", "-3.5",
                                          "-3.1", "-2.6", "-2.2", "-1.8", "-1.4", "-0.9",
                                          "-0.5", "-0.1", "0.3",  "0.0",  "0.0"};
  EXPECT_EQ(shown, expected);
}

TEST(ReadoutTest, ANewLowRestartsTheHold) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  leveler.state.meterGain = 0.5;
  p.Draw();
  leveler.state.meterGain = 1;
  p.Draws(15);
  leveler.state.meterGain = 0.25;
  p.Draw();
  EXPECT_EQ(Readout(leveler), "-12.0");
  leveler.state.meterGain = 1;
  p.Draws(20);
  EXPECT_EQ(Readout(leveler), "-12.0");
  p.Draw();
  EXPECT_EQ(Readout(leveler), "-11.6");
}

// A detector driven beyond the largest double leaves a gain of 0: the
// readout says -inf, and once the gain is back its hold recovers instead of
// staying at 0 for ever.
TEST(ReadoutTest, AHeldGainOfZeroShowsMinusInfinityAndRecovers) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  leveler.state.meterGain = 0;
  p.Draw();
  EXPECT_EQ(Readout(leveler), "-inf");
  leveler.state.meterGain = 0.9;
  p.Draws(20);
  EXPECT_EQ(Readout(leveler), "-inf");
  p.Draws(2);
  EXPECT_EQ(Readout(leveler), "-0.9");
}

TEST(ReadoutTest, AGainThatIsNotANumberLeavesTheHoldAlone) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  leveler.state.meterGain = 0.5;
  p.Draw();
  leveler.state.meterGain = std::nan("");
  p.Draws(30);
  EXPECT_EQ(Readout(leveler), "-6.0");
}

TEST(KnobPictureTest, ShowsFrameZeroUntilTheFirstChangeAfterAnOpen) {
  PanelPlugin p;
  const CPixelBuffer& rendered = p.Draw();
  EXPECT_EQ(KnobFrame(rendered, kGainKnob), Frames{0});
  EXPECT_EQ(KnobFrame(rendered, kPeakKnob), Frames{0});
  EXPECT_EQ(KnobFrame(rendered, kCompLimKnob), Frames{25});
  EXPECT_EQ(KnobFrame(rendered, kEmphasisKnob), Frames{49});
}

struct FrameCase {
  int parameter;
  float value;  // normalised
  StripPlacement knob;
  int frame;
};

class KnobFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(KnobFrameTest, HostValueShowsOnTheNextDraw) {
  const FrameCase& c = GetParam();
  PanelPlugin p;
  p.SetParameter(c.parameter, 0.5f);
  p.Draw();
  p.SetParameter(c.parameter, c.value);
  EXPECT_EQ(KnobFrame(p.Draw(), c.knob), Frames{c.frame});
}

// The big knobs use frames 1 to 99 of 100, the trim knobs 1 to 49 of 50.
INSTANTIATE_TEST_SUITE_P(
    Values, KnobFrameTest,
    testing::Values(FrameCase{1, 0.0f, kGainKnob, 1}, FrameCase{1, 1.0f, kGainKnob, 99},
                    FrameCase{1, 0.25f, kGainKnob, 25}, FrameCase{0, 1.0f, kPeakKnob, 99},
                    FrameCase{2, 0.0f, kCompLimKnob, 1}, FrameCase{2, 1.0f, kCompLimKnob, 49},
                    FrameCase{3, 0.0f, kEmphasisKnob, 1}, FrameCase{3, 1.0f, kEmphasisKnob, 49}));

TEST(KnobPictureTest, AHostChangeIsComputedOnTheNextDraw) {
  PanelPlugin p;
  p.Draw();
  p.SetParameter(1, 1.0f);
  TQuonEffect& leveler = p.Leveler();
  leveler.controls.makeupGain = 0;  // so the draw's own computation shows
  p.Draw();
  EXPECT_EQ(leveler.controls.makeupGain, 100.0);
  EXPECT_EQ(leveler.panel.controlsChanged, 0.0);
}

// A slider value the knobs cannot show (no host or state can set one now)
// is pinned into the range when drawn.
TEST(KnobPictureTest, ValuesOutOfRangeAreClampedWhenDrawn) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  leveler.SliderValues[1] = std::nan("");
  leveler.SliderValues[2] = 12;
  leveler.DoSlider();
  const CPixelBuffer& rendered = p.Draw();
  EXPECT_EQ(KnobFrame(rendered, kPeakKnob), Frames{1});
  EXPECT_EQ(KnobFrame(rendered, kGainKnob), Frames{99});
  EXPECT_EQ(leveler.SliderValues[1], 0.0);
  EXPECT_EQ(leveler.SliderValues[2], 10.0);
  EXPECT_EQ(leveler.controls.makeupGain, 100.0);
}

struct LampCase {
  double ceiling;
  int alpha;
};

class LampTest : public testing::TestWithParam<LampCase> {};

TEST_P(LampTest, BrightensAsTheCeilingDividesTheOutput) {
  PanelPlugin p;
  p.Leveler().state.ceiling = GetParam().ceiling;
  const CPixelBuffer& rendered = p.Draw();
  CPixelBuffer expected = ArtworkImage("bg.png");
  expected.blend(94, 164, {255, 255, 0, 255}, GetParam().alpha);  // the lamp's centre
  EXPECT_EQ(rendered.colorAt(94, 164), expected.colorAt(94, 164));
}

INSTANTIATE_TEST_SUITE_P(Ceilings, LampTest,
                         testing::Values(LampCase{1, 0}, LampCase{2, 180}, LampCase{4, 220},
                                         LampCase{0, 0}));

TEST(OptionsPageTest, CoversThePanelButNotTheButtonOrTheBuildLabel) {
  PanelPlugin p;
  p.Leveler().panel.optionsOpen = 1;
  const CPixelBuffer& rendered = p.Draw();
  EXPECT_TRUE(ShowsImage(rendered, "opt.png", {0, 30, 400, 150}));  // above the check boxes
  EXPECT_TRUE(ShowsImage(rendered, "opt.png", {0, 210, 400, 330}));
  const CRect button{375, 15, 387, 27};
  EXPECT_FALSE(ShowsImage(rendered, "opt.png", button));
  EXPECT_TRUE(ShowsImage(rendered, "opt.png", {0, 0, 375, 15}));
  const CRect label{15, 335, 90, 350};
  EXPECT_FALSE(ShowsImage(rendered, "opt.png", label));
}

// At 1.5x and 2x the panel is the same, drawn from the artwork made for
// the scale: the panel image where nothing covers it, the strips' frames
// where the knobs and the needle are, the options page over everything.
class ScaledPanelTest : public testing::TestWithParam<double> {
 protected:
  ScaledPanelTest() {
    EXPECT_EQ(p_.AskScale(static_cast<float>(scale())), 1);
    p_.OpenEditor();
  }
  double scale() const { return GetParam(); }

  PanelPlugin p_{true, false};
};

TEST_P(ScaledPanelTest, IsTheSamePanelDrawnFromTheArtworkOfTheScale) {
  p_.Leveler().state.meterGain = 1;
  p_.SetParameter(1, 0.25f);
  p_.SetParameter(3, 0.3f);
  const CPixelBuffer& rendered = p_.Draw();
  EXPECT_EQ(rendered.width(), static_cast<int>(400 * scale()));
  EXPECT_EQ(rendered.height(), static_cast<int>(360 * scale()));
  EXPECT_TRUE(ShowsImage(rendered, "bg.png", {0, 40, 80, 150}, scale()));
  EXPECT_TRUE(ShowsImage(rendered, "bg.png", {320, 40, 400, 180}, scale()));
  EXPECT_EQ(FramesShown(rendered, kNeedle, kAboveReadout, scale()), Frames{1});
  EXPECT_EQ(FramesShown(rendered, kGainKnob, AreaOf(kGainKnob), scale()), Frames{25});
  EXPECT_EQ(FramesShown(rendered, kPeakKnob, AreaOf(kPeakKnob), scale()), Frames{0});
  EXPECT_EQ(FramesShown(rendered, kEmphasisKnob, AreaOf(kEmphasisKnob), scale()), Frames{15});
  EXPECT_EQ(FramesShown(rendered, kCompLimKnob, AreaOf(kCompLimKnob), scale()), Frames{25});
  // The readout and the build label are drawn on the panel.
  EXPECT_FALSE(ShowsImage(rendered, "bg.png", {180, 105, 220, 120}, scale()));
  EXPECT_FALSE(ShowsImage(rendered, "bg.png", {15, 335, 90, 350}, scale()));
}

TEST_P(ScaledPanelTest, TheOptionsPageCoversThePanel) {
  p_.Leveler().panel.optionsOpen = 1;
  const CPixelBuffer& rendered = p_.Draw();
  EXPECT_TRUE(ShowsImage(rendered, "opt.png", {0, 30, 400, 150}, scale()));
  EXPECT_TRUE(ShowsImage(rendered, "opt.png", {0, 210, 400, 330}, scale()));
  EXPECT_FALSE(ShowsImage(rendered, "opt.png", {375, 15, 387, 27}, scale()));
}

// The idle timer's clock, moved by the test alone.
std::int64_t manualNow = 0;
std::int64_t ManualNow() { return manualNow; }

bool SamePixels(const CPixelBuffer& a, const CPixelBuffer& b) {
  return a.width() == b.width() && a.height() == b.height() &&
         std::equal(a.data(), a.data() + std::size_t{4} * a.width() * a.height(), b.data());
}

// While Gain is held its value shows below it, in the panel's font at the
// scale, over the artwork, which stays where it is; a second after the
// release the panel is drawn exactly as before.
TEST_P(ScaledPanelTest, AHeldKnobShowsItsValueUntilASecondAfterTheRelease) {
  const CRect belowGain{60, 309, 130, 322};
  p_.Leveler().SetClock(&ManualNow);
  manualNow = 0;
  p_.Leveler().state.meterGain = 1;
  p_.SetParameter(1, 0.25f);
  p_.Move(94, 250);
  const CPixelBuffer atRest = p_.Draw();
  ASSERT_TRUE(ShowsImage(atRest, "bg.png", belowGain, scale()));
  p_.Press(94, 250);
  const CPixelBuffer held = p_.Draw();
  EXPECT_FALSE(ShowsImage(held, "bg.png", belowGain, scale()));
  EXPECT_EQ(FramesShown(held, kGainKnob, AreaOf(kGainKnob), scale()), Frames{25});
  EXPECT_TRUE(ShowsImage(held, "bg.png", {0, 40, 80, 150}, scale()));
  p_.Release(94, 250);
  manualNow = 999;
  EXPECT_FALSE(ShowsImage(p_.Draw(), "bg.png", belowGain, scale()));
  manualNow = 1000;
  EXPECT_TRUE(SamePixels(p_.Draw(), atRest));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledPanelTest, testing::Values(1.5, 2.0),
                         [](const auto& info) { return info.param == 2.0 ? "At2x" : "At1_5x"; });

TEST(OptionsPageTest, MarksTheBoxOfTheSelectedMode) {
  PanelPlugin p;
  p.Leveler().panel.optionsOpen = 1;
  const CColor mark{229, 229, 255, 255};
  const double boxTops[] = {151, 173, 195};
  for (const float mode : {0.0f, 0.5f, 1.0f}) {
    p.SetParameter(4, mode);
    const CPixelBuffer& rendered = p.Draw();
    for (int box = 0; box < 3; ++box) {
      const bool marked = box == static_cast<int>(mode * 2);
      const int top = static_cast<int>(boxTops[box]);
      EXPECT_EQ(rendered.colorAt(171, top + 2) == mark, marked)
          << "mode " << mode << " box " << box;
      EXPECT_EQ(rendered.colorAt(180, top + 11) == mark, marked);
      EXPECT_NE(rendered.colorAt(181, top + 12), mark);  // the inset ends at 12
    }
  }
}

}  // namespace
