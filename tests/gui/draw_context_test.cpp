// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gui/toolkit/draw_context.h"

namespace {

constexpr CColor kWhite{255, 255, 255, 255};

// The rectangle covering the whole buffer, given to each context as its drawing area so that no
// shape in these tests is clipped by the area itself.
CRect Whole(const CPixelBuffer& buffer) {
  return {0, 0, static_cast<double>(buffer.width()), static_cast<double>(buffer.height())};
}

// Channel 3 is alpha. Undrawn pixels read 0 here, so with white paint a pixel's alpha is how much
// of it a shape covers.
int AlphaAt(const CPixelBuffer& buffer, int x, int y) { return buffer.pixel(x, y)[3]; }

// Adds each pixel's alpha as a fraction of 255, so the result is in whole pixels. For example, an
// opaque 5 by 5 square gives 25.0 and a half-covered pixel adds 0.5.
double CoveredArea(const CPixelBuffer& buffer) {
  double area = 0.0;
  for (int y = 0; y < buffer.height(); ++y) {
    for (int x = 0; x < buffer.width(); ++x) area += AlphaAt(buffer, x, y) / 255.0;
  }
  return area;
}

// White shapes at scale (pixels to the view unit) in a buffer of 24 view
// units square.
CPixelBuffer Filled(std::int32_t mode, auto draw, double scale = 1.0) {
  // The buffer is 24 view units on a side, so scale 2 gives a 48 by 48 pixel buffer.
  const int side = static_cast<int>(24 * scale);
  CPixelBuffer buffer(side, side);
  CDrawContext context(buffer, Whole(buffer), scale);
  context.setDrawMode(mode);
  context.setFillColor(kWhite);
  context.setFrameColor(kWhite);
  // The mode and both colours are set before the shape is drawn, so fills and outlines alike come
  // out opaque white.
  draw(context);
  return buffer;
}

}  // namespace

// The box {2, 2, 22, 22} is a circle of radius 10 centred on (12, 12), with area pi * 100, about
// 314.16. Pixel (2, 2) lies in the box's corner, outside the circle, so its alpha must be 0.
TEST(DrawContextTest, AntiAliasedEllipseCoversItsAreaWithSoftEdges) {
  const CPixelBuffer buffer = Filled(kAntiAliasDrawMode, [](CDrawContext& c) {
    c.drawEllipse({2, 2, 22, 22}, kDrawFilled);
  });
  EXPECT_NEAR(CoveredArea(buffer), std::numbers::pi * 100.0, 0.3);
  EXPECT_EQ(AlphaAt(buffer, 12, 12), 255);
  EXPECT_EQ(AlphaAt(buffer, 2, 2), 0);
  int partial = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int a = AlphaAt(buffer, x, y);
      partial += a > 0 && a < 255;
      // The 24 pixels are mirrored about the centre, so column x pairs with column 23 - x and row
      // y with row 23 - y. Anti-aliasing may differ by one level between the two.
      EXPECT_NEAR(a, AlphaAt(buffer, 23 - x, y), 1) << x << "," << y;
      EXPECT_NEAR(a, AlphaAt(buffer, x, 23 - y), 1) << x << "," << y;
    }
  }
  EXPECT_GT(partial, 40);  // the whole rim is soft
}

// Mode 0 paints each pixel fully or not at all, so the area only roughly matches the true circle.
TEST(DrawContextTest, PlainEllipseHasHardEdges) {
  const CPixelBuffer buffer = Filled(0, [](CDrawContext& c) {
    c.drawEllipse({2, 2, 22, 22}, kDrawFilled);
  });
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const int a = AlphaAt(buffer, x, y);
      EXPECT_TRUE(a == 0 || a == 255) << x << "," << y;
    }
  }
  EXPECT_NEAR(CoveredArea(buffer), std::numbers::pi * 100.0, 8.0);
}

