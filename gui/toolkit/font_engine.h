// SPDX-License-Identifier: GPL-3.0-or-later
// TrueType faces built into the library, measured and rasterised with
// stb_truetype. Sizes are pixels per em.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/toolkit/geometry.h"

struct stbtt_fontinfo;

// One glyph's coverage (0..255 per pixel) and where its top-left pixel lies.
struct CGlyphImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

class CFontFace {
 public:
  // Liberation Mono stands for "Courier New", Liberation Sans for every
  // other name ("Arial", "Verdana" and names the library lacks); their
  // metrics match the fonts they replace. Names compare ignoring case.
  static const CFontFace& forName(std::string_view name) noexcept;

  double advance(char32_t code, double size) const noexcept;
  double ascent(double size) const noexcept;
  double descent(double size) const noexcept;  // below the baseline, positive

  // The part inside the whole-pixel rectangle `visible` of the glyph drawn with its
  // origin on the baseline at (x, y); memory stays bounded by that box
  // whatever the size.
  CGlyphImage render(char32_t code, double size, double x, double y,
                     const CRect& visible) const;

 private:
  CFontFace(const unsigned char* data) noexcept;
  ~CFontFace();
  double scale(double size) const noexcept;

  std::unique_ptr<stbtt_fontinfo> info_;
  int ascent_ = 0;
  int descent_ = 0;
};
