// SPDX-License-Identifier: GPL-3.0-or-later
// An editor drawn with the toolkit: it owns the frame its subclass makes in
// open(), reports its rectangle to the host, and lets the frame idle.
#pragma once

#include "plugin/vst/audioeffect.h"

class CFrame;

class AEffGUIEditor : public AEffEditor {
 public:
  // Registers itself as effect's editor.
  explicit AEffGUIEditor(AudioEffect* effect) noexcept;
  ~AEffGUIEditor() override;

  bool getRect(ERect** rect) override;
  bool open(void* parentWindow) override;
  // Releases the frame: its window and views go with it.
  void close() override;
  // Window events and repaints; a call that arrives while the frame is
  // already idling (the host idled from inside a paint) is skipped.
  void idle() override;
  bool onKeyDown(VstKeyCode& key) override;
  bool onKeyUp(VstKeyCode& key) override;

  CFrame* getFrame() const noexcept { return frame; }

 protected:
  ERect rect{};
  CFrame* frame = nullptr;

 private:
  bool inIdle_ = false;
};