// Truncating {22.9, 22.7, 2.6, 2.2} to whole pixels gives {22, 22, 2, 2}. That is the first box
// with its corners swapped, so both circles must match byte for byte.
TEST(DrawContextTest, EllipseCornersAreTruncatedToWholePixels) {
  const CPixelBuffer exact = Filled(kAntiAliasDrawMode, [](CDrawContext& c) {
    c.drawEllipse({2, 2, 22, 22}, kDrawFilled);
  });
  const CPixelBuffer fractional = Filled(kAntiAliasDrawMode, [](CDrawContext& c) {
    c.drawEllipse({22.9, 22.7, 2.6, 2.2}, kDrawFilled);
  });
  EXPECT_EQ(exact.toStraightRgba(), fractional.toStraightRgba());
}

// The rectangle is 3 wide and 1.75 high. Pixel (1, 1) is half covered across and 0.75 covered
// down, so its alpha is 0.375 * 255 = 95.6, which rounds to 96. Pixel (2, 1) gets 0.75 * 255 =
// 191.25, which rounds to 191. Pixel (4, 2) gets 127.5, which rounds to 128. Row 3 stays empty
// because the bottom edge is exactly 3.0.
TEST(DrawContextTest, FilledRectangleKeepsFractionalEdgesAsCoverage) {
  const CPixelBuffer buffer = Filled(kAntiAliasDrawMode, [](CDrawContext& c) {
    c.drawRect({1.5, 1.25, 4.5, 3.0}, kDrawFilled);
  });
  EXPECT_EQ(AlphaAt(buffer, 1, 1), 96);   // half wide, three quarters high
  EXPECT_EQ(AlphaAt(buffer, 2, 1), 191);  // three quarters high
  EXPECT_EQ(AlphaAt(buffer, 2, 2), 255);
  EXPECT_EQ(AlphaAt(buffer, 4, 2), 128);  // half wide
  EXPECT_EQ(AlphaAt(buffer, 5, 2), 0);
  EXPECT_EQ(AlphaAt(buffer, 2, 3), 0);
  EXPECT_NEAR(CoveredArea(buffer), 3.0 * 1.75, 0.02);
}

// The box spans pixels 5 to 9 in each direction, giving 25 pixels. A one-pixel outline takes the
// 16 on the border, leaving 9 inside. Fill and outline share the same white, so the combined style
// also covers 25.
TEST(DrawContextTest, RectangleCornersInEitherOrderDrawTheSame) {
  for (const std::int32_t style : {kDrawStroked, kDrawFilled, kDrawFilledAndStroked}) {
    const CPixelBuffer forward = Filled(0, [style](CDrawContext& c) {
      c.drawRect({5, 5, 10, 10}, style);
    });
    const CPixelBuffer backward = Filled(0, [style](CDrawContext& c) {
      c.drawRect({10, 10, 5, 5}, style);
    });
    EXPECT_EQ(forward.toStraightRgba(), backward.toStraightRgba()) << "style " << style;
    EXPECT_EQ(CoveredArea(forward), style == kDrawStroked ? 16.0 : 25.0) << "style " << style;
  }
}

// The outline of {1, 1, 5, 4} covers pixels 1 to 4 across and 1 to 3 down, never column 5 or row
// 4. Only pixels (2, 2) and (3, 2) are left inside it.
TEST(DrawContextTest, OutlineRunsAlongTheInsideEdge) {
  const CPixelBuffer buffer = Filled(0, [](CDrawContext& c) { c.drawRect({1, 1, 5, 4}, kDrawStroked); });
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 7; ++x) {
      const bool inside = x >= 1 && x <= 4 && y >= 1 && y <= 3;
      const bool hole = x >= 2 && x <= 3 && y == 2;
      EXPECT_EQ(AlphaAt(buffer, x, y), inside && !hole ? 255 : 0) << x << "," << y;
    }
  }
}

