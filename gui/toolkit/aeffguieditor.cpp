// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/aeffguieditor.h"

#include <memory>

#include "gui/toolkit/frame.h"

// A null effect is accepted and leaves the editor unregistered with any effect.
AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) noexcept : AEffEditor(effect) {
  if (effect != nullptr) effect->setEditor(this);
}

// Closing here means an editor destroyed while still open gives its frame back rather than keeping
// it.
AEffGUIEditor::~AEffGUIEditor() { AEffGUIEditor::close(); }

bool AEffGUIEditor::getRect(ERect** rect) {
  if (rect == nullptr) return false;
  *rect = &this->rect;
  return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
  systemWindow = parentWindow;
  return true;
}

void AEffGUIEditor::close() {
  if (frame != nullptr) {
    // frame is cleared before forget runs, so anything reached from inside forget, such as an idle
    // or key call, finds no frame instead of one being torn down.
    CFrame* closing = frame;
    frame = nullptr;
    closing->forget();
  }
  systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
  if (inIdle_ || frame == nullptr) return;
  // Restored however the frame's idle ends, a failed paint included.
  inIdle_ = true;
  struct Leave {
    bool& inIdle;
    ~Leave() { inIdle = false; }
  } leave{inIdle_};
  // The extra reference, given back through CForget when held leaves scope, keeps the frame alive
  // for the rest of this idle even if close clears frame during the paint.
  frame->remember();  // a host may close the editor from inside a paint
  const std::unique_ptr<CFrame, CForget> held(frame);
  held->idle();
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& key) {
  // Only a result of 1 from the frame counts as handled; without a frame every key is reported
  // unhandled.
  return frame != nullptr && frame->onKeyDown(key) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& key) { return frame != nullptr && frame->onKeyUp(key) == 1; }
