// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "drawing_effect.h"
#include "gui/drawing_services.h"
#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/view.h"
#include "support/recording_view.h"
#include "support/x11_host_window.h"

#include <X11/keysym.h>

namespace {

// Puts a toolkit frame into a running X server and checks what reaches it. The fixture opens a
// host window, makes a 200 by 150 CFrame as its child, and adds a RecordingView that appends each
// mouse event it gets to log_. Tests press and move through the host helper, then call idleUntil,
// which hands frame idle to IdleUntil as the step to run while waiting for a condition. Nothing is
// painted or logged until the frame has idled, so every check waits this way. The second fixture
// drives the plug-in's own editor through the dispatcher instead, with effEditIdle as the step and
// effEditClose in TearDown.
class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every later call needs a display, so SetUp stops here without one; the XTest extension must
    // also answer before any pointer or button is sent.
    ASSERT_NE(host_.display(), nullptr) << "no X server (run through with_xvfb.sh)";
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(host_.display(), &event, &error, &major, &minor));
    // The frame takes the host's handle as its parent, and the view covers the whole frame, so any
    // point pressed inside 200 by 150 lands on the view.
    frame_ = new CFrame({0, 0, 200, 150}, host_.handle(), nullptr);
    view_ = new RecordingView({0, 0, 200, 150}, log_);
    frame_->addView(view_);
  }

  void TearDown() override {
    // A test that has already forgotten the frame sets frame_ to null, so TearDown does not forget
    // it a second time.
    if (frame_ != nullptr) frame_->forget();
  }

  Window child() const { return WindowOf(frame_->getSystemWindow()); }
  bool idleUntil(const std::function<bool()>& done) {
    return IdleUntil([&] { frame_->idle(); }, done);
  }
  unsigned long pixelAt(int x, int y) const { return host_.PixelAt(child(), x, y); }
  void pointer(int x, int y) const { host_.MovePointer(x, y); }
  void button(unsigned number, bool press) const { host_.Button(number, press); }
  bool sawRelease() const { return !log_.empty() && log_.back().kind == 'u'; }

  // The host is twice the frame's size each way, so pointer positions beyond the frame still fall
  // inside the host window.
  X11HostWindow host_{400, 300, 0x303030};
  CFrame* frame_ = nullptr;
  RecordingView* view_ = nullptr;
  std::vector<MouseEvent> log_;
};

}  // namespace

TEST_F(WindowTest, OpensAsAChildOfTheHostWindowAndShowsTheDrawing) {
  ASSERT_NE(child(), 0u);
  const X11HostWindow::Tree tree = host_.TreeOf(child());
  ASSERT_TRUE(tree.known);
  EXPECT_EQ(tree.parent, host_.window());

  // The first paint only happens after the frame idles, so the pixel is polled; a second point of
  // the drawing is then expected to be black.
  EXPECT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  EXPECT_EQ(pixelAt(100, 100), 0x000000u);

  view_->colour = {0, 0, 255, 255};
  // Setting the colour alone shows nothing; invalid marks the view for redraw, and the next idle
  // paints it, read back as 0x0000FF.
  view_->invalid();
  EXPECT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0x0000FF; }));
}

