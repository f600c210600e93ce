// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <X11/X.h>

#include "platform/linux/x11_pointer.h"

using platform::x11::ButtonBits;
using platform::x11::DoubleClickDetector;
using platform::x11::MotionBits;
using platform::x11::WheelNotches;

// Checks the X11 pointer helpers on their own, with no server: ButtonBits and MotionBits turn a
// button number and a modifier state into the toolkit's bit flags, WheelNotches turns a button
// into wheel steps, and DoubleClickDetector decides from button, server time and position whether
// a press completes a double-click.
struct ButtonCase {
  unsigned button;
  unsigned state;
  std::int32_t bits;
};

class ButtonBitsTest : public testing::TestWithParam<ButtonCase> {};

TEST_P(ButtonBitsTest, MapsButtonsAndModifiers) {
  EXPECT_EQ(ButtonBits(GetParam().button, GetParam().state), GetParam().bits);
}

// Buttons 1, 2, 3, 8 and 9 give 2, 4, 8, 256 and 512; Shift adds 16, Control 32 and Mod1 64, while
// Lock and Mod2 add nothing; buttons 4 to 7 give 0 whatever is held.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonBitsTest,
    testing::Values(ButtonCase{1, 0, 2}, ButtonCase{2, 0, 4}, ButtonCase{3, 0, 8},
                    ButtonCase{8, 0, 256}, ButtonCase{9, 0, 512},
                    ButtonCase{1, ShiftMask | ControlMask, 2 | 16 | 32},
                    ButtonCase{3, Mod1Mask | LockMask | Mod2Mask, 8 | 64},
                    ButtonCase{4, 0, 0}, ButtonCase{5, ShiftMask, 0}, ButtonCase{6, 0, 0},
                    ButtonCase{7, 0, 0}));

TEST(MotionBitsTest, ReportsHeldButtonsAndModifiers) {
  EXPECT_EQ(MotionBits(0), 0);
  EXPECT_EQ(MotionBits(Button1Mask | ShiftMask), 2 | 16);
  EXPECT_EQ(MotionBits(Button2Mask | Button3Mask | Mod1Mask), 4 | 8 | 64);
}

// The vertical wheel only; the horizontal one (6, 7) the panel leaves alone.
TEST(WheelNotchesTest, ButtonsFourAndFiveAreANotchUpAndDown) {
  EXPECT_EQ(WheelNotches(4), 1.0);
  EXPECT_EQ(WheelNotches(5), -1.0);
  for (unsigned other : {1u, 2u, 3u, 6u, 7u, 8u, 9u}) EXPECT_EQ(WheelNotches(other), 0.0) << other;
}

TEST(DoubleClickTest, SecondQuickPressNearbyIsADoubleClick) {
  DoubleClickDetector detector;
  EXPECT_FALSE(detector.press(1, 1000, 10, 10));
  // 300 ms after the first press and 4 pixels off each way still pairs; the third press is single
  // again and pairs with the fourth.
  EXPECT_TRUE(detector.press(1, 1300, 14, 6));
  EXPECT_FALSE(detector.press(1, 1400, 14, 6));  // a third press starts anew
  EXPECT_TRUE(detector.press(1, 1500, 14, 6));
}

TEST(DoubleClickTest, SlowFarOrOtherButtonPressesAreSingle) {
  DoubleClickDetector slow, far, other;
  EXPECT_FALSE(slow.press(1, 1000, 10, 10));
  // 301 ms apart is too slow, 5 pixels across too far, and a different button never pairs.
  EXPECT_FALSE(slow.press(1, 1301, 10, 10));
  EXPECT_FALSE(far.press(1, 1000, 10, 10));
  EXPECT_FALSE(far.press(1, 1100, 15, 10));
  EXPECT_FALSE(other.press(1, 1000, 10, 10));
  EXPECT_FALSE(other.press(3, 1100, 10, 10));
}

TEST(DoubleClickTest, SurvivesTheServerClockWrapping) {
  DoubleClickDetector detector;
  EXPECT_FALSE(detector.press(1, 0xFFFFFF00ul, 0, 0));
  // Taken modulo 2^32, 0x10 minus 0xFFFFFF00 is 0x110, that is 272 ms, within the 300 allowed.
  EXPECT_TRUE(detector.press(1, 0x10ul, 0, 0));
}
