// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's image files, decoded here with stb_image rather than by the
// plug-in, and which frame of a strip a rendered editor shows.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/pixel_buffer.h"

// An image of resources/zeft_gfx by file name, decoded once.
const CPixelBuffer& ArtworkImage(const std::string& name);

struct StripPlacement {
  std::string strip;  // file name
  int frameWidth, frameHeight;
  int x, y;  // where the frame is drawn
};

// The frames of the strip that, drawn over the panel image at the
// placement, give exactly the rendered pixels inside area.
std::vector<int> FramesShown(const CPixelBuffer& rendered, const StripPlacement& placement,
                             const CRect& area);

// Whether the rendered pixels inside area are exactly those of the image.
bool ShowsImage(const CPixelBuffer& rendered, const std::string& image, const CRect& area);
