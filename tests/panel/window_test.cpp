// SPDX-License-Identifier: GPL-3.0-or-later
// The panel in a real X11 window: a pointer drag on the Gain knob, made with
// XTest on a private Xvfb server, changes what the host reads back, and one
// whose grab is lost ends there. The wheel, a fine drag with Shift, a double
// click, and the value shown while a knob changes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "gesture_log.h"
#include "gui/toolkit/frame.h"
#include "panel_plugin.h"
#include "plugin/cvest.h"
#include "support/x11_host_window.h"

#include <X11/keysym.h>

namespace {

class PanelWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host_.display(), nullptr) << "no X server (run through with_xvfb.sh)";
    ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_.handle()), 1);
  }
  void TearDown() override { p_.Dispatch(effEditClose); }

  bool IdleUntil(const std::function<bool()>& done) {
    return ::IdleUntil([&] { p_.Dispatch(effEditIdle); }, done);
  }
  // The editor sits at the host window's origin, which is the screen's.
  void PointerTo(int x, int y) { host_.MovePointer(x, y); }
  void Button(bool press) { host_.Button(1, press); }

  // Rests on the Gain knob, then presses it. Each step waits for a redraw
  // that saw it, as a user's hand is slower than the editor's 30 redraws a
  // second.
  bool PressGain() {
    PointerTo(kGainX, 250);
    if (!IdleUntil([&] { return gain_.hover == 1; })) return false;
    Button(true);
    return IdleUntil([&] { return gain_.dragging == 1; });
  }
  // Moves the pointer up from `from` to `to` in steps of 10 pixels.
  bool PointerUp(int from, int to) {
    for (int y = from; y >= to; y -= 10) {
      PointerTo(kGainX, y);
      if (!IdleUntil([&] { return panel_.pointerY == y; })) return false;
    }
    return true;
  }

  // Rests on Gain, then presses it and drags up by `pixels` in steps of 10,
  // Shift held from the start as asked; stays pressed.
  bool DragGainUp(int pixels, bool shift) {
    if (shift) host_.Key(XK_Shift_L, true);
    const bool dragged = PressGain() && PointerUp(240, 250 - pixels);
    if (shift) host_.Key(XK_Shift_L, false);
    return dragged;
  }
  bool ReleaseGain() {
    Button(false);
    return IdleUntil([&] { return gain_.dragging == 0; });
  }
  // Waits for the wheel's notches to reach Gain.
  bool GainBecomes(float value) {
    return IdleUntil([&] { return std::fabs(p_.GetParameter(1) - value) < 1e-6f; });
  }
  // The editor's pixels in a rectangle of view units, as the window shows them.
  std::vector<unsigned long> Shown(int left, int top, int right, int bottom) const {
    const Window window = WindowOf(p_.Editor().getFrame()->getSystemWindow());
    XImage* image = XGetImage(host_.display(), window, left, top,
                              static_cast<unsigned>(right - left),
                              static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
    std::vector<unsigned long> pixels;
    for (int y = 0; y < bottom - top; ++y) {
      for (int x = 0; x < right - left; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return pixels;
  }
  // Below the Gain knob, where its value shows.
  std::vector<unsigned long> BelowGain() const { return Shown(37, 307, 152, 330); }
  // Idles the editor as a host does, for a while.
  void IdleFor(std::chrono::milliseconds time) {
    IdleUntil([start = std::chrono::steady_clock::now(), time] {
      return std::chrono::steady_clock::now() - start >= time;
    });
  }
  void ListenForGestures() { static_cast<CVeST*>(p_.effect->object)->panelEdits = &gestures_; }

  static constexpr int kGainX = 90;
  GestureLog gestures_;
  X11HostWindow host_{640, 480, 0};
  PanelPlugin p_{true, false};
  const TLevelerPanel& panel_ = p_.Leveler().panel;
  const TKnobState& gain_ = panel_.knobs[0];
};

TEST_F(PanelWindowTest, DraggingTheGainKnobUpFortyPixelsRaisesGainByTwo) {
  ASSERT_TRUE(PressGain());
  ASSERT_TRUE(PointerUp(240, 210));
  Button(false);
  ASSERT_TRUE(IdleUntil([&] { return gain_.dragging == 0; }));
  EXPECT_FLOAT_EQ(p_.GetParameter(1), 0.2f);
  EXPECT_TRUE(p_.host.CallsOf(audioMasterAutomate).empty());
}

// The host hides its window in the middle of a drag, and the release goes
// elsewhere: the drag ends there, and the knob no longer follows the pointer.
TEST_F(PanelWindowTest, ADragWhoseGrabIsLostEndsWhereThePointerWas) {
  ASSERT_TRUE(PressGain());
  ASSERT_TRUE(PointerUp(240, 230));
  host_.Show(false);
  ASSERT_TRUE(IdleUntil([&] { return gain_.dragging == 0; }));
  EXPECT_EQ(p_.Leveler().MouseButtons, 0.0);
  EXPECT_FLOAT_EQ(p_.GetParameter(1), 0.1f);
  host_.Show(true);
  ASSERT_TRUE(PointerUp(220, 190));  // the button still held, outside any grab
  EXPECT_FLOAT_EQ(p_.GetParameter(1), 0.1f);
  Button(false);
}

// One notch is one step of the 0..10 scale, up or down; the VST 2.4 host
// is not told.
TEST_F(PanelWindowTest, AWheelNotchOverGainMovesItOneStep) {
  p_.SetParameter(1, 0.5f);
  PointerTo(kGainX, 250);
  host_.Wheel(true);
  ASSERT_TRUE(GainBecomes(0.51f)) << p_.GetParameter(1);
  host_.Wheel(false);
  host_.Wheel(false);
  ASSERT_TRUE(GainBecomes(0.49f)) << p_.GetParameter(1);
  EXPECT_TRUE(p_.host.CallsOf(audioMasterAutomate).empty());
}

// Over the background and the meter the wheel moves nothing.
TEST_F(PanelWindowTest, AWheelOverNoKnobMovesNothing) {
  ListenForGestures();
  const float before[] = {p_.GetParameter(0), p_.GetParameter(1), p_.GetParameter(2),
                          p_.GetParameter(3), p_.GetParameter(4)};
  for (const auto& [x, y] : {std::pair{200, 60}, std::pair{20, 340}, std::pair{170, 240}}) {
    PointerTo(x, y);
    ASSERT_TRUE(IdleUntil([&] { return panel_.pointerX == x; }));
    host_.Wheel(true);
  }
  IdleFor(std::chrono::milliseconds(100));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p_.GetParameter(i), before[i]) << "parameter " << i;
  EXPECT_TRUE(gestures_.edits.empty());
}

// Quick notches are one gesture for a format's host: one begin, the values,
// one end half a second after the last notch.
TEST_F(PanelWindowTest, FiveQuickNotchesAreOneGesture) {
  ListenForGestures();
  PointerTo(kGainX, 250);
  for (int notch = 0; notch < 5; ++notch) {
    host_.Wheel(true);
    IdleFor(std::chrono::milliseconds(40));
  }
  ASSERT_TRUE(GainBecomes(0.05f));
  ASSERT_TRUE(IdleUntil([&] { return gestures_.count('e') == 1; }));
  const std::vector<PanelEdit>& edits = gestures_.edits;
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front().kind, 'b');
  EXPECT_EQ(edits.back().kind, 'e');
  EXPECT_EQ(gestures_.count('b'), 1);
  for (const PanelEdit& edit : edits) EXPECT_EQ(edit.parameter, 1);
  EXPECT_NEAR(edits[edits.size() - 2].value, 0.05, 1e-9);
}

