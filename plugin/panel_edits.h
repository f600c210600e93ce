// SPDX-License-Identifier: GPL-3.0-or-later
// What the user's hand does on the panel, said explicitly: a gesture begins
// when a control is pressed, carries the values it sets while it moves, and
// ends when it is released. A format adapter in the same binary listens
// (formats/common/zeft_instance.h) and tells its host, whose automation and
// undo then see the user's gestures and never the host's own changes. A
// VST 2.4 host is not told: the panel's changes reach it only as values it
// reads.
//
// Called on the editor's thread, from the drawing section.
#pragma once

class PanelEditListener {
 public:
  // `parameter` is the host's index; `value` is normalised to 0..1.
  virtual void PanelEditBegan(int parameter) = 0;
  virtual void PanelEdited(int parameter, double value) = 0;
  virtual void PanelEditEnded(int parameter) = 0;

 protected:
  ~PanelEditListener() = default;
};
