// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of the committed images that the editor's drawing code relies
// on: strips that change frame by frame and turn the right way, a needle
// that points at the printed scale, and quiet places for the editor's texts.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Pixels {
  int width = 0, height = 0, channels = 0;
  std::vector<unsigned char> bytes;

  const unsigned char* At(int x, int y) const {
    return &bytes[(static_cast<std::size_t>(y) * width + x) * channels];
  }
  double Level(int x, int y) const {  // luminance of RGB, or the grey channel
    const unsigned char* p = At(x, y);
    return channels >= 3 ? 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] : p[0];
  }
  double Alpha(int x, int y) const { return channels % 2 == 0 ? At(x, y)[channels - 1] : 255; }
};

Pixels Load(const std::string& name) {
  Pixels image;
  const std::string path = std::string(ZEFT_GFX_SOURCE) + "/" + name;
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &image.channels, 0);
  if (data == nullptr) {
    ADD_FAILURE() << "cannot read " << path;
    return image;
  }
  image.bytes.assign(data,
                     data + static_cast<std::size_t>(image.width) * image.height * image.channels);
  stbi_image_free(data);
  return image;
}

struct Strip {
  const char* name;
  int frameHeight;
  int frames;
};

constexpr Strip kStrips[] = {
    {"bigpot.png", 115, 100}, {"prepot.png", 35, 50}, {"needles.png", 148, 90}};

bool FramesDiffer(const Pixels& image, int frameHeight, int a, int b) {
  const std::size_t size = static_cast<std::size_t>(image.width) * frameHeight * image.channels;
  return !std::equal(image.bytes.begin() + size * a, image.bytes.begin() + size * (a + 1),
                     image.bytes.begin() + size * b);
}

TEST(Artwork, EveryStripFrameDiffersFromTheNext) {
  for (const Strip& strip : kStrips) {
    const Pixels image = Load(strip.name);
    ASSERT_EQ(image.height, strip.frameHeight * strip.frames) << strip.name;
    for (int k = 0; k + 1 < strip.frames; ++k) {
      EXPECT_TRUE(FramesDiffer(image, strip.frameHeight, k, k + 1)) << strip.name << " frame " << k;
    }
  }
}

constexpr double kPi = std::numbers::pi;
constexpr double kPivotX = 116.5,
                 kPivotY = 130.5;  // in a needle frame; (200.5, 150.5) on the panel

// Degrees clockwise from straight up of the needle's solid pixels about the pivot.
double NeedleBearing(const Pixels& needles, int frame) {
  double sx = 0, sy = 0;
  for (int y = 0; y < 148; ++y) {
    for (int x = 0; x < needles.width; ++x) {
      if (needles.Alpha(x, frame * 148 + y) < 200) continue;
      sx += x + 0.5 - kPivotX;
      sy += y + 0.5 - kPivotY;
    }
  }
  return std::atan2(sx, -sy) * 180 / kPi;
}

TEST(Artwork, NeedleSweepsFromLeftToRight) {
  const Pixels needles = Load("needles.png");
  double previous = -180;
  for (int frame = 0; frame < 90; ++frame) {
    const double bearing = NeedleBearing(needles, frame);
    EXPECT_GT(bearing, previous) << "frame " << frame;
    previous = bearing;
  }
  EXPECT_LT(NeedleBearing(needles, 0), -40);
  EXPECT_GT(NeedleBearing(needles, 89), 40);
}

// The editor shows frame 1 + 88 (1 - gain): each gain-reduction mark of the
// panel's scale must lie under the needle of the nearest frame.
TEST(Artwork, NeedlePointsAtTheScaleMarks) {
  const Pixels needles = Load("needles.png");
  const Pixels panel = Load("bg.png");
  for (const double decibels : {0.0, 1.0, 3.0, 6.0, 10.0, 20.0, 30.0}) {
    const double gain = std::pow(10.0, -decibels / 20);
    const int frame = static_cast<int>(std::lround(1 + 88 * (1 - gain)));
    const double radians = NeedleBearing(needles, frame) * kPi / 180;
    const int x = static_cast<int>(std::floor(200.5 + 108 * std::sin(radians)));
    const int y = static_cast<int>(std::floor(150.5 - 108 * std::cos(radians)));
    double darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) darkest = std::min(darkest, panel.Level(x + dx, y + dy));
    }
    EXPECT_LT(darkest, 120) << decibels << " dB at frame " << frame;
  }
}

// Bearing, about the frame's centre, of what is lighter than in the mean of
// all frames near the rim: the white index that marks where a knob points.
double KnobBearing(const Pixels& strip, int size, int frames, int frame) {
  const double centre = size / 2.0;
  double sx = 0, sy = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) < 0.3 * size) continue;
      double mean = 0;
      for (int k = 0; k < frames; ++k) mean += strip.Level(x, k * size + y);
      const double lighter = std::max(0.0, strip.Level(x, frame * size + y) - mean / frames);
      sx += lighter * lighter * (x + 0.5 - centre);
      sy += lighter * lighter * (y + 0.5 - centre);
    }
  }
  return std::atan2(sx, -sy) * 180 / kPi;
}

// Frame 1 shows the lowest value and the last frame the highest; the panel
// prints 0 at 135 degrees left of straight up and 10 at 135 degrees right.
TEST(Artwork, KnobsTurnClockwiseOverTheirScale) {
  for (const Strip& strip : {kStrips[0], kStrips[1]}) {
    const Pixels image = Load(strip.name);
    const int size = strip.frameHeight, last = strip.frames - 1;
    double previous = -180;
    for (int frame = 0; frame <= last; ++frame) {
      const double bearing = KnobBearing(image, size, strip.frames, frame);
      EXPECT_GT(bearing, previous) << strip.name << " frame " << frame;
      previous = bearing;
    }
    EXPECT_NEAR(KnobBearing(image, size, strip.frames, 1), -135, 6) << strip.name;
    EXPECT_NEAR(KnobBearing(image, size, strip.frames, last), 135, 6) << strip.name;
  }
}

double Extreme(const Pixels& image, int left, int top, int right, int bottom, bool brightest) {
  double extreme = brightest ? 0 : 255;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      extreme =
          brightest ? std::max(extreme, image.Level(x, y)) : std::min(extreme, image.Level(x, y));
    }
  }
  return extreme;
}

TEST(Artwork, EditorTextsHaveQuietGround) {
  const Pixels panel = Load("bg.png");
  // Grey readout centred on x 200 from y 105; faint white build label at (15, 335).
  EXPECT_GT(Extreme(panel, 178, 104, 223, 120, false), 170);
  EXPECT_LT(Extreme(panel, 14, 333, 80, 349, true), 90);
  const Pixels options = Load("opt.png");
  EXPECT_LT(Extreme(options, 14, 333, 80, 349, true), 90);
}

TEST(Artwork, CheckBoxesAreDarkWhereTheMarkGoes) {
  const Pixels options = Load("opt.png");
  for (const int top : {151, 173, 195}) {
    EXPECT_LT(Extreme(options, 171, top + 2, 181, top + 12, true), 40) << top;
    EXPECT_EQ(options.Alpha(175, top + 7), 255) << top;
  }
}

}  // namespace
