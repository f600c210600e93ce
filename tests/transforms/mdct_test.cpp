// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/quon_memory.h"
#include "runtime/transforms.h"
#include "tests/transforms/reference.h"

namespace {

long double RelativeError(const std::vector<double>& actual, const std::vector<double>& expected) {
  long double error = 0, norm = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    error += (static_cast<long double>(actual[i]) - expected[i]) * (actual[i] - expected[i]);
    norm += static_cast<long double>(expected[i]) * expected[i];
  }
  return sqrtl(error / norm);
}

std::vector<double> Scaled(std::vector<double> values, double factor) {
  for (double& v : values) v *= factor;
  return values;
}

void WriteCells(CQuonMemory& memory, std::int32_t index, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) memory.MemoryAt(index + static_cast<std::int32_t>(i)) = values[i];
}

std::vector<double> ReadCells(const CQuonMemory& memory, std::int32_t index, int count) {
  std::vector<double> values(count);
  for (int i = 0; i < count; ++i) values[i] = memory.MemoryRead(index + i);
  return values;
}

}  // namespace

class MdctFastPathTest : public testing::TestWithParam<int> {};

// The same setup without its rotations computes the direct sums, with the
// scale on the other side.
TEST_P(MdctFastPathTest, AgreesWithTheDirectSums) {
  // Every size in FastSizes has a setup with rotations, so clearing them in a copy is what makes
  // the second setup take the direct sums; without rotations the two setups would be identical.
  const int points = GetParam();
  const std::unique_ptr<TMdctSetup> fast = MdctSetup(points);
  ASSERT_NE(fast, nullptr);
  ASSERT_FALSE(fast->rotation.empty());
  TMdctSetup direct = *fast;
  direct.rotation.clear();

  const std::vector<double> input = reference::RandomSignal(points, points);
  std::vector<double> fastCoefficients(points / 2), directCoefficients(points / 2);
  MdctForward(*fast, input.data(), fastCoefficients.data());
  MdctForward(direct, input.data(), directCoefficients.data());
  // The fast forward result equals the direct one times 4/N; for N = 64 that is 4/64 = 1/16, the
  // forwardScale used for 64 points below.
  EXPECT_LT(RelativeError(fastCoefficients, Scaled(directCoefficients, 4.0 / points)), 1e-12L);

  const std::vector<double> coefficients = reference::RandomSignal(points / 2, points + 1);
  std::vector<double> fastOutput(points), directOutput(points);
  MdctInverse(*fast, coefficients.data(), fastOutput.data());
  MdctInverse(direct, coefficients.data(), directOutput.data());
  // Here the scale sits on the direct side: the fast inverse output must be multiplied by 4/N to
  // reach the direct inverse.
  EXPECT_LT(RelativeError(Scaled(fastOutput, 4.0 / points), directOutput), 1e-12L);
}

// 32 is left out because its setup has no rotations, as the next test checks.
INSTANTIATE_TEST_SUITE_P(FastSizes, MdctFastPathTest, testing::Values(64, 128, 256, 512, 1024, 2048, 4096));

TEST(MdctTest, SetupsExistForPowersOfTwoFrom32To4096) {
  // 0 and 16 are below 32, 48 and 100 are not powers of two, and 8192 is above 4096.
  for (int points : {0, 16, 48, 100, 8192}) EXPECT_EQ(MdctSetup(points), nullptr) << points;
  const std::unique_ptr<TMdctSetup> small = MdctSetup(32);
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(small->rotation.empty());
  EXPECT_EQ(small->window.size(), 16u);
  const std::unique_ptr<TMdctSetup> large = MdctSetup(4096);
  ASSERT_NE(large, nullptr);
  // 2^12 = 4096, and the stored scale 1/1024 equals 4/N for N = 4096.
  EXPECT_EQ(large->log2Size, 12);
  EXPECT_EQ(large->scale, 1.0 / 1024);
  EXPECT_FALSE(large->rotation.empty());
}

struct ScaleCase {
  int points;
  double forwardScale;
  double inverseScale;
};

class MemoryMdctScaleTest : public testing::TestWithParam<ScaleCase> {};

// Against plain windowed sums: the direct sums (32 points) scale the inverse,
// the fast path (64 points and more) the forward transform.
TEST_P(MemoryMdctScaleTest, ScalesWhereItsPathDoes) {
  const auto [points, forwardScale, inverseScale] = GetParam();
  CQuonMemory memory;
  const std::int32_t index = 1000;
  const std::vector<double> input = reference::RandomSignal(points, 11);
  WriteCells(memory, index, input);
  // The forward transform works in place: the N/2 coefficients replace the first half of the
  // cells, and the second half keeps its input, as the expected values below assume.
  MemoryMdct(memory, index, points, 0);
  std::vector<double> expected(points);
  for (int k = 0; k < points / 2; ++k) {
    long double sum = 0;
    for (int n = 0; n < points; ++n) sum += input[n] * reference::Window(points, n) * reference::MdctBasis(points, n, k);
    // For 64 points forwardScale is 1/16 = 4/64; for 32 points it is 1, because the direct path
    // puts its 4/32 = 1/8 on the inverse.
    expected[k] = static_cast<double>(forwardScale * sum);
  }
  for (int n = points / 2; n < points; ++n) expected[n] = input[n];
  EXPECT_LT(RelativeError(ReadCells(memory, index, points), expected), 1e-13L);

  const std::vector<double> coefficients = reference::RandomSignal(points / 2, 12);
  WriteCells(memory, index, coefficients);
  // The inverse reads N/2 coefficients from the cells and writes N windowed outputs over them.
  MemoryMdct(memory, index, points, 1);
  for (int n = 0; n < points; ++n) {
    long double sum = 0;
    for (int k = 0; k < points / 2; ++k) sum += coefficients[k] * reference::MdctBasis(points, n, k);
    expected[n] = static_cast<double>(reference::Window(points, n) * inverseScale * sum);
  }
  EXPECT_LT(RelativeError(ReadCells(memory, index, points), expected), 1e-13L);
}

