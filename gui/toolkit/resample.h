// SPDX-License-Identifier: GPL-3.0-or-later
// Images brought to another size, for a scale no artwork was drawn at.
#pragma once

#include "gui/toolkit/pixel_buffer.h"

// The image at width x height pixels: each pixel's centre mapped onto the
// image and the four nearest pixels weighed (bilinear), in premultiplied
// colour so that transparent edges stay clean. Good for enlargements and for
// the mild reductions between neighbouring artwork scales.
CPixelBuffer Resampled(const CPixelBuffer& image, int width, int height);
