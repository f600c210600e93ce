// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "drawing_effect.h"
#include "gui/drawing_services.h"
#include "gui/image_services.h"
#include "gui/toolkit/font_desc.h"

namespace {

// Every service with harmless arguments; each answers 0 outside a draw.
std::vector<double> CallEveryService(CVeST* host) {
  // These are only landing places for the colour that GetPoint writes back.
  std::int32_t r = 7, g = 7, b = 7, a = 7;
  // Tests rely on the order of these 18 answers: the string width is at index 4, the font size at
  // index 5, and the bitmap last.
  return {double(VeST_SetDrawMode(host, 3)),
          double(VeST_SetFontColor(host, 1, 2, 3, 4)),
          double(VeST_SetFillColor(host, 1, 2, 3, 4)),
          double(VeST_SetFrameColor(host, 1, 2, 3, 4)),
          VeST_GetStringWidth(host, "abc"),
          double(VeST_GetFontSize(host)),
          double(VeST_MoveTo(host, 1, 1)),
          double(VeST_LineTo(host, 2, 2)),
          double(VeST_DrawRect(host, 0, 0, 5, 5, 1)),
          double(VeST_DrawEllipse(host, 0, 0, 5, 5, 1)),
          double(VeST_DrawArc(host, 0, 0, 5, 5, 0, 90, 1)),
          double(VeST_DrawString(host, "x", 0, 0, 9, 9, 0, 0)),
          double(VeST_DrawStringAt(host, "x", 0, 9, 1)),
          double(VeST_DrawStringInRect(host, "x", 0, 0, 9, 9, 0, 1)),
          double(VeST_DrawPoint(host, 1, 1, 1, 2, 3, 4)),
          double(VeST_GetPoint(host, 1, 1, &r, &g, &b, &a)),
          double(VeST_SetFont(host, "Arial", 10, 0)),
          double(VeST_DrawBitmap(nullptr, host, 0, 0, 1, 1, 0, 0))};
}

}  // namespace

// Neither a null host nor an open editor that is not drawing may act. SetFont in that state must
// add no descriptor to the font list.
TEST(DrawingServicesTest, OutsideADrawEveryServiceAnswersZeroAndChangesNothing) {
  DrawingPlugin p;
  p.dispatch(effEditOpen);
  for (CVeST* host : {static_cast<CVeST*>(nullptr), p.plugin}) {
    for (const double answer : CallEveryService(host)) EXPECT_EQ(answer, 0.0);
  }
  EXPECT_TRUE(p.plugin->fonts.empty());
}

// Inside a draw, every service answers 1 except these three. Width answers -1 because no font is
// selected, font size answers 0, and the bitmap call answers 0 because it is given no bitmap.
TEST(DrawingServicesTest, DuringADrawEveryServiceAnswersAsDone) {
  DrawingPlugin p;
  std::vector<double> answers;
  p.effect->draw = [&](DrawingEffect&) { answers = CallEveryService(p.plugin); };
  p.render();
  ASSERT_EQ(answers.size(), 18u);
  EXPECT_EQ(answers[4], -1.0);  // width before any font is selected
  // Removing index 4 twice drops both the width and the font size, so the loop below sees only the
  // services expected to answer 1.
  answers.erase(answers.begin() + 4);
  EXPECT_EQ(answers[4], 0.0);  // font size likewise
  answers.erase(answers.begin() + 4);
  EXPECT_EQ(answers.back(), 0.0);  // no bitmap to draw
  answers.pop_back();
  for (const double answer : answers) EXPECT_EQ(answer, 1.0);
}

// The second call matches "Arial" regardless of case. It reuses that descriptor, keeps the first
// spelling, and makes 10 the current size. A name with no matching font still gets its own entry,
// so the list grows to 3 in call order.
TEST(DrawingServicesTest, FontListKeepsOneDescriptorPerNameIgnoringCase) {
  DrawingPlugin p;
  std::int32_t size = 0;
  p.effect->draw = [&](DrawingEffect&) {
    VeST_SetFont(p.plugin, "Arial", 11, 0);
    VeST_SetFont(p.plugin, "ARIAL", 10, 0);
    size = VeST_GetFontSize(p.plugin);
  };
  p.render();
  ASSERT_EQ(p.plugin->fonts.size(), 1u);
  EXPECT_EQ(p.plugin->fonts[0]->getName(), "Arial");
  EXPECT_EQ(size, 10);
  p.effect->draw = [&](DrawingEffect&) {
    VeST_SetFont(p.plugin, "Courier New", 11, 0);
    VeST_SetFont(p.plugin, "no such font", 11, 0);
  };
  p.render();
  ASSERT_EQ(p.plugin->fonts.size(), 3u);
  EXPECT_EQ(p.plugin->fonts[1]->getName(), "Courier New");
}

