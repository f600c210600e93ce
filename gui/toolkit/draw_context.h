// SPDX-License-Identifier: GPL-3.0-or-later
// What a view draws with during one draw: colours, draw mode, pen and font,
// drawing into a pixel buffer inside a clip rectangle. A fresh context
// starts from the defaults, so every draw sets what it needs. Everything is
// given in view units, which the context draws `scale` pixels large (see
// scale.h): lines and outlines one unit wide, text at its size in units.
#pragma once

#include <cstdint>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/packed_image.h"
#include "gui/toolkit/pixel_buffer.h"

class CFontDesc;
struct CGlyphImage;

// Draw mode 3 anti-aliases shapes and lines; every other mode draws plain.
constexpr std::int32_t kAntiAliasDrawMode = 3;

enum CDrawStyle : std::int32_t {
  kDrawStroked = 0,
  kDrawFilled = 1,
  kDrawFilledAndStroked = 2,
};

enum CHoriTxtAlign : std::int32_t {
  kLeftText = 0,
  kCenterText = 1,
  kRightText = 2,
};

class CDrawContext {
 public:
  // clip is in the target's pixels.
  CDrawContext(CPixelBuffer& target, const CRect& clip, double scale = 1.0) noexcept;
  ~CDrawContext();
  CDrawContext(const CDrawContext&) = delete;
  CDrawContext& operator=(const CDrawContext&) = delete;

  void setDrawMode(std::int32_t mode) noexcept { drawMode_ = mode; }
  std::int32_t getDrawMode() const noexcept { return drawMode_; }
  void setFillColor(const CColor& color) noexcept { fillColor_ = color; }
  const CColor& getFillColor() const noexcept { return fillColor_; }
  void setFrameColor(const CColor& color) noexcept { frameColor_ = color; }
  const CColor& getFrameColor() const noexcept { return frameColor_; }
  void setFontColor(const CColor& color) noexcept { fontColor_ = color; }
  const CColor& getFontColor() const noexcept { return fontColor_; }

  void moveTo(const CPoint& point) noexcept { pen_ = point; }
  const CPoint& getPenPosition() const noexcept { return pen_; }
  // A one-pixel line in the frame colour from the pen; the pen follows.
  void lineTo(const CPoint& point);

  // Corners in either order. Outlines and ellipses lie on whole pixels;
  // filled rectangles keep fractional edges as partial coverage.
  void drawRect(const CRect& rect, std::int32_t style);
  void drawEllipse(const CRect& rect, std::int32_t style);
  // Arc of the ellipse in rect from startAngle to endAngle degrees (0 at
  // three o'clock, clockwise); filled, it is the pie slice.
  void drawArc(const CRect& rect, float startAngle, float endAngle, std::int32_t style);
  void drawPoint(const CPoint& point, const CColor& color) noexcept;
  // Pixels cannot be read back: always opaque black.
  CColor getPoint(const CPoint&) const noexcept { return {0, 0, 0, 255}; }

  // The context's font becomes font's name at this size and style; a
  // descriptor of its own is made when they differ from font's.
  void setFont(CFontDesc* font, std::int32_t size, std::int32_t style);
  const CFontDesc* getFont() const noexcept { return font_; }

  // Width in view units of a UTF-8 text; -1 without a font or a text.
  double getStringWidth(const char* text) const;
  // Text with its baseline starting at point.
  void drawString(const char* text, const CPoint& point, bool antialias = true);
  // Text in rect: clipped to it, centred vertically, placed by align.
  void drawString(const char* text, const CRect& rect, std::int32_t align,
                  bool antialias = true);

  // The part of image whose top-left corner is offset, at its own size, into
  // dest (edges truncated to whole view pixels), its alpha scaled by
  // alpha / 255. The image has `density` pixels to the view unit across and
  // down (artwork drawn for the context's scale has about that many) and is
  // copied pixel for pixel, never resampled.
  void drawImage(const CPackedImage& image, const CRect& dest, const CPoint& offset,
                 std::uint8_t alpha, const CPoint& density = {1.0, 1.0}) noexcept;

  double getScale() const noexcept { return scale_; }

 private:
  bool antialiased() const noexcept { return drawMode_ == kAntiAliasDrawMode; }
  CPoint pixels(const CPoint& p) const noexcept { return {p.x * scale_, p.y * scale_}; }
  CRect pixels(const CRect& r) const noexcept {
    return {r.left * scale_, r.top * scale_, r.right * scale_, r.bottom * scale_};
  }
  void fillContours(std::initializer_list<const std::vector<CPoint>*> contours,
                    const CColor& color, bool antialias);
  // The one-unit outline of box (whole view pixels) between the contours.
  void strokeBox(const CRect& box, const std::vector<CPoint>& outer,
                 const std::vector<CPoint>& inner);
  // visible is in the target's pixels.
  void drawGlyphs(const char* text, const CPoint& origin, const CRect& visible, bool antialias);
  void blendGlyph(const CGlyphImage& glyph, bool antialias) noexcept;

  CPixelBuffer& target_;
  CRect clip_;  // in the target's pixels
  double scale_;
  std::int32_t drawMode_ = 0;
  CColor fillColor_{0, 0, 0, 255};
  CColor frameColor_{0, 0, 0, 255};
  CColor fontColor_{0, 0, 0, 255};
  CPoint pen_;
  CFontDesc* font_ = nullptr;
};
