// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 editor in a real X11 window on a private Xvfb server, idled by
// a host's run loop as Linux hosts run it: a pointer drag on the Gain knob,
// made with XTest, reaches the host as edits of Gain; a content scale the
// host gives while the view is shown resizes it through the host's frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <thread>

#include "host/vst3/editor_frame.h"
#include "vst3_host.h"
// Last: Xlib's macros.
#include "support/x11_host_window.h"

namespace {

using namespace vst3;

class Vst3WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host_.display(), nullptr) << "no X server (run through with_xvfb.sh)";
    Open();
  }
  void TearDown() override { Close(); }

  void Open() {
    view_ = effect_.controller->createView(kViewTypeEditor);
    ASSERT_NE(view_, nullptr);
    view_->setFrame(&frame_);
    ASSERT_EQ(view_->attached(host_.handle(), kPlatformTypeX11EmbedWindowID), kResultOk);
  }
  void Close() {
    if (view_ == nullptr) return;
    view_->removed();
    view_->release();
    view_ = nullptr;
  }

  // The host's loop: descriptors and timers, as they come due.
  bool PumpUntil(const std::function<bool()>& done) {
    return IdleUntil([&] { frame_.pump(); }, done);
  }
  void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    PumpUntil([&] { return std::chrono::steady_clock::now() >= end; });
  }
  float Gain() { return static_cast<float>(effect_.controller->getParamNormalized(1)); }
  Window EditorWindow() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(host_.display(), host_.window(), &root, &parent, &children, &count);
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr) XFree(children);
    return first;
  }
  std::pair<int, int> EditorWindowSize() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(host_.display(), EditorWindow(), &attributes);
    return {attributes.width, attributes.height};
  }

  // Rests on the knob, presses, moves up 40 view pixels (scale times as
  // many on screen) in steps the panel sees one by one (each moves Gain by
  // 0.5 of its 10), releases.
  void DragGainUp(int scale = 1) {
    const float start = Gain();
    host_.MovePointer(90 * scale, 250 * scale);
    PumpFor(150);
    host_.Button(1, true);
    PumpFor(100);
    for (int step = 1; step <= 4; ++step) {
      host_.MovePointer(90 * scale, (250 - 10 * step) * scale);
      const float expected = start + 0.05f * static_cast<float>(step);
      ASSERT_TRUE(PumpUntil([&] { return std::abs(Gain() - expected) < 1e-6f; }))
          << "step " << step << ": Gain " << Gain();
    }
    host_.Button(1, false);
    PumpFor(100);
  }

  // Room for the editor at 2x.
  X11HostWindow host_{820, 740, 0};
  Vst3Instance effect_;
  std::pair<int, int> hostSize_{};  // as the frame last resized the host's window
  EditorFrame frame_{[this](int width, int height) { hostSize_ = {width, height}; }};
  IPlugView* view_ = nullptr;
};

TEST_F(Vst3WindowTest, TheHostsRunLoopCarriesTheEditorWhileItIsOpen) {
  // A timer, and the display connection's descriptor.
  EXPECT_EQ(frame_.registrations(), 2u);
  EXPECT_NE(EditorWindow(), 0u) << "the editor is a child of the host's window";
  Close();
  EXPECT_EQ(frame_.registrations(), 0u);
  EXPECT_EQ(host_.TreeOf(host_.window()).children, 0u);
}

// Terminated with the view attached: the editor closes and leaves the
// host's loop at once; the view's later calls answer and touch nothing.
TEST_F(Vst3WindowTest, TerminatingWithTheViewAttachedClosesTheEditorFirst) {
  ASSERT_EQ(frame_.registrations(), 2u);
  ASSERT_EQ(effect_.component->terminate(), kResultOk);
  EXPECT_EQ(frame_.registrations(), 0u);
  EXPECT_EQ(host_.TreeOf(host_.window()).children, 0u);
  ViewRect size{};
  EXPECT_NE(view_->getSize(&size), kResultOk);
  EXPECT_EQ(view_->attached(host_.handle(), kPlatformTypeX11EmbedWindowID), kResultFalse);
  EXPECT_EQ(view_->removed(), kResultFalse);
  PumpFor(50);
}

TEST_F(Vst3WindowTest, ADragOnGainIsAnEditOfTheHostsGain) {
  ASSERT_NO_FATAL_FAILURE(DragGainUp());
  EXPECT_EQ(Gain(), 0.2f);
  // One gesture: a begin at the press, the values, an end at the release.
  const std::vector<Edit>& edits = effect_.handler.edits;
  ASSERT_GE(edits.size(), 3u);
  EXPECT_EQ(edits.front().kind, 'b');
  EXPECT_EQ(edits.back().kind, 'e');
  for (std::size_t i = 1; i + 1 < edits.size(); ++i) EXPECT_EQ(edits[i].kind, 'p');
  for (const Edit& edit : edits) EXPECT_EQ(edit.id, 1u);
  EXPECT_EQ(edits[edits.size() - 2].value, 0.2f);
}

// The host's frame is asked to fit, the host calls onSize, and the panel
// answers the pointer at the new size; back at 1x as it was.
TEST_F(Vst3WindowTest, AContentScaleGivenWhileShownResizesTheViewThroughTheHostsFrame) {
  EXPECT_EQ(EditorWindowSize(), std::make_pair(400, 360));
  auto* scaling = Query<IPlugViewContentScaleSupport>(view_);
  ASSERT_NE(scaling, nullptr);
  ASSERT_EQ(scaling->setContentScaleFactor(2.0f), kResultTrue);
  EXPECT_EQ(hostSize_, std::make_pair(800, 720));
  EXPECT_EQ(EditorWindowSize(), std::make_pair(800, 720));
  ViewRect size{};
  ASSERT_EQ(view_->getSize(&size), kResultOk);
  EXPECT_EQ(size.right, 800);
  EXPECT_EQ(size.bottom, 720);
  ASSERT_NO_FATAL_FAILURE(DragGainUp(2));
  EXPECT_EQ(Gain(), 0.2f);
  ASSERT_EQ(scaling->setContentScaleFactor(1.0f), kResultTrue);
  EXPECT_EQ(hostSize_, std::make_pair(400, 360));
  EXPECT_EQ(EditorWindowSize(), std::make_pair(400, 360));
  scaling->release();
}

// Closed and opened again, the same view and a new one work as the first.
TEST_F(Vst3WindowTest, OpensAndClosesTwiceAndStillAnswersThePointer) {
  ASSERT_EQ(view_->removed(), kResultOk);
  ASSERT_EQ(view_->attached(host_.handle(), kPlatformTypeX11EmbedWindowID), kResultOk);
  ASSERT_NO_FATAL_FAILURE(DragGainUp());
  Close();
  Open();
  ASSERT_NO_FATAL_FAILURE(DragGainUp());
  EXPECT_FLOAT_EQ(Gain(), 0.4f);
}

}  // namespace
