// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_pointer.h"

#include <X11/X.h>

#include <cstdlib>

namespace platform::x11 {

static std::int32_t ModifierBits(unsigned state) noexcept {
  std::int32_t bits = 0;
  if (state & ShiftMask) bits |= 16;
  if (state & ControlMask) bits |= 32;
  if (state & Mod1Mask) bits |= 64;
  return bits;
}

std::int32_t ButtonBits(unsigned button, unsigned state) noexcept {
  switch (button) {
    case 1: return 2 | ModifierBits(state);
    case 2: return 4 | ModifierBits(state);
    case 3: return 8 | ModifierBits(state);
    case 8: return 256 | ModifierBits(state);
    case 9: return 512 | ModifierBits(state);
    default: return 0;
  }
}

std::int32_t MotionBits(unsigned state) noexcept {
  std::int32_t bits = ModifierBits(state);
  if (state & Button1Mask) bits |= 2;
  if (state & Button2Mask) bits |= 4;
  if (state & Button3Mask) bits |= 8;
  return bits;
}

bool DoubleClickDetector::press(unsigned button, unsigned long timeMs, int x, int y) noexcept {
  const bool isDouble = pending_ && button == button_ && static_cast<std::uint32_t>(timeMs - time_) <= kIntervalMs &&
                        std::abs(x - x_) <= kSlopPixels && std::abs(y - y_) <= kSlopPixels;
  pending_ = !isDouble;
  button_ = button;
  time_ = timeMs;
  x_ = x;
  y_ = y;
  return isDouble;
}

}  // namespace platform::x11
