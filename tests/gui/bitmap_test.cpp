// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "gui/toolkit/bitmap.h"
#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/image_cache.h"
#include "gui/toolkit/image_codec.h"

namespace {

// Straight-alpha pixels, one colour per row.
CPixelBuffer Rows(int width, const std::vector<CColor>& rows) {
  CPixelBuffer image(width, static_cast<int>(rows.size()));
  double y = 0;
  for (const CColor& colour : rows) {
    // Row y covers y..y+1, so row k of the buffer holds colour k.
    image.fill({0, y, static_cast<double>(width), y + 1}, colour);
    ++y;
  }
  return image;
}

std::string Fixture(const char* name, const CPixelBuffer& image) {
  const std::string path = testing::TempDir() + name;
  // EXPECT rather than ASSERT, so a failed write still returns the path and the test goes on.
  EXPECT_TRUE(WritePng(path, image));
  return path;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // An unreadable file gives an empty vector.
  return {std::istreambuf_iterator<char>(file), {}};
}

CPixelBuffer Background(int width, int height) {
  CPixelBuffer target(width, height);
  // Opaque green, so every drawn pixel shows against it and untouched pixels compare equal to
  // kGreen.
  target.fill({0, 0, double(width), double(height)}, {0, 255, 0, 255});
  return target;
}

constexpr CColor kGreen{0, 255, 0, 255};
constexpr CColor kRed{255, 0, 0, 255};

}  // namespace

TEST(BitmapTest, BlitHonoursTheImageAlphaAndAConstantAlpha) {
  const std::string path =
      Fixture("alpha.png", Rows(1, {{255, 0, 0, 255}, {0, 0, 255, 128}, {0, 0, 0, 0}}));
  // Bitmaps here are released with forget, not deleted.
  CBitmap* bitmap = new CBitmap(path);
  ASSERT_EQ(bitmap->getWidth(), 1.0);
  ASSERT_EQ(bitmap->getHeight(), 3.0);

  CPixelBuffer target = Background(2, 3);
  CDrawContext context(target, {0, 0, 2, 3});
  bitmap->draw(&context, {0, 0, 1, 3});
  bitmap->drawAlphaBlend(&context, {1, 0, 2, 3}, {}, 128);
  bitmap->forget();

  EXPECT_EQ(target.colorAt(0, 0), (CColor{255, 0, 0, 255}));
  // Blue at alpha 128 over green: blue 255*128/255 = 128, green 255*127/255 = 127.
  EXPECT_EQ(target.colorAt(0, 1), (CColor{0, 127, 128, 255}));
  EXPECT_EQ(target.colorAt(0, 2), kGreen);
  // Opaque red at a constant alpha of 128 gives red 128 and leaves green 127; the half-clear row,
  // at about 64 in all, gives blue 64 and green 191.
  EXPECT_EQ(target.colorAt(1, 0), (CColor{128, 127, 0, 255}));
  EXPECT_EQ(target.colorAt(1, 1), (CColor{0, 191, 64, 255}));
  EXPECT_EQ(target.colorAt(1, 2), kGreen);
}

// Images are blended a row at a time; each pixel must come out as it does
// on its own, whatever its neighbours are.
TEST(BitmapTest, ARowMixingOpaqueTranslucentAndClearPixelsBlendsEachPixelOnItsOwn) {
  // Opaque red, half blue, a clear pixel whose colour bytes are not zero, opaque teal, quarter
  // white and opaque red, side by side in one row.
  const std::uint8_t straight[] = {255, 0,   0,   255, 0,   0,   255, 128, 9,   9,   9,   0,
                                   0,   200, 100, 255, 255, 255, 255, 64,  255, 0,   0,   255};
  const CPixelBuffer image = CPixelBuffer::fromStraightRgba(6, 1, straight);
  for (const std::uint8_t alpha : {255, 128}) {
    CPixelBuffer drawn = Background(6, 1);
    CDrawContext context(drawn, {0, 0, 6, 1});
    context.drawImage(CPackedImage(image), {0, 0, 6, 1}, {}, alpha);
    CPixelBuffer expected = Background(6, 1);
    // The expected row is blended one pixel at a time, so any difference comes from the row path.
    for (int x = 0; x < 6; ++x) expected.blendPremultiplied(x, 0, image.pixel(x, 0), alpha);
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(drawn.colorAt(x, 0), expected.colorAt(x, 0)) << "x " << x << " alpha " << +alpha;
    }
  }
}