TEST_F(WindowTest, PressDragAndReleaseReachTheViewEvenOutsideTheWindow) {
  // Waiting for the first paint makes sure the window is up before any button goes down.
  ASSERT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  pointer(30, 40);
  button(1, true);
  pointer(60, 70);
  pointer(350, 260);  // beyond the 200 x 150 editor
  button(1, false);
  // The release is the last event the view gets, so once it is logged the press and both moves
  // before it are logged too.
  ASSERT_TRUE(idleUntil([&] { return sawRelease(); }));

  ASSERT_GE(log_.size(), 4u);
  auto press = std::find_if(log_.begin(), log_.end(), [](const MouseEvent& e) { return e.kind == 'd'; });
  ASSERT_NE(press, log_.end());
  EXPECT_EQ(press->where.x, 30);
  EXPECT_EQ(press->where.y, 40);
  EXPECT_EQ(press->buttons, kLButton);
  // The event just before the release is the move outside the frame, with coordinates past 200 by
  // 150 and the left button still held.
  const MouseEvent& outside = log_[log_.size() - 2];
  EXPECT_EQ(outside.kind, 'm');
  EXPECT_EQ(outside.where.x, 350);
  EXPECT_EQ(outside.where.y, 260);
  EXPECT_EQ(outside.buttons, kLButton);
  // The release is reported where the pointer left off and still names the left button.
  EXPECT_EQ(log_.back().where.x, 350);
  EXPECT_EQ(log_.back().buttons, kLButton);
}

// The host hides its window, or a window switcher takes the keyboard, while
// the button is held: the drag ends where the pointer was last seen.
TEST_F(WindowTest, ADragWhoseGrabIsLostIsReleasedWhereThePointerWas) {
  struct Case {
    const char* what;
    CPoint press, last;
    std::function<void(bool)> takeAway;  // true: take, false: give back
  };
  const Case cases[] = {
      {"hidden", {30, 40}, {60, 70}, [&](bool take) { host_.Show(!take); }},
      {"hidden, dragging outside", {110, 40}, {320, 250}, [&](bool take) { host_.Show(!take); }},
      {"keyboard taken", {60, 100}, {90, 130}, [&](bool take) { host_.GrabKeyboard(take); }},
  };
  host_.FocusFollowsPointer();
  for (const Case& c : cases) {
    log_.clear();
    ASSERT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; })) << c.what;
    pointer(static_cast<int>(c.press.x), static_cast<int>(c.press.y));
    button(1, true);
    pointer(static_cast<int>(c.last.x), static_cast<int>(c.last.y));
    // The view must have logged the move to last before the grab is taken, or the release could be
    // reported at the press point.
    ASSERT_TRUE(idleUntil([&] { return !log_.empty() && log_.back().where.x == c.last.x; }))
        << c.what;
    c.takeAway(true);
    // No button has been lifted here; the release the view logs comes from losing the grab alone.
    ASSERT_TRUE(idleUntil([&] { return sawRelease(); })) << c.what;
    EXPECT_EQ(log_.back().where.x, c.last.x) << c.what;
    EXPECT_EQ(log_.back().where.y, c.last.y) << c.what;
    EXPECT_EQ(log_.back().buttons, kLButton) << c.what;
    // Give the window back and then lift the real button, so the next case presses with the button
    // up and its log_ starts empty.
    c.takeAway(false);
    button(1, false);
  }
}

TEST_F(WindowTest, AQuickSecondClickIsADoubleClick) {
  ASSERT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  pointer(30, 40);
  for (int click = 0; click < 2; ++click) {
    button(3, true);
    button(3, false);
  }
  ASSERT_TRUE(idleUntil([&] {
    return std::count_if(log_.begin(), log_.end(), [](const MouseEvent& e) { return e.kind == 'u'; }) == 2;
  }));
  std::vector<std::int32_t> presses;
  for (const MouseEvent& e : log_) {
    if (e.kind == 'd') presses.push_back(e.buttons);
  }
  // The first press is plain; the second carries kDoubleClick on top of kRButton.
  EXPECT_EQ(presses, (std::vector<std::int32_t>{kRButton, kRButton | kDoubleClick}));
}

