// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "drawing_effect.h"
#include "gui/drawing_services.h"
#include "gui/vest_view.h"
#include "support/scoped_variable.h"

// Whatever scale the machine running the tests asks for, none applies.
TEST(EditorTest, SizeIsKnownBeforeOpeningAndASecondEditorIsRefused) {
  const ScopedVariable display("DISPLAY", nullptr), gdk("GDK_SCALE", nullptr),
      user("ZEFT_SCALE", nullptr);
  DrawingPlugin p;
  AEffEditor* first = p.plugin->getEditor();
  std::int32_t width = 0, height = 0;
  // The size is answered as 400 by 360 before any effEditOpen, so a host can lay out a window
  // before an editor view exists; 1 means the size was given.
  EXPECT_EQ(VeST_GetEditorSize(p.plugin, &width, &height), 1);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 360);
  // A second create answers 0 and keeps the editor already in place, as the pointer taken above
  // shows.
  EXPECT_EQ(VeST_CreateEditor(p.plugin, 10, 10), 0);
  EXPECT_EQ(p.plugin->getEditor(), first);
  ERect* rect = nullptr;
  // The host's route through the dispatcher fills the rectangle pointer through its out argument
  // and agrees with VeST_GetEditorSize.
  EXPECT_EQ(p.plugin->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right, 400);
  EXPECT_EQ(rect->bottom, 360);
}

TEST(EditorTest, RedrawWorksOnlyWhileTheEditorIsOpen) {
  DrawingPlugin p;
  // Without an open view there is nothing to redraw, so VeST_Redraw answers 0 before the open and
  // again after the close.
  EXPECT_EQ(VeST_Redraw(p.plugin), 0);
  EXPECT_EQ(p.dispatch(effEditOpen), 1);
  EXPECT_EQ(VeST_Redraw(p.plugin), 1);
  p.dispatch(effEditClose);
  EXPECT_EQ(VeST_Redraw(p.plugin), 0);
}

TEST(EditorTest, HostsThatOpenTwiceOrCloseTwiceAreSurvived) {
  DrawingPlugin p;
  EXPECT_EQ(p.dispatch(effEditOpen), 1);
  // A repeated open still reports success, yet the render below draws the effect exactly once.
  EXPECT_EQ(p.dispatch(effEditOpen), 1);
  p.render();
  EXPECT_EQ(p.effect->draws, 1);
  p.dispatch(effEditClose);
  // The second close and the idle after it must find no view to touch; the view pointer stays
  // null.
  p.dispatch(effEditClose);
  p.dispatch(effEditIdle);
  EXPECT_EQ(p.editor().view, nullptr);
  EXPECT_EQ(p.dispatch(effEditOpen), 1);  // and the plug-in goes with it open
}

TEST(EditorTest, IdleRunsTheRuntimeTimerOnlyWhileOpen) {
  DrawingPlugin p;
  // An idle with no open editor never reaches the effect: the count is 0 here and stays at the 1
  // from the single idle while open.
  p.dispatch(effEditIdle);
  EXPECT_EQ(p.effect->idles, 0);
  p.dispatch(effEditOpen);
  p.dispatch(effEditIdle);
  EXPECT_EQ(p.effect->idles, 1);
  p.dispatch(effEditClose);
  p.dispatch(effEditIdle);
  EXPECT_EQ(p.effect->idles, 1);
}

TEST(EditorTest, TheDrawContextIsSetOnlyDuringTheDraw) {
  DrawingPlugin p;
  CDrawContext* during = nullptr;
  // The hook reads drawContext from inside the draw; after the render it is null again, so code
  // outside a draw cannot use it.
  p.effect->draw = [&](DrawingEffect&) { during = p.plugin->drawContext; };
  p.render();
  EXPECT_NE(during, nullptr);
  EXPECT_EQ(p.plugin->drawContext, nullptr);
}

// One press case: the toolkit's button and modifier bits going in, and the MouseButtons value the
// effect should see.
struct MouseCase {
  const char* name;
  std::int32_t buttons;
  double mouseButtons;
};

class ViewMouseTest : public testing::TestWithParam<MouseCase> {};

TEST_P(ViewMouseTest, PressMapsTheToolkitBits) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  // Every case presses at (5, 6); the press is always handled and sets the position along with
  // MouseButtons.
  EXPECT_EQ(p.editor().view->onMouseDown({5, 6}, GetParam().buttons), kMouseEventHandled);
  EXPECT_EQ(p.effect->MouseButtons, GetParam().mouseButtons);
  EXPECT_EQ(p.effect->MouseX, 5.0);
  EXPECT_EQ(p.effect->MouseY, 6.0);
}

