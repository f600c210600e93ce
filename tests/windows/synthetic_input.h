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

}  // namespace synthetic
