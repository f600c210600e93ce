// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthetic_input.h"

namespace synthetic {
namespace {

// Absolute input runs from 0 to 65536 across the screen; rounded up, it
// lands on the pixel itself.
LONG Normalized(int pixel, int extent) {
  // E.g. pixel 100 on a 1920-wide screen gives (6553600 + 1919) / 1920 = 3414, where truncating
  // would give 3413. The product is taken in long long so it cannot overflow int.
  return static_cast<LONG>((static_cast<long long>(pixel) * 65536 + extent - 1) / extent);
}

// SendInput queues the event as if it came from hardware, so it goes where the pointer or focus
// is, not to a chosen window.
void Send(INPUT input) { SendInput(1, &input, sizeof(INPUT)); }

}  // namespace

void MovePointer(HWND window, int x, int y) {
  POINT point{x, y};
  // Absolute input is in whole-screen coordinates, so the client point is converted first.
  ClientToScreen(window, &point);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input.mi.dx = Normalized(point.x, GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = Normalized(point.y, GetSystemMetrics(SM_CYSCREEN));
  Send(input);
}

// The button acts wherever the pointer was last moved to; no position is given.
void MouseButton(DWORD flags, DWORD data) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.mouseData = data;
  Send(input);
}

void Key(WORD virtualKey, bool press) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  // Zero flags mean a press.
  input.ki.dwFlags = press ? 0 : KEYEVENTF_KEYUP;
  Send(input);
}

LRESULT Move(HWND window, int x, int y, WORD keys) {
  // Each coordinate is cut to 16 bits, so a negative one keeps its two's-complement low word.
  // SendMessageA returns only once the window has handled the move.
  const LPARAM lParam = MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
  return SendMessageA(window, WM_MOUSEMOVE, keys, lParam);
}

LRESULT Wheel(HWND window, int x, int y, int delta, WORD keys) {
  POINT point{x, y};
  ClientToScreen(window, &point);  // the message carries screen positions
  // The delta goes into the high word as a signed 16-bit value, e.g. -30 becomes 0xFFE2.
  const WPARAM wParam = MAKEWPARAM(keys, static_cast<WORD>(static_cast<short>(delta)));
  // Unlike Move, the position is in screen coordinates, converted above.
  const LPARAM lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
  return SendMessageA(window, WM_MOUSEWHEEL, wParam, lParam);
}

}  // namespace synthetic
