// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/draw_context.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/font_desc.h"
#include "gui/toolkit/font_engine.h"
#include "gui/toolkit/rasterizer.h"
#include "gui/toolkit/scale.h"
#include "gui/toolkit/shapes.h"
#include "gui/toolkit/utf8.h"

namespace {

// kDrawFilledAndStroked passes both tests, so the drawing methods fill first and then stroke over
// the fill.
bool Fills(std::int32_t style) { return style == kDrawFilled || style == kDrawFilledAndStroked; }
bool Strokes(std::int32_t style) {
  return style == kDrawStroked || style == kDrawFilledAndStroked;
}

// The rectangle on whole pixels, corners in either order.
CRect WholePixelBox(const CRect& rect) {
  // Normalizing before truncating works on the true left and top: {10.7, 5, 2.3, 8} becomes {2.3,
  // 5, 10.7, 8} and then {2, 5, 10, 8}.
  const CRect r = rect.normalized();
  return {static_cast<double>(TruncatedPixel(r.left)), static_cast<double>(TruncatedPixel(r.top)),
          static_cast<double>(TruncatedPixel(r.right)),
          static_cast<double>(TruncatedPixel(r.bottom))};
}

// Called with by 1.0 for the inner edge of a one-unit outline; a box 2 units or less across would
// come out inverted, which HasHole rules out.
CRect Inset(const CRect& r, double by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// A one-pixel outline needs room for a hole; a thinner shape is all outline.
bool HasHole(const CRect& box) { return box.getWidth() > 2.0 && box.getHeight() > 2.0; }

// An end before the start wraps once: start 300 and end 30 give -270 + 360 = 90 degrees. Equal
// angles give 0, a difference below -360 stays negative, sweeps over 360 are capped at 360, and a
// non-finite sweep becomes 0.
double SweepDegrees(float startAngle, float endAngle) {
  double sweep = static_cast<double>(endAngle) - static_cast<double>(startAngle);
  if (sweep < 0.0) sweep += 360.0;
  return std::isfinite(sweep) ? std::min(sweep, 360.0) : 0.0;
}

}  // namespace

// The clip is cut to whole pixels and to the buffer, so a pixel kept inside clip_ lies inside
// target; a clip wholly outside the buffer leaves clip_ empty.
CDrawContext::CDrawContext(CPixelBuffer& target, const CRect& clip, double scale) noexcept
    : target_(target),
      clip_(WholePixelBox(clip).intersection(
          {0.0, 0.0, static_cast<double>(target.width()), static_cast<double>(target.height())})),
      scale_(scale) {}

CDrawContext::~CDrawContext() {
  // The one reference the context holds on its font, taken in setFont, is given back here.
  if (font_ != nullptr) font_->forget();
}

void CDrawContext::fillContours(std::initializer_list<const std::vector<CPoint>*> contours,
                                const CColor& color, bool antialias) {
  // With an empty clip nothing could be written, so no rasterizer is built.
  if (clip_.isEmpty()) return;
  CCoverageRasterizer rasterizer(clip_);
  // All contours share one rasterizer, so an inner contour wound the other way (shapes::Reversed)
  // cuts a hole rather than being drawn twice.
  for (const std::vector<CPoint>* contour : contours) rasterizer.addContour(*contour);
  rasterizer.render(antialias, [&](int x, int y, int coverage) {
    target_.blend(x, y, color, coverage);
  });
}

void CDrawContext::strokeBox(const CRect& box, const std::vector<CPoint>& outer,
                             const std::vector<CPoint>& inner) {
  // With a hole, the outer contour and the reversed inner one make a one-unit ring; without room
  // for one, the whole outer shape is filled in the frame colour.
  if (HasHole(box)) {
    fillContours({&outer, &inner}, frameColor_, antialiased());
  } else {
    fillContours({&outer}, frameColor_, antialiased());
  }
}

void CDrawContext::lineTo(const CPoint& point) {
  // Whole view pixels are addressed by their centres.
  const CPoint from = pixels(CPoint{TruncatedPixel(pen_.x) + 0.5, TruncatedPixel(pen_.y) + 0.5});
  const CPoint to = pixels(CPoint{TruncatedPixel(point.x) + 0.5, TruncatedPixel(point.y) + 0.5});
  const std::vector<CPoint> band = shapes::LineBand(from, to, scale_);
  fillContours({&band}, frameColor_, antialiased());
  // The pen keeps the unsnapped point, so the next line snaps it again in the same way.
  pen_ = point;
}

void CDrawContext::drawRect(const CRect& rect, std::int32_t style) {
  if (Fills(style)) {
    // The fill uses the exact scaled rectangle, so a fractional edge gets partial coverage, while
    // the stroke uses the whole-pixel box.
    const std::vector<CPoint> area = shapes::Rectangle(pixels(rect.normalized()));
    fillContours({&area}, fillColor_, antialiased());
  }
  if (Strokes(style)) {
    const CRect box = WholePixelBox(rect);
    // Outer edge on the box, inner edge one unit in and reversed: at scale 2, box {0, 0, 10, 10}
    // gives an outer square 0 to 20 and an inner one 2 to 18 in pixels.
    strokeBox(box, shapes::Rectangle(pixels(box)),
              shapes::Reversed(shapes::Rectangle(pixels(Inset(box, 1.0)))));
  }
}

void CDrawContext::drawEllipse(const CRect& rect, std::int32_t style) {
  const CRect box = WholePixelBox(rect);
  // Unlike drawRect, the fill also takes the whole-pixel box, and the stroke reuses this same
  // outer contour.
  const std::vector<CPoint> outer = shapes::EllipseArc(pixels(box), 0.0, 360.0);
  if (Fills(style)) fillContours({&outer}, fillColor_, antialiased());
  if (Strokes(style)) {
    strokeBox(box, outer,
              shapes::Reversed(shapes::EllipseArc(pixels(Inset(box, 1.0)), 0.0, 360.0)));
  }
}

void CDrawContext::drawArc(const CRect& rect, float startAngle, float endAngle,
                           std::int32_t style) {
  const double sweep = SweepDegrees(startAngle, endAngle);
  // Zero and negative sweeps draw nothing.
  if (!(sweep > 0.0)) return;
  const CRect box = WholePixelBox(rect);
  const CRect area = pixels(box);
  const std::vector<CPoint> arc = shapes::EllipseArc(area, startAngle, sweep);
  if (Fills(style)) {
    // The pie starts at the ellipse's centre in pixels and then follows the arc, so the filled
    // contour closes back through the centre.
    std::vector<CPoint> pie{{(area.left + area.right) / 2.0, (area.top + area.bottom) / 2.0}};
    pie.insert(pie.end(), arc.begin(), arc.end());
    fillContours({&pie}, fillColor_, antialiased());
  }
  if (Strokes(style)) {
    std::vector<CPoint> band = arc;
    // The inner arc is appended backwards, so the band runs out along the outer arc and back along
    // the inner one as a single contour; without room for a hole only the outer arc is filled.
    if (HasHole(box)) {
      const std::vector<CPoint> inner =
          shapes::EllipseArc(pixels(Inset(box, 1.0)), startAngle, sweep);
      band.insert(band.end(), inner.rbegin(), inner.rend());
    }
    fillContours({&band}, frameColor_, antialiased());
  }
}

// The whole view pixel: at scale 2, a square of four.
void CDrawContext::drawPoint(const CPoint& point, const CColor& color) noexcept {
  const int x = TruncatedPixel(point.x);
  const int y = TruncatedPixel(point.y);
  const CRect square{static_cast<double>(ScaledPixel(x, scale_)),
                     static_cast<double>(ScaledPixel(y, scale_)),
                     static_cast<double>(ScaledPixel(x + 1, scale_)),
                     static_cast<double>(ScaledPixel(y + 1, scale_))};
  // The scaled square is cut to the clip, so a point outside it writes nothing.
  const CRect visible = square.intersection(clip_);
  for (int row = static_cast<int>(visible.top); row < static_cast<int>(visible.bottom); ++row) {
    for (int column = static_cast<int>(visible.left); column < static_cast<int>(visible.right);
         ++column) {
      target_.blend(column, row, color, 255);
    }
  }
}

void CDrawContext::setFont(CFontDesc* font, std::int32_t size, std::int32_t style) {
  if (font == nullptr) return;
  CFontDesc* chosen = font;
  // When size and style already match, the caller's descriptor is shared by taking a reference;
  // otherwise a new one with the same name is made and the caller's font is left as it is.
  if (font->getSize() == size && font->getStyle() == style) {
    font->remember();
  } else {
    chosen = new CFontDesc(font->getName(), size, style);
  }
  // The old font is let go only after the new one is held, so setting the font already in use
  // (remember, then forget) never frees it.
  if (font_ != nullptr) font_->forget();
  font_ = chosen;
}

double CDrawContext::getStringWidth(const char* text) const {
  // -1 tells a missing font or text apart from the 0 an empty text gives.
  if (font_ == nullptr || text == nullptr) return -1.0;
  double width = 0.0;
  // Advances at the font size are summed with no adjustment between pairs: three letters of
  // advance 5.5 give 16.5.
  for (const char32_t code : DecodeUtf8(text)) width += font_->face().advance(code, font_->getSize());
  return width;
}

void CDrawContext::drawString(const char* text, const CPoint& point, bool antialias) {
  // Only the context's clip bounds this text.
  drawGlyphs(text, point, clip_, antialias);
}

void CDrawContext::drawString(const char* text, const CRect& rect, std::int32_t align,
                              bool antialias) {
  if (font_ == nullptr || text == nullptr) return;
  const CRect box = rect.normalized();
  const CFontFace& face = font_->face();
  const double size = font_->getSize();
  // The line box (ascent plus descent) is centred in rect and the baseline set ascent below its
  // top: a 20-unit rect with ascent 9 and descent 3 gives a baseline at top + 4 + 9 = top + 13.
  const double lineHeight = face.ascent(size) + face.descent(size);
  CPoint origin{box.left, box.top + (box.getHeight() - lineHeight) / 2.0 + face.ascent(size)};
  // Any align other than centre and right keeps the text at box.left; text wider than the rect
  // starts left of it when centred or right-aligned, and the clip cuts it.
  if (align == kCenterText) origin.x += (box.getWidth() - getStringWidth(text)) / 2.0;
  if (align == kRightText) origin.x = box.right - getStringWidth(text);
  // The rect in pixels, brought to whole pixels and cut to the context clip, bounds the glyphs.
  drawGlyphs(text, origin, WholePixelBox(pixels(box)).intersection(clip_), antialias);
}

// The letters are drawn at their size in pixels: sharp at every scale.
void CDrawContext::drawGlyphs(const char* text, const CPoint& origin, const CRect& visible,
                              bool antialias) {
  if (font_ == nullptr || text == nullptr || visible.isEmpty()) return;
  const CFontFace& face = font_->face();
  // Size and origin are scaled here, so glyphs are rendered at their size in pixels rather than
  // drawn small and enlarged.
  const double size = font_->getSize() * scale_;
  double x = PinnedCoordinate(origin.x * scale_);
  const double y = PinnedCoordinate(origin.y * scale_);
  for (const char32_t code : DecodeUtf8(text)) {
    // Once x reaches the right edge of visible, the rest of the text is not rendered.
    if (x >= visible.right) break;
    blendGlyph(face.render(code, size, x, y, visible), antialias);
    // x keeps its fraction, so each following glyph is rendered at its subpixel position.
    x += face.advance(code, size);
  }
}

void CDrawContext::blendGlyph(const CGlyphImage& glyph, bool antialias) noexcept {
  for (int row = 0; row < glyph.height; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      int coverage = glyph.coverage[static_cast<std::size_t>(row * glyph.width + column)];
      // Without antialiasing, coverage becomes all or nothing at the half-way mark of 128.
      if (!antialias) coverage = coverage >= 128 ? 255 : 0;
      // glyph.left and glyph.top are already in the target's pixels and inside visible, so each
      // pixel is blended where it lies.
      if (coverage > 0) target_.blend(glyph.left + column, glyph.top + row, fontColor_, coverage);
    }
  }
}

