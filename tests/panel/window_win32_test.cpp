// SPDX-License-Identifier: GPL-3.0-or-later
// The panel in a Win32 window, run under Wine on the X display wine_ctest.sh
// provides, with synthesised input: the wheel over a knob (whole notches
// and a high-resolution wheel's parts of one), quick notches as one gesture,
// a fine drag with Shift, a double click, and the value shown while a knob
// changes.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "gesture_log.h"
#include "gui/toolkit/frame.h"
#include "panel_plugin.h"
#include "plugin/cvest.h"
#include "synthetic_input.h"
#include "window_pixels.h"

namespace {

constexpr int kGainX = 90;
constexpr int kGainY = 250;

class PanelWin32WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host_, nullptr);
    ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_), 1);
  }
  void TearDown() override {
    p_.Dispatch(effEditClose);
    DestroyWindow(host_);
  }

  // A host's loop: dispatches the thread's messages and idles the editor,
  // until done() holds or two seconds pass.
  bool idleUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      p_.Dispatch(effEditIdle);
      if (done()) return true;
      Sleep(5);
    }
    return false;
  }
  void idleFor(std::chrono::milliseconds time) {
    const auto start = std::chrono::steady_clock::now();
    idleUntil([&] { return std::chrono::steady_clock::now() - start >= time; });
  }

  HWND editor() const { return static_cast<HWND>(p_.Editor().getFrame()->getSystemWindow()); }
  void pointerTo(int x, int y) const { synthetic::MovePointer(editor(), x, y); }
  bool gainBecomes(float value) {
    return idleUntil([&] { return std::fabs(p_.GetParameter(1) - value) < 1e-6f; });
  }

  // Rests on Gain, presses it and drags up by `pixels` in steps of 10 the
  // panel sees one by one, with the keys (MK_SHIFT) given; stays pressed.
  bool dragGainUp(int pixels, WORD keys) {
    pointerTo(kGainX, kGainY);
    if (!idleUntil([&] { return gain_.hover == 1; })) return false;
    synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
    return idleUntil([&] { return gain_.dragging == 1; }) && pointerUp(kGainY, pixels, keys);
  }
  // The drag's moves, sent with the keys held: Wine would take Shift from
  // the X server, which the keys synthesised here never reach.
  bool moveTo(int x, int y, WORD keys) {
    synthetic::Move(editor(), x, y, MK_LBUTTON | keys);
    return idleUntil([&] { return panel_.pointerX == x && panel_.pointerY == y; });
  }
  bool pointerUp(int from, int pixels, WORD keys) {
    for (int y = from - 10; y >= from - pixels; y -= 10) {
      if (!moveTo(kGainX, y, keys)) return false;
    }
    return true;
  }
  bool releaseGain() {
    synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
    return idleUntil([&] { return gain_.dragging == 0 && GetKeyState(VK_LBUTTON) >= 0; });
  }

  // Below the Gain knob, where its value shows.
  std::vector<CColor> belowGain() const {
    const CPixelBuffer shown = WindowPixels(editor());
    std::vector<CColor> area;
    for (int y = 307; y < 330; ++y) {
      for (int x = 37; x < 152; ++x) area.push_back(shown.colorAt(x, y));
    }
    return area;
  }

  void listenForGestures() { static_cast<CVeST*>(p_.effect->object)->panelEdits = &gestures_; }

  // Stands in for the host's window.
  HWND host_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               640, 480, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  GestureLog gestures_;
  PanelPlugin p_{true, false};
  const TLevelerPanel& panel_ = p_.Leveler().panel;
  const TKnobState& gain_ = panel_.knobs[0];
};

// A notch is one step of the 0..10 scale; four quarter notches of a
// high-resolution wheel make one. The VST 2.4 host is not told.
TEST_F(PanelWin32WindowTest, TheWheelOverGainMovesItByStepsAndPartsOfThem) {
  p_.SetParameter(1, 0.5f);
  synthetic::Wheel(editor(), kGainX, kGainY, WHEEL_DELTA);
  ASSERT_TRUE(gainBecomes(0.51f)) << p_.GetParameter(1);
  for (int part = 0; part < 4; ++part) synthetic::Wheel(editor(), kGainX, kGainY, -WHEEL_DELTA / 4);
  ASSERT_TRUE(gainBecomes(0.50f)) << p_.GetParameter(1);
  EXPECT_TRUE(p_.host.CallsOf(audioMasterAutomate).empty());
}

