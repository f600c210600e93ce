// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP editor in a real X11 window on a private Xvfb server, carried by
// a host's main loop as Linux hosts run it (its descriptor and timer
// support): opened and closed twice, a pointer drag on the Gain knob, made
// with XTest, that reaches the host as one gesture; a scale given while it
// is shown, which asks the host to resize; and a host with no loop to
// offer, whose panel opens but is never idled.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "clap_gui_host.h"
#include "clap_test_host.h"
// Last: Xlib's macros.
#include "support/x11_host_window.h"

namespace {

using namespace clap_test;

constexpr Pushed kBeginGain{clap::kEventParamGestureBegin, 1, 0};
constexpr Pushed kEndGain{clap::kEventParamGestureEnd, 1, 0};

class ClapWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window_.display(), nullptr) << "no X server (run through with_xvfb.sh)";
    Make(true);
  }

  void Make(bool offersLoop) {
    zeft_.reset();
    host_ = std::make_unique<GuiHost>(offersLoop);
    zeft_ = std::make_unique<Plugin>(formats::kClapEntry, host_->host());
    ASSERT_NE(zeft_->plugin, nullptr);
    host_->Serve(zeft_->plugin);
    gui_ = static_cast<const clap::PluginGui*>(
        zeft_->plugin->getExtension(zeft_->plugin, clap::kExtGui));
    ASSERT_NE(gui_, nullptr);
  }
  void Open() {
    ASSERT_TRUE(gui_->create(zeft_->plugin, clap::kWindowApiX11, false));
    clap::Window parent{clap::kWindowApiX11, {nullptr}};
    parent.x11 = window_.window();
    ASSERT_TRUE(gui_->setParent(zeft_->plugin, &parent));
    ASSERT_TRUE(gui_->show(zeft_->plugin));
  }
  void Close() const {
    gui_->hide(zeft_->plugin);
    gui_->destroy(zeft_->plugin);
  }

  bool PumpUntil(const std::function<bool()>& done) {
    return IdleUntil([&] { host_->Pump(); }, done);
  }
  void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
  }
  double Gain() const { return zeft_->Value(1); }
  unsigned Children() const { return window_.TreeOf(window_.window()).children; }
  std::pair<int, int> EditorWindowSize() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(window_.display(),
                         WindowOf(zeft_->Instance().editorWindow()), &attributes);
    return {attributes.width, attributes.height};
  }

  // Rests on the knob, presses, moves up 40 view pixels (scale times as
  // many on screen) in steps the panel sees one by one (each moves Gain by
  // 0.5 of its 10), releases.
  void DragGainUp(int scale = 1) {
    const double start = Gain();
    window_.MovePointer(90 * scale, 250 * scale);
    PumpFor(150);
    window_.Button(1, true);
    PumpFor(100);
    for (int step = 1; step <= 4; ++step) {
      window_.MovePointer(90 * scale, (250 - 10 * step) * scale);
      const double expected = start + 0.5 * step;
      ASSERT_TRUE(PumpUntil([&] { return std::abs(Gain() - expected) < 1e-5; }))
          << "step " << step << ": Gain " << Gain();
    }
    window_.Button(1, false);
    PumpFor(100);
  }

  // Room for the editor at 2x.
  X11HostWindow window_{820, 740, 0};
  std::unique_ptr<GuiHost> host_;
  std::unique_ptr<Plugin> zeft_;
  const clap::PluginGui* gui_ = nullptr;
};

TEST_F(ClapWindowTest, TheHostsLoopCarriesTheEditorWhileItIsOpenTwice) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // The display connection's descriptor, and a timer.
    EXPECT_EQ(host_->registrations(), 2u) << "round " << round;
    EXPECT_EQ(Children(), 1u) << "the editor is a child of the host's window";
    ASSERT_NO_FATAL_FAILURE(DragGainUp());
    Close();
    EXPECT_EQ(host_->registrations(), 0u) << "round " << round;
    EXPECT_EQ(Children(), 0u) << "round " << round;
  }
  EXPECT_NEAR(Gain(), 4.0, 1e-5);
}

// Pushed when the host flushes, as a host does when asked while no block
// runs: a begin at the press, the values in Gain's units, an end.
TEST_F(ClapWindowTest, ADragOnGainReachesTheHostAsOneGesture) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(DragGainUp());
  EXPECT_GT(host_->flushRequests, 0u);
  OutputList told;
  zeft_->Flush(EventList(), told.list());
  ASSERT_GE(told.events.size(), 3u);
  EXPECT_EQ(told.events.front(), kBeginGain);
  EXPECT_EQ(told.events.back(), kEndGain);
  for (std::size_t i = 1; i + 1 < told.events.size(); ++i) {
    EXPECT_EQ(told.events[i].type, clap::kEventParamValue);
    EXPECT_EQ(told.events[i].parameter, 1u);
  }
  EXPECT_NEAR(told.events[told.events.size() - 2].value, 2.0, 1e-5);
  EXPECT_NEAR(Gain(), 2.0, 1e-5);
  Close();
}

// The host is asked to fit the new size, and the panel answers the
// pointer at it; back at 1x as it was.
TEST_F(ClapWindowTest, AScaleGivenWhileShownAsksTheHostToResize) {
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(EditorWindowSize(), std::make_pair(400, 360));
  ASSERT_TRUE(gui_->setScale(zeft_->plugin, 2.0));
  EXPECT_EQ(host_->requestedSize, std::make_pair(800u, 720u));
  EXPECT_TRUE(gui_->setSize(zeft_->plugin, 800, 720));
  EXPECT_EQ(EditorWindowSize(), std::make_pair(800, 720));
  ASSERT_NO_FATAL_FAILURE(DragGainUp(2));
  ASSERT_TRUE(gui_->setScale(zeft_->plugin, 1.0));
  EXPECT_EQ(host_->requestedSize, std::make_pair(400u, 360u));
  EXPECT_EQ(EditorWindowSize(), std::make_pair(400, 360));
  Close();
}

// As the VST3 view on a host without a run loop: shown, never idled, and
// closed cleanly.
TEST_F(ClapWindowTest, AHostWithoutALoopGetsAPanelThatIsNeverIdled) {
  ASSERT_NO_FATAL_FAILURE(Make(false));
  ASSERT_NO_FATAL_FAILURE(Open());
  EXPECT_EQ(host_->registrations(), 0u);
  EXPECT_EQ(Children(), 1u);
  Close();
  EXPECT_EQ(Children(), 0u);
}

// Destroyed with its editor open: the editor leaves the host's loop and
// its window first.
TEST_F(ClapWindowTest, APluginDestroyedWithItsEditorOpenLeavesNothingBehind) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(host_->registrations(), 2u);
  zeft_.reset();
  EXPECT_EQ(host_->registrations(), 0u);
  EXPECT_EQ(Children(), 0u);
}

}  // namespace