// The destination's corner goes where the view pixel falls at the context's
// scale, the image's parts where they fall at its density, so a frame of a
// strip at 1.5x (172.5 pixels rounded to 173) is found whole at 173 k.
void CDrawContext::drawImage(const CPackedImage& image, const CRect& dest, const CPoint& offset,
                             std::uint8_t alpha, const CPoint& density) noexcept {
  const int viewLeft = TruncatedPixel(dest.left);
  const int viewTop = TruncatedPixel(dest.top);
  const int left = ScaledPixel(viewLeft, scale_);
  const int top = ScaledPixel(viewTop, scale_);
  // The width is taken in whole view pixels and then scaled by density: dest from 10 to 40 at
  // density 2 spans 60 pixels from the scaled corner.
  const int right = left + ScaledPixel(TruncatedPixel(dest.right) - viewLeft, density.x);
  const int bottom = top + ScaledPixel(TruncatedPixel(dest.bottom) - viewTop, density.y);
  // Target x plus sourceLeft is the image column read for it, and the same holds for y with
  // sourceTop.
  const int sourceLeft = ScaledPixel(TruncatedPixel(offset.x), density.x) - left;
  const int sourceTop = ScaledPixel(TruncatedPixel(offset.y), density.y) - top;
  // The run is cut by dest, by the clip and by both edges of the image, so every row and column
  // read lies inside the image.
  const int fromX = std::max({left, static_cast<int>(clip_.left), -sourceLeft});
  const int fromY = std::max({top, static_cast<int>(clip_.top), -sourceTop});
  const int toX = std::min({right, static_cast<int>(clip_.right), image.width() - sourceLeft});
  const int toY = std::min({bottom, static_cast<int>(clip_.bottom), image.height() - sourceTop});
  for (int y = fromY; y < toY; ++y) {
    // Only the row's kept pixels: the rest are clear and change nothing.
    const CPackedImage::Row row = image.row(y + sourceTop);
    // row.first to row.last is the row's kept span in image columns; subtracting sourceLeft turns
    // it into target x.
    const int from = std::max(fromX, row.first - sourceLeft);
    const int to = std::min(toX, row.last - sourceLeft);
    if (from >= to) continue;
    // Four bytes a pixel, counted from row.first, where row.pixels begins.
    const std::uint8_t* source = row.pixels + (from + sourceLeft - row.first) * 4;
    // A fully opaque row at full alpha is copied byte for byte; every other row is blended.
    if (row.opaque && alpha == 255) {
      std::copy_n(source, static_cast<std::size_t>(to - from) * 4, target_.pixel(from, y));
    } else {
      target_.blendRow(from, y, source, to - from, alpha);
    }
  }
}
