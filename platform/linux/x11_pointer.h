// SPDX-License-Identifier: GPL-3.0-or-later
// How X pointer events become the editor's pointer bits
// (platform/pointer_protocol.h): buttons 1, 2, 3 are left, middle and right,
// 8 and 9 the extra buttons; Shift, Control and Alt (Mod1) are the
// modifiers; a second press of the same button soon after at nearly the same
// place is a double click. Buttons 4 and 5 are the wheel's notches up and
// down.
#pragma once

#include <cstdint>

namespace platform::x11 {

// Bits of a press or release of button with the modifier state before it;
// 0 for the wheel and buttons the editor does not know.
std::int32_t ButtonBits(unsigned button, unsigned state) noexcept;
// Bits of a move: the buttons held and the modifiers.
std::int32_t MotionBits(unsigned state) noexcept;
// Notches of a press of button: one up or down for the vertical wheel's
// buttons, 0 for every other button (the horizontal wheel's included).
double WheelNotches(unsigned button) noexcept;

class DoubleClickDetector {
 public:
  static constexpr unsigned long kIntervalMs = 300;
  static constexpr int kSlopPixels = 4;

  // True when this press completes a double click. A third quick press
  // starts a new pair.
  bool press(unsigned button, unsigned long timeMs, int x, int y) noexcept;

 private:
  bool pending_ = false;
  unsigned button_ = 0;
  unsigned long time_ = 0;
  int x_ = 0;
  int y_ = 0;
};

}  // namespace platform::x11
