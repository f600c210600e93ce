// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's controls under the mouse, through the editor's view: knob
// drags, Control resets, the options button and the check boxes, and how a
// change reaches the sound and the host.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "panel_plugin.h"

namespace {

// Points on the knobs and the options button.
constexpr double kGainX = 90, kGainY = 250;
// The Peak knob shares the Gain knob's height, 210 view units to its right.
constexpr double kPeakX = 300, kPeakY = 250;
constexpr double kEmphasisX = 200, kEmphasisY = 200;
// The options button's centre; the edge cases below show its hit area lies strictly between 375
// and 387 across and between 15 and 27 down.
constexpr double kButtonX = 381, kButtonY = 21;

// Forty pixels up giving 2 means 20 pixels per slider unit; 2 units giving 10^0.08 means 0.8 dB
// per unit.
TEST(KnobDragTest, FortyPixelsUpRaiseGainByTwoAndThreeHundredDownStopAtZero) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  p.DragFrom(kGainX, kGainY, -40);
  EXPECT_NEAR(leveler.SliderValues[2], 2.0, 1e-12);
  EXPECT_NEAR(leveler.controls.makeupGain, std::pow(10.0, 0.08), 1e-12);  // +1.6 dB, at once

  // Thirty steps of 10 pixels take the pointer 260 pixels below the press, which would be -13
  // units, so the value stops at its floor of zero.
  for (int step = 1; step <= 30; ++step) {
    p.Move(kGainX, kGainY - 40 + 10 * step);
    p.Draw();
  }
  EXPECT_EQ(leveler.SliderValues[2], 0.0);
  EXPECT_EQ(leveler.controls.makeupGain, 1.0);
}

TEST(KnobDragTest, TheDragFollowsThePointerOutsideTheWindowUntilTheRelease) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  p.DragFrom(kGainX, kGainY, -40);
  // Sixty pixels above the press is 3 units at 20 pixels each, even with the pointer far outside
  // the window.
  p.Move(-300, kGainY - 60);  // far left of the window, 20 pixels higher
  p.Draw();
  EXPECT_NEAR(leveler.SliderValues[2], 3.0, 1e-12);
  p.Release(-300, kGainY - 60);
  p.Draw();
  // Past the release the knob no longer follows, so 40 more pixels up leave 3.
  p.Move(-300, kGainY - 100);
  p.Draw();
  EXPECT_NEAR(leveler.SliderValues[2], 3.0, 1e-12);
}

// A host reads the panel's value but is never told about it.
TEST(KnobDragTest, TheHostReadsTheNewValueWithoutAnAutomationEvent) {
  PanelPlugin p;
  p.DragFrom(kGainX, kGainY, -40);
  p.Release(kGainX, kGainY - 40);
  p.Draw();
  // A slider value of 2 reads back as 0.2 through parameter 1.
  EXPECT_FLOAT_EQ(p.GetParameter(1), 0.2f);
  EXPECT_TRUE(p.host.CallsOf(audioMasterAutomate).empty());
  EXPECT_TRUE(p.host.CallsOf(audioMasterBeginEdit).empty());
  EXPECT_TRUE(p.host.CallsOf(audioMasterEndEdit).empty());
}

TEST(KnobDragTest, APressThatStartsOutsideTheKnobDoesNothing) {
  PanelPlugin p;
  // Parameter 0 at 0.5 sets the Peak slider to 5, which the end of the test expects unchanged
  // after a 60 pixel climb.
  p.SetParameter(0, 0.5f);
  p.Move(240, kPeakY);  // left of the Peak knob
  p.Draw();
  p.Press(240, kPeakY);
  p.Draw();
  for (int step = 1; step <= 6; ++step) {
    p.Move(240 + 10 * step, kPeakY - 10 * step);
    p.Draw();
  }
  EXPECT_EQ(p.Leveler().SliderValues[1], 5.0);
}

// The pointer must have rested on the knob for one draw before the press.
TEST(KnobDragTest, APressWithoutAPriorDrawOverTheKnobDoesNotDrag) {
  // No move and draw came before the press, so the knob never saw the pointer over it and the 40
  // pixel climb does nothing.
  PanelPlugin p;
  p.Press(kPeakX, kPeakY);
  p.Draw();
  p.Move(kPeakX, kPeakY - 40);
  p.Draw();
  EXPECT_EQ(p.Leveler().SliderValues[1], 0.0);
}

struct ButtonCase {
  const char* name;
  std::int32_t buttons;
};

class AnyButtonTest : public testing::TestWithParam<ButtonCase> {};

