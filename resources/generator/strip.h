// SPDX-License-Identifier: GPL-3.0-or-later
// Film strips: the frames of a control drawn one under the other.
#pragma once

#include <functional>

#include "canvas.h"

namespace art {

// frame(k) draws frame k, width x height pixels.
Canvas Strip(int width, int height, int frames, const std::function<Canvas(int)>& frame);

}  // namespace art
