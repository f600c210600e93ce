// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace art {

Font::Font(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // stbtt_InitFont keeps a pointer into data_, so the buffer must outlive info_, which is why
  // copying is deleted.
  data_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  // An empty or unparsable file ends the program with status 1.
  if (data_.empty() || stbtt_InitFont(&info_, data_.data(), 0) == 0) {
    std::fprintf(stderr, "cannot read font %s\n", path.c_str());
    std::exit(1);
  }
}

// Calls visit(codepoint, pen x, baseline y, scale) for each letter.
template <typename Visit>
void Font::Layout(std::string_view text, TextStyle style, Point origin, Visit visit) const {
  // Maps the em square, not the ascent-to-descent height, to style.size.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_, style.size);
  float pen = origin.x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each byte is taken as one codepoint, so only single-byte characters come out right.
    const int letter = static_cast<unsigned char>(text[i]);
    visit(letter, pen, origin.y, scale);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_, letter, &advance, &bearing);
    const int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // Kerning applies only when a next letter exists, but tracking is added after every letter,
    // the last one included.
    const int kern = next != 0 ? stbtt_GetCodepointKernAdvance(&info_, letter, next) : 0;
    pen += static_cast<float>(advance + kern) * scale + style.tracking;
  }
}

InkBox Font::Ink(std::string_view text, TextStyle style) const {
  InkBox box{1e30f, 1e30f, -1e30f, -1e30f};
  // The layout runs at origin 0 in view units. Font y points up, so both are negated: top is
  // negative above the baseline.
  Layout(text, style, {}, [&](int letter, float pen, float, float scale) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Letters with no outline, such as a space, add no ink but still advance the pen.
    if (stbtt_GetCodepointBox(&info_, letter, &x0, &y0, &x1, &y1) == 0) return;
    box.left = std::min(box.left, pen + static_cast<float>(x0) * scale);
    box.right = std::max(box.right, pen + static_cast<float>(x1) * scale);
    box.top = std::min(box.top, -static_cast<float>(y1) * scale);
    box.bottom = std::max(box.bottom, -static_cast<float>(y0) * scale);
  });
  // When no letter has ink, an all-zero box is returned.
  return box.left > box.right ? InkBox{} : box;
}

Mask Font::Render(const Grid& grid, std::string_view text, TextStyle style, Point origin) const {
  Mask mask(grid);
  const float units = grid.Scale();
  // Size, tracking and origin are multiplied by the grid scale, so layout happens in pixels; size
  // 12 at 1.5x becomes an 18-pixel em.
  const TextStyle scaled{style.size * units, style.tracking * units};
  const Point start{origin.x * units, origin.y * units};
  std::vector<unsigned char> glyph;
  Layout(text, scaled, start, [&](int letter, float pen, float baseline, float scale) {
    const float left = std::floor(pen), top = std::floor(baseline);
    // The whole-pixel part places the bitmap and the fraction goes to stb for sub-pixel rendering;
    // pen 10.4 gives left 10 and shift 0.4.
    const float shiftX = pen - left, shiftY = baseline - top;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&info_, letter, scale, scale, shiftX, shiftY, &x0, &y0, &x1,
                                        &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    glyph.assign(static_cast<std::size_t>(w) * h, 0);
    stbtt_MakeCodepointBitmapSubpixel(&info_, glyph.data(), w, h, w, scale, scale, shiftX, shiftY,
                                      letter);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int tx = static_cast<int>(left) + x0 + x, ty = static_cast<int>(top) + y0 + y;
        // Glyph pixels that fall outside the grid are dropped.
        if (tx < 0 || ty < 0 || tx >= grid.Width() || ty >= grid.Height()) continue;
        const float cover = static_cast<float>(glyph[static_cast<std::size_t>(y) * w + x]) / 255;
        // Coverage from overlapping glyphs is added and capped at 1.
        mask.At(tx, ty) = std::min(1.0f, mask.At(tx, ty) + cover);
      }
    }
  });
  return mask;
}

Mask Font::Centred(const Grid& grid, std::string_view text, TextStyle style,
                   Point centre) const {
  const InkBox ink = Ink(text, style);
  // Moves the origin so that the ink's middle lands on centre. Ink spanning x from 0 to 40 and y
  // from −9 to 0 gives origin (centre.x − 20, centre.y + 4.5).
  const Point origin{centre.x - (ink.left + ink.right) / 2, centre.y - (ink.top + ink.bottom) / 2};
  return Render(grid, text, style, origin);
}

}  // namespace art
