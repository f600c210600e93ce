// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's view as a host sees it before it shows it: one at a time,
// one size, the parent windows it takes, and drawn off screen.
#include <gtest/gtest.h>

#include <cmath>

#include "formats/vst3/editor_snapshot_interface.h"
#include "vst3_host.h"

namespace {

using namespace vst3;

#if defined(_WIN32)
constexpr const char* kParent = kPlatformTypeHWND;
constexpr const char* kOther = kPlatformTypeX11EmbedWindowID;
#else
constexpr const char* kParent = kPlatformTypeX11EmbedWindowID;
constexpr const char* kOther = kPlatformTypeHWND;
#endif

TEST(ViewTest, OneEditorViewAtATime) {
  Vst3Instance effect;
  EXPECT_EQ(effect.controller->createView("other"), nullptr);
  IPlugView* view = effect.controller->createView(kViewTypeEditor);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(effect.controller->createView(kViewTypeEditor), nullptr);
  view->release();
  view = effect.controller->createView(kViewTypeEditor);
  ASSERT_NE(view, nullptr);
  view->release();
}

TEST(ViewTest, HasTheVst24EditorsSizeAndKeepsIt) {
  Vst3Instance effect;
  IPlugView* view = effect.controller->createView(kViewTypeEditor);
  ASSERT_NE(view, nullptr);
  ViewRect size{};
  ASSERT_EQ(view->getSize(&size), kResultOk);
  EXPECT_EQ(size.right - size.left, 400);
  EXPECT_EQ(size.bottom - size.top, 360);
  EXPECT_EQ(view->canResize(), kResultFalse);
  ViewRect same{10, 20, 410, 380};
  EXPECT_EQ(view->onSize(&same), kResultOk);
  ViewRect larger{0, 0, 800, 720};
  EXPECT_EQ(view->onSize(&larger), kResultFalse);
  ASSERT_EQ(view->checkSizeConstraint(&larger), kResultOk);
  EXPECT_EQ(larger.right, 400);
  EXPECT_EQ(larger.bottom, 360);
  EXPECT_EQ(view->isPlatformTypeSupported(kParent), kResultTrue);
  EXPECT_EQ(view->isPlatformTypeSupported(kOther), kResultFalse);
  EXPECT_EQ(view->attached(nullptr, kParent), kResultFalse);
  EXPECT_EQ(view->removed(), kResultFalse);
  EXPECT_EQ(view->onKeyDown(u'a', 0, 0), kResultFalse);  // keys stay the host's
  view->release();
}

// A scale the host gives before it shows the view sets the size it finds;
// what is no scale is refused and leaves the size as it was.
TEST(ViewTest, TakesTheHostsContentScaleBeforeItIsShown) {
  struct Case {
    float factor;
    tresult answer;
    int width, height;
  };
  const Case cases[] = {{2.0f, kResultTrue, 800, 720},   {1.5f, kResultTrue, 600, 540},
                        {0.0f, kResultFalse, 600, 540},  {-2.0f, kResultFalse, 600, 540},
                        {NAN, kResultFalse, 600, 540},   {1.0f, kResultTrue, 400, 360},
                        {4.0f, kResultTrue, 1200, 1080}};  // the largest scale, 3
  Vst3Instance effect;
  IPlugView* view = effect.controller->createView(kViewTypeEditor);
  auto* scaling = Query<IPlugViewContentScaleSupport>(view);
  ASSERT_NE(scaling, nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(scaling->setContentScaleFactor(c.factor), c.answer) << c.factor;
    ViewRect size{};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.right - size.left, c.width) << c.factor;
    EXPECT_EQ(size.bottom - size.top, c.height) << c.factor;
  }
  ASSERT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
  auto* snapshot = Query<IEditorSnapshot>(view);
  ASSERT_NE(snapshot, nullptr);
  EditorSnapshot pixels;
  ASSERT_EQ(snapshot->drawSnapshot(&pixels), kResultOk);
  EXPECT_EQ(pixels.width, 800);
  EXPECT_EQ(pixels.height, 720);
  snapshot->release();
  scaling->release();
  view->release();
}

// zeft-host's snapshots: the view draws the whole panel off screen.
TEST(ViewTest, DrawsThePanelOffScreen) {
  Vst3Instance effect;
  IPlugView* view = effect.controller->createView(kViewTypeEditor);
  auto* snapshot = Query<IEditorSnapshot>(view);
  ASSERT_NE(snapshot, nullptr);
  EditorSnapshot pixels;
  ASSERT_EQ(snapshot->drawSnapshot(&pixels), kResultOk);
  EXPECT_EQ(pixels.width, 400);
  EXPECT_EQ(pixels.height, 360);
  ASSERT_NE(pixels.rgba, nullptr);
  EXPECT_EQ(pixels.rgba[3], 255);  // opaque
  snapshot->release();
  view->release();
}

}  // namespace
