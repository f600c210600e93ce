// SPDX-License-Identifier: GPL-3.0-or-later
// How Win32 mouse messages become the editor's pointer bits
// (platform/pointer_protocol.h): the left, middle, right and extra buttons,
// Shift, Control and Alt, and a double click (the second press, which the
// window class asks the system to detect). A wheel message's distance
// becomes notches.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform::win32 {

// Bits of a press or release message: the button that changed and the
// modifiers; 0 for messages that are neither.
std::int32_t ButtonBits(UINT message, WPARAM wParam, bool altDown) noexcept;
// Bits of a move: the buttons held and the modifiers.
std::int32_t MotionBits(WPARAM wParam, bool altDown) noexcept;
// Notches of a WM_MOUSEWHEEL: its distance over WHEEL_DELTA, parts of a
// notch kept (high-resolution wheels and touchpads send less than one).
double WheelNotches(WPARAM wParam) noexcept;

}  // namespace platform::win32