// Buttons 4 and 5 are the wheel: a notch each, with the modifiers held,
// never a press.
TEST_F(WindowTest, WheelNotchesReachTheViewWithTheModifiersHeld) {
  ASSERT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  pointer(30, 40);
  host_.Wheel(true);
  host_.Key(XK_Shift_L, true);
  host_.Wheel(false);
  host_.Key(XK_Shift_L, false);
  const auto wheels = [&] {
    std::vector<MouseEvent> seen;
    for (const MouseEvent& e : log_) {
      if (e.kind == 'w') seen.push_back(e);
      // Checked every time the lambda runs, so a notch logged as a press fails the test even while
      // waiting.
      EXPECT_NE(e.kind, 'd');
    }
    return seen;
  };
  ASSERT_TRUE(idleUntil([&] { return wheels().size() == 2; }));
  const std::vector<MouseEvent> seen = wheels();
  // The first notch reads +1 with no buttons at the pointer's place; the second, sent with Shift
  // held, reads -1 with kShift.
  EXPECT_EQ(seen[0].distance, 1.0);
  EXPECT_EQ(seen[0].buttons, 0);
  EXPECT_EQ(seen[0].where.x, 30);
  EXPECT_EQ(seen[0].where.y, 40);
  EXPECT_EQ(seen[1].distance, -1.0);
  EXPECT_EQ(seen[1].buttons, kShift);
}

// Where the editor does not use the wheel, the host's window gets it, so
// the host's own scrolling works over the editor; where it does, not.
TEST_F(WindowTest, AWheelTheViewDoesNotUseGoesToTheHostWindow) {
  ASSERT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  host_.ListenForPresses();
  pointer(30, 40);
  // A view that does not use the wheel leaves the notch to the host window, which hears it as
  // Button5.
  view_->usesWheel = false;
  host_.Wheel(false);
  std::vector<unsigned> heard;
  ASSERT_TRUE(idleUntil([&] {
    for (unsigned b : host_.PressesHeard()) heard.push_back(b);
    return !heard.empty();
  }));
  EXPECT_EQ(heard, std::vector<unsigned>{Button5});

  view_->usesWheel = true;
  host_.Wheel(true);
  // The view logs both notches, the one it passed on and the one it used, so two 'w' entries mean
  // the used one has been handled.
  ASSERT_TRUE(idleUntil([&] {
    return std::count_if(log_.begin(), log_.end(), [](const MouseEvent& e) { return e.kind == 'w'; }) == 2;
  }));
  // XSync waits until the server has dealt with everything sent, so a press meant for the host
  // would be heard by now; none may be.
  XSync(host_.display(), False);
  EXPECT_TRUE(host_.PressesHeard().empty());
}

TEST_F(WindowTest, ReleasingTheFrameDestroysTheChildWindow) {
  ASSERT_NE(child(), 0u);
  // After forget and a round trip to the server the host has no children, so the child window was
  // destroyed, not only hidden.
  frame_->forget();
  frame_ = nullptr;
  XSync(host_.display(), False);
  const X11HostWindow::Tree tree = host_.TreeOf(host_.window());
  ASSERT_TRUE(tree.known);
  EXPECT_EQ(tree.children, 0u);
}

TEST_F(WindowTest, AParentThatIsNotAWindowLeavesTheFrameOffScreen) {
  // A handle that is no window leaves the frame with no system window, and idle and forget must
  // still run on such a frame.
  CFrame* frame = new CFrame({0, 0, 10, 10}, reinterpret_cast<void*>(0x7FFFFFF0ul), nullptr);
  EXPECT_EQ(frame->getSystemWindow(), nullptr);
  frame->idle();
  frame->forget();
}

// The plug-in's own editor in a host window, driven through the dispatcher.
class EditorWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host_.display(), nullptr) << "no X server (run through with_xvfb.sh)";
    // The draw hook fills 400 by 360, the editor's whole size checked below, so any pixel of the
    // editor shows whether it was painted.
    p_.effect->draw = [this](DrawingEffect&) {
      VeST_SetFillColor(p_.plugin, 0, 255, 0, 255);
      VeST_DrawRect(p_.plugin, 0, 0, 400, 360, 1);
    };
  }
  // Runs after every test, also where the editor is already closed; closing twice is shown below
  // to do no harm.
  void TearDown() override { p_.dispatch(effEditClose); }

  Window editorWindow() const {
    CFrame* frame = p_.editor().getFrame();
    return frame == nullptr ? 0 : WindowOf(frame->getSystemWindow());
  }
  bool idleUntil(const std::function<bool()>& done) {
    return IdleUntil([&] { p_.dispatch(effEditIdle); }, done);
  }
  unsigned long pixelAt(int x, int y) const { return host_.PixelAt(editorWindow(), x, y); }

  X11HostWindow host_{640, 480, 0};
  DrawingPlugin p_;
};

