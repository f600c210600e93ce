// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP editor in a real HWND (run under Wine on an X display), idled by
// a timer of the thread's message loop, which the test's loop dispatches as
// a host's does: opened and closed twice, each time a drag on the Gain knob
// with synthesised input that reaches the host as one gesture.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cmath>
#include <functional>

#include "clap_gui_host.h"
#include "clap_test_host.h"
#include "synthetic_input.h"

namespace {

using namespace clap_test;

constexpr Pushed kBeginGain{clap::kEventParamGestureBegin, 1, 0};
constexpr Pushed kEndGain{clap::kEventParamGestureEnd, 1, 0};

class ClapWin32WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Stands in for the host's window: a plain top-level window.
    parent_ = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 380, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
    ASSERT_NE(zeft_.plugin, nullptr);
    gui_ = static_cast<const clap::PluginGui*>(
        zeft_.plugin->getExtension(zeft_.plugin, clap::kExtGui));
    ASSERT_NE(gui_, nullptr);
  }
  void TearDown() override {
    if (gui_ != nullptr) gui_->destroy(zeft_.plugin);
    if (parent_ != nullptr) DestroyWindow(parent_);
  }

  void Open() {
    ASSERT_TRUE(gui_->create(zeft_.plugin, clap::kWindowApiWin32, false));
    clap::Window window{clap::kWindowApiWin32, {nullptr}};
    window.win32 = parent_;
    ASSERT_TRUE(gui_->setParent(zeft_.plugin, &window));
    ASSERT_TRUE(gui_->show(zeft_.plugin));
  }

  // A host's loop: the thread's messages, until done() holds or two
  // seconds pass. The editor idles only through its timer's messages.
  static bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      if (done()) return true;
      Sleep(5);
    }
    return false;
  }
  static void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
  }
  double Gain() const { return zeft_.Value(1); }
  HWND Editor() const { return static_cast<HWND>(zeft_.Instance().editorWindow()); }

  // Rests on the knob, presses, moves up 40 pixels in steps the panel
  // sees one by one (each moves Gain by 0.5 of its 10), releases.
  void DragGainUp() {
    const double start = Gain();
    synthetic::MovePointer(Editor(), 90, 250);
    PumpFor(150);
    synthetic::MouseButton(MOUSEEVENTF_LEFTDOWN);
    PumpFor(100);
    for (int step = 1; step <= 4; ++step) {
      synthetic::MovePointer(Editor(), 90, 250 - 10 * step);
      const double expected = start + 0.5 * step;
      ASSERT_TRUE(PumpUntil([&] { return std::abs(Gain() - expected) < 1e-5; }))
          << "step " << step << ": Gain " << Gain();
    }
    synthetic::MouseButton(MOUSEEVENTF_LEFTUP);
    PumpFor(100);
  }

  HWND parent_ = nullptr;
  GuiHost host_;
  Plugin zeft_{formats::kClapEntry, host_.host()};
  const clap::PluginGui* gui_ = nullptr;
};

TEST_F(ClapWin32WindowTest, OpensTwiceAndADragReachesTheHostAsOneGesture) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(GetParent(Editor()), parent_) << "round " << round;
    ASSERT_NO_FATAL_FAILURE(DragGainUp());
    OutputList told;
    zeft_.Flush(EventList(), told.list());
    ASSERT_GE(told.events.size(), 3u) << "round " << round;
    EXPECT_EQ(told.events.front(), kBeginGain);
    EXPECT_EQ(told.events.back(), kEndGain);
    EXPECT_NEAR(told.events[told.events.size() - 2].value, 2.0 * (round + 1), 1e-5);
    gui_->destroy(zeft_.plugin);
    EXPECT_EQ(GetWindow(parent_, GW_CHILD), nullptr) << "round " << round;
  }
  EXPECT_GT(host_.flushRequests, 0u);
}

}  // namespace