// Over the meter, the background and the options button the wheel moves
// nothing and begins no gesture.
TEST_F(PanelWin32WindowTest, TheWheelOverNoKnobMovesNothing) {
  listenForGestures();
  for (const POINT& at : {POINT{200, 60}, POINT{20, 340}, POINT{381, 21}}) {
    synthetic::Wheel(editor(), at.x, at.y, WHEEL_DELTA);
  }
  idleFor(std::chrono::milliseconds(100));
  EXPECT_EQ(p_.GetParameter(0), 0.0f);
  EXPECT_EQ(p_.GetParameter(1), 0.0f);
  EXPECT_TRUE(gestures_.edits.empty());
}

TEST_F(PanelWin32WindowTest, FiveQuickNotchesAreOneGesture) {
  listenForGestures();
  for (int notch = 0; notch < 5; ++notch) {
    synthetic::Wheel(editor(), kGainX, kGainY, WHEEL_DELTA);
    idleFor(std::chrono::milliseconds(40));
  }
  ASSERT_TRUE(gainBecomes(0.05f));
  ASSERT_TRUE(idleUntil([&] { return gestures_.count('e') == 1; }));
  const std::vector<PanelEdit>& edits = gestures_.edits;
  EXPECT_EQ(edits.front().kind, 'b');
  EXPECT_EQ(edits.back().kind, 'e');
  EXPECT_EQ(gestures_.count('b'), 1);
  for (const PanelEdit& edit : edits) EXPECT_EQ(edit.parameter, 1);
  EXPECT_NEAR(edits[edits.size() - 2].value, 0.05, 1e-9);
}

TEST_F(PanelWin32WindowTest, AShiftDragMovesATenthAsFar) {
  struct Case {
    WORD keys;
    float gain;
  };
  for (const Case c : {Case{0, 0.4f}, Case{MK_SHIFT, 0.04f}}) {
    p_.SetParameter(1, 0.0f);
    ASSERT_TRUE(dragGainUp(80, c.keys));
    ASSERT_TRUE(releaseGain());
    EXPECT_NEAR(p_.GetParameter(1), c.gain, 1e-6f) << "keys " << c.keys;
  }
}

TEST_F(PanelWin32WindowTest, ShiftPressedMidDragGivesNoJump) {
  ASSERT_TRUE(dragGainUp(40, 0));
  EXPECT_NEAR(p_.GetParameter(1), 0.2f, 1e-6f);
  ASSERT_TRUE(moveTo(kGainX + 5, kGainY - 40, MK_SHIFT));  // Shift pressed, sideways
  idleFor(std::chrono::milliseconds(100));
  EXPECT_NEAR(p_.GetParameter(1), 0.2f, 1e-6f);
  ASSERT_TRUE(pointerUp(kGainY - 40, 40, MK_SHIFT));
  EXPECT_NEAR(p_.GetParameter(1), 0.22f, 1e-6f);
  ASSERT_TRUE(pointerUp(kGainY - 80, 20, 0));  // Shift released
  EXPECT_NEAR(p_.GetParameter(1), 0.32f, 1e-6f);
  ASSERT_TRUE(releaseGain());
}

TEST_F(PanelWin32WindowTest, ADoubleClickOnAKnobMovesNothing) {
  p_.SetParameter(1, 0.5f);
  pointerTo(kGainX, kGainY);
  ASSERT_TRUE(idleUntil([&] { return gain_.hover == 1; }));
  for (int click = 0; click < 2; ++click) {
    synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
    synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
  }
  idleFor(std::chrono::milliseconds(100));
  EXPECT_EQ(p_.GetParameter(1), 0.5f);
  EXPECT_EQ(gain_.dragging, 0);
}

TEST_F(PanelWin32WindowTest, TheValueShowsWhileAKnobIsDraggedAndThenGoes) {
  ASSERT_TRUE(idleUntil([&] { return panel_.runTime != 0; }));
  idleFor(std::chrono::milliseconds(100));
  const std::vector<CColor> atRest = belowGain();
  ASSERT_TRUE(dragGainUp(20, 0));
  ASSERT_TRUE(idleUntil([&] { return belowGain() != atRest; }));
  ASSERT_TRUE(releaseGain());
  EXPECT_TRUE(idleUntil([&] { return belowGain() == atRest; }));
}

}  // namespace
