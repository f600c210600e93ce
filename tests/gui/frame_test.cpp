// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/view.h"

namespace {

// One mouse call as the view received it; the defaulted == compares kind, position and buttons
// together.
struct Event {
  char kind;  // 'd'own, 'u'p, 'm'ove
  double x, y;
  std::int32_t buttons;
  bool operator==(const Event&) const = default;
};

// A view that fills its rectangle with one colour and logs every mouse call into a shared vector;
// handles decides whether it claims the event.
class RecordingView : public CView {
 public:
  RecordingView(const CRect& size, CColor colour, std::vector<Event>& log, bool handles)
      : CView(size), colour_(colour), log_(log), handles_(handles) {}

  void draw(CDrawContext* context) override {
    context->setFillColor(colour_);
    context->drawRect(getViewSize(), kDrawFilled);
  }
  CMouseEventResult onMouseDown(const CPoint& p, std::int32_t b) override { return record('d', p, b); }
  CMouseEventResult onMouseUp(const CPoint& p, std::int32_t b) override { return record('u', p, b); }
  CMouseEventResult onMouseMoved(const CPoint& p, std::int32_t b) override { return record('m', p, b); }

 private:
  CMouseEventResult record(char kind, const CPoint& p, std::int32_t buttons) {
    log_.push_back({kind, p.x, p.y, buttons});
    return handles_ ? kMouseEventHandled : kMouseEventNotHandled;
  }

  CColor colour_;
  // Held by reference, so the vector must outlive the view; each test releases its frame before
  // the vector goes.
  std::vector<Event>& log_;
  bool handles_;
};

}  // namespace

TEST(FrameTest, OffScreenRenderPaintsEveryViewOverBlack) {
  std::vector<Event> log;
  // With no parent window there is no system window, and render paints into the frame's own pixel
  // buffer.
  CFrame* frame = new CFrame({0, 0, 8, 6}, nullptr, nullptr);
  frame->addView(new RecordingView({1, 1, 5, 5}, {255, 0, 0, 255}, log, true));
  // Added second, the half-transparent blue view is painted over the red one where they overlap.
  frame->addView(new RecordingView({3, 2, 7, 4}, {0, 0, 255, 128}, log, true));
  const CPixelBuffer& pixels = frame->render();
  EXPECT_EQ(frame->getSystemWindow(), nullptr);
  EXPECT_EQ(pixels.width(), 8);
  EXPECT_EQ(pixels.colorAt(0, 0), (CColor{0, 0, 0, 255}));
  EXPECT_EQ(pixels.colorAt(1, 1), (CColor{255, 0, 0, 255}));
  // Blue at alpha 128 over red: red falls to 255 × 127 / 255 = 127, blue rises to 128, and the
  // result stays opaque; over black alone, as at (6, 3), only the 128 of blue remains.
  EXPECT_EQ(pixels.colorAt(3, 2), (CColor{127, 0, 128, 255}));
  EXPECT_EQ(pixels.colorAt(6, 3), (CColor{0, 0, 128, 255}));
  // The frame was made with new and is released through forget, not deleted.
  frame->forget();
}

TEST(FrameTest, AHandledPressCapturesMovesAndReleaseOutsideTheView) {
  std::vector<Event> log;
  CFrame* frame = new CFrame({0, 0, 100, 100}, nullptr, nullptr);
  frame->addView(new RecordingView({0, 0, 50, 50}, {}, log, true));
  // A move over the view with no press reaches it directly.
  frame->mouseMoved({10, 10}, 0);
  frame->mouseDown({20, 20}, kLButton | kShift);
  // After the handled press the view gets the move and the release even at (80, -30) and (400,
  // 500), outside both the view and the frame.
  frame->mouseMoved({80, -30}, kLButton);
  frame->mouseUp({400, 500}, kLButton);
  frame->mouseMoved({70, 70}, 0);  // outside the view and no longer captured
  frame->forget();
  const std::vector<Event> expected{{'m', 10, 10, 0},
                                    {'d', 20, 20, kLButton | kShift},
                                    {'m', 80, -30, kLButton},
                                    {'u', 400, 500, kLButton}};
  EXPECT_EQ(log, expected);
}

TEST(FrameTest, AnUnhandledPressCapturesNothing) {
  std::vector<Event> log;
  CFrame* frame = new CFrame({0, 0, 100, 100}, nullptr, nullptr);
  frame->addView(new RecordingView({0, 0, 50, 50}, {}, log, false));
  // The view declines the press, so the move and release at (80, 80), outside it, are not sent to
  // it.
  frame->mouseDown({20, 20}, kLButton);
  frame->mouseMoved({80, 80}, kLButton);
  frame->mouseUp({80, 80}, kLButton);
  frame->forget();
  const std::vector<Event> expected{{'d', 20, 20, kLButton}};
  EXPECT_EQ(log, expected);
}

TEST(FrameTest, ReleasingTheFrameReleasesItsViews) {
  std::vector<Event> log;
  CView* view = new RecordingView({0, 0, 10, 10}, {}, log, true);
  // An extra reference keeps the view alive past the frame so its count can be read: 2 while in
  // the frame, 1 after the frame is released.
  view->remember();
  CFrame* frame = new CFrame({0, 0, 10, 10}, nullptr, nullptr);
  frame->addView(view);
  EXPECT_EQ(view->getNbReference(), 2);
  frame->forget();
  EXPECT_EQ(view->getNbReference(), 1);
  view->invalid();  // no longer reaches the frame
  // Drops the test's own, last reference.
  view->forget();
}
