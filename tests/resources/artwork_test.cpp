// SPDX-License-Identifier: GPL-3.0-or-later
// Properties of the committed images that the editor's drawing code relies
// on, at 1x and in the sharper 1.5x and 2x sets: sizes that are the 1x
// sizes scaled, strips that change frame by frame and turn the right way, a
// needle that points at the printed scale, and quiet places for the
// editor's texts.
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

// A set of the images: how many pixels it has to a 1x pixel, and its folder.
struct Scale {
  double factor;
  const char* folder;

  // A 1x length or position in pixels of this set, rounded as the
  // generator rounds sizes.
  int Px(double length) const { return static_cast<int>(std::lround(length * factor)); }
};

constexpr Scale kScales[] = {{1, "zeft_gfx"}, {1.5, "zeft_gfx@1.5x"}, {2, "zeft_gfx@2x"}};

Pixels Load(const Scale& scale, const std::string& name) {
  Pixels image;
  const std::string path = std::string(ZEFT_RESOURCES) + "/" + scale.folder + "/" + name;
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

class Artwork : public ::testing::TestWithParam<Scale> {
 protected:
  Pixels Load(const std::string& name) const { return ::Load(GetParam(), name); }
  int Px(double length) const { return GetParam().Px(length); }
};

struct Image {
  const char* name;
  int width, height;  // at 1x, of one frame
  int frames;         // stacked top to bottom
  int channels;
};

constexpr Image kImages[] = {
    {"bg.png", 400, 360, 1, 3},       {"bigpot.png", 115, 115, 100, 2},
    {"prepot.png", 35, 35, 50, 2},    {"needles.png", 232, 148, 90, 4},
    {"opt.png", 400, 360, 1, 4},      {"optbut.png", 12, 12, 1, 4},
};

// Every frame of a strip has the same whole number of pixels, so a strip
// at 1.5x has a 115-pixel frame's 172.5 rounded, times its frames.
TEST_P(Artwork, EachImageIsItsOneXSizeScaledWithItsChannels) {
  for (const Image& image : kImages) {
    const Pixels pixels = Load(image.name);
    EXPECT_EQ(pixels.width, Px(image.width)) << image.name;
    EXPECT_EQ(pixels.height, Px(image.height) * image.frames) << image.name;
    EXPECT_EQ(pixels.channels, image.channels) << image.name;
  }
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

TEST_P(Artwork, EveryStripFrameDiffersFromTheNext) {
  for (const Strip& strip : kStrips) {
    const Pixels image = Load(strip.name);
    const int frameHeight = Px(strip.frameHeight);
    ASSERT_EQ(image.height, frameHeight * strip.frames) << strip.name;
    for (int k = 0; k + 1 < strip.frames; ++k) {
      EXPECT_TRUE(FramesDiffer(image, frameHeight, k, k + 1)) << strip.name << " frame " << k;
    }
  }
}

constexpr double kPi = std::numbers::pi;
constexpr double kPivotX = 116.5,
                 kPivotY = 130.5;  // in a needle frame; (200.5, 150.5) on the panel

// Degrees clockwise from straight up of the needle's solid pixels about the pivot.
double NeedleBearing(const Scale& scale, const Pixels& needles, int frame) {
  const int height = scale.Px(148);
  double sx = 0, sy = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < needles.width; ++x) {
      if (needles.Alpha(x, frame * height + y) < 200) continue;
      sx += x + 0.5 - kPivotX * scale.factor;
      sy += y + 0.5 - kPivotY * scale.factor;
    }
  }
  return std::atan2(sx, -sy) * 180 / kPi;
}

TEST_P(Artwork, NeedleSweepsFromLeftToRight) {
  const Pixels needles = Load("needles.png");
  double previous = -180;
  for (int frame = 0; frame < 90; ++frame) {
    const double bearing = NeedleBearing(GetParam(), needles, frame);
    EXPECT_GT(bearing, previous) << "frame " << frame;
    previous = bearing;
  }
  EXPECT_LT(NeedleBearing(GetParam(), needles, 0), -40);
  EXPECT_GT(NeedleBearing(GetParam(), needles, 89), 40);
}

