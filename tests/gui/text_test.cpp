// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/font_desc.h"

namespace {

struct WidthCase {
  const char* font;
  std::int32_t size;
  const char* text;
  double width;  // from the advance widths of the font the name stands for
};

class StringWidthTest : public testing::TestWithParam<WidthCase> {};

// Ink extent and centre of what a draw left in a buffer.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
  double centreX = 0, centreY = 0;
};

Ink InkOf(const CPixelBuffer& buffer) {
  Ink ink;
  double total = 0;
  for (int y = 0; y < buffer.height(); ++y) {
    for (int x = 0; x < buffer.width(); ++x) {
      const int a = buffer.pixel(x, y)[3];
      if (a == 0) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.centreX += a * (x + 0.5);
      ink.centreY += a * (y + 0.5);
      total += a;
    }
  }
  ink.centreX /= total;
  ink.centreY /= total;
  return ink;
}

// The context draws in a descriptor of the name at size, which it keeps.
void UseFont(CDrawContext& context, const char* name, std::int32_t size) {
  CFontDesc* font = new CFontDesc(name, size, 0);
  context.setFont(font, size, 0);
  font->forget();
}

// Text in Arial 12 in a buffer of 60 x 20 view units at scale.
CPixelBuffer Text(const char* text, const CRect& rect, std::int32_t align, bool antialias = true,
                  double scale = 1.0) {
  CPixelBuffer buffer(static_cast<int>(60 * scale), static_cast<int>(20 * scale));
  CDrawContext context(buffer, {0, 0, 60 * scale, 20 * scale}, scale);
  UseFont(context, "Arial", 12);
  context.setFontColor({255, 255, 255, 255});
  context.drawString(text, rect, align, antialias);
  return buffer;
}

}  // namespace

TEST_P(StringWidthTest, FollowsTheFontMetrics) {
  const WidthCase& c = GetParam();
  CPixelBuffer buffer(1, 1);
  CDrawContext context(buffer, {0, 0, 1, 1});
  CFontDesc* font = new CFontDesc(c.font, 0, 0);
  context.setFont(font, c.size, 0);
  font->forget();
  EXPECT_NEAR(context.getStringWidth(c.text), c.width, 0.01);
}

// Arial: B 1366, u 1139, i 455, l 455, d 1139, space 569, digits 1139 per
// 2048; Courier New: 1229 for every letter.
INSTANTIATE_TEST_SUITE_P(
    Fonts, StringWidthTest,
    testing::Values(WidthCase{"Arial", 10, "Build 170206", 11957.0 / 2048.0 * 10.0},
                    WidthCase{"VERDANA", 10, "Build 170206", 11957.0 / 2048.0 * 10.0},
                    WidthCase{"No Such Font", 10, "Build 170206", 11957.0 / 2048.0 * 10.0},
                    WidthCase{"courier new", 11, "-3.5", 4 * 1229.0 / 2048.0 * 11.0},
                    WidthCase{"Arial", 11, "", 0.0},
                    WidthCase{"Arial", 0, "abc", 0.0}));

TEST(TextTest, WidthWithoutFontOrTextIsMinusOne) {
  CPixelBuffer buffer(1, 1);
  CDrawContext context(buffer, {0, 0, 1, 1});
  EXPECT_EQ(context.getStringWidth("abc"), -1.0);
  UseFont(context, "Arial", 10);
  EXPECT_EQ(context.getStringWidth(nullptr), -1.0);
}

TEST(TextTest, ContextKeepsTheGivenDescriptorOnlyWhenSizeAndStyleMatch) {
  CFontDesc* font = new CFontDesc("Arial", 0, 0);
  {
    CPixelBuffer buffer(1, 1);
    CDrawContext context(buffer, {0, 0, 1, 1});
    context.setFont(font, 0, 0);
    EXPECT_EQ(context.getFont(), font);
    EXPECT_EQ(font->getNbReference(), 2);
    context.setFont(font, 11, 0);
    EXPECT_NE(context.getFont(), font);
    EXPECT_EQ(context.getFont()->getName(), "Arial");
    EXPECT_EQ(context.getFont()->getSize(), 11);
    EXPECT_EQ(font->getNbReference(), 1);
  }
  EXPECT_EQ(font->getNbReference(), 1);
  font->forget();
}

TEST(TextTest, TextInARectIsClippedToIt) {
  const CPixelBuffer buffer = Text("WWWWWW", {0, 0, 20, 20}, kLeftText);
  const Ink ink = InkOf(buffer);
  EXPECT_LE(ink.left, 1);
  EXPECT_EQ(ink.right, 19);
}

TEST(TextTest, TextInARectIsCentredVerticallyAndPlacedByAlignment) {
  const Ink left = InkOf(Text("H", {0, 0, 60, 20}, kLeftText));
  const Ink centre = InkOf(Text("H", {0, 0, 60, 20}, kCenterText));
  const Ink right = InkOf(Text("H", {0, 0, 60, 20}, kRightText));
  EXPECT_LE(left.left, 2);
  EXPECT_NEAR(centre.centreX, 30.0, 1.0);
  EXPECT_GE(right.right, 56);
  EXPECT_NEAR(centre.centreY, 10.0, 1.5);
}

TEST(TextTest, TextAtAPointSitsOnTheBaseline) {
  CPixelBuffer buffer(40, 30);
  CDrawContext context(buffer, {0, 0, 40, 30});
  UseFont(context, "Arial", 20);
  context.drawString("Hg", CPoint{5, 20});
  const Ink ink = InkOf(buffer);
  EXPECT_NEAR(ink.top, 20 - 0.716 * 20, 1.0);  // cap height of H
  EXPECT_GT(ink.bottom, 21);                      // the descender of g
  EXPECT_NEAR(ink.left, 5 + 0.08 * 20, 1.0);      // left bearing of H
}

TEST(TextTest, PlainTextHasNoPartialPixels) {
  const CPixelBuffer buffer = Text("Build 17", {0, 0, 60, 20}, kLeftText, false);
  int ink = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 60; ++x) {
      const int a = buffer.pixel(x, y)[3];
      EXPECT_TRUE(a == 0 || a == 255);
      ink += a != 0;
    }
  }
  EXPECT_GT(ink, 30);
}

// At scale 2 the letters are drawn at twice the size in the same place,
// while widths stay in view units, so a layout is the same at every scale.
TEST(TextTest, AtScaleTwoTextIsDrawnAtTwiceItsSizeWhereItWasAndMeasuresTheSame) {
  const Ink atOne = InkOf(Text("Hg", {0, 0, 60, 20}, kCenterText));
  const Ink atTwo = InkOf(Text("Hg", {0, 0, 60, 20}, kCenterText, true, 2.0));
  EXPECT_NEAR(atTwo.bottom + 1 - atTwo.top, 2 * (atOne.bottom + 1 - atOne.top), 2);
  EXPECT_NEAR(atTwo.right + 1 - atTwo.left, 2 * (atOne.right + 1 - atOne.left), 2);
  EXPECT_NEAR(atTwo.centreX, 2 * atOne.centreX, 1.0);
  EXPECT_NEAR(atTwo.centreY, 2 * atOne.centreY, 1.0);

  CPixelBuffer buffer(2, 2);
  CDrawContext context(buffer, {0, 0, 2, 2}, 2.0);
  UseFont(context, "Arial", 10);
  EXPECT_NEAR(context.getStringWidth("Build 170206"), 11957.0 / 2048.0 * 10.0, 0.01);
}
