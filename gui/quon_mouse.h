// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse as the effect's drawing section sees it: position and the
// button and modifier bits of the last press, updated by the view's events.
#pragma once

#include <cstdint>

#include "gui/quon_graphics.h"

class CQuonMouse : public CQuonGraphics {
 public:
  double MouseButtons = 0.0;
  double MouseX = 0.0;
  double MouseY = 0.0;

  // The view's events, with the toolkit's button bits.
  void OnMouseDown(double x, double y, std::int32_t buttons) noexcept;
  void OnMouseUp(double x, double y) noexcept;
  void OnMouseMove(double x, double y) noexcept;

  // Toolkit bits (2 left, 4 middle, 8 right, 16 Shift, 32 Control, 64 Alt)
  // to the runtime's (1 left, 2 right, 4 Control, 8 Shift, 16 Alt, 64 middle).
  static std::int32_t MapButtons(std::int32_t toolkitButtons) noexcept;

 protected:
  CQuonMouse() = default;
  ~CQuonMouse() = default;

 private:
  void KeepRedrawing() noexcept;
};
