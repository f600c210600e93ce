#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "drawing_effect.h"
#include "gui/drawing_services.h"
#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/view.h"
#include "support/recording_view.h"

namespace {

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X server (run through with_xvfb.sh)";
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display_, &event, &error, &major, &minor));
    parent_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 400, 300, 0, 0,
                                  0x303030);
    XMapWindow(display_, parent_);
    XSync(display_, False);
    frame_ = new CFrame({0, 0, 200, 150}, reinterpret_cast<void*>(parent_), nullptr);
    view_ = new RecordingView({0, 0, 200, 150}, log_);
    frame_->addView(view_);
  }

  void TearDown() override {
    if (frame_ != nullptr) frame_->forget();
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  Window child() const {
    return static_cast<Window>(reinterpret_cast<std::uintptr_t>(frame_->getSystemWindow()));
  }

  // Idles the frame, as a host does, until done() holds or two seconds pass.
  bool idleUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      frame_->idle();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  unsigned long pixelAt(int x, int y) {
    XImage* image = XGetImage(display_, child(), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  void pointer(int x, int y) {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
  }
  void button(unsigned number, bool press) {
    XTestFakeButtonEvent(display_, number, press, CurrentTime);
    XSync(display_, False);
  }
  bool sawRelease() const { return !log_.empty() && log_.back().kind == 'u'; }

  Display* display_ = nullptr;
  Window parent_ = 0;
  CFrame* frame_ = nullptr;
  RecordingView* view_ = nullptr;
  std::vector<MouseEvent> log_;
};

}  // namespace

TEST_F(WindowTest, OpensAsAChildOfTheHostWindowAndShowsTheDrawing) {
  ASSERT_NE(child(), 0u);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(display_, child(), &root, &parent, &children, &count));
  if (children != nullptr) XFree(children);
  EXPECT_EQ(parent, parent_);

  EXPECT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  EXPECT_EQ(pixelAt(100, 100), 0x000000u);

  view_->colour = {0, 0, 255, 255};
  view_->invalid();
  EXPECT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0x0000FF; }));
}

TEST_F(WindowTest, PressDragAndReleaseReachTheViewEvenOutsideTheWindow) {
  ASSERT_TRUE(idleUntil([&] { return pixelAt(20, 20) == 0xFF0000; }));
  pointer(30, 40);
  button(1, true);
  pointer(60, 70);
  pointer(350, 260);  // beyond the 200 x 150 editor
  button(1, false);
  ASSERT_TRUE(idleUntil([&] { return sawRelease(); }));

  ASSERT_GE(log_.size(), 4u);
  auto press = std::find_if(log_.begin(), log_.end(), [](const MouseEvent& e) { return e.kind == 'd'; });
  ASSERT_NE(press, log_.end());
  EXPECT_EQ(press->where.x, 30);
  EXPECT_EQ(press->where.y, 40);
  EXPECT_EQ(press->buttons, kLButton);
  const MouseEvent& outside = log_[log_.size() - 2];
  EXPECT_EQ(outside.kind, 'm');
  EXPECT_EQ(outside.where.x, 350);
  EXPECT_EQ(outside.where.y, 260);
  EXPECT_EQ(outside.buttons, kLButton);
  EXPECT_EQ(log_.back().where.x, 350);
  EXPECT_EQ(log_.back().buttons, kLButton);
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
  EXPECT_EQ(presses, (std::vector<std::int32_t>{kRButton, kRButton | kDoubleClick}));
}

TEST_F(WindowTest, ReleasingTheFrameDestroysTheChildWindow) {
  ASSERT_NE(child(), 0u);
  frame_->forget();
  frame_ = nullptr;
  XSync(display_, False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(display_, parent_, &root, &parent, &children, &count));
  if (children != nullptr) XFree(children);
  EXPECT_EQ(count, 0u);
}

TEST_F(WindowTest, AParentThatIsNotAWindowLeavesTheFrameOffScreen) {
  CFrame* frame = new CFrame({0, 0, 10, 10}, reinterpret_cast<void*>(0x7FFFFFF0ul), nullptr);
  EXPECT_EQ(frame->getSystemWindow(), nullptr);
  frame->idle();
  frame->forget();
}

