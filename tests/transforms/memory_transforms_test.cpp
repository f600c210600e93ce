// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "runtime/quon_memory.h"
#include "runtime/transforms.h"
#include "tests/transforms/reference.h"

namespace {

constexpr std::int32_t kBlock = CQuonMemory::kBlockCells;

class MemoryTransformsTest : public testing::Test {
 protected:
  void Write(std::int32_t index, const std::vector<double>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) memory.MemoryAt(index + static_cast<std::int32_t>(i)) = values[i];
  }
  std::vector<double> Read(std::int32_t index, int count) const {
    std::vector<double> values(count);
    for (int i = 0; i < count; ++i) values[i] = memory.MemoryRead(index + i);
    return values;
  }

  CQuonMemory memory;
};

}  // namespace

// An impulse has every frequency at 1 + 0i, exactly; the odd index shows that
// any cell may start the data.
TEST_F(MemoryTransformsTest, ImpulseGivesOneEverywhere) {
  const std::int32_t index = 3;
  memory.MemoryAt(index) = 1.0;
  // 1024 complex points take 2048 interleaved cells, with the real part at even offsets and the
  // imaginary part at odd ones.
  MemoryFft(memory, index, 1024, 0);
  for (int p = 0; p < 1024; ++p) {
    ASSERT_EQ(memory.MemoryRead(index + 2 * p), 1.0) << p;
    ASSERT_EQ(memory.MemoryRead(index + 2 * p + 1), 0.0) << p;
  }
}

// x_n = e^{2πin/16} has all its energy at frequency 15 of the forward
// transform (e^{+2πi}), which the split-radix order puts at position 12;
// reordered to the usual DFT it is frequency 1.
TEST_F(MemoryTransformsTest, SingleFrequencyLandsWhereTheOrderSays) {
  const int points = 16;
  for (int n = 0; n < points; ++n) {
    memory.MemoryAt(2 * n) = std::cos(2 * std::numbers::pi * n / points);
    memory.MemoryAt(2 * n + 1) = std::sin(2 * std::numbers::pi * n / points);
  }
  MemoryFft(memory, 0, points, 0);
  for (int p = 0; p < points; ++p) {
    // Tracing reference::OutputFrequency(16, 12): since 12 ≥ 3·16/4, the result is
    // (4·OutputFrequency(4, 0) − 1 + 16) % 16, and OutputFrequency(4, 0) = 0, so the value is 15.
    EXPECT_NEAR(memory.MemoryRead(2 * p), p == 12 ? points : 0.0, 1e-13) << p;
    EXPECT_NEAR(memory.MemoryRead(2 * p + 1), 0.0, 1e-13) << p;
  }
  // Mode 4 is applied to cells that were already transformed; the spike keeps its height 16 and
  // only moves, from position 12 to position 1.
  MemoryFft(memory, 0, points, 4);
  for (int k = 0; k < points; ++k) {
    EXPECT_NEAR(memory.MemoryRead(2 * k), k == 1 ? points : 0.0, 1e-13) << k;
    EXPECT_NEAR(memory.MemoryRead(2 * k + 1), 0.0, 1e-13) << k;
  }
}

TEST_F(MemoryTransformsTest, ForwardThenInverseMultipliesByN) {
  const std::vector<double> signal = reference::RandomSignal(2 * 256, 9);
  // A negative start index is accepted like any other.
  Write(-5000, signal);
  MemoryFft(memory, -5000, 256, 0);
  MemoryFft(memory, -5000, 256, 1);
  const std::vector<double> back = Read(-5000, 2 * 256);
  // The tolerance grows with N because the round trip scales the values by 256.
  for (int i = 0; i < 2 * 256; ++i) ASSERT_NEAR(back[i], 256 * signal[i], 1e-12 * 256) << i;
}

TEST_F(MemoryTransformsTest, SizeIsRoundedDownToAPowerOfTwo) {
  const std::vector<double> signal = reference::RandomSignal(200, 4);
  Write(0, signal);
  MemoryFft(memory, 0, 100, 0);
  std::vector<double> expected = signal;
  // Exact equality holds only if the 100-point call ran the same 64-point Fft; cells 128 to 199
  // stay as they were.
  Fft(expected.data(), 64, false);
  EXPECT_EQ(Read(0, 200), expected);
}

