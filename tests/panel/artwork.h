// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's image files, decoded here with stb_image rather than by the
// plug-in, and which frame of a strip a rendered editor shows. Rectangles
// are in view units; at a scale other than 1 the images are those drawn for
// it (resources/zeft_gfx@1.5x, @2x) and the rendered editor is that many
// times as large.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/pixel_buffer.h"

// An image of the set for scale by file name, decoded once.
const CPixelBuffer& ArtworkImage(const std::string& name, double scale = 1.0);

struct StripPlacement {
  std::string strip;  // file name
  int frameWidth, frameHeight;
  int x, y;  // where the frame is drawn
};

// The frames of the strip that, drawn over the panel image at the
// placement, give exactly the rendered pixels inside area.
std::vector<int> FramesShown(const CPixelBuffer& rendered, const StripPlacement& placement,
                             const CRect& area, double scale = 1.0);

// Whether the rendered pixels inside area are exactly those of the image.
bool ShowsImage(const CPixelBuffer& rendered, const std::string& image, const CRect& area,
                double scale = 1.0);