TEST(BitmapTest, StripFrameDrawsAtItsOwnSizeFromTheSourceOffset) {
  const CColor frames[3] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};
  const std::string path = Fixture(
      "strip.png", Rows(3, {frames[0], frames[0], frames[1], frames[1], frames[2], frames[2]}));
  std::vector<std::uint8_t> encoded = Bytes(path);
  CBitmap* bitmap = new CBitmap("test:strip", encoded);

  CPixelBuffer target = Background(8, 8);
  CDrawContext context(target, {0, 0, 8, 8});
  // The checks expect the corner floored to (4, 3), offset 2.6 to pick row 2 (frame 1), and a 3 by
  // 2 frame whatever the rectangle's fractions.
  bitmap->draw(&context, {4.7, 3.9, 7.9, 5.2}, {0.0, 2.6});  // frame 1 at (4, 3)
  bitmap->forget();

  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool inFrame = x >= 4 && x < 7 && y >= 3 && y < 5;
      EXPECT_EQ(target.colorAt(x, y), inFrame ? frames[1] : kGreen) << x << "," << y;
    }
  }
}

TEST(BitmapTest, PartsBeyondTheImageOrTheClipAreNotDrawn) {
  const std::string path = Fixture("small.png", Rows(2, {kRed, kRed}));
  CBitmap* bitmap = new CBitmap(path);
  CPixelBuffer target = Background(6, 6);
  CDrawContext context(target, {0, 0, 1, 6});
  // Offset -1 puts view column -1 on image column -1, so view column 0 shows image column 0; the
  // clip keeps only x 0, and only view rows 1 and 2 lie inside the image's two rows.
  bitmap->draw(&context, {-1, 1, 5, 5}, {-1, 0});
  bitmap->forget();
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool drawn = x >= 0 && x < 1 && y >= 1 && y < 3;
      EXPECT_EQ(target.colorAt(x, y), drawn ? kRed : kGreen) << x << "," << y;
    }
  }
}

TEST(BitmapTest, UndecodableDataGivesAnEmptyBitmapThatDrawsNothing) {
  const std::uint8_t junk[] = {1, 2, 3, 4};
  // Both bad data and a missing file give an unloaded bitmap of size zero that draws nothing.
  CBitmap* fromData = new CBitmap("test:junk", junk);
  CBitmap* fromFile = new CBitmap(testing::TempDir() + "missing.png");
  CPixelBuffer target = Background(2, 2);
  CDrawContext context(target, {0, 0, 2, 2});
  for (CBitmap* bitmap : {fromData, fromFile}) {
    EXPECT_FALSE(bitmap->isLoaded());
    EXPECT_EQ(bitmap->getWidth(), 0.0);
    EXPECT_EQ(bitmap->getHeight(), 0.0);
    bitmap->draw(&context, {0, 0, 2, 2});
    bitmap->forget();
  }
  EXPECT_EQ(target.colorAt(1, 1), kGreen);
}

TEST(ImageCacheTest, HoldersShareOneDecodedCopyUntilTheLastLetsGo) {
  int decodes = 0;
  auto decode = [&decodes] {
    ++decodes;
    return CPackedImage(CPixelBuffer(2, 2));
  };
  auto first = SharedImage("test:shared", decode);
  auto second = SharedImage("test:shared", decode);
  // Holders of one key get the same pointer while any of them lives, from one decode.
  EXPECT_EQ(first, second);
  EXPECT_EQ(decodes, 1);
  first.reset();
  second.reset();
  // Once both holders have let go the key decodes again, so the cache keeps no copy of its own.
  EXPECT_NE(SharedImage("test:shared", decode), nullptr);
  EXPECT_EQ(decodes, 2);
}

TEST(ImageCacheTest, FailuresAreNotKept) {
  int decodes = 0;
  auto failing = [&decodes] {
    ++decodes;
    return CPackedImage();
  };
  // An empty decode result gives null and is not kept, so each request decodes again.
  EXPECT_EQ(SharedImage("test:failing", failing), nullptr);
  EXPECT_EQ(SharedImage("test:failing", failing), nullptr);
  EXPECT_EQ(decodes, 2);
}