TEST_F(MemoryTransformsTest, OtherSizesAndModesDoNothing) {
  const std::vector<double> signal = reference::RandomSignal(2 * 32768, 2);
  Write(0, signal);
  // 8 is too small, 15 rounds down to 8 and is rejected with it, and 65536 is above the 32768 that
  // still fits in a block.
  for (int size : {-1, 0, 8, 15, 65536}) MemoryFft(memory, 0, size, 0);
  // Modes 0, 1 and 4 are used elsewhere in these tests; 256 is rejected here rather than reduced
  // to its low bits as the MDCT direction is.
  for (int mode : {-1, 2, 3, 6, 256}) MemoryFft(memory, 0, 64, mode);
  EXPECT_EQ(Read(0, 2 * 32768), signal);
}

// 32768 points fill a block exactly; a range one cell further would cross
// into the next block and is left alone.
TEST_F(MemoryTransformsTest, RangesStayInsideTheirBlock) {
  const std::int32_t blockStart = 2 * kBlock;
  memory.MemoryAt(blockStart) = 1.0;
  MemoryFft(memory, blockStart, 32768, 0);
  // 32768 points take 2·32768 cells, so the last pair sits at blockStart + kBlock − 2 and holds 1
  // + 0i like every other pair.
  EXPECT_EQ(Read(blockStart + kBlock - 2, 2), (std::vector<double>{1.0, 0.0}));

  // 64 points need 128 cells, and starting one cell late puts the last cell at 4·kBlock, which is
  // in the next block.
  const std::int32_t crossing = 4 * kBlock - 2 * 64 + 1;
  const std::vector<double> signal = reference::RandomSignal(2 * 64 - 1, 1);
  Write(crossing, signal);
  MemoryFft(memory, crossing, 64, 0);
  MemoryFft(memory, crossing, 64, 4);
  EXPECT_EQ(Read(crossing, 2 * 64 - 1), signal);
  // Only 127 cells were written, so the next block can exist only if a transform reached it.
  EXPECT_EQ(memory.BlockIfPresent(4 * kBlock), nullptr);
}

TEST_F(MemoryTransformsTest, ComplexMultiplyTakesAnEvenCount) {
  // Five pairs of (0 + 1i) times (2 + 3i): count 5 multiplies the first four.
  for (int k = 0; k < 5; ++k) {
    Write(100 + 2 * k, {0.0, 1.0});
    Write(200 + 2 * k, {2.0, 3.0});
  }
  MemoryComplexMultiply(memory, 100, 200, 5);
  // (0 + 1i)(2 + 3i) = −3 + 2i; the count 5 rounds down to 4 values, covering cells 100 to 107.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Read(100 + 2 * k, 2), (std::vector<double>{-3.0, 2.0})) << k;
  EXPECT_EQ(Read(108, 2), (std::vector<double>{0.0, 1.0}));

  // 1 rounds down to 0, and 0 and −3 multiply nothing.
  for (int count : {1, 0, -3}) MemoryComplexMultiply(memory, 108, 200, count);
  EXPECT_EQ(Read(108, 2), (std::vector<double>{0.0, 1.0}));
}

TEST_F(MemoryTransformsTest, ComplexMultiplyPastTheBlockDoesNothing) {
  const std::vector<double> ones(8, 1.0);
  // Eight cells from kBlock − 6 run two cells past the block end, so each call below is refused as
  // a whole rather than carried out in part.
  Write(kBlock - 6, ones);
  Write(0, ones);
  MemoryComplexMultiply(memory, kBlock - 6, 0, 4);  // destination crosses
  MemoryComplexMultiply(memory, 0, kBlock - 6, 4);  // source crosses
  EXPECT_EQ(Read(kBlock - 6, 8), ones);
  EXPECT_EQ(Read(0, 8), ones);
}
