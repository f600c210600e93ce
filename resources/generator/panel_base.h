// SPDX-License-Identifier: GPL-3.0-or-later
// The bare front plate shared by the panel and the options page: brushed,
// warm dark anodising between two walnut end cheeks, screwed down.
#pragma once

#include "canvas.h"

namespace art {

inline constexpr int kCheekWidth = 9;

// width x height view units, at scale.
Canvas BarePlate(int width, int height, float scale);

}  // namespace art