// The first draw selects a font, yet the second draw still reports width -1. A font chosen in one
// draw does not carry into the next.
TEST(DrawingServicesTest, EachDrawStartsFromTheDefaults) {
  DrawingPlugin p;
  double width = 0.0;
  p.effect->draw = [&](DrawingEffect&) {
    width = VeST_GetStringWidth(p.plugin, "abc");
    VeST_SetFont(p.plugin, "Arial", 11, 0);
  };
  p.render();
  p.render();
  EXPECT_EQ(width, -1.0);
}

struct ColourCase {
  std::int32_t r, g, b, a;
  // The colour expected at pixel (5, 5) after the case's colour is painted over the green
  // background.
  CColor shown;
};

class ColourBytesTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourBytesTest, KeepTheirLowEightBits) {
  DrawingPlugin p;
  const ColourCase& c = GetParam();
  p.effect->draw = [&](DrawingEffect&) {
    // An opaque background fills the whole 400 by 360 editor, so a transparent or blended case
    // colour has something to show against.
    VeST_SetFillColor(p.plugin, 10, 200, 30, 255);
    VeST_DrawRect(p.plugin, 0, 0, 400, 360, 1);
    VeST_SetFillColor(p.plugin, c.r, c.g, c.b, c.a);
    VeST_DrawRect(p.plugin, 0, 0, 20, 20, 1);
  };
  EXPECT_EQ(p.render().colorAt(5, 5), c.shown);
}

// Only the low eight bits count. 256 becomes 0, 511 becomes 255 and -256 becomes 0. Alpha 256
// becomes 0, so the background shows through. Blue at alpha 128 over (10, 200, 30) gives red 10 *
// 127 / 255 = 4.98, which rounds to 5. Green gives 99.6, which rounds to 100. Blue gives 14.9 +
// 128 = 142.9, which rounds to 143.
INSTANTIATE_TEST_SUITE_P(Colours, ColourBytesTest,
                         testing::Values(ColourCase{256, 0, 0, 255, {0, 0, 0, 255}},
                                         ColourCase{511, -256, 0, 255, {255, 0, 0, 255}},
                                         ColourCase{0, 0, 255, 256, {10, 200, 30, 255}},
                                         ColourCase{0, 0, 255, 128, {5, 100, 143, 255}}));

TEST(DrawingServicesTest, RectangleCornersInEitherOrderFillTheSameArea) {
  DrawingPlugin first, second;
  first.effect->draw = [&](DrawingEffect&) {
    VeST_SetFillColor(first.plugin, 255, 255, 255, 255);
    VeST_DrawRect(first.plugin, 10, 10, 5, 5, 1);
  };
  second.effect->draw = [&](DrawingEffect&) {
    VeST_SetFillColor(second.plugin, 255, 255, 255, 255);
    VeST_DrawRect(second.plugin, 5, 5, 10, 10, 1);
  };
  EXPECT_EQ(first.render().toStraightRgba(), second.render().toStraightRgba());
}

TEST(DrawingServicesTest, GetPointAnswersOpaqueBlack) {
  DrawingPlugin p;
  std::int32_t r = 9, g = 9, b = 9, a = 9, done = 0;
  p.effect->draw = [&](DrawingEffect&) {
    VeST_SetFillColor(p.plugin, 255, 255, 255, 255);
    VeST_DrawRect(p.plugin, 0, 0, 400, 360, 1);
    // The whole editor is white, yet GetPoint must still report opaque black while answering 1.
    done = VeST_GetPoint(p.plugin, 10, 10, &r, &g, &b, &a);
  };
  p.render();
  EXPECT_EQ(done, 1);
  EXPECT_EQ((std::vector<std::int32_t>{r, g, b, a}), (std::vector<std::int32_t>{0, 0, 0, 255}));
}