// A notch whose gesture is still open when the editor closes ends there.
TEST_F(PanelWindowTest, ClosingTheEditorEndsTheWheelsGesture) {
  ListenForGestures();
  PointerTo(kGainX, 250);
  host_.Wheel(true);
  ASSERT_TRUE(GainBecomes(0.01f));
  p_.Dispatch(effEditClose);
  ASSERT_FALSE(gestures_.edits.empty());
  EXPECT_EQ(gestures_.edits.back().kind, 'e');
  EXPECT_EQ(gestures_.count('b'), 1);
  EXPECT_EQ(gestures_.count('e'), 1);
}

// Shift makes a drag ten times finer: 80 pixels move Gain by 4.0 without it,
// by 0.4 with it.
TEST_F(PanelWindowTest, AShiftDragMovesATenthAsFar) {
  struct Case {
    bool shift;
    float gain;
  };
  for (const Case c : {Case{false, 0.4f}, Case{true, 0.04f}}) {
    p_.SetParameter(1, 0.0f);
    ASSERT_TRUE(DragGainUp(80, c.shift));
    ASSERT_TRUE(ReleaseGain());
    EXPECT_NEAR(p_.GetParameter(1), c.gain, 1e-6f) << "shift " << c.shift;
  }
}

// Shift pressed or released mid-drag changes the speed from where the knob
// is: nothing jumps.
TEST_F(PanelWindowTest, ShiftPressedMidDragGivesNoJump) {
  ASSERT_TRUE(DragGainUp(40, false));
  EXPECT_NEAR(p_.GetParameter(1), 0.2f, 1e-6f);
  host_.Key(XK_Shift_L, true);
  PointerTo(kGainX + 5, 210);  // a sideways move carries the new modifiers
  IdleFor(std::chrono::milliseconds(100));
  EXPECT_NEAR(p_.GetParameter(1), 0.2f, 1e-6f);
  ASSERT_TRUE(PointerUp(200, 170));
  EXPECT_NEAR(p_.GetParameter(1), 0.22f, 1e-6f);
  host_.Key(XK_Shift_L, false);
  ASSERT_TRUE(PointerUp(160, 150));
  EXPECT_NEAR(p_.GetParameter(1), 0.32f, 1e-6f);
  ASSERT_TRUE(ReleaseGain());
}

// The second press of a double click is a plain press: no reset, no move.
TEST_F(PanelWindowTest, ADoubleClickOnAKnobMovesNothing) {
  p_.SetParameter(1, 0.5f);
  PointerTo(kGainX, 250);
  ASSERT_TRUE(IdleUntil([&] { return gain_.hover == 1; }));
  for (int click = 0; click < 2; ++click) {
    Button(true);
    Button(false);
  }
  IdleFor(std::chrono::milliseconds(100));
  EXPECT_EQ(p_.GetParameter(1), 0.5f);
  EXPECT_EQ(gain_.dragging, 0);
}

// The value shows below the knob while it is dragged and for about a second
// after; then the panel is as it was.
TEST_F(PanelWindowTest, TheValueShowsWhileAKnobIsDraggedAndThenGoes) {
  ASSERT_TRUE(IdleUntil([&] { return panel_.runTime != 0; }));
  IdleFor(std::chrono::milliseconds(100));
  const std::vector<unsigned long> atRest = BelowGain();
  ASSERT_TRUE(DragGainUp(20, false));
  ASSERT_TRUE(IdleUntil([&] { return BelowGain() != atRest; }));
  ASSERT_TRUE(ReleaseGain());
  EXPECT_NE(BelowGain(), atRest);
  EXPECT_TRUE(IdleUntil([&] { return BelowGain() == atRest; }));
}

}  // namespace
