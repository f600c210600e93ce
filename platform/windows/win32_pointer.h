// SPDX-License-Identifier: GPL-3.0-or-later
// How Win32 mouse messages become the editor's button bits: left, middle and
// right are 2, 4 and 8, the extra buttons 256 and 512; Shift, Control and Alt
// add 16, 32 and 64; a double click (the second press, which the window
// class asks the system to detect) adds 1024.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform::win32 {

// Bits of a press or release message: the button that changed and the
// modifiers; 0 for messages that are neither.
std::int32_t ButtonBits(UINT message, WPARAM wParam, bool altDown) noexcept;
// Bits of a move: the buttons held and the modifiers.
std::int32_t MotionBits(WPARAM wParam, bool altDown) noexcept;

}  // namespace platform::win32
