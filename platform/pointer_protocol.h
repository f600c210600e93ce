// SPDX-License-Identifier: GPL-3.0-or-later
// The pointer as every layer above the window system hears of it: one set of
// button and modifier bits, and wheel distances in notches. The windows of
// both systems report in these terms, the toolkit passes them to its views
// unchanged, and the runtime maps them to its own bits once
// (gui/quon_mouse.h).
#pragma once

#include <cstdint>

namespace platform::pointer {

// Bits of a press, release, move or wheel event.
enum Bits : std::int32_t {
  kLeft = 2,
  kMiddle = 4,
  kRight = 8,
  kShift = 16,
  kControl = 32,
  kAlt = 64,
  kExtra1 = 256,  // the "back" and "forward" side buttons
  kExtra2 = 512,
  kDoubleClick = 1024,  // the second press of a quick pair
};

inline constexpr std::int32_t kModifiers = kShift | kControl | kAlt;

// Wheel distances are in notches, positive away from the user (up). One
// notch of a classic wheel is 1; high-resolution wheels and touchpads report
// parts of one.
inline constexpr double kNotchUp = 1.0;

}  // namespace platform::pointer
