// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's Win32 window, driven through the toolkit's frame as the
// editor drives it, with synthesised input (run under Wine on an X display).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <vector>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/view.h"
#include "support/recording_view.h"
#include "synthetic_input.h"

namespace {

// Compared against the COLORREF that GetPixel returns.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class Win32WindowTest : public testing::Test {
 protected:
  // Each test gets a new host window, frame and view; TearDown releases them.
  void SetUp() override {
    // Stands in for the host's window: a plain top-level window.
    parent_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    // Creates the frame's own child window inside parent_. The frame is later released with
    // forget, never deleted.
    frame_ = new CFrame({0, 0, 200, 150}, parent_, nullptr);
    // Every mouse event the view receives is recorded into log_, which the tests then read.
    view_ = new RecordingView({0, 0, 200, 150}, log_);
    frame_->addView(view_);
  }

  void TearDown() override {
    // frame_ is null when a test has already released the frame.
    if (frame_ != nullptr) frame_->forget();
    // parent_ is null when a test has already destroyed the host window.
    if (parent_ != nullptr) DestroyWindow(parent_);
  }

  // The frame's Win32 child window, or null when the frame has none.
  HWND child() const { return static_cast<HWND>(frame_->getSystemWindow()); }

  // A host's loop: dispatches the thread's messages and idles the editor,
  // until done() holds or two seconds pass.
  bool idleUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      // Idled after the messages are dispatched, as a host would, so any drawing the frame does
      // when idle happens before done() checks.
      frame_->idle();
      if (done()) return true;
      // The 5 ms pause keeps the loop from spinning between checks.
      Sleep(5);
    }
    return false;
  }

  COLORREF pixelAt(int x, int y) const {
    HDC dc = GetDC(child());
    // Read through the child's device context, so the result is what was actually painted on
    // screen.
    const COLORREF pixel = GetPixel(dc, x, y);
    ReleaseDC(child(), dc);
    return pixel;
  }

  void pointer(int x, int y) const { synthetic::MovePointer(child(), x, y); }
  static void button(DWORD flags, DWORD data = 0) { synthetic::MouseButton(flags, data); }
  static void key(WORD virtualKey, bool press) { synthetic::Key(virtualKey, press); }

  std::vector<std::int32_t> pressBits() const {
    std::vector<std::int32_t> bits;
    for (const MouseEvent& e : log_) {
      // Kind 'd' is a press, 'u' a release, 'm' a move and 'w' a wheel turn.
      if (e.kind == 'd') bits.push_back(e.buttons);
    }
    return bits;
  }
  long releases() const {
    return std::count_if(log_.begin(), log_.end(), [](const MouseEvent& e) { return e.kind == 'u'; });
  }
  // Red at (20, 20) shows that the view has been drawn at least once.
  bool shown() { return idleUntil([&] { return pixelAt(20, 20) == kRed; }); }
  std::vector<MouseEvent> wheels() const {
    std::vector<MouseEvent> seen;
    std::copy_if(log_.begin(), log_.end(), std::back_inserter(seen),
                 [](const MouseEvent& e) { return e.kind == 'w'; });
    return seen;
  }

  HWND parent_ = nullptr;
  CFrame* frame_ = nullptr;
  RecordingView* view_ = nullptr;
  std::vector<MouseEvent> log_;
};

TEST_F(Win32WindowTest, OpensAsAChildOfTheHostWindowAndShowsTheDrawing) {
  ASSERT_NE(child(), nullptr);
  EXPECT_EQ(GetParent(child()), parent_);
  EXPECT_TRUE(GetWindowLongA(child(), GWL_STYLE) & WS_CHILD);
  RECT client{};
  GetClientRect(child(), &client);
  // The client area matches the frame's 200 x 150 rectangle.
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 150);

  EXPECT_TRUE(shown());
  EXPECT_EQ(pixelAt(100, 100), kBlack);
}

TEST_F(Win32WindowTest, APartialRepaintLandsInPlace) {
  ASSERT_TRUE(shown());
  view_->colour = {0, 0, 255, 255};
  // Only 30..60 is invalidated, so (20, 20) keeps its old red even though the colour changed. (55,
  // 55) lies inside that area, yet the view's drawing leaves it black.
  view_->invalidRect({30, 30, 60, 60});
  EXPECT_TRUE(idleUntil([&] { return pixelAt(35, 35) == kBlue; }));
  EXPECT_EQ(pixelAt(20, 20), kRed);
  EXPECT_EQ(pixelAt(49, 49), kBlue);
  EXPECT_EQ(pixelAt(55, 55), kBlack);
}