TEST(ImageCacheTest, BitmapsOfOneFileShareThePixels) {
  const std::string path = Fixture("shared.png", Rows(1, {{1, 2, 3, 255}}));
  CBitmap* first = new CBitmap(path);
  CBitmap* second = new CBitmap(path);
  EXPECT_EQ(first->pixels(), second->pixels());
  // Two bitmaps hold the pixels and nothing else owns a share.
  EXPECT_EQ(first->pixels().use_count(), 2);
  first->forget();
  second->forget();
}

namespace {

// A sharper-artwork source that hands out the encoded images it was given
// by artwork scale and counts what it is asked.
struct SharperSet {
  // Looked up by exact scale; the spans returned point into these vectors, so the set must outlive
  // every bitmap using its source.
  std::map<double, std::vector<std::uint8_t>> encoded;
  // Every request in order, found or not.
  std::vector<double> asked;

  CSharperArtwork source() {
    // Captures this, so the set must not move while the source is in use.
    return [this](double artworkScale) -> std::span<const std::uint8_t> {
      asked.push_back(artworkScale);
      const auto found = encoded.find(artworkScale);
      if (found == encoded.end()) return {};
      return found->second;
    };
  }
};

std::vector<std::uint8_t> Encoded(const char* name, const CPixelBuffer& image) {
  return Bytes(Fixture(name, image));
}

constexpr CColor kBlue{0, 0, 255, 255};
constexpr CColor kYellow{255, 255, 0, 255};

}  // namespace

// The 2x artwork is decoded on the first draw at 2x, not before, and drawn
// pixel for pixel where the view rectangle falls.
TEST(BitmapTest, AtScaleTwoTheTwoXArtworkIsDrawnPixelForPixel) {
  SharperSet sharper;
  sharper.encoded[2.0] = Encoded("sharp2x.png", Rows(4, {kRed, kBlue, kYellow, kRed}));
  const std::vector<std::uint8_t> oneX = Encoded("sharp1x.png", Rows(2, {kBlue, kBlue}));
  CBitmap* bitmap = new CBitmap("test:sharp", oneX, sharper.source());
  // Size stays in 1x units, and the 2x artwork is not asked for on construction.
  EXPECT_EQ(bitmap->getWidth(), 2.0);
  EXPECT_TRUE(sharper.asked.empty());

  CPixelBuffer target = Background(10, 10);
  // Scale 2 maps view rectangle 1..3 to pixels 2..6, where the four 2x rows land one per pixel.
  CDrawContext context(target, {0, 0, 10, 10}, 2.0);
  bitmap->draw(&context, {1, 1, 3, 3});
  bitmap->draw(&context, {1, 1, 3, 3});
  bitmap->forget();
  // Two draws, one request: the 2x picture is kept after the first.
  EXPECT_EQ(sharper.asked, std::vector<double>{2.0});
  const CColor rows[] = {kRed, kBlue, kYellow, kRed};
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      const bool drawn = x >= 2 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(target.colorAt(x, y), drawn ? rows[y - 2] : kGreen) << x << "," << y;
    }
  }
}

// At 1.5x a strip's 3-unit frames are 5 pixels (4.5 rounded) at 5 k: the
// frame a view offset names is found whole at the pixels it was drawn in.
TEST(BitmapTest, AStripFrameOfSharperArtworkIsFoundWholeWhereItsPixelsAre) {
  SharperSet sharper;
  std::vector<CColor> rows;
  // Three frames of 5 rows each, so 1.5x frame k starts at row 5k.
  for (const CColor& frame : {kRed, kBlue, kYellow}) rows.insert(rows.end(), 5, frame);
  CPixelBuffer strip(3, 15);
  for (int y = 0; y < 15; ++y) strip.fill({0, double(y), 3, y + 1.0}, rows[y]);
  sharper.encoded[1.5] = Encoded("strip1_5x.png", strip);
  CBitmap* bitmap = new CBitmap("test:strip1.5",
                                Encoded("strip1x.png", Rows(2, {kRed, kRed, kRed, kBlue, kBlue,
                                                                kBlue, kYellow, kYellow, kYellow})),
                                sharper.source());
  CPixelBuffer target = Background(9, 10);
  CDrawContext context(target, {0, 0, 9, 10}, 1.5);
  // Offset 3 names frame 1; the rectangle 2..4 by 2..5 at 1.5 lands on pixels 3..6 by 3..7.5, and
  // the checks expect 5 whole rows there.
  bitmap->draw(&context, {2, 2, 4, 5}, {0, 3});  // frame 1
  bitmap->forget();
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 9; ++x) {
      const bool drawn = x >= 3 && x < 6 && y >= 3 && y < 8;
      EXPECT_EQ(target.colorAt(x, y), drawn ? kBlue : kGreen) << x << "," << y;
    }
  }
}