TEST_F(EditorWindowTest, OpensInTheHostWindowAndShowsTheDrawingHook) {
  ASSERT_EQ(p_.dispatch(effEditOpen, host_.handle()), 1);
  ASSERT_NE(editorWindow(), 0u);
  const X11HostWindow::Tree tree = host_.TreeOf(editorWindow());
  ASSERT_TRUE(tree.known);
  EXPECT_EQ(tree.parent, host_.window());
  XWindowAttributes attributes{};
  XGetWindowAttributes(host_.display(), editorWindow(), &attributes);
  EXPECT_EQ(attributes.width, 400);
  EXPECT_EQ(attributes.height, 360);
  // 399,359 is the last pixel inside 400 by 360, so green there means the drawing fills the window
  // to its corner.
  EXPECT_TRUE(idleUntil([&] { return pixelAt(399, 359) == 0x00FF00; }));
}

TEST_F(EditorWindowTest, ARealDragLeavingTheWindowReachesTheRuntimeMouse) {
  ASSERT_EQ(p_.dispatch(effEditOpen, host_.handle()), 1);
  ASSERT_TRUE(idleUntil([&] { return pixelAt(10, 10) == 0x00FF00; }));
  DrawingEffect& runtime = *p_.effect;
  host_.MovePointer(30, 40);
  host_.Button(1, true);
  // The runtime reads the left button as 1.0 once the editor has idled, and its frame rate as
  // 30.0.
  ASSERT_TRUE(idleUntil([&] { return runtime.MouseButtons == 1.0; }));
  EXPECT_EQ(runtime.MouseX, 30.0);
  EXPECT_EQ(runtime.MouseY, 40.0);
  EXPECT_EQ(runtime.FrameRate, 30.0);

  // 520,430 lies beyond the 400 by 360 editor but inside the 640 by 480 host; with the button held
  // the position still reaches the runtime.
  host_.MovePointer(520, 430);
  ASSERT_TRUE(idleUntil([&] { return runtime.MouseX == 520.0; }));
  EXPECT_EQ(runtime.MouseY, 430.0);
  EXPECT_EQ(runtime.MouseButtons, 1.0);

  host_.Button(1, false);
  ASSERT_TRUE(idleUntil([&] { return runtime.MouseButtons == 0.0; }));
  EXPECT_EQ(runtime.MouseX, 520.0);
}

TEST_F(EditorWindowTest, ClosingReleasesTheWindowAndReopeningMakesANewOne) {
  ASSERT_EQ(p_.dispatch(effEditOpen, host_.handle()), 1);
  // Two opens then two closes must leave no child window, so neither open leaves a window behind.
  ASSERT_EQ(p_.dispatch(effEditOpen, host_.handle()), 1);
  p_.dispatch(effEditClose);
  p_.dispatch(effEditClose);
  XSync(host_.display(), False);
  const X11HostWindow::Tree tree = host_.TreeOf(host_.window());
  ASSERT_TRUE(tree.known);
  EXPECT_EQ(tree.children, 0u);
  // With no editor open, VeST_Redraw returns 0.
  EXPECT_EQ(VeST_Redraw(p_.plugin), 0);
  ASSERT_EQ(p_.dispatch(effEditOpen, host_.handle()), 1);
  EXPECT_TRUE(idleUntil([&] { return pixelAt(10, 10) == 0x00FF00; }));
}
