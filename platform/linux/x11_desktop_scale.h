// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scale on X11, read on a connection the caller holds.
#pragma once

#include "platform/linux/xlib.h"

namespace platform::x11 {

// Xft.dpi of the server's resource database (96 dots to the inch being
// 1x), otherwise GDK_SCALE; 0 when neither says.
double DesktopScale(const Xlib& x, Display* display) noexcept;

}  // namespace platform::x11
