// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/aeffguieditor.h"

#include "gui/toolkit/frame.h"

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) noexcept : AEffEditor(effect) {
  if (effect != nullptr) effect->setEditor(this);
}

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
    CFrame* closing = frame;
    frame = nullptr;
    closing->forget();
  }
  systemWindow = nullptr;
}

void AEffGUIEditor::idle() {
  if (inIdle_ || frame == nullptr) return;
  inIdle_ = true;
  CFrame* idling = frame;
  idling->remember();  // a host may close the editor from inside a paint
  idling->idle();
  idling->forget();
  inIdle_ = false;
}

bool AEffGUIEditor::onKeyDown(VstKeyCode& key) {
  return frame != nullptr && frame->onKeyDown(key) == 1;
}

bool AEffGUIEditor::onKeyUp(VstKeyCode& key) { return frame != nullptr && frame->onKeyUp(key) == 1; }
