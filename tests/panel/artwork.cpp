// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "gui/toolkit/draw_context.h"

namespace {

bool SamePixels(const CPixelBuffer& a, const CPixelBuffer& b, const CRect& area) {
  for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
    for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x) {
      if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 4) != 0) return false;
    }
  }
  return true;
}

}  // namespace

const CPixelBuffer& ArtworkImage(const std::string& name) {
  static std::map<std::string, CPixelBuffer> images;
  auto found = images.find(name);
  if (found != images.end()) return found->second;
  const std::string path = std::string(ZEFT_GFX_DIR) + "/" + name;
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (rgba == nullptr) throw std::runtime_error("cannot decode " + path);
  CPixelBuffer image = CPixelBuffer::fromStraightRgba(width, height, rgba);
  stbi_image_free(rgba);
  return images.emplace(name, std::move(image)).first->second;
}

std::vector<int> FramesShown(const CPixelBuffer& rendered, const StripPlacement& placement,
                             const CRect& area) {
  const CPixelBuffer& strip = ArtworkImage(placement.strip);
  const CRect dest{static_cast<double>(placement.x), static_cast<double>(placement.y),
                   static_cast<double>(placement.x + placement.frameWidth),
                   static_cast<double>(placement.y + placement.frameHeight)};
  std::vector<int> frames;
  for (int k = 0; k < strip.height() / placement.frameHeight; ++k) {
    CPixelBuffer expected = ArtworkImage("bg.png");
    CDrawContext context(expected, area);
    context.drawImage(strip, dest, {0.0, static_cast<double>(k * placement.frameHeight)}, 255);
    if (SamePixels(rendered, expected, area)) frames.push_back(k);
  }
  return frames;
}

bool ShowsImage(const CPixelBuffer& rendered, const std::string& image, const CRect& area) {
  return SamePixels(rendered, ArtworkImage(image), area);
}
