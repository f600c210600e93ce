// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/win32_pointer.h"

namespace platform::win32 {

namespace {

std::int32_t ModifierBits(WPARAM wParam, bool altDown) noexcept {
  std::int32_t bits = 0;
  if (wParam & MK_SHIFT) bits |= 16;
  if (wParam & MK_CONTROL) bits |= 32;
  if (altDown) bits |= 64;
  return bits;
}

std::int32_t ExtraButtonBit(WPARAM wParam) noexcept {
  switch (GET_XBUTTON_WPARAM(wParam)) {
    case XBUTTON1: return 256;
    case XBUTTON2: return 512;
    default: return 0;
  }
}

std::int32_t ChangedButton(UINT message, WPARAM wParam) noexcept {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: return 2;
    case WM_LBUTTONDBLCLK: return 2 | 1024;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return 4;
    case WM_MBUTTONDBLCLK: return 4 | 1024;
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return 8;
    case WM_RBUTTONDBLCLK: return 8 | 1024;
    case WM_XBUTTONDOWN: case WM_XBUTTONUP: return ExtraButtonBit(wParam);
    case WM_XBUTTONDBLCLK: {
      const std::int32_t bit = ExtraButtonBit(wParam);
      return bit != 0 ? bit | 1024 : 0;
    }
    default: return 0;
  }
}

}  // namespace

std::int32_t ButtonBits(UINT message, WPARAM wParam, bool altDown) noexcept {
  const std::int32_t button = ChangedButton(message, wParam);
  return button != 0 ? button | ModifierBits(wParam, altDown) : 0;
}

std::int32_t MotionBits(WPARAM wParam, bool altDown) noexcept {
  std::int32_t bits = ModifierBits(wParam, altDown);
  if (wParam & MK_LBUTTON) bits |= 2;
  if (wParam & MK_MBUTTON) bits |= 4;
  if (wParam & MK_RBUTTON) bits |= 8;
  if (wParam & MK_XBUTTON1) bits |= 256;
  if (wParam & MK_XBUTTON2) bits |= 512;
  return bits;
}

}  // namespace platform::win32