// The plug-in's own editor in a host window, driven through the dispatcher.
class EditorWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "no X server (run through with_xvfb.sh)";
    host_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 640, 480, 0, 0, 0);
    XMapWindow(display_, host_);
    XSync(display_, False);
    p_.effect->draw = [this](DrawingEffect&) {
      VeST_SetFillColor(p_.plugin, 0, 255, 0, 255);
      VeST_DrawRect(p_.plugin, 0, 0, 400, 360, 1);
    };
  }
  void TearDown() override {
    p_.dispatch(effEditClose);
    if (display_ != nullptr) XCloseDisplay(display_);
  }

  Window editorWindow() const {
    CFrame* frame = p_.editor().getFrame();
    return frame == nullptr ? 0 : static_cast<Window>(reinterpret_cast<std::uintptr_t>(frame->getSystemWindow()));
  }
  bool idleUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      p_.dispatch(effEditIdle);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  unsigned long pixelAt(int x, int y) {
    XImage* image = XGetImage(display_, editorWindow(), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }
  void fake(const std::function<void()>& input) {
    input();
    XSync(display_, False);
  }

  Display* display_ = nullptr;
  Window host_ = 0;
  DrawingPlugin p_;
};

TEST_F(EditorWindowTest, OpensInTheHostWindowAndShowsTheDrawingHook) {
  ASSERT_EQ(p_.dispatch(effEditOpen, reinterpret_cast<void*>(host_)), 1);
  ASSERT_NE(editorWindow(), 0u);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(display_, editorWindow(), &root, &parent, &children, &count));
  if (children != nullptr) XFree(children);
  EXPECT_EQ(parent, host_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, editorWindow(), &attributes);
  EXPECT_EQ(attributes.width, 400);
  EXPECT_EQ(attributes.height, 360);
  EXPECT_TRUE(idleUntil([&] { return pixelAt(399, 359) == 0x00FF00; }));
}

TEST_F(EditorWindowTest, ARealDragLeavingTheWindowReachesTheRuntimeMouse) {
  ASSERT_EQ(p_.dispatch(effEditOpen, reinterpret_cast<void*>(host_)), 1);
  ASSERT_TRUE(idleUntil([&] { return pixelAt(10, 10) == 0x00FF00; }));
  DrawingEffect& runtime = *p_.effect;
  const int screen = DefaultScreen(display_);
  fake([&] { XTestFakeMotionEvent(display_, screen, 30, 40, CurrentTime); });
  fake([&] { XTestFakeButtonEvent(display_, 1, True, CurrentTime); });
  ASSERT_TRUE(idleUntil([&] { return runtime.MouseButtons == 1.0; }));
  EXPECT_EQ(runtime.MouseX, 30.0);
  EXPECT_EQ(runtime.MouseY, 40.0);
  EXPECT_EQ(runtime.FrameRate, 30.0);

  fake([&] { XTestFakeMotionEvent(display_, screen, 520, 430, CurrentTime); });
  ASSERT_TRUE(idleUntil([&] { return runtime.MouseX == 520.0; }));
  EXPECT_EQ(runtime.MouseY, 430.0);
  EXPECT_EQ(runtime.MouseButtons, 1.0);

  fake([&] { XTestFakeButtonEvent(display_, 1, False, CurrentTime); });
  ASSERT_TRUE(idleUntil([&] { return runtime.MouseButtons == 0.0; }));
  EXPECT_EQ(runtime.MouseX, 520.0);
}

TEST_F(EditorWindowTest, ClosingReleasesTheWindowAndReopeningMakesANewOne) {
  ASSERT_EQ(p_.dispatch(effEditOpen, reinterpret_cast<void*>(host_)), 1);
  ASSERT_EQ(p_.dispatch(effEditOpen, reinterpret_cast<void*>(host_)), 1);
  p_.dispatch(effEditClose);
  p_.dispatch(effEditClose);
  XSync(display_, False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(display_, host_, &root, &parent, &children, &count));
  if (children != nullptr) XFree(children);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(VeST_Redraw(p_.plugin), 0);
  ASSERT_EQ(p_.dispatch(effEditOpen, reinterpret_cast<void*>(host_)), 1);
  EXPECT_TRUE(idleUntil([&] { return pixelAt(10, 10) == 0x00FF00; }));
}
