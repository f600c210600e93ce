// SPDX-License-Identifier: GPL-3.0-or-later
// The needle meter on the panel: housing, lit face with its gain-reduction
// scale, the cover over the needle's pivot and the limiter lamp's socket.
#pragma once

#include "canvas.h"
#include "text.h"

namespace art {

void PaintMeter(Canvas& panel, const Typefaces& type);

}  // namespace art
