// SPDX-License-Identifier: GPL-3.0-or-later
// The panel in a real X11 window: a pointer drag on the Gain knob, made with
// XTest on a private Xvfb server, changes what the host reads back.
#include <gtest/gtest.h>

#include <functional>

#include "panel_plugin.h"
#include "support/x11_host_window.h"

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

  X11HostWindow host_{640, 480, 0};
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

// The host hides its window in the middle of a drag, and the release goes
// elsewhere: the drag ends there, and the knob no longer follows the pointer.
TEST_F(PanelWindowTest, ADragWhoseGrabIsLostEndsWhereThePointerWas) {
  const TLevelerPanel& panel = p_.Leveler().panel;
  const TKnobState& gain = panel.knobs[0];
  PointerTo(90, 250);
  ASSERT_TRUE(IdleUntil([&] { return gain.hover == 1; }));
  Button(true);
  ASSERT_TRUE(IdleUntil([&] { return gain.dragging == 1; }));
  PointerTo(90, 230);
  ASSERT_TRUE(IdleUntil([&] { return panel.pointerY == 230; }));
  host_.Show(false);
  ASSERT_TRUE(IdleUntil([&] { return gain.dragging == 0; }));
  EXPECT_EQ(p_.Leveler().MouseButtons, 0.0);
  EXPECT_FLOAT_EQ(p_.GetParameter(1), 0.1f);
  host_.Show(true);
  for (int y = 220; y >= 190; y -= 10) {  // the button still held, outside any grab
    PointerTo(90, y);
    ASSERT_TRUE(IdleUntil([&] { return panel.pointerY == y; })) << "y " << y;
  }
  EXPECT_FLOAT_EQ(p_.GetParameter(1), 0.1f);
  Button(false);
}

}  // namespace
