// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/quon_mouse.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/pointer_protocol.h"

namespace {

namespace pointer = platform::pointer;

// The one mapping from the window's bits to the runtime's.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 6> kMapping{{
    {pointer::kLeft, CQuonMouse::kLeftButton},
    {pointer::kRight, CQuonMouse::kRightButton},
    {pointer::kControl, CQuonMouse::kControlKey},
    {pointer::kShift, CQuonMouse::kShiftKey},
    {pointer::kAlt, CQuonMouse::kAltKey},
    {pointer::kMiddle, CQuonMouse::kMiddleButton},
}};

}  // namespace

// Each pointer bit found in kMapping is translated and the rest are dropped. For example, kLeft |
// kShift becomes kLeftButton | kShiftKey.
std::int32_t CQuonMouse::MapButtons(std::int32_t pointerBits) noexcept {
  std::int32_t bits = 0;
  for (const auto& [window, runtime] : kMapping) {
    if ((pointerBits & window) != 0) bits |= runtime;
  }
  return bits;
}

// While the pointer is in use the view is redrawn at least 30 times a second.
void CQuonMouse::KeepRedrawing() noexcept { FrameRate = std::max(30.0, FrameRate.load()); }

void CQuonMouse::TakeKeys(std::int32_t pointerBits) noexcept {
  // Masking to the modifier bits first keeps button bits out of MouseKeys.
  MouseKeys = MapButtons(pointerBits & pointer::kModifiers);
}

void CQuonMouse::OnMouseDown(double x, double y, std::int32_t buttons) noexcept {
  MouseX = x;
  MouseY = y;
  // The buttons go through the full mapping here, while TakeKeys keeps only the modifiers from the
  // same bits.
  MouseButtons = MapButtons(buttons);
  TakeKeys(buttons);
  KeepRedrawing();
}

void CQuonMouse::OnMouseUp(double x, double y, std::int32_t buttons) noexcept {
  // The button state is cleared on release whatever the buttons argument holds; only the keys are
  // taken from it.
  MouseButtons = 0.0;
  MouseX = x;
  MouseY = y;
  TakeKeys(buttons);
  KeepRedrawing();
}

void CQuonMouse::OnMouseMove(double x, double y, std::int32_t buttons) noexcept {
  MouseX = x;
  MouseY = y;
  TakeKeys(buttons);
  KeepRedrawing();
}

void CQuonMouse::OnMouseWheel(double x, double y, double notches, std::int32_t buttons) noexcept {
  MouseX = x;
  MouseY = y;
  // Notches accumulate rather than replace, so 2 followed by -1 leaves MouseWheel at 1 until
  // something resets it.
  MouseWheel = MouseWheel + notches;
  TakeKeys(buttons);
  // The wheel raises the redraw rate the same way clicks and moves do.
  KeepRedrawing();
}
