// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/font_engine.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

extern "C" const unsigned char toolkit_font_0_begin[];  // Liberation Sans
extern "C" const unsigned char toolkit_font_1_begin[];  // Liberation Mono

// Only the first font in the data is used, and its ascent and descent are read once and kept in
// font units; the line gap is read but not kept.
CFontFace::CFontFace(const unsigned char* data) noexcept : info_(new stbtt_fontinfo{}) {
  stbtt_InitFont(info_.get(), data, stbtt_GetFontOffsetForIndex(data, 0));
  int lineGap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent_, &descent_, &lineGap);
}

CFontFace::~CFontFace() = default;

const CFontFace& CFontFace::forName(std::string_view name) noexcept {
  // Both faces are built on first use and live until exit, so the references forName returns stay
  // valid.
  static const CFontFace sans(toolkit_font_0_begin);
  static const CFontFace mono(toolkit_font_1_begin);
  constexpr std::string_view kCourierNew = "courier new";
  // Only "courier new", in any letter case, picks the monospaced face; every other name gets the
  // sans face.
  const bool courier = name.size() == kCourierNew.size() &&
                       strncasecmp(name.data(), kCourierNew.data(), name.size()) == 0;
  return courier ? mono : sans;
}

// Sizes beyond any window are pinned, which keeps glyph boxes in int range.
double CFontFace::scale(double size) const noexcept {
  constexpr double kLargestSize = 10000.0;
  // The factor from font units to pixels makes an em size pixels tall; negative sizes are pinned
  // to 0.
  const double pinned = std::clamp(size, 0.0, kLargestSize);
  return stbtt_ScaleForMappingEmToPixels(info_.get(), static_cast<float>(pinned));
}

double CFontFace::advance(char32_t code, double size) const noexcept {
  int advanceWidth = 0;
  int leftBearing = 0;
  stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(code), &advanceWidth, &leftBearing);
  return advanceWidth * scale(size);
}

double CFontFace::ascent(double size) const noexcept { return ascent_ * scale(size); }

// stb reports descent as a negative number, so it is negated into a positive distance below the
// baseline.
double CFontFace::descent(double size) const noexcept { return -descent_ * scale(size); }

CGlyphImage CFontFace::render(char32_t code, double size, double x, double y,
                              const CRect& visible) const {
  CGlyphImage image;
  // Zero, negative and NaN sizes render nothing.
  if (!(size > 0.0)) return image;
  const float s = static_cast<float>(scale(size));
  // The whole-pixel part of the pen becomes the box origin and the fraction goes to stb as a
  // subpixel shift: x 12.25 gives origin 12 and shift 0.25.
  const double originX = std::floor(x);
  const double originY = std::floor(y);
  const auto shiftX = static_cast<float>(x - originX);
  const auto shiftY = static_cast<float>(y - originY);
  const int glyph = stbtt_FindGlyphIndex(info_.get(), static_cast<int>(code));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(info_.get(), glyph, s, s, shiftX, shiftY, &x0, &y0, &x1, &y1);
  const int boxLeft = static_cast<int>(originX) + x0;
  const int boxTop = static_cast<int>(originY) + y0;
  // The glyph box is cut to visible, so the coverage buffer holds only the part that will be
  // blended.
  image.left = std::max(boxLeft, TruncatedPixel(visible.left));
  image.top = std::max(boxTop, TruncatedPixel(visible.top));
  image.width = std::min(boxLeft + (x1 - x0), TruncatedPixel(visible.right)) - image.left;
  image.height = std::min(boxTop + (y1 - y0), TruncatedPixel(visible.bottom)) - image.top;
  if (image.width <= 0 || image.height <= 0) return {};
  image.coverage.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(info_.get(), glyph, &vertices);
  stbtt__bitmap target{image.width, image.height, image.width, image.coverage.data()};
  // The offset grows by what the cut took from the box's left and top, so the kept part lands in
  // the buffer where it lay in the whole glyph; 0.35 is the curve flatness in pixels and 1 makes
  // rows run downward.
  stbtt_Rasterize(&target, 0.35f, vertices, count, s, s, shiftX, shiftY,
                  x0 + (image.left - boxLeft), y0 + (image.top - boxTop), 1, nullptr);
  // The vertex list stb allocated is given back once it has been rasterized.
  stbtt_FreeShape(info_.get(), vertices);
  return image;
}
