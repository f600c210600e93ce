// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse as the effect's drawing section sees it: position, the button
// and modifier bits of the last press, the modifiers held now and the wheel
// turned since the section last looked, updated by the view's events on
// the editor's thread (the only thread that reads them).
#pragma once

#include <cstdint>

#include "gui/quon_graphics.h"

class CQuonMouse : public CQuonGraphics {
 public:
  // The runtime's bits, as the effect reads them in MouseButtons and
  // MouseKeys.
  enum Bits : std::int32_t {
    kLeftButton = 1,
    kRightButton = 2,
    kControlKey = 4,
    kShiftKey = 8,
    kAltKey = 16,
    kMiddleButton = 64,
  };

  double MouseButtons = 0.0;
  double MouseX = 0.0;
  double MouseY = 0.0;
  // The modifiers (kControlKey, kShiftKey, kAltKey) held at the last event,
  // press, move, release or wheel alike: a drag can change with them.
  double MouseKeys = 0.0;
  // Notches the wheel turned (up positive) since the drawing section took
  // them; parts of a notch add up, so none is lost or counted twice.
  double MouseWheel = 0.0;

  // The view's events, with the pointer bits of platform/pointer_protocol.h.
  void OnMouseDown(double x, double y, std::int32_t buttons) noexcept;
  void OnMouseUp(double x, double y, std::int32_t buttons) noexcept;
  void OnMouseMove(double x, double y, std::int32_t buttons) noexcept;
  void OnMouseWheel(double x, double y, double notches, std::int32_t buttons) noexcept;

  // Pointer bits to the runtime's; the extra buttons and the double click
  // have none, so a double click reads as a plain press.
  static std::int32_t MapButtons(std::int32_t pointerBits) noexcept;

 protected:
  CQuonMouse() = default;
  ~CQuonMouse() = default;

 private:
  void KeepRedrawing() noexcept;
  void TakeKeys(std::int32_t pointerBits) noexcept;
};
