// The panel in a real X11 window: a pointer drag on the Gain knob, made with
// XTest on a private Xvfb server, changes what the host reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "panel_plugin.h"

// Last: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

class PanelWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X server (run through with_xvfb.sh)";
    host_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 640, 480, 0, 0, 0);
    XMapWindow(display_, host_);
    XSync(display_, False);
    ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host_)), 1);
  }
  void TearDown() override {
    p_.Dispatch(effEditClose);
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  // Idles the editor, as a host does, until done() holds or two seconds pass.
  bool IdleUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      p_.Dispatch(effEditIdle);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // The editor sits at the host window's origin, which is the screen's.
  void PointerTo(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
  }
  void Button(bool press) {
    XTestFakeButtonEvent(display_, 1, press, CurrentTime);
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  Window host_ = 0;
  PanelPlugin p_{true, false};
};

// Each step waits for a redraw that saw it, as a user's hand is slower than
// the editor's 30 redraws a second.
TEST_F(PanelWindowTest, DraggingTheGainKnobUpFortyPixelsRaisesGainByTwo) {
  const TLevelerPanel& panel = p_.Leveler().panel;
  const TKnobState& gain = panel.knobs[0];
  PointerTo(90, 250);
  ASSERT_TRUE(IdleUntil([&] { return gain.hover == 1; }));
  Button(true);
  ASSERT_TRUE(IdleUntil([&] { return gain.dragging == 1; }));
  for (int y = 240; y >= 210; y -= 10) {
    PointerTo(90, y);
    ASSERT_TRUE(IdleUntil([&] { return panel.pointerY == y; })) << "y " << y;
  }
  Button(false);
  ASSERT_TRUE(IdleUntil([&] { return gain.dragging == 0; }));
  EXPECT_FLOAT_EQ(p_.GetParameter(1), 0.2f);
  EXPECT_TRUE(p_.host.CallsOf(audioMasterAutomate).empty());
}

}  // namespace
