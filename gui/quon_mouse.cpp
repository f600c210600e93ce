// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/quon_mouse.h"

#include <algorithm>
#include <array>
#include <utility>

std::int32_t CQuonMouse::MapButtons(std::int32_t toolkitButtons) noexcept {
  static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kMapping{{
      {2, 1}, {8, 2}, {32, 4}, {16, 8}, {64, 16}, {4, 64},
  }};
  std::int32_t bits = 0;
  for (const auto& [toolkit, runtime] : kMapping) {
    if ((toolkitButtons & toolkit) != 0) bits |= runtime;
  }
  return bits;
}

// While the pointer is in use the view is redrawn at least 30 times a second.
void CQuonMouse::KeepRedrawing() noexcept { FrameRate = std::max(30.0, FrameRate.load()); }

void CQuonMouse::OnMouseDown(double x, double y, std::int32_t buttons) noexcept {
  MouseX = x;
  MouseY = y;
  MouseButtons = MapButtons(buttons);
  KeepRedrawing();
}

void CQuonMouse::OnMouseUp(double x, double y) noexcept {
  MouseButtons = 0.0;
  MouseX = x;
  MouseY = y;
  KeepRedrawing();
}

void CQuonMouse::OnMouseMove(double x, double y) noexcept {
  MouseX = x;
  MouseY = y;
  KeepRedrawing();
}
