// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/win32_pointer.h"

#include "platform/pointer_protocol.h"

namespace platform::win32 {

namespace {

// Shift and Control come from the message's key-state bits; Alt is not among them, so the caller
// passes it in.
std::int32_t ModifierBits(WPARAM wParam, bool altDown) noexcept {
  std::int32_t bits = 0;
  if (wParam & MK_SHIFT) bits |= pointer::kShift;
  if (wParam & MK_CONTROL) bits |= pointer::kControl;
  if (altDown) bits |= pointer::kAlt;
  return bits;
}

// The high word of wParam names the one side button that changed; any other value gives 0.
std::int32_t ExtraButtonBit(WPARAM wParam) noexcept {
  switch (GET_XBUTTON_WPARAM(wParam)) {
    case XBUTTON1: return pointer::kExtra1;
    case XBUTTON2: return pointer::kExtra2;
    default: return 0;
  }
}

// A double-click message carries its button plus kDoubleClick; WM_RBUTTONDBLCLK gives 8 | 1024 =
// 1032.
std::int32_t ChangedButton(UINT message, WPARAM wParam) noexcept {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return pointer::kLeft;
    case WM_LBUTTONDBLCLK: return pointer::kLeft | pointer::kDoubleClick;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return pointer::kMiddle;
    case WM_MBUTTONDBLCLK: return pointer::kMiddle | pointer::kDoubleClick;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return pointer::kRight;
    case WM_RBUTTONDBLCLK: return pointer::kRight | pointer::kDoubleClick;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: return ExtraButtonBit(wParam);
    case WM_XBUTTONDBLCLK: {
      const std::int32_t bit = ExtraButtonBit(wParam);
      return bit != 0 ? bit | pointer::kDoubleClick : 0;
    }
    default: return 0;
  }
}

}  // namespace

std::int32_t ButtonBits(UINT message, WPARAM wParam, bool altDown) noexcept {
  const std::int32_t button = ChangedButton(message, wParam);
  // With Shift held, WM_LBUTTONUP gives 2 | 16 = 18; a message that changed no known button gives
  // 0 even with modifiers held, so callers can test for zero.
  return button != 0 ? button | ModifierBits(wParam, altDown) : 0;
}

// Unlike ButtonBits, these are every button held at the time of the message, not the one that
// changed.
std::int32_t MotionBits(WPARAM wParam, bool altDown) noexcept {
  std::int32_t bits = ModifierBits(wParam, altDown);
  if (wParam & MK_LBUTTON) bits |= pointer::kLeft;
  if (wParam & MK_MBUTTON) bits |= pointer::kMiddle;
  if (wParam & MK_RBUTTON) bits |= pointer::kRight;
  if (wParam & MK_XBUTTON1) bits |= pointer::kExtra1;
  if (wParam & MK_XBUTTON2) bits |= pointer::kExtra2;
  return bits;
}

double WheelNotches(WPARAM wParam) noexcept {
  // The signed delta is positive away from the user; a classic notch of WHEEL_DELTA (120) gives
  // 1.0 and a touchpad's 30 gives 0.25. Multiplying by kNotchUp first makes the division happen in
  // double.
  return pointer::kNotchUp * GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
}

}  // namespace platform::win32
