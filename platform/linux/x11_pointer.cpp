// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/x11_pointer.h"

#include <X11/X.h>

#include <cstdlib>

#include "platform/pointer_protocol.h"

namespace platform::x11 {

namespace {

// The core protocol's numbers of the buttons beyond Button1 to Button5.
constexpr unsigned kWheelUpButton = Button4;
constexpr unsigned kWheelDownButton = Button5;
// Buttons 6 and 7, the horizontal wheel, are not named, so ButtonBits and WheelNotches both give 0
// for them.
constexpr unsigned kBackButton = 8;
constexpr unsigned kForwardButton = 9;

// Only Shift, Control and Mod1 carry over; other bits of state, such as Lock or Mod4, are dropped.
std::int32_t ModifierBits(unsigned state) noexcept {
  std::int32_t bits = 0;
  if (state & ShiftMask) bits |= pointer::kShift;
  if (state & ControlMask) bits |= pointer::kControl;
  if (state & Mod1Mask) bits |= pointer::kAlt;
  return bits;
}

}  // namespace

std::int32_t ButtonBits(unsigned button, unsigned state) noexcept {
  switch (button) {
    case Button1: return pointer::kLeft | ModifierBits(state);
    case Button2: return pointer::kMiddle | ModifierBits(state);
    case Button3: return pointer::kRight | ModifierBits(state);
    case kBackButton: return pointer::kExtra1 | ModifierBits(state);
    case kForwardButton: return pointer::kExtra2 | ModifierBits(state);
    // The wheel's buttons 4 and 5 land here too, and callers rely on the 0 to skip them.
    default: return 0;
  }
}

// Held buttons come from the state's mask bits; buttons 8 and 9 have no mask there, so they never
// show in a move.
std::int32_t MotionBits(unsigned state) noexcept {
  std::int32_t bits = ModifierBits(state);
  if (state & Button1Mask) bits |= pointer::kLeft;
  if (state & Button2Mask) bits |= pointer::kMiddle;
  if (state & Button3Mask) bits |= pointer::kRight;
  return bits;
}

// Button4 gives +kNotchUp and Button5 its negation.
double WheelNotches(unsigned button) noexcept {
  switch (button) {
    case kWheelUpButton: return pointer::kNotchUp;
    case kWheelDownButton: return -pointer::kNotchUp;
    default: return 0.0;
  }
}

bool DoubleClickDetector::press(unsigned button, unsigned long timeMs, int x, int y) noexcept {
  // The difference is cast to 32 bits so the test survives the server's millisecond time wrapping:
  // with time_ 4294967290 and timeMs 5 it is 11, within 300. A time earlier than the last press
  // becomes huge and fails.
  const bool isDouble = pending_ && button == button_ && static_cast<std::uint32_t>(timeMs - time_) <= kIntervalMs &&
                        std::abs(x - x_) <= kSlopPixels && std::abs(y - y_) <= kSlopPixels;
  // A double click clears pending_, and any other press becomes the first of a new pair.
  pending_ = !isDouble;
  button_ = button;
  time_ = timeMs;
  x_ = x;
  y_ = y;
  return isDouble;
}

}  // namespace platform::x11