// The editor shows frame 1 + 88 (1 - gain): each gain-reduction mark of the
// panel's scale must lie under the needle of the nearest frame.
TEST_P(Artwork, NeedlePointsAtTheScaleMarks) {
  const Pixels needles = Load("needles.png");
  const Pixels panel = Load("bg.png");
  const double scale = GetParam().factor;
  const int reach = Px(1);  // a 1x pixel around the point
  for (const double decibels : {0.0, 1.0, 3.0, 6.0, 10.0, 20.0, 30.0}) {
    const double gain = std::pow(10.0, -decibels / 20);
    const int frame = static_cast<int>(std::lround(1 + 88 * (1 - gain)));
    const double radians = NeedleBearing(GetParam(), needles, frame) * kPi / 180;
    const int x = static_cast<int>(std::floor((200.5 + 108 * std::sin(radians)) * scale));
    const int y = static_cast<int>(std::floor((150.5 - 108 * std::cos(radians)) * scale));
    double darkest = 255;
    for (int dy = -reach; dy <= reach; ++dy) {
      for (int dx = -reach; dx <= reach; ++dx) {
        darkest = std::min(darkest, panel.Level(x + dx, y + dy));
      }
    }
    EXPECT_LT(darkest, 120) << decibels << " dB at frame " << frame;
  }
}

// The level of each pixel of a frame, averaged over all frames of a strip.
std::vector<double> MeanFrame(const Pixels& strip, int size, int frames) {
  std::vector<double> mean(static_cast<std::size_t>(size) * size, 0.0);
  for (int k = 0; k < frames; ++k) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) mean[y * size + x] += strip.Level(x, k * size + y) / frames;
    }
  }
  return mean;
}

// Bearing, about the frame's centre, of what is lighter than in the mean of
// all frames near the rim: the white index that marks where a knob points.
double KnobBearing(const Pixels& strip, int size, const std::vector<double>& mean, int frame) {
  const double centre = size / 2.0;
  double sx = 0, sy = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (std::hypot(x + 0.5 - centre, y + 0.5 - centre) < 0.3 * size) continue;
      const double lighter = std::max(0.0, strip.Level(x, frame * size + y) - mean[y * size + x]);
      sx += lighter * lighter * (x + 0.5 - centre);
      sy += lighter * lighter * (y + 0.5 - centre);
    }
  }
  return std::atan2(sx, -sy) * 180 / kPi;
}

// Frame 1 shows the lowest value and the last frame the highest; the panel
// prints 0 at 135 degrees left of straight up and 10 at 135 degrees right.
TEST_P(Artwork, KnobsTurnClockwiseOverTheirScale) {
  for (const Strip& strip : {kStrips[0], kStrips[1]}) {
    const Pixels image = Load(strip.name);
    const int size = Px(strip.frameHeight), last = strip.frames - 1;
    const std::vector<double> mean = MeanFrame(image, size, strip.frames);
    double previous = -180;
    for (int frame = 0; frame <= last; ++frame) {
      const double bearing = KnobBearing(image, size, mean, frame);
      EXPECT_GT(bearing, previous) << strip.name << " frame " << frame;
      previous = bearing;
    }
    EXPECT_NEAR(KnobBearing(image, size, mean, 1), -135, 6) << strip.name;
    EXPECT_NEAR(KnobBearing(image, size, mean, last), 135, 6) << strip.name;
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

TEST_P(Artwork, EditorTextsHaveQuietGround) {
  const Pixels panel = Load("bg.png");
  // Grey readout centred on x 200 from y 105; faint white build label at (15, 335).
  EXPECT_GT(Extreme(panel, Px(178), Px(104), Px(223), Px(120), false), 170);
  EXPECT_LT(Extreme(panel, Px(14), Px(333), Px(80), Px(349), true), 90);
  const Pixels options = Load("opt.png");
  EXPECT_LT(Extreme(options, Px(14), Px(333), Px(80), Px(349), true), 90);
}

TEST_P(Artwork, CheckBoxesAreDarkWhereTheMarkGoes) {
  const Pixels options = Load("opt.png");
  for (const int top : {151, 173, 195}) {
    EXPECT_LT(Extreme(options, Px(171), Px(top + 2), Px(181), Px(top + 12), true), 40) << top;
    EXPECT_EQ(options.Alpha(Px(175), Px(top + 7)), 255) << top;
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, Artwork, ::testing::ValuesIn(kScales), [](const auto& info) {
  return info.param.factor == 1 ? std::string("At1x")
                                : info.param.factor == 1.5 ? std::string("At1_5x")
                                                           : std::string("At2x");
});

}  // namespace
