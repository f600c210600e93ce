// SPDX-License-Identifier: GPL-3.0-or-later
// The panel at 2x in a Win32 window, told by the host ('PreS'), run under
// Wine on the X display wine_ctest.sh provides: the window's size, what it
// shows, a drag on Gain and a Control press on Emphasis with synthesised
// input.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "artwork.h"
#include "gui/toolkit/frame.h"
#include "panel_plugin.h"
#include "synthetic_input.h"
#include "window_pixels.h"

namespace {

constexpr double kScale = 2.0;
// Centres of the Gain and Emphasis knobs, in view units.
constexpr double kGainX = 37 + 57.5, kGainY = 192 + 57.5;
constexpr double kEmphasisX = 184 + 17.5, kEmphasisY = 183 + 17.5;

int Pixels(double units) { return static_cast<int>(std::lround(units * kScale)); }

class ScaledWin32WindowTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(host_, nullptr); }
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

  HWND editor() const { return static_cast<HWND>(p_.Editor().getFrame()->getSystemWindow()); }
  std::pair<int, int> clientSize() const {
    RECT client{};
    GetClientRect(editor(), &client);
    return {client.right, client.bottom};
  }
  bool showsThePanelAt(double scale) {
    return idleUntil([&] { return ShowsImage(screenshot(), "bg.png", {0, 40, 80, 150}, scale); });
  }
  void pointerTo(double x, double y) const {
    synthetic::MovePointer(editor(), Pixels(x), Pixels(y));
  }

  CPixelBuffer screenshot() const { return WindowPixels(editor()); }

  // Stands in for the host's window, large enough for the editor at 2x.
  HWND host_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                               1000, 760, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  PanelPlugin p_{true, false};
};

TEST_F(ScaledWin32WindowTest, IsTwiceTheSizeShowsTheSharpPanelAndTakesADrag) {
  ASSERT_EQ(p_.AskScale(static_cast<float>(kScale)), 1);
  ERect* rect = nullptr;
  p_.Dispatch(effEditGetRect, 0, 0, &rect);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 800);
  EXPECT_EQ(rect->bottom - rect->top, 720);
  ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_), 1);
  ASSERT_EQ(GetWindow(host_, GW_CHILD), editor());
  EXPECT_EQ(clientSize(), std::make_pair(800, 720));
  EXPECT_TRUE(showsThePanelAt(kScale));

  const TLevelerPanel& panel = p_.Leveler().panel;
  const TKnobState& gain = panel.knobs[0];
  p_.SetParameter(1, 0.3f);
  pointerTo(kGainX, kGainY);
  ASSERT_TRUE(idleUntil([&] { return gain.hover == 1; }));
  synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
  ASSERT_TRUE(idleUntil([&] { return gain.dragging == 1; }));
  for (int step = 1; step <= 4; ++step) {
    const double y = kGainY - 10 * step;  // 20 pixels a step
    pointerTo(kGainX, y);
    ASSERT_TRUE(idleUntil([&] { return panel.pointerY == y; })) << "y " << y;
  }
  synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
  ASSERT_TRUE(idleUntil([&] { return gain.dragging == 0; }));
  EXPECT_NEAR(p_.GetParameter(1), 0.5f, 1e-6f);

  p_.SetParameter(3, 0.3f);
  const TKnobState& emphasis = panel.knobs[3];
  pointerTo(kEmphasisX, kEmphasisY);
  ASSERT_TRUE(idleUntil([&] { return emphasis.hover == 1; }));
  synthetic::Key(VK_CONTROL, true);
  synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
  EXPECT_TRUE(idleUntil([&] { return p_.GetParameter(3) == 1.0f; }));
  synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
  synthetic::Key(VK_CONTROL, false);
  idleUntil([] { return GetKeyState(VK_LBUTTON) >= 0; });
}

// A host that moves its window to another screen says so while the editor
// is open: the window takes the new size and the host is asked to fit.
TEST_F(ScaledWin32WindowTest, AScaleSaidWhileOpenResizesTheWindow) {
  ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_), 1);
  EXPECT_EQ(clientSize(), std::make_pair(400, 360));
  EXPECT_TRUE(showsThePanelAt(1.0));
  ASSERT_EQ(p_.AskScale(static_cast<float>(kScale)), 1);
  EXPECT_EQ(clientSize(), std::make_pair(800, 720));
  const std::vector<HostCall> resized = p_.host.CallsOf(audioMasterSizeWindow);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].index, 800);
  EXPECT_EQ(resized[0].value, 720);
  EXPECT_TRUE(showsThePanelAt(kScale));
}

}  // namespace