// Left is 1, right 2 and middle 64, and the modifiers add control 4, shift 8 and alt 16, so left
// with control and shift gives 1 + 4 + 8 = 13; buttons 4 and 5 give 0, a double click adds nothing
// to left, and the last argument names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ViewMouseTest,
    testing::Values(MouseCase{"LeftControlShift", kLButton | kControl | kShift, 13},
                    MouseCase{"Middle", kMButton, 64}, MouseCase{"Right", kRButton, 2},
                    MouseCase{"LeftAlt", kLButton | kAlt, 17},
                    MouseCase{"ExtraOnly", kButton4 | kButton5, 0},
                    MouseCase{"DoubleClick", kLButton | kDoubleClick, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewMouseTest, MovesKeepThePressAndAReleaseClearsIt) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  CVeSTView& view = *p.editor().view;
  view.onMouseDown({5, 6}, kRButton);
  // A move with no buttons keeps the right press's 2, and the position goes through unclamped even
  // off the view, as x = -40.
  EXPECT_EQ(view.onMouseMoved({-40, 900}, 0), kMouseEventHandled);
  EXPECT_EQ(p.effect->MouseButtons, 2.0);
  EXPECT_EQ(p.effect->MouseX, -40.0);
  // The release clears MouseButtons to 0 whatever bits it carries, and still takes its position.
  EXPECT_EQ(view.onMouseUp({7, 8}, kLButton | kRButton), kMouseEventHandled);
  EXPECT_EQ(p.effect->MouseButtons, 0.0);
  EXPECT_EQ(p.effect->MouseY, 8.0);
}

// The press keeps its bits until the release; the modifiers are those of
// the latest event, so a drag can change with them.
TEST(ViewMouseTest, EveryEventSaysWhichModifiersAreHeld) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  CVeSTView& view = *p.editor().view;
  view.onMouseDown({5, 6}, kLButton);
  EXPECT_EQ(p.effect->MouseKeys, 0.0);
  // Modifiers come from each event: shift alone gives 8 while the press's left button stays 1.
  view.onMouseMoved({5, 7}, kLButton | kShift);
  EXPECT_EQ(p.effect->MouseKeys, 8.0);
  EXPECT_EQ(p.effect->MouseButtons, 1.0);
  // Control with alt gives 4 + 16 = 20, replacing the earlier shift rather than adding to it.
  view.onMouseMoved({5, 8}, kLButton | kControl | kAlt);
  EXPECT_EQ(p.effect->MouseKeys, 4.0 + 16.0);
  view.onMouseUp({5, 8}, kLButton | kShift);
  EXPECT_EQ(p.effect->MouseKeys, 8.0);
  EXPECT_EQ(p.effect->MouseButtons, 0.0);
}

// The runtime takes the wheel only where the effect uses it; there the
// notches, whole or parts, add up until the drawing section takes them.
TEST(ViewMouseTest, TheWheelReachesTheRuntimeOnlyWhereTheEffectUsesIt) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  CVeSTView& view = *p.editor().view;
  // With no wheelTarget the wheel is refused and the mouse state is left alone, the position
  // included.
  EXPECT_FALSE(view.onWheel({5, 6}, 1, 0));
  EXPECT_EQ(p.effect->MouseWheel, 0.0);
  EXPECT_EQ(p.effect->MouseX, 0.0);

  // Only points left of x = 100 take the wheel.
  p.effect->wheelTarget = [](double x, double) { return x < 100; };
  EXPECT_FALSE(view.onWheel({150, 6}, 1, 0));
  EXPECT_TRUE(view.onWheel({5, 6}, 1, 0));
  EXPECT_TRUE(view.onWheel({7, 8}, 0.25, kShift));
  EXPECT_TRUE(view.onWheel({7, 8}, -0.5, kShift));
  // The accepted notches sum to 1 + 0.25 - 0.5 = 0.75; the refused one at x = 150 adds nothing,
  // the last accepted event sets position and modifiers, and the wheel reports no button.
  EXPECT_EQ(p.effect->MouseWheel, 0.75);
  EXPECT_EQ(p.effect->MouseX, 7.0);
  EXPECT_EQ(p.effect->MouseY, 8.0);
  EXPECT_EQ(p.effect->MouseKeys, 8.0);
  EXPECT_EQ(p.effect->MouseButtons, 0.0);
}

// Closing the editor tells the runtime once, and only an open one.
TEST(EditorTest, ClosingTheEditorTellsTheRuntime) {
  DrawingPlugin p;
  // A close with no open editor is not counted, nor is the second close after a real one.
  p.dispatch(effEditClose);
  EXPECT_EQ(p.effect->editorCloses, 0);
  p.dispatch(effEditOpen);
  p.dispatch(effEditClose);
  p.dispatch(effEditClose);
  EXPECT_EQ(p.effect->editorCloses, 1);
}

TEST(ViewMouseTest, MouseEventsRaiseTheFrameRateToThirty) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  CVeSTView& view = *p.editor().view;
  // Press, move and release are each tried with FrameRate 0 and 60: 0 becomes 30 while 60 is kept.
  for (const int event : {0, 1, 2}) {
    for (const double rate : {0.0, 60.0}) {
      p.effect->FrameRate = rate;
      if (event == 0) view.onMouseDown({1, 1}, kLButton);
      if (event == 1) view.onMouseMoved({1, 1}, 0);
      if (event == 2) view.onMouseUp({1, 1}, kLButton);
      // The event number is streamed so a failure names the event.
      EXPECT_EQ(p.effect->FrameRate, rate == 0.0 ? 30.0 : 60.0) << event;
    }
  }
}

TEST(ViewMouseTest, KeysAreConsumedWithoutEffect) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  VstKeyCode key{'a', 0, 0};
  // Both the view and the dispatcher answer 1 for the key.
  EXPECT_EQ(p.editor().view->onKeyDown(key), 1);
  EXPECT_EQ(p.plugin->dispatcher(effEditKeyDown, 'a', 0, nullptr, 0.0f), 1);
}
