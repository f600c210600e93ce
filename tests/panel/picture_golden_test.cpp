// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's whole picture at 1x, 1.5x and 2x, options page closed and
// open, pixel for pixel as the build that decoded every picture in full on
// its first draw drew it: a digest of the drawn frame against the one that
// build gave. A change to how pictures are stored, decoded or drawn must
// leave these as they are; a change meant to alter the artwork updates them.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "panel_plugin.h"

namespace {

// FNV-1a over the frame's premultiplied RGBA bytes.
std::uint64_t Digest(const CPixelBuffer& pixels) {
  const std::uint8_t* bytes = pixels.data();
  const std::size_t size = static_cast<std::size_t>(pixels.width()) * pixels.height() * 4;
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

struct GoldenCase {
  float scale;
  bool optionsOpen;
  std::uint64_t digest;
};

void PrintTo(const GoldenCase& c, std::ostream* out) {
  *out << c.scale << "x, options " << (c.optionsOpen ? "open" : "closed");
}

class PictureGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(PictureGoldenTest, TheFrameIsPixelForPixelAsBefore) {
  const GoldenCase& c = GetParam();
  PanelPlugin p(true, false);
  ASSERT_EQ(p.AskScale(c.scale), 1);
  p.OpenEditor();
  p.SetParameter(0, 0.6f);
  p.SetParameter(1, 0.3f);
  // Gain reduction and a working ceiling: needle, readout and lamp draw.
  p.Leveler().state.meterGain = 0.5;
  p.Leveler().state.ceiling = 2;
  p.Leveler().panel.optionsOpen = c.optionsOpen ? 1 : 0;
  p.Draws(3);
  const std::uint64_t digest = Digest(p.Draw());
  EXPECT_EQ(digest, c.digest) << "at " << c.scale << "x, options " << c.optionsOpen
                              << ": 0x" << std::hex << digest;
}

INSTANTIATE_TEST_SUITE_P(
    Scales, PictureGoldenTest,
    testing::Values(GoldenCase{1.0f, false, 0xeab69a64c77d6419},
                    GoldenCase{1.0f, true, 0x0c0801d076504ef7},
                    GoldenCase{1.5f, false, 0xa0750a7461c5427b},
                    GoldenCase{1.5f, true, 0x70ca34df757bf04f},
                    GoldenCase{2.0f, false, 0x443a8d150e9da72d},
                    GoldenCase{2.0f, true, 0x62958c259e2a1d0f}));

}  // namespace