// Both ends are truncated to (2, 3) and (7, 3), giving a one-pixel horizontal run in row 3,
// columns 2 to 7. The pen position still keeps the exact 7.2.
TEST(DrawContextTest, LinesJoinWholePixelsAndMoveThePen) {
  CPixelBuffer buffer(12, 8);
  CDrawContext context(buffer, Whole(buffer));
  context.setFrameColor(kWhite);
  context.moveTo({2.9, 3.7});
  context.lineTo({7.2, 3.1});
  EXPECT_EQ(context.getPenPosition().x, 7.2);
  for (int x = 0; x < 12; ++x) {
    EXPECT_EQ(AlphaAt(buffer, x, 3), x >= 2 && x <= 7 ? 255 : 0) << x;
    EXPECT_EQ(AlphaAt(buffer, x, 2), 0) << x;
    EXPECT_EQ(AlphaAt(buffer, x, 4), 0) << x;
  }
}

// With y growing downward, the sweep from 0 to 90 degrees covers the quarter below and right of
// (12, 12). That quarter has area pi * 100 / 4, about 78.5.
TEST(DrawContextTest, FilledQuarterArcIsThePieSliceBelowAndRightOfTheCentre) {
  const CPixelBuffer buffer = Filled(kAntiAliasDrawMode, [](CDrawContext& c) {
    c.drawArc({2, 2, 22, 22}, 0.0f, 90.0f, kDrawFilled);
  });
  EXPECT_EQ(AlphaAt(buffer, 16, 16), 255);
  EXPECT_EQ(AlphaAt(buffer, 8, 8), 0);
  EXPECT_EQ(AlphaAt(buffer, 16, 8), 0);
  EXPECT_NEAR(CoveredArea(buffer), std::numbers::pi * 100.0 / 4.0, 0.5);
}

// Red at alpha 128 over opaque black gives red 255 * 128 / 255 = 128, and the pixel stays opaque.
// Column 2 lies outside the box {0, 0, 2, 4}, so it stays black.
TEST(DrawContextTest, ColoursBlendWithTheirAlpha) {
  CPixelBuffer buffer(4, 4);
  buffer.fill({0, 0, 4, 4}, {0, 0, 0, 255});
  CDrawContext context(buffer, Whole(buffer));
  context.setFillColor({255, 0, 0, 128});
  context.drawRect({0, 0, 2, 4}, kDrawFilled);
  EXPECT_EQ(buffer.colorAt(1, 1), (CColor{128, 0, 0, 255}));
  EXPECT_EQ(buffer.colorAt(2, 1), (CColor{0, 0, 0, 255}));
}

// The point truncates to pixel (2, 1) and fills exactly one pixel. Reading a pixel back gives
// opaque black whatever was drawn there, and drawing a point with its own colour leaves the frame
// colour at opaque black.
TEST(DrawContextTest, PointsSetOnePixelAndReadBackAsOpaqueBlack) {
  CPixelBuffer buffer(4, 4);
  CDrawContext context(buffer, Whole(buffer));
  context.drawPoint({2.8, 1.2}, {10, 20, 30, 255});
  EXPECT_EQ(buffer.colorAt(2, 1), (CColor{10, 20, 30, 255}));
  EXPECT_EQ(CoveredArea(buffer), 1.0);
  EXPECT_EQ(context.getPoint({2, 1}), (CColor{0, 0, 0, 255}));
  EXPECT_EQ(context.getFrameColor(), (CColor{0, 0, 0, 255}));
}

// The clip {2, 2, 6, 6} covers pixels 2 to 5 each way, 16 in all. Shapes with huge, reversed, NaN
// or far-off coordinates, and an arc with vast angles, must paint only there. Pixels (1, 3) and
// (6, 3), just outside on either side, stay clear.
TEST(DrawContextTest, DrawingStaysInsideTheClipAndSurvivesFarCoordinates) {
  CPixelBuffer buffer(10, 10);
  CDrawContext context(buffer, {2, 2, 6, 6});
  context.setFillColor(kWhite);
  context.drawRect({-1e300, -1e300, 1e300, 1e300}, kDrawFilled);
  context.drawEllipse({std::nan(""), 0, 1e9, -1e9}, kDrawFilledAndStroked);
  context.drawArc({0, 0, 10, 10}, -1e30f, 1e30f, kDrawFilledAndStroked);
  context.moveTo({-1e12, 4});
  context.lineTo({1e12, 4});
  EXPECT_EQ(CoveredArea(buffer), 16.0);
  EXPECT_EQ(AlphaAt(buffer, 1, 3), 0);
  EXPECT_EQ(AlphaAt(buffer, 6, 3), 0);
}

