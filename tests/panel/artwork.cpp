// SPDX-License-Identifier: GPL-3.0-or-later
#include "artwork.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/scale.h"

namespace {

// Any scale other than 1 or 1.5, such as 1.25, falls through to the 2x set.
std::string Folder(double scale) {
  if (scale == 1.0) return "zeft_gfx";
  return scale == 1.5 ? "zeft_gfx@1.5x" : "zeft_gfx@2x";
}

// The pixels of a view rectangle, its edges where whole view pixels fall.
CRect PixelArea(const CRect& area, double scale) {
  // Each coordinate is truncated to a whole view unit before ScaledPixel maps it to pixels at this
  // scale.
  const auto edge = [scale](double v) {
    return static_cast<double>(ScaledPixel(static_cast<int>(v), scale));
  };
  return {edge(area.left), edge(area.top), edge(area.right), edge(area.bottom)};
}

// Four bytes per pixel are compared inside the half-open area, and the loop stops at the first
// difference; an empty area counts as equal.
bool SamePixels(const CPixelBuffer& a, const CPixelBuffer& b, const CRect& area) {
  for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
    for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); ++x) {
      if (std::memcmp(a.pixel(x, y), b.pixel(x, y), 4) != 0) return false;
    }
  }
  return true;
}

// Puts the pixels of area back as they are in original.
void RestoreArea(CPixelBuffer& image, const CPixelBuffer& original, const CRect& area) {
  const int left = static_cast<int>(area.left);
  // This is the row width times four bytes; an area from 84 to 316 copies 232 pixels, which is 928
  // bytes per row.
  const auto rowBytes = static_cast<std::size_t>(static_cast<int>(area.right) - left) * 4;
  for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); ++y) {
    std::memcpy(image.pixel(left, y), original.pixel(left, y), rowBytes);
  }
}

}  // namespace

const CPixelBuffer& ArtworkImage(const std::string& name, double scale) {
  // The cache is keyed by the full path, so each scale's set is kept apart; std::map nodes do not
  // move on insert, so returned references stay valid.
  static std::map<std::string, CPixelBuffer> images;
  const std::string path = std::string(ZEFT_RESOURCES) + "/" + Folder(scale) + "/" + name;
  auto found = images.find(path);
  if (found != images.end()) return found->second;
  int width = 0, height = 0, channels = 0;
  // The image is always decoded to four channels, whatever the file holds.
  stbi_uc* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
  // A failed decode throws and caches nothing.
  if (rgba == nullptr) throw std::runtime_error("cannot decode " + path);
  CPixelBuffer image = CPixelBuffer::fromStraightRgba(width, height, rgba);
  stbi_image_free(rgba);
  return images.emplace(path, std::move(image)).first->second;
}

// Each frame of the strip has its whole number of pixels at the scale.
std::vector<int> FramesShown(const CPixelBuffer& rendered, const StripPlacement& placement,
                             const CRect& area, double scale) {
  const CPackedImage strip(ArtworkImage(placement.strip, scale));
  // The frame height in pixels is rounded at the scale, so 148 rows at 1.5x gives 222.
  const int frameRows = static_cast<int>(std::lround(placement.frameHeight * scale));
  const CPoint density{static_cast<double>(strip.width()) / placement.frameWidth,
                       static_cast<double>(frameRows) / placement.frameHeight};
  const CRect dest{static_cast<double>(placement.x), static_cast<double>(placement.y),
                   static_cast<double>(placement.x + placement.frameWidth),
                   static_cast<double>(placement.y + placement.frameHeight)};
  // The expected panel is copied once, and each pass restores only the area so that the previous
  // frame does not blend under the next one.
  const CRect pixels = PixelArea(area, scale);
  const CPixelBuffer& panel = ArtworkImage("bg.png", scale);
  CPixelBuffer expected = panel;
  std::vector<int> frames;
  // Every frame is tried, so the result is empty when nothing matches and lists several frames
  // when they look identical.
  for (int k = 0; k < strip.height() / frameRows; ++k) {
    RestoreArea(expected, panel, pixels);
    CDrawContext context(expected, pixels, scale);
    // The source offset is in view units, k frame heights down the strip.
    context.drawImage(strip, dest, {0.0, static_cast<double>(k * placement.frameHeight)}, 255,
                      density);
    if (SamePixels(rendered, expected, pixels)) frames.push_back(k);
  }
  return frames;
}

bool ShowsImage(const CPixelBuffer& rendered, const std::string& image, const CRect& area,
                double scale) {
  // The rendered pixels are compared with the image alone, with no panel underneath.
  return SamePixels(rendered, ArtworkImage(image, scale), PixelArea(area, scale));
}
