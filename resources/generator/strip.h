// SPDX-License-Identifier: GPL-3.0-or-later
// Film strips: the frames of a control drawn one under the other. Every
// frame has the same whole number of pixels, so at 1.5x a 115-unit frame is
// 173 pixels high and frame k starts at pixel row 173 k.
#pragma once

#include <functional>

#include "canvas.h"

namespace art {

// frame(k) draws frame k.
Canvas Strip(int frames, const std::function<Canvas(int)>& frame);

}  // namespace art
