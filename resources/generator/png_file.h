// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a canvas as a PNG file with the channel layout the editor expects.
#pragma once

#include <string>

#include "canvas.h"

namespace art {

enum class Channels { kRgb = 3, kGreyAlpha = 2, kRgba = 4 };

bool WritePng(const std::string& path, const Canvas& canvas, Channels channels);

}  // namespace art
