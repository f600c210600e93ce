// SPDX-License-Identifier: GPL-3.0-or-later
// The scales a screen may ask for, the artwork chosen for each, and images
// brought to a size no artwork was drawn at.
#include "gui/toolkit/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gui/toolkit/resample.h"

// Scales under 1 become 1 and those over 3 become 3, infinity included; zero, negatives and NaN
// give 0, no scale.
TEST(ScaleTest, AskedScalesAreKeptWithinOneToThreeAndNonsenseIsNoScale) {
  const struct {
    double asked, usable;
  } kCases[] = {
      {1.0, 1.0}, {1.5, 1.5},  {2.0, 2.0},         {1.25, 1.25},
      {0.5, 1.0}, {3.5, 3.0},  {1e300, 3.0},       {std::numeric_limits<double>::infinity(), 3.0},
      {0.0, 0.0}, {-2.0, 0.0}, {std::nan(""), 0.0}};
  // The asked value is streamed so a failure names the case.
  for (const auto& c : kCases) EXPECT_EQ(UsableScale(c.asked), c.usable) << c.asked;
}

// Artwork exists at 1, 1.5 and 2: the halfway points 1.25 and 1.75 go up to the larger set, and
// 2.5 and 3 still get 2.
TEST(ScaleTest, ArtworkIsTheNearestSetAndTheLargerOnATie) {
  const struct {
    double scale, artwork;
  } kCases[] = {{1.0, 1.0},  {1.2, 1.0}, {1.25, 1.5}, {1.5, 1.5}, {1.7, 1.5},
                {1.75, 2.0}, {2.0, 2.0}, {2.5, 2.0},  {3.0, 2.0}};
  for (const auto& c : kCases) EXPECT_EQ(ArtworkScaleFor(c.scale), c.artwork) << c.scale;
}

TEST(ResampleTest, AnEvenColourStaysEvenAtAnySize) {
  CPixelBuffer image(3, 2);
  image.fill({0, 0, 3, 2}, {200, 100, 50, 128});
  // Enlarging, shrinking and an uneven ratio such as 3 by 2 to 7 by 3 all keep the colour exact,
  // alpha included.
  for (const auto& [width, height] : {std::pair{6, 4}, {2, 2}, {7, 3}}) {
    const CPixelBuffer resized = Resampled(image, width, height);
    ASSERT_EQ(resized.width(), width);
    ASSERT_EQ(resized.height(), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        EXPECT_EQ(resized.colorAt(x, y), image.colorAt(0, 0)) << width << " " << x << "," << y;
      }
    }
  }
}

// Enlarged twice, black beside white becomes a ramp between them; a
// transparent neighbour fades the colour out rather than darkening it.
TEST(ResampleTest, EnlargingBlendsNeighboursInPremultipliedColour) {
  CPixelBuffer ramp(2, 1);
  // Black beside white doubled to four pixels: both ends keep their exact levels and the third is
  // lighter than the second.
  ramp.fill({0, 0, 1, 1}, {0, 0, 0, 255});
  ramp.fill({1, 0, 2, 1}, {255, 255, 255, 255});
  const CPixelBuffer wide = Resampled(ramp, 4, 1);
  const int levels[] = {wide.colorAt(0, 0).red, wide.colorAt(1, 0).red, wide.colorAt(2, 0).red,
                        wide.colorAt(3, 0).red};
  EXPECT_EQ(levels[0], 0);
  EXPECT_GT(levels[2], levels[1]);
  EXPECT_EQ(levels[3], 255);

  CPixelBuffer edge(2, 1);
  // Only the left pixel is filled; the right one stays as made, and the far end comes out with
  // alpha 0.
  edge.fill({0, 0, 1, 1}, {255, 0, 0, 255});
  const CPixelBuffer faded = Resampled(edge, 4, 1);
  // Next to the opaque end the colour stays pure red, 255 with green 0, and alpha falls from x = 1
  // to x = 2.
  EXPECT_EQ(faded.colorAt(1, 0).red, 255);
  EXPECT_EQ(faded.colorAt(1, 0).green, 0);
  EXPECT_GT(faded.colorAt(1, 0).alpha, faded.colorAt(2, 0).alpha);
  EXPECT_EQ(faded.colorAt(3, 0).alpha, 0);
}

TEST(ResampleTest, AnEmptyImageOrSizeGivesAnEmptyImage) {
  // A default-made buffer or a zero width gives an empty result.
  EXPECT_TRUE(Resampled(CPixelBuffer(), 4, 4).isEmpty());
  EXPECT_TRUE(Resampled(CPixelBuffer(2, 2), 0, 4).isEmpty());
}
