// SPDX-License-Identifier: GPL-3.0-or-later
// The panel in a real X11 window: a pointer drag on the Gain knob, made with
// XTest on a private Xvfb server, changes what the host reads back, and one
// whose grab is lost ends there.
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

  static constexpr int kGainX = 90;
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

}  // namespace