// 32 points take the direct sums, while 64 and 128 take the fast path.
INSTANTIATE_TEST_SUITE_P(Paths, MemoryMdctScaleTest,
                         testing::Values(ScaleCase{32, 1.0, 1.0 / 8}, ScaleCase{64, 1.0 / 16, 1.0},
                                         ScaleCase{128, 1.0 / 32, 1.0}));

class MemoryMdctRoundTripTest : public testing::TestWithParam<int> {};

// With the factor 4/N that a forward and an inverse transform carry together,
// two half-overlapping windowed frames add back to the signal (the sine window
// satisfies w² + w²(shifted by N/2) = 1).
TEST_P(MemoryMdctRoundTripTest, OverlapAddRebuildsTheSignal) {
  const int points = GetParam();
  CQuonMemory memory;
  // The signal is 3N/2 long: the first frame covers [0, N) and the second covers [N/2, 3N/2), so
  // they share the middle half.
  const std::vector<double> signal = reference::RandomSignal(3 * points / 2, 21);
  const std::int32_t first = 0;
  // 8192 is at least 4096 cells past the start, so even the 4096-point frames do not overlap in
  // memory.
  const std::int32_t second = 8192;
  WriteCells(memory, first, std::vector<double>(signal.begin(), signal.begin() + points));
  WriteCells(memory, second, std::vector<double>(signal.begin() + points / 2, signal.end()));
  for (std::int32_t frame : {first, second}) {
    MemoryMdct(memory, frame, points, 0);
    MemoryMdct(memory, frame, points, 1);
  }
  for (int i = 0; i < points / 2; ++i) {
    // The middle half of the signal is the second half of the first frame plus the first half of
    // the second; for i = 0 these are cells N/2 and 8192, and the sum must equal signal[N/2].
    const double rebuilt = memory.MemoryRead(first + points / 2 + i) + memory.MemoryRead(second + i);
    ASSERT_NEAR(rebuilt, signal[points / 2 + i], 1e-12) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, MemoryMdctRoundTripTest, testing::Values(32, 64, 4096));

TEST(MemoryMdctTest, SizeIsRoundedDownToAPowerOfTwo) {
  CQuonMemory rounded, exact;
  const std::vector<double> input = reference::RandomSignal(100, 5);
  WriteCells(rounded, 0, input);
  WriteCells(exact, 0, input);
  // 100 rounds down to 64, so cells 64 to 99 must stay unchanged, exactly as in the 64-point run.
  MemoryMdct(rounded, 0, 100, 0);
  MemoryMdct(exact, 0, 64, 0);
  EXPECT_EQ(ReadCells(rounded, 0, 100), ReadCells(exact, 0, 100));
}

TEST(MemoryMdctTest, OnlyTheLowEightBitsOfInverseCount) {
  CQuonMemory flagged, forward;
  const std::vector<double> input = reference::RandomSignal(64, 6);
  WriteCells(flagged, 0, input);
  WriteCells(forward, 0, input);
  // 256 has its low eight bits all zero, so it selects the forward transform just as 0 does.
  MemoryMdct(flagged, 0, 64, 256);
  MemoryMdct(forward, 0, 64, 0);
  EXPECT_EQ(ReadCells(flagged, 0, 64), ReadCells(forward, 0, 64));
}

TEST(MemoryMdctTest, OtherSizesAndRangesPastTheBlockDoNothing) {
  CQuonMemory memory;
  const std::vector<double> input = reference::RandomSignal(8192, 8);
  WriteCells(memory, 0, input);
  // -64, 0 and 31 are below 32, 8192 and 16384 are above 4096, so neither direction may change any
  // cell.
  for (int size : {-64, 0, 31, 8192, 16384}) {
    MemoryMdct(memory, 0, size, 0);
    MemoryMdct(memory, 0, size, 1);
  }
  EXPECT_EQ(ReadCells(memory, 0, 8192), input);

  // Only 63 cells are left before the block ends, while a 64-point inverse writes 64 outputs, so
  // the call must leave them alone.
  const std::int32_t nearEnd = CQuonMemory::kBlockCells - 63;
  WriteCells(memory, nearEnd, std::vector<double>(63, 1.0));
  MemoryMdct(memory, nearEnd, 64, 1);
  EXPECT_EQ(ReadCells(memory, nearEnd, 63), std::vector<double>(63, 1.0));
  // No block was created past the end, so the call touched nothing beyond its own block.
  EXPECT_EQ(memory.BlockIfPresent(CQuonMemory::kBlockCells), nullptr);
}
