// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFT with its editor open off screen, driven as a host and a user drive
// it: parameters through the descriptor, mouse events into the editor's
// view, and draws of the frame, each of which runs the drawing section once.
#pragma once

#include "effect/quon_effect.h"
#include "gui/toolkit/pixel_buffer.h"
#include "gui/toolkit/view.h"
#include "gui/vest_editor.h"
#include "gui/vest_view.h"
#include "plugin/vst/aeffect.h"
#include "support/fake_host.h"

class PanelPlugin {
 public:
  // Opens the plug-in at 44.1 kHz, then resumes it and opens the editor off
  // screen, as asked.
  explicit PanelPlugin(bool resume = true, bool openEditor = true);
  ~PanelPlugin();
  PanelPlugin(const PanelPlugin&) = delete;
  PanelPlugin& operator=(const PanelPlugin&) = delete;

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) const;
  // The resume's initialization and settings, then a suspend: no audio
  // thread runs here to take changes at its blocks, so each change applies
  // on the thread that makes it, as on the one thread the panel's rules
  // are written for.
  void Resume() const {
    Dispatch(effMainsChanged, 0, 1);
    Dispatch(effMainsChanged, 0, 0);
  }
  void OpenEditor() const { Dispatch(effEditOpen); }
  // The host's word on the editor's scale ('PreS'); the plug-in's answer.
  VstIntPtr AskScale(float scale) const;
  TQuonEffect& Leveler() const;
  CVeSTEditor& Editor() const;
  CVeSTView& View() const;

  // One draw of the editor; the pixels stay valid until the next.
  const CPixelBuffer& Draw() const;
  void Draws(int count) const;

  void Move(double x, double y) const;
  void Press(double x, double y, std::int32_t buttons = kLButton) const;
  void Release(double x, double y) const;
  // The pointer rests at (x, y) for one draw, is pressed there for another,
  // then moves by dy in steps of stepY, one draw per step. Stays pressed.
  void DragFrom(double x, double y, double dy, std::int32_t buttons = kLButton,
                double stepY = 10) const;

  void SetParameter(VstInt32 index, float value) const;
  float GetParameter(VstInt32 index) const;

  FakeHost host;
  AEffect* effect = nullptr;
};
