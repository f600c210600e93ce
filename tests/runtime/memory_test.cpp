// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/quon_memory.h"

struct ToIntCase {
  double x;
  std::int32_t expected;
};

class ToIntTest : public testing::TestWithParam<ToIntCase> {};

TEST_P(ToIntTest, NudgesThenTruncates) { EXPECT_EQ(ToInt(GetParam().x), GetParam().expected); }

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(Examples, ToIntTest,
                         testing::Values(ToIntCase{2.99995, 3}, ToIntCase{2.9998, 2},
                                         ToIntCase{-0.99995, -1}, ToIntCase{-0.5, 0},
                                         ToIntCase{9.99995, 10}, ToIntCase{-1.5, -1},
                                         ToIntCase{1e10, kMin}, ToIntCase{3e9, kMin},
                                         ToIntCase{std::nan(""), kMin},
                                         ToIntCase{std::numeric_limits<double>::infinity(), kMin},
                                         ToIntCase{2147483647.0, 2147483647}));

TEST(MemoryTest, UntouchedCellsReadZeroAndBlocksAreSeparate) {
  CQuonMemory memory;
  // MemoryAt returns 0 for a cell never written.
  EXPECT_EQ(memory.MemoryAt(12345), 0.0);
  // Cells 65535 and 65536 lie in different blocks of 65536 cells; -1 is the last cell of block -1.
  memory.MemoryAt(65535) = 1.0;
  memory.MemoryAt(65536) = 2.0;
  memory.MemoryAt(-1) = 3.0;
  EXPECT_EQ(memory.MemoryRead(65535), 1.0);
  EXPECT_EQ(memory.MemoryRead(65536), 2.0);
  EXPECT_EQ(memory.MemoryRead(-1), 3.0);
  EXPECT_EQ(memory.MemoryRead(-65536), 0.0);  // block -1, cell 0
  EXPECT_EQ(memory.BlockIfPresent(-65537), nullptr);  // block -2
  EXPECT_EQ(memory.MemoryRead(0), 0.0);
}

TEST(MemoryTest, ReadDoesNotCreateBlocks) {
  CQuonMemory memory;
  // MemoryRead of an absent block returns 0 without making the block.
  EXPECT_EQ(memory.MemoryRead(200000), 0.0);
  EXPECT_EQ(memory.BlockIfPresent(200000), nullptr);
}

TEST(MemoryTest, ReferencesStayValidWhenOtherBlocksAreMade) {
  CQuonMemory memory;
  // The reference is still used after two other blocks are made, one at the int32 minimum.
  double& cell = memory.MemoryAt(5);
  memory.MemoryAt(200000) = 7.0;
  memory.MemoryAt(kMin) = 8.0;
  cell = 4.0;
  EXPECT_EQ(memory.MemoryRead(5), 4.0);
  EXPECT_EQ(memory.MemoryRead(ToInt(std::nan(""))), 8.0);
}

TEST(MemoryTest, ClearMakesEveryCellZeroAgain) {
  CQuonMemory memory;
  memory.MemoryAt(1000) = 1.5;
  memory.MemoryAt(-70000) = 2.5;
  memory.ClearMemory();
  EXPECT_EQ(memory.MemoryRead(1000), 0.0);
  EXPECT_EQ(memory.MemoryRead(-70000), 0.0);
  EXPECT_EQ(memory.BlockIfPresent(1000), nullptr);
}