// Twenty pixels up is one unit, whichever buttons or Shift the press carries.
TEST_P(AnyButtonTest, Drags) {
  PanelPlugin p;
  p.DragFrom(kPeakX, kPeakY, -20, GetParam().buttons);
  EXPECT_NEAR(p.Leveler().SliderValues[1], 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Buttons, AnyButtonTest,
                         testing::Values(ButtonCase{"Left", kLButton},
                                         ButtonCase{"Right", kRButton},
                                         ButtonCase{"Middle", kMButton},
                                         ButtonCase{"LeftShift", kLButton | kShift}),
                         [](const auto& info) { return std::string(info.param.name); });

// Parameter 3 at 0.3 moves Emphasis off its default, so reading 10 shows the Control press reset
// it, and five more held draws keep it there.
TEST(KnobResetTest, ControlSetsEmphasisToTenWhileHeld) {
  PanelPlugin p;
  p.SetParameter(3, 0.3f);
  p.DragFrom(kEmphasisX, kEmphasisY, 0, kLButton | kControl);
  EXPECT_EQ(p.Leveler().SliderValues[4], 10.0);
  p.Draws(5);
  EXPECT_EQ(p.Leveler().SliderValues[4], 10.0);
  EXPECT_EQ(p.Leveler().controls.emphasisAmount, 10.0);
}

// Each draw resets to the default and adds that draw's movement.
TEST(KnobResetTest, ControlWithMovementAddsEachDrawsMovementToTheDefault) {
  // Parameter 0 at 0.8 puts Peak at 8; one 10 pixel step under Control gives the default 0 plus
  // half a unit, and a still draw gives the bare default.
  PanelPlugin p;
  p.SetParameter(0, 0.8f);
  p.DragFrom(kPeakX, kPeakY, -10, kLButton | kControl);
  EXPECT_NEAR(p.Leveler().SliderValues[1], 0.5, 1e-12);
  p.Draw();  // no movement
  EXPECT_EQ(p.Leveler().SliderValues[1], 0.0);
}

struct EdgeCase {
  const char* name;
  double x, y;
  bool hits;
};

class KnobEdgeTest : public testing::TestWithParam<EdgeCase> {};

// A hit shows as 1 after the 20 pixel climb, a miss as 0, so 0.5 separates them.
TEST_P(KnobEdgeTest, EdgesBelongToTheGainKnob) {
  const EdgeCase& c = GetParam();
  PanelPlugin p;
  p.DragFrom(c.x, c.y, -20);
  EXPECT_EQ(p.Leveler().SliderValues[2] > 0.5, c.hits);
}

// The Gain knob takes its edges at 37 and 152 across and 192 and 307 down; half a pixel past the
// right or bottom edge misses.
INSTANTIATE_TEST_SUITE_P(Points, KnobEdgeTest,
                         testing::Values(EdgeCase{"Left", 37, 250, true},
                                         EdgeCase{"Right", 152, 250, true},
                                         EdgeCase{"Top", 90, 192, true},
                                         EdgeCase{"Bottom", 90, 307, true},
                                         EdgeCase{"PastRight", 152.5, 250, false},
                                         EdgeCase{"PastBottom", 90, 307.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class OptionsButtonEdgeTest : public testing::TestWithParam<EdgeCase> {};

// The pointer rests one draw, then presses, as a knob drag needs, so only the position decides the
// outcome.
TEST_P(OptionsButtonEdgeTest, EdgesMissTheOptionsButton) {
  const EdgeCase& c = GetParam();
  PanelPlugin p;
  p.Move(c.x, c.y);
  p.Draw();
  p.Press(c.x, c.y);
  p.Draw();
  EXPECT_EQ(p.Leveler().panel.optionsOpen, c.hits ? 1.0 : 0.0);
}

// The exact edges miss and half a pixel inside them hits, so the hit test excludes its bounds.
INSTANTIATE_TEST_SUITE_P(
    Points, OptionsButtonEdgeTest,
    testing::Values(EdgeCase{"Left", 375, 21, false}, EdgeCase{"Right", 387, 21, false},
                    EdgeCase{"Top", 381, 15, false}, EdgeCase{"Bottom", 381, 27, false},
                    EdgeCase{"JustInside", 375.5, 26.5, true}, EdgeCase{"Middle", 381, 21, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Ten held draws after one press still toggle the page only once; after a release and a draw, the
// next press closes it.
TEST(OptionsButtonTest, EachPressTogglesThePageOnce) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  p.Move(kButtonX, kButtonY);
  p.Draw();
  p.Press(kButtonX, kButtonY);
  p.Draws(10);
  EXPECT_EQ(leveler.panel.optionsOpen, 1.0);
  p.Release(kButtonX, kButtonY);
  p.Draw();
  p.Press(kButtonX, kButtonY);
  p.Draws(10);
  EXPECT_EQ(leveler.panel.optionsOpen, 0.0);
}

// A press held while the pointer comes onto the button is not a new press.
TEST(OptionsButtonTest, ThePressLatchHoldsUntilThePointerIsSeenOverTheButtonUnpressed) {
  // The press opens the page; leaving and coming back with the button still down must not close it
  // again.
  PanelPlugin p;
  p.Move(kButtonX, kButtonY);
  p.Draw();
  p.Press(kButtonX, kButtonY);
  p.Draw();
  p.Move(300, 100);
  p.Draw();
  p.Move(kButtonX, kButtonY);
  p.Draws(3);
  EXPECT_EQ(p.Leveler().panel.optionsOpen, 1.0);
}

class CheckBoxTest : public testing::Test {
 protected:
  // One press and release on the options button opens the page before each test.
  CheckBoxTest() {
    p.Move(kButtonX, kButtonY);
    p.Draw();
    p.Press(kButtonX, kButtonY);
    p.Draw();
    p.Release(kButtonX, kButtonY);
    p.Draw();
  }
  // The draw before the press lets the box see the pointer unpressed, which a new press needs.
  void PressBox(double x, double y) {
    p.Move(x, y);
    p.Draw();
    p.Press(x, y);
    p.Draw();
  }

  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
};

TEST_F(CheckBoxTest, FatTwoPressedWithModeOneSelectsOnlyFatTwoFromTheNextDraw) {
  // Mode 1 is Fat 1; the boxes at x 176 are Flat at y 158, Fat 1 at 180 and Fat 2 at 202, which
  // set the mode to 0, 1 and 2.
  ASSERT_EQ(leveler.SliderValues[5], 1.0);
  PressBox(176, 202);
  EXPECT_EQ(leveler.SliderValues[5], 2.0);
  EXPECT_EQ(leveler.controls.fat2On, 1.0);
  EXPECT_EQ(leveler.controls.fat1On, 1.0);  // until the next draw computes the controls
  p.Draw();
  EXPECT_EQ(leveler.controls.flatOn, 0.0);
  EXPECT_EQ(leveler.controls.fat1On, 0.0);
  EXPECT_EQ(leveler.controls.fat2On, 1.0);
  EXPECT_EQ(leveler.controls.coloration, 2.0);
  // Mode 2 reads back as 1.0 through parameter 4, half the slider value.
  EXPECT_FLOAT_EQ(p.GetParameter(4), 1.0f);
  EXPECT_TRUE(p.host.CallsOf(audioMasterAutomate).empty());
}

TEST_F(CheckBoxTest, AHeldPressActsOnceAndANewPressNeedsTheBoxSeenUnpressed) {
  // Held over five draws, the Flat press sets mode 0 once.
  PressBox(176, 158);
  p.Draws(5);
  EXPECT_EQ(leveler.SliderValues[5], 0.0);
  EXPECT_EQ(leveler.controls.flatOn, 1.0);
  p.Release(176, 158);
  // The release had no draw, so the draw inside PressBox is the one that sees Fat 1 unpressed
  // before its press.
  PressBox(176, 180);  // Fat 1
  p.Draw();
  EXPECT_EQ(leveler.SliderValues[5], 1.0);
  EXPECT_EQ(leveler.controls.fat1On, 1.0);
  EXPECT_EQ(leveler.controls.flatOn, 0.0);
}

TEST_F(CheckBoxTest, BoxesTakeTheMouseOnlyWhileThePageIsShown) {
  // A second toggle closes the page before the box is pressed.
  p.Press(kButtonX, kButtonY);
  p.Draw();
  p.Release(kButtonX, kButtonY);
  p.Draw();
  ASSERT_EQ(leveler.panel.optionsOpen, 0.0);
  PressBox(176, 202);
  EXPECT_EQ(leveler.SliderValues[5], 1.0);
}

// Behind the page the knobs still take the mouse.
TEST_F(CheckBoxTest, AKnobUnderThePageStillDrags) {
  p.DragFrom(kGainX, kGainY, -20);
  EXPECT_NEAR(leveler.SliderValues[2], 1.0, 1e-12);
}

// A host that draws the editor before its first resume keeps the defaults:
// the knobs hold zeros until the control section has run, and those zeros
// are not written back.
TEST(PanelLifecycleTest, DrawingBeforeTheFirstResumeKeepsTheSliderValues) {
  // Without a resume the control section has not run when the editor draws.
  PanelPlugin p(false);
  p.Draws(3);
  p.Resume();
  p.Draw();
  EXPECT_FLOAT_EQ(p.GetParameter(2), 0.5f);
  EXPECT_FLOAT_EQ(p.GetParameter(3), 1.0f);
}

TEST(PanelLifecycleTest, AnOpenClosesThePageAndForgetsTheDrag) {
  PanelPlugin p;
  TQuonEffect& leveler = p.Leveler();
  // The page is forced open and a 20 pixel drag left pressed, so that the open must undo both.
  leveler.panel.optionsOpen = 1;
  p.DragFrom(kGainX, kGainY, -20);
  p.Dispatch(effOpen);
  p.Resume();
  // Sixty pixels up would give 3 if the drag survived; 1 shows it was dropped.
  p.Move(kGainX, kGainY - 60);
  p.Draw();
  EXPECT_EQ(leveler.panel.optionsOpen, 0.0);
  EXPECT_NEAR(leveler.SliderValues[2], 1.0, 1e-12);
}

}  // namespace
