// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 editor in a real X11 window on a private Xvfb server, idled by
// a host's run loop as Linux hosts run it: a pointer drag on the Gain knob,
// made with XTest, reaches the host as edits of Gain.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "formats/vst3/host/editor_frame.h"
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

  // Rests on the knob, presses, moves up 40 pixels in steps the panel
  // sees one by one (each moves Gain by 0.5 of its 10), releases.
  void DragGainUp() {
    const float start = Gain();
    host_.MovePointer(90, 250);
    PumpFor(150);
    host_.Button(1, true);
    PumpFor(100);
    for (int step = 1; step <= 4; ++step) {
      host_.MovePointer(90, 250 - 10 * step);
      const float expected = start + 0.05f * static_cast<float>(step);
      ASSERT_TRUE(PumpUntil([&] { return std::abs(Gain() - expected) < 1e-6f; }))
          << "step " << step << ": Gain " << Gain();
    }
    host_.Button(1, false);
    PumpFor(100);
  }

  X11HostWindow host_{640, 480, 0};
  Vst3Instance effect_;
  EditorFrame frame_{nullptr};
  IPlugView* view_ = nullptr;
};

TEST_F(Vst3WindowTest, TheHostsRunLoopCarriesTheEditorWhileItIsOpen) {
  // A timer, and the display connection's descriptor.
  EXPECT_EQ(frame_.registrations(), 2u);
  const Window editor = [&] {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(host_.display(), host_.window(), &root, &parent, &children, &count);
    const Window first = count > 0 ? children[0] : 0;
    if (children != nullptr) XFree(children);
    return first;
  }();
  EXPECT_NE(editor, 0u) << "the editor is a child of the host's window";
  Close();
  EXPECT_EQ(frame_.registrations(), 0u);
  EXPECT_EQ(host_.TreeOf(host_.window()).children, 0u);
}

TEST_F(Vst3WindowTest, ADragOnGainIsAnEditOfTheHostsGain) {
  ASSERT_NO_FATAL_FAILURE(DragGainUp());
  EXPECT_EQ(Gain(), 0.2f);
  const std::vector<Edit>& edits = effect_.handler.edits;
  ASSERT_GE(edits.size(), 3u);
  ASSERT_EQ(edits.size() % 3, 0u);
  for (std::size_t i = 0; i < edits.size(); i += 3) {
    EXPECT_EQ(edits[i].kind, 'b');
    EXPECT_EQ(edits[i + 1].kind, 'p');
    EXPECT_EQ(edits[i + 2].kind, 'e');
    for (std::size_t k = i; k < i + 3; ++k) EXPECT_EQ(edits[k].id, 1u);
  }
  EXPECT_EQ(edits[edits.size() - 2].value, 0.2f);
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
