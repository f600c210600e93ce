// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// An id for platform::ResourceData, the file name, and the expected size of the whole file, every
// frame stacked.
struct Image {
  int id;
  const char* name;
  int width, height, channels;
};

// Strip heights are whole stacks: 11500 = 100 × 115, 1750 = 50 × 35, 13320 = 90 × 148.
constexpr Image kImages[] = {
    {0, "bg.png", 400, 360, 3},     {1, "bigpot.png", 115, 11500, 2},
    {2, "prepot.png", 35, 1750, 2}, {3, "needles.png", 232, 13320, 4},
    {4, "opt.png", 400, 360, 4},    {5, "optbut.png", 12, 12, 4},
};

// Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class ResourceDataTest : public ::testing::TestWithParam<Image> {};

TEST_P(ResourceDataTest, HoldsTheCommittedImage) {
  const Image image = GetParam();
  const auto data = platform::ResourceData(image.id);
  // Copied into a vector so it compares with the file bytes by ==.
  const std::vector<unsigned char> bytes(data.begin(), data.end());
  EXPECT_EQ(bytes, ReadFile(std::string(ZEFT_GFX_SOURCE) + "/" + image.name));

  int width = 0, height = 0, channels = 0;
  // Reads only the header and returns 1 on success; ASSERT stops the test before comparing sizes
  // of unreadable data.
  ASSERT_EQ(
      stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels),
      1);
  EXPECT_EQ(width, image.width);
  EXPECT_EQ(height, image.height);
  EXPECT_EQ(channels, image.channels);
}

TEST_P(ResourceDataTest, FallbackFileLiesBesideTheBuild) {
  const Image image = GetParam();
  // The copy beside the build must match the source byte for byte.
  EXPECT_EQ(ReadFile(std::string(ZEFT_GFX_BESIDE) + "/" + image.name),
            ReadFile(std::string(ZEFT_GFX_SOURCE) + "/" + image.name));
}

// Each case is named by its id.
INSTANTIATE_TEST_SUITE_P(SixImages, ResourceDataTest, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::to_string(info.param.id); });

// The sharper sets hold the committed images of their folders, under the
// same ids.
TEST(ResourceData, SharperSetsHoldTheirFolders) {
  const struct {
    platform::ArtworkSet set;
    const char* folder;
  } kSets[] = {{platform::ArtworkSet::k1_5x, "zeft_gfx@1.5x"}, {platform::ArtworkSet::k2x, "zeft_gfx@2x"}};
  for (const auto& set : kSets) {
    for (const Image& image : kImages) {
      const auto data = platform::ResourceData(image.id, set.set);
      const std::vector<unsigned char> bytes(data.begin(), data.end());
      EXPECT_EQ(bytes, ReadFile(std::string(ZEFT_RESOURCES) + "/" + set.folder + "/" + image.name))
          << set.folder << " " << image.name;
    }
    // Id 6, one past the last image, is empty in each sharper set as well.
    EXPECT_TRUE(platform::ResourceData(6, set.set).empty()) << set.folder;
  }
}

TEST(ResourceData, OtherIdsAreEmpty) {
  // Ids outside 0..5, including both int extremes, give empty data.
  for (const int id : {6, 7, -1, INT_MAX, INT_MIN}) {
    EXPECT_TRUE(platform::ResourceData(id).empty()) << id;
  }
}

}  // namespace
