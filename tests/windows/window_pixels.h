// SPDX-License-Identifier: GPL-3.0-or-later
// What a window shows, read back from the screen.
#pragma once

#include <windows.h>

#include "gui/toolkit/pixel_buffer.h"

// The window's client area as opaque pixels, read through a 32-bit DIB.
CPixelBuffer WindowPixels(HWND window);