// SelectFont outside a draw still records the slot's name and size and the line height. It adds no
// font descriptor, and the slot list grows just far enough to hold slot 1.
TEST(RuntimeTextTest, SelectFontKeepsTheSlotAndLineHeightEvenOutsideADraw) {
  DrawingPlugin p;
  p.effect->SelectFont(1, "Arial", 13 * 0.85);
  EXPECT_EQ(p.effect->FontSlots[1].FontName, "Arial");
  EXPECT_EQ(p.effect->FontSlots[1].FontSize, 13 * 0.85);
  // These are exact double comparisons, so the last-bit rounding of the size arithmetic is part of
  // the expectation.
  EXPECT_EQ(p.effect->TextHeight, 12.999999999999998);
  EXPECT_TRUE(p.plugin->fonts.empty());
  p.effect->SelectFont(0, "Courier New", 12 * 0.85);
  EXPECT_EQ(p.effect->TextHeight, 12.0);
  EXPECT_EQ(p.effect->FontSlots.size(), 2u);
}

// The size 13 * 0.85 = 11.05 reaches the host as 11.
TEST(RuntimeTextTest, SelectFontGivesTheHostTheWholePartOfTheSize) {
  DrawingPlugin p;
  std::int32_t size = 0;
  p.effect->draw = [&](DrawingEffect& e) {
    e.SelectFont(0, "Arial", 13 * 0.85);
    size = VeST_GetFontSize(p.plugin);
  };
  p.render();
  EXPECT_EQ(size, 11);
}

// After "a\nbc", the pen sits one line height (12) below where it started and to the right of the
// last line's width. An empty text must leave it exactly where it was.
TEST(RuntimeTextTest, DrawTextMovesThePenLineByLine) {
  DrawingPlugin p;
  double widthOfSecondLine = 0.0, penX = 0.0, penY = 0.0;
  p.effect->draw = [&](DrawingEffect& e) {
    e.SelectFont(0, "Arial", 12 * 0.85);
    widthOfSecondLine = VeST_GetStringWidth(p.plugin, "bc");
    e.PenX = 10;
    e.PenY = 20;
    e.DrawText("a\nbc");
    penX = e.PenX;
    penY = e.PenY;
    e.DrawText("");
  };
  p.render();
  EXPECT_GT(widthOfSecondLine, 5.0);
  EXPECT_EQ(penX, 10 + widthOfSecondLine);
  EXPECT_EQ(penY, 20 + 12.0);
  EXPECT_EQ(p.effect->PenX, penX);  // an empty text leaves the pen
  EXPECT_EQ(p.effect->PenY, penY);
}

TEST(RuntimeTextTest, DrawTextPutsTheSecondLineOneLineHeightLower) {
  DrawingPlugin p;
  p.effect->draw = [&](DrawingEffect& e) {
    e.SelectFont(0, "Arial", 20);
    VeST_SetFontColor(p.plugin, 255, 255, 255, 255);
    e.PenX = 0;
    e.PenY = 0;
    e.DrawText("I\nI");
  };
  const CPixelBuffer& pixels = p.render();
  auto inked = [&](int y) {
    for (int x = 0; x < 20; ++x) {
      if (pixels.pixel(x, y)[0] > 128) return true;
    }
    return false;
  };
  const double lineHeight = 20 / 0.85;
  EXPECT_TRUE(inked(12));
  EXPECT_TRUE(inked(static_cast<int>(12 + lineHeight)));
  EXPECT_FALSE(inked(static_cast<int>(2 * lineHeight + 4)));
}

// The fraction is scaled by 255, so 0.4 gives 102 and 0.2 gives 51. Values above 1 clamp to 255,
// and values below 0 or NaN give 0.
TEST(RuntimeTextTest, ColorByteScalesAndClamps) {
  EXPECT_EQ(CQuonGraphics::ColorByte(0.4), 102);
  EXPECT_EQ(CQuonGraphics::ColorByte(0.2), 51);
  EXPECT_EQ(CQuonGraphics::ColorByte(1.5), 255);
  EXPECT_EQ(CQuonGraphics::ColorByte(-0.1), 0);
  EXPECT_EQ(CQuonGraphics::ColorByte(std::nan("")), 0);
}
