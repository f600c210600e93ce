// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse and keyboard input synthesised as the system delivers a user's, at
// points of a window's client area.
#pragma once

#include <windows.h>

namespace synthetic {

void MovePointer(HWND window, int x, int y);
// flags: MOUSEEVENTF_LEFTDOWN and the like; data: the extra button.
void MouseButton(DWORD flags, DWORD data = 0);
void Key(WORD virtualKey, bool press);
// A move to the client point (x, y) of window with the buttons and keys
// (MK_LBUTTON, MK_SHIFT and the like) held, sent as the system sends it: the
// keys as given, whatever the keyboard's state (Wine takes the modifiers of
// its moves from the X server, which input synthesised here never reaches).
LRESULT Move(HWND window, int x, int y, WORD keys);
// The wheel turned by `delta` (WHEEL_DELTA a notch, up positive) over the
// client point (x, y) of window, with the buttons and keys (MK_SHIFT and the
// like) held, sent as the system sends it; the window's answer.
LRESULT Wheel(HWND window, int x, int y, int delta, WORD keys = 0);

}  // namespace synthetic