TEST_F(Win32WindowTest, WhatTheSystemUncoversIsPaintedAgain) {
  ASSERT_TRUE(shown());
  view_->colour = {0, 0, 255, 255};  // the view asks for no repaint itself
  // Invalidating the window itself stands for the system exposing it; the repaint must come
  // through WM_PAINT, not through the view.
  InvalidateRect(child(), nullptr, TRUE);
  EXPECT_TRUE(idleUntil([&] { return pixelAt(20, 20) == kBlue; }));
}

TEST_F(Win32WindowTest, PressDragAndReleaseReachTheViewEvenOutsideTheWindow) {
  ASSERT_TRUE(shown());
  pointer(30, 40);
  button(MOUSEEVENTF_LEFTDOWN);
  pointer(60, 70);
  // Only pointer capture gets this move and the release below to the view.
  pointer(350, 260);  // beyond the 200 x 150 editor
  button(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(idleUntil([&] { return releases() == 1; }));

  // The drag gives exactly one press, carrying only the left button's bit.
  EXPECT_EQ(pressBits(), std::vector<std::int32_t>{kLButton});
  const auto press = std::find_if(log_.begin(), log_.end(), [](const MouseEvent& e) { return e.kind == 'd'; });
  EXPECT_EQ(press->where.x, 30);
  EXPECT_EQ(press->where.y, 40);
  const auto outside = std::find_if(log_.begin(), log_.end(), [](const MouseEvent& e) {
    return e.kind == 'm' && e.where.x == 350 && e.where.y == 260;
  });
  ASSERT_NE(outside, log_.end());
  EXPECT_EQ(outside->buttons, kLButton);
  // The release comes last, at the outside point, and still carries the left button's bit.
  EXPECT_EQ(log_.back().kind, 'u');
  EXPECT_EQ(log_.back().where.x, 350);
  EXPECT_EQ(log_.back().buttons, kLButton);
}

// Another window takes the pointer mid-drag (a host's dialog, a switch of
// application), and the release goes to it: the drag ends where the pointer
// was last seen, once, and later moves are moves.
TEST_F(Win32WindowTest, ADragWhoseCaptureIsLostIsReleasedWhereThePointerWas) {
  ASSERT_TRUE(shown());
  pointer(30, 40);
  button(MOUSEEVENTF_LEFTDOWN);
  pointer(60, 70);
  // Waits until the move to (60, 70) has reached the view; otherwise the lost capture could be
  // released at (30, 40).
  ASSERT_TRUE(idleUntil([&] { return !log_.empty() && log_.back().where.x == 60; }));
  // Capture taken by another window makes the child lose it, which must end the drag.
  SetCapture(parent_);
  ASSERT_TRUE(idleUntil([&] { return releases() == 1; }));
  EXPECT_EQ(log_.back().kind, 'u');
  EXPECT_EQ(log_.back().where.x, 60);
  EXPECT_EQ(log_.back().where.y, 70);
  EXPECT_EQ(log_.back().buttons, kLButton);
  button(MOUSEEVENTF_LEFTUP);  // to the parent, which holds the capture
  // Waits until the system sees the left button as up, so the later move carries no button.
  ASSERT_TRUE(idleUntil([] { return GetKeyState(VK_LBUTTON) >= 0; }));
  ReleaseCapture();
  pointer(100, 100);
  ASSERT_TRUE(idleUntil([&] { return log_.back().kind == 'm' && log_.back().where.x == 100; }));
  // After the lost capture, a move has no buttons and no second release follows.
  EXPECT_EQ(log_.back().buttons, 0);
  EXPECT_EQ(releases(), 1);
}

TEST_F(Win32WindowTest, AQuickSecondClickIsADoubleClick) {
  ASSERT_TRUE(shown());
  pointer(30, 40);
  // Two right clicks in quick succession at the same point.
  for (int click = 0; click < 2; ++click) {
    button(MOUSEEVENTF_RIGHTDOWN);
    button(MOUSEEVENTF_RIGHTUP);
  }
  ASSERT_TRUE(idleUntil([&] { return releases() == 2; }));
  // Only the second press carries the double-click bit.
  EXPECT_EQ(pressBits(), (std::vector<std::int32_t>{kRButton, kRButton | kDoubleClick}));
}

TEST_F(Win32WindowTest, ButtonsAndModifiersGiveTheirBits) {
  struct Case {
    WORD modifier;  // 0 for none
    DWORD down, up, data;
    std::int32_t bits;
  };
  const Case cases[] = {
      {0, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0, kMButton},
      {0, MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1, kButton4},
      {0, MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2, kButton5},
      {VK_SHIFT, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, kLButton | kShift},
      {VK_CONTROL, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, kLButton | kControl},
      {VK_MENU, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0, kLButton | kAlt},
  };
  ASSERT_TRUE(shown());
  int y = 20;
  for (const Case& c : cases) {
    log_.clear();
    // y goes 40, 60 and so on to 140, all inside the 150-high editor.
    pointer(100, y += 20);  // a new place each time: no double click
    // The modifier is held across both press and release, so both should carry its bit.
    if (c.modifier != 0) key(c.modifier, true);
    button(c.down, c.data);
    button(c.up, c.data);
    if (c.modifier != 0) key(c.modifier, false);
    ASSERT_TRUE(idleUntil([&] { return releases() == 1; })) << c.bits;
    EXPECT_EQ(pressBits(), std::vector<std::int32_t>{c.bits});
    // The release carries the same bits as the press.
    EXPECT_EQ(log_.back().buttons, c.bits);
  }
}

// WHEEL_DELTA is a notch; a high-resolution wheel's smaller deltas are parts
// of one, none lost.
TEST_F(Win32WindowTest, WheelMessagesReachTheViewInNotchesWithTheKeysHeld) {
  ASSERT_TRUE(shown());
  // Zero means the window procedure handled the wheel message.
  EXPECT_EQ(synthetic::Wheel(child(), 30, 40, WHEEL_DELTA), 0);
  EXPECT_EQ(synthetic::Wheel(child(), 50, 60, -WHEEL_DELTA / 4, MK_SHIFT), 0);
  const std::vector<MouseEvent> seen = wheels();
  ASSERT_EQ(seen.size(), 2u);
  // One WHEEL_DELTA is 1.0; -WHEEL_DELTA / 4 is -30, or -0.25 of a notch.
  EXPECT_EQ(seen[0].distance, 1.0);
  EXPECT_EQ(seen[0].buttons, 0);
  EXPECT_EQ(seen[0].where.x, 30);
  EXPECT_EQ(seen[0].where.y, 40);
  EXPECT_EQ(seen[1].distance, -0.25);
  EXPECT_EQ(seen[1].buttons, kShift);
  EXPECT_EQ(seen[1].where.x, 50);
}

// What the view does not use goes to the host's window, whose own scrolling
// then works over the editor.
TEST_F(Win32WindowTest, AWheelTheViewDoesNotUseGoesToTheHostWindow) {
  // Static, because the subclass procedure is a captureless lambda that can reach no locals.
  static int heard = 0;
  static WNDPROC hostProcedure = nullptr;
  heard = 0;
  hostProcedure = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(parent_, GWLP_WNDPROC));
  // A captureless lambda converts to the WNDPROC pointer that SetWindowLongPtrA needs.
  const auto listen = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_MOUSEWHEEL) ++heard;
    return CallWindowProcA(hostProcedure, window, message, wParam, lParam);
  };
  SetWindowLongPtrA(parent_, GWLP_WNDPROC,
                    reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(listen)));
  ASSERT_TRUE(shown());
  view_->usesWheel = false;
  // The view refuses this turn, so it must reach the parent's procedure once.
  synthetic::Wheel(child(), 30, 40, WHEEL_DELTA);
  EXPECT_EQ(heard, 1);
  view_->usesWheel = true;
  synthetic::Wheel(child(), 30, 40, WHEEL_DELTA);
  // A turn the view uses is not passed on, yet the view saw both turns.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(wheels().size(), 2u);
  // Puts back the parent's own procedure before TearDown destroys the window.
  SetWindowLongPtrA(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hostProcedure));
}