// Between artwork scales the nearest artwork (the larger on a tie) is
// brought to the size; without any, the 1x picture is enlarged. Either way
// the picture covers the view size at the scale.
TEST(BitmapTest, AScaleWithoutArtworkIsMadeFromTheNearestThereIs) {
  SharperSet sharper;
  // 1.5x artwork 6 pixels square for a 4-unit picture; 1.25 sits 0.25 from both 1.0 and 1.5, so
  // the tie goes to 1.5.
  sharper.encoded[1.5] = Encoded("near1_5x.png", Rows(6, std::vector<CColor>(6, kRed)));
  const std::vector<std::uint8_t> oneX =
      Encoded("near1x.png", Rows(4, std::vector<CColor>(4, kBlue)));
  CBitmap* withArtwork = new CBitmap("test:near", oneX, sharper.source());
  CBitmap* without = new CBitmap("test:near-none", oneX);
  for (const double scale : {1.25, 3.0}) {
    const auto pixels = withArtwork->pixelsAt(scale);
    // 4 * 1.25 rounds to 5 and 4 * 3.0 is 12.
    const int side = static_cast<int>(std::lround(4 * scale));
    EXPECT_EQ(pixels->width(), side);
    EXPECT_EQ(pixels->height(), side);
    EXPECT_EQ(without->pixelsAt(scale)->width(), side);
    EXPECT_EQ(without->pixelsAt(scale)->unpacked().colorAt(side - 1, side - 1), kBlue);
  }
  EXPECT_EQ(withArtwork->pixelsAt(1.25)->unpacked().colorAt(2, 2), kRed);
  // 1.25 asks only for 1.5; 3.0 asks for 2.0, misses and takes 1.5; the second 1.25 query is
  // served without asking.
  EXPECT_EQ(sharper.asked, (std::vector<double>{1.5, 2.0, 1.5}));
  // At 1.0 the picture is the 1x pixels themselves.
  EXPECT_EQ(withArtwork->pixelsAt(1.0), withArtwork->pixels());
  withArtwork->forget();
  without->forget();
}

TEST(ImageCacheTest, BitmapsOfOneKeyShareThePictureOfAScale) {
  SharperSet sharper;
  sharper.encoded[2.0] = Encoded("shared2x.png", Rows(2, {kRed, kRed}));
  const std::vector<std::uint8_t> oneX = Encoded("shared1x.png", Rows(1, {kRed}));
  CBitmap* first = new CBitmap("test:shared-scale", oneX, sharper.source());
  CBitmap* second = new CBitmap("test:shared-scale", oneX, sharper.source());
  EXPECT_EQ(first->pixelsAt(2.0), second->pixelsAt(2.0));
  // The second bitmap of the key gets the 2x picture from the first without asking its source.
  EXPECT_EQ(sharper.asked.size(), 1u);
  first->forget();
  second->forget();
}

TEST(PackedImageTest, RowsKeepFromTheirFirstToTheirLastPixelThatIsNotClear) {
  CPixelBuffer image(6, 3);
  image.fill({1, 0, 2, 1}, kRed);
  image.fill({4, 0, 5, 1}, {0, 0, 255, 128});
  image.fill({0, 2, 6, 3}, kGreen);
  const CPackedImage packed(image);
  const struct {
    int first, kept;
    bool opaque;
  } kRows[] = {{1, 4, false}, {-1, 0, true}, {0, 6, true}};  // -1: wherever
  for (int y = 0; y < 3; ++y) {
    const CPackedImage::Row row = packed.row(y);
    if (kRows[y].first >= 0) {
      EXPECT_EQ(row.first, kRows[y].first) << y;
    }
    EXPECT_EQ(row.last - row.first, kRows[y].kept) << y;
    EXPECT_EQ(row.opaque, kRows[y].opaque) << y;
  }
  // 4 + 0 + 6 kept pixels at 4 bytes each.
  EXPECT_EQ(packed.size(), (4u + 6u) * 4u);
  // Unpacking restores the dropped pixels as clear, matching the original byte for byte.
  EXPECT_EQ(packed.unpacked().toStraightRgba(), image.toStraightRgba());
}
