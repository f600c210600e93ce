// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/pixel_buffer.h"

#include <algorithm>

// Negative extents become zero; every byte starts at zero, so each pixel is transparent black.
CPixelBuffer::CPixelBuffer(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bytes_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

// Undoes premultiplying with rounding, (c * 255 + a / 2) / a: colour 100 at alpha 128 gives 25564
// / 128 = 199.
CColor CPixelBuffer::colorAt(int x, int y) const noexcept {
  const std::uint8_t* p = pixel(x, y);
  const int a = p[3];
  // Zero alpha carries no colour, and dividing by it is impossible, so transparent black comes
  // back.
  if (a == 0) return {0, 0, 0, 0};
  // The min keeps a colour byte larger than its alpha from going past 255.
  auto straight = [a](int c) { return static_cast<std::uint8_t>(std::min(255, (c * 255 + a / 2) / a)); };
  return {straight(p[0]), straight(p[1]), straight(p[2]), static_cast<std::uint8_t>(a)};
}

void CPixelBuffer::blend(int x, int y, const CColor& color, int coverage) noexcept {
  // Coverage scales the colour's alpha first: alpha 255 at coverage 128 gives 128, and red 255 is
  // then premultiplied to 128.
  const int alpha = MulDiv255(color.alpha, coverage);
  if (alpha == 0) return;
  const std::uint8_t source[4] = {
      static_cast<std::uint8_t>(MulDiv255(color.red, alpha)),
      static_cast<std::uint8_t>(MulDiv255(color.green, alpha)),
      static_cast<std::uint8_t>(MulDiv255(color.blue, alpha)), static_cast<std::uint8_t>(alpha)};
  // Opacity 255, so blendPremultiplied does not scale the alpha a second time.
  blendPremultiplied(x, y, source, 255);
}

void CPixelBuffer::blendPremultiplied(int x, int y, const std::uint8_t* source,
                                      int opacity) noexcept {
  // The alpha this source adds after opacity; zero leaves the pixel unchanged.
  const int alpha = MulDiv255(source[3], opacity);
  if (alpha == 0) return;
  std::uint8_t* p = pixel(x, y);
  // MulDiv255 reaches 255 only when both the source alpha and the opacity are 255, and then the
  // pixel underneath is hidden entirely.
  if (alpha == 255) {  // most of a panel's pixels: a plain copy
    std::copy_n(source, 4, p);
    return;
  }
  // Source-over on premultiplied bytes: result = source + destination * (255 - alpha) / 255; the
  // min guards against rounding carrying a sum past 255.
  const int keep = 255 - alpha;
  for (int i = 0; i < 4; ++i) {
    const int s = opacity == 255 ? source[i] : MulDiv255(source[i], opacity);
    p[i] = static_cast<std::uint8_t>(std::min(255, s + MulDiv255(p[i], keep)));
  }
}

// There is no bounds check; the caller keeps x up to x + count inside the row.
void CPixelBuffer::blendRow(int x, int y, const std::uint8_t* source, int count,
                            int opacity) noexcept {
  std::uint8_t* p = pixel(x, y);
  // With partial opacity every pixel needs scaling, so each is blended on its own.
  if (opacity != 255) {
    for (int i = 0; i < count; ++i) blendPremultiplied(x + i, y, source + 4 * i, opacity);
    return;
  }
  int i = 0;
  // Alternates two kinds of run: opaque pixels copied in one block, then pixels up to the next
  // opaque one blended, with clear ones left alone.
  while (i < count) {
    int run = i;
    while (run < count && source[4 * run + 3] == 255) ++run;
    // When the run starts at a pixel that is not opaque, run equals i and nothing is copied.
    std::copy_n(source + 4 * i, 4 * (run - i), p + 4 * i);
    // Written out, not a blendPremultiplied call per pixel: that made a
    // full redraw of the panel markedly slower (bench/panel_bench).
    for (i = run; i < count && source[4 * i + 3] != 255; ++i) {
      const std::uint8_t* s = source + 4 * i;
      if (s[3] == 0) continue;
      const int keep = 255 - s[3];
      std::uint8_t* d = p + 4 * i;
      for (int c = 0; c < 4; ++c) {
        d[c] = static_cast<std::uint8_t>(std::min(255, s[c] + MulDiv255(d[c], keep)));
      }
    }
  }
}

// Writes the colour over the area rather than blending it; the area is truncated to whole pixels
// and clipped to the buffer.
void CPixelBuffer::fill(const CRect& area, const CColor& color) noexcept {
  const int left = std::max(0, TruncatedPixel(area.left));
  const int top = std::max(0, TruncatedPixel(area.top));
  const int right = std::min(width_, TruncatedPixel(area.right));
  const int bottom = std::min(height_, TruncatedPixel(area.bottom));
  const std::uint8_t premultiplied[4] = {
      static_cast<std::uint8_t>(MulDiv255(color.red, color.alpha)),
      static_cast<std::uint8_t>(MulDiv255(color.green, color.alpha)),
      static_cast<std::uint8_t>(MulDiv255(color.blue, color.alpha)), color.alpha};
  // An area that is empty or lies outside the buffer writes nothing.
  if (left >= right || top >= bottom) return;
  // Only the first row is filled pixel by pixel; each later row is a copy of it.
  for (int x = left; x < right; ++x) std::copy_n(premultiplied, 4, pixel(x, top));
  const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
  // Copies the finished first row into each remaining row of the area.
  for (int y = top + 1; y < bottom; ++y) std::copy_n(pixel(left, top), rowBytes, pixel(left, y));
}

// rgba must hold four bytes for each pixel of the clamped extents; each pixel is premultiplied on
// the way in.
CPixelBuffer CPixelBuffer::fromStraightRgba(int width, int height, const std::uint8_t* rgba) {
  CPixelBuffer image(width, height);
  for (std::size_t i = 0; i < image.bytes_.size(); i += 4) {
    const int a = rgba[i + 3];
    for (std::size_t c = 0; c < 3; ++c) {
      image.bytes_[i + c] = static_cast<std::uint8_t>(MulDiv255(rgba[i + c], a));
    }
    image.bytes_[i + 3] = static_cast<std::uint8_t>(a);
  }
  return image;
}

// Goes through colorAt for each pixel, so fully clear pixels come out as transparent black.
std::vector<std::uint8_t> CPixelBuffer::toStraightRgba() const {
  std::vector<std::uint8_t> out(bytes_.size());
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const CColor c = colorAt(x, y);
      std::uint8_t* o = &out[offsetOf(x, y)];
      o[0] = c.red;
      o[1] = c.green;
      o[2] = c.blue;
      o[3] = c.alpha;
    }
  }
  return out;
}