TEST_F(Win32WindowTest, ReleasingTheFrameDestroysTheChildWindow) {
  const HWND window = child();
  ASSERT_TRUE(IsWindow(window));
  // forget releases the frame; its child window must be gone at once, with no message loop run.
  frame_->forget();
  frame_ = nullptr;
  EXPECT_FALSE(IsWindow(window));
  // The host window is left with no child at all.
  EXPECT_EQ(GetWindow(parent_, GW_CHILD), nullptr);
}

TEST_F(Win32WindowTest, AHostThatDestroysItsWindowFirstLeavesAFrameThatStillCloses) {
  // Destroying the parent also destroys the child window, so the frame reports none.
  DestroyWindow(parent_);
  parent_ = nullptr;
  EXPECT_EQ(child(), nullptr);
  // A frame without a window must survive idle; TearDown still calls forget on it.
  frame_->idle();
}

TEST(Win32Window, AParentThatIsNotAWindowLeavesTheFrameOffScreen) {
  // An address that is no window handle: the frame must make no window and still idle and close.
  CFrame* frame = new CFrame({0, 0, 10, 10}, reinterpret_cast<void*>(0x7FFFFFF0ull), nullptr);
  EXPECT_EQ(frame->getSystemWindow(), nullptr);
  frame->idle();
  frame->forget();
}

}  // namespace
