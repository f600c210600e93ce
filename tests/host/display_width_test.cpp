// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display_width.h"

#include <gtest/gtest.h>

namespace {

// Checks that DisplayWidth counts terminal columns, not bytes, and that PadToWidth brings text up
// to 12 columns while leaving wider text as it is. A combining accent takes no column, each of the
// two wide characters takes two (2 × 2 + 4 = 8), and bytes that are not UTF-8 count one column
// each.
struct WidthCase {
  const char* text;
  int columns;
};

class DisplayWidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(DisplayWidthTest, CountsColumnsNotBytes) {
  EXPECT_EQ(host::DisplayWidth(GetParam().text), GetParam().columns);
  const std::string padded = host::PadToWidth(GetParam().text, 12);
  EXPECT_EQ(host::DisplayWidth(padded), std::max(12, GetParam().columns)) << padded;
}

INSTANTIATE_TEST_SUITE_P(Texts, DisplayWidthTest,
                         testing::Values(WidthCase{"", 0}, WidthCase{"take 1.wav", 10},
                                         WidthCase{"caf\u00e9.wav", 8},        // two bytes, one column
                                         WidthCase{"e\u0301.wav", 5},          // a combining accent
                                         WidthCase{"\u97f3\u697d.wav", 8},     // wide characters
                                         WidthCase{"bad\xff\xfe.wav", 9},      // not UTF-8: bytes
                                         WidthCase{"a-very-long-name.flac", 21}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