// At scale 2 a view unit is two pixels. Filled shapes are exactly the shape
// of twice the size at scale 1; lines, outlines and points are one unit,
// two pixels, wide, so they cover four times the area (measured where
// coverage is exact, anti-aliased).
struct ScaledShape {
  const char* name;
  // Filled shapes are compared pixel for pixel with a double-size drawing at scale 1. The others
  // are compared by covered area.
  bool filled;
  // Filled shapes multiply their coordinates by unit. The outlines, line and point ignore it and
  // always draw the same view coordinates.
  void (*draw)(CDrawContext& context, double unit);
};

const ScaledShape kScaledShapes[] = {
    {"rectangle", true,
     [](CDrawContext& c, double u) {
       c.drawRect({3 * u, 2.5 * u, 9 * u, 7 * u}, kDrawFilled);
     }},
    {"ellipse", true,
     [](CDrawContext& c, double u) {
       c.drawEllipse({2 * u, 3 * u, 10 * u, 9 * u}, kDrawFilled);
     }},
    {"pie", true,
     [](CDrawContext& c, double u) {
       c.drawArc({2 * u, 2 * u, 10 * u, 10 * u}, 30.0f, 150.0f, kDrawFilled);
     }},
    {"outline", false,
     [](CDrawContext& c, double) {
       c.drawRect({5, 5, 10, 10}, kDrawStroked);
     }},
    {"ellipse outline", false,
     [](CDrawContext& c, double) {
       c.drawEllipse({2, 2, 12, 12}, kDrawStroked);
     }},
    {"line", false,
     [](CDrawContext& c, double) {
       c.moveTo({2.9, 3.7});
       c.lineTo({7.2, 9.1});
     }},
    {"point", false,
     [](CDrawContext& c, double) {
       c.drawPoint({2.8, 1.2}, kWhite);
     }},
};

// The scale-2 drawing at unit 1 is 48 pixels square, the same size as the scale-1 buffer drawn at
// unit 2. Strokes are checked only when anti-aliased, since hard edges do not scale area exactly.
TEST(DrawContextTest, AtScaleTwoFillsAreTheirDoubleAndStrokesTwoPixelsWide) {
  for (const ScaledShape& shape : kScaledShapes) {
    for (const std::int32_t mode : {0, kAntiAliasDrawMode}) {
      const CPixelBuffer atTwo = Filled(
          mode, [&](CDrawContext& c) { shape.draw(c, 1); }, 2.0);
      if (shape.filled) {
        CPixelBuffer doubled(48, 48);
        CDrawContext context(doubled, Whole(doubled));
        context.setDrawMode(mode);
        context.setFillColor(kWhite);
        shape.draw(context, 2);
        EXPECT_EQ(atTwo.toStraightRgba(), doubled.toStraightRgba())
            << shape.name << " mode " << mode;
      } else if (mode == kAntiAliasDrawMode) {
        const CPixelBuffer atOne = Filled(mode, [&](CDrawContext& c) { shape.draw(c, 1); });
        // For example, an outline covering 16 pixels at scale 1 must cover 64 plus or minus 0.32
        // at scale 2.
        EXPECT_NEAR(CoveredArea(atTwo), 4 * CoveredArea(atOne), 0.02 * CoveredArea(atOne))
            << shape.name << " mode " << mode;
      }
    }
  }
}

// The point truncates to view pixel (2, 1), which at scale 2 becomes pixels 4 and 5 across and
// rows 2 and 3 down.
TEST(DrawContextTest, AtScaleTwoAPointIsAWholeViewPixel) {
  const CPixelBuffer buffer = Filled(
      0,
      [](CDrawContext& c) {
        c.drawPoint({2.8, 1.2}, kWhite);
      },
      2.0);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(AlphaAt(buffer, x, y), x >= 4 && x < 6 && y >= 2 && y < 4 ? 255 : 0)
          << x << "," << y;
    }
  }
}
