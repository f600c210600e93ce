// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "runtime/transform_tables_compute.h"
#include "runtime/transforms.h"
#include "tests/transforms/reference.h"

using reference::LongComplex;

namespace {

// The bound on the error relative to the long-double DFTs.
constexpr long double kTolerance = 1e-12L;

// Works on a copy holding 2 * points doubles, one real and imaginary pair per complex value.
std::vector<double> Transformed(std::vector<double> data, int points, bool inverse) {
  Fft(data.data(), points, inverse);
  return data;
}

// Works on a copy like Transformed. As OtherSizesAndModesLeaveDataAlone shows, modes 0 to 3, 6 and
// -4 change nothing.
std::vector<double> Reordered(std::vector<double> data, int points, int mode) {
  FftReorder(data.data(), points, mode);
  return data;
}

}  // namespace

// The parameter is the number of complex points.
class FftSizeTest : public testing::TestWithParam<int> {};

// Against long-double DFTs: the raw forward output in split-radix order, the
// forward transform reordered to natural order, and the inverse of a spectrum
// prepared by mode 5.
TEST_P(FftSizeTest, AgreesWithTheDft) {
  const int points = GetParam();
  const std::vector<double> signal = reference::RandomSignal(2 * points, points);
  const std::vector<LongComplex> x = reference::ToComplex(signal);
  const std::vector<LongComplex> plus = reference::Dft(x, +1);
  const std::vector<LongComplex> minus = reference::Dft(x, -1);

  const std::vector<double> forward = Transformed(signal, points, false);
  // The raw forward output at position p matches the +1-sign DFT at frequency
  // OutputFrequency(points, p), so it is in scrambled order.
  EXPECT_LT(reference::RelativeError(forward, plus,
                                     [&](std::size_t p) { return reference::OutputFrequency(points, p); }),
            kTolerance);
  // Mode 4 puts frequency -k of the +1 transform at index k, and that equals the -1-sign DFT at k.
  EXPECT_LT(reference::RelativeError(Reordered(forward, points, 4), minus, [](std::size_t k) { return k; }),
            kTolerance);
  // Mode 5 undoes mode 4's order, so running the inverse on signal reordered by mode 5 gives the
  // +1-sign DFT in natural order.
  const std::vector<double> inverse = Transformed(Reordered(signal, points, 5), points, true);
  EXPECT_LT(reference::RelativeError(inverse, plus, [](std::size_t n) { return n; }), kTolerance);
}

// Powers of two from 2 to 32768; 65536 is shown to be refused below.
INSTANTIATE_TEST_SUITE_P(EverySize, FftSizeTest,
                         testing::Values(2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192,
                                         16384, 32768));

TEST(FftTest, ForwardThenInverseMultipliesByN) {
  for (int points : {16, 1024}) {
    const std::vector<double> signal = reference::RandomSignal(2 * points, 7);
    const std::vector<double> back = Transformed(Transformed(signal, points, false), points, true);
    // The transforms are not normalised, so a round trip scales by points, and the tolerance grows
    // with points too.
    for (int i = 0; i < 2 * points; ++i) EXPECT_NEAR(back[i], points * signal[i], 1e-12 * points);
  }
}

TEST(FftTest, OtherSizesAndModesLeaveDataAlone) {
  const std::vector<double> signal = reference::RandomSignal(2 * 65536, 3);
  // Non-powers of two, counts below 2, negative counts and 65536 leave the data as it was, in both
  // directions and for mode 4.
  for (int points : {-16, 0, 1, 3, 12, 48, 65536}) {
    EXPECT_EQ(Transformed(signal, points, false), signal) << points;
    EXPECT_EQ(Transformed(signal, points, true), signal) << points;
    EXPECT_EQ(Reordered(signal, points, 4), signal) << points;
  }
  for (int mode : {0, 1, 2, 3, 6, -4}) EXPECT_EQ(Reordered(signal, 64, mode), signal) << mode;
}

TEST(FftTest, ReorderModesAreInverse) {
  const std::vector<double> signal = reference::RandomSignal(2 * 512, 5);
  // Modes 4 and 5 are inverse permutations of each other.
  EXPECT_EQ(Reordered(Reordered(signal, 512, 4), 512, 5), signal);
  EXPECT_EQ(Reordered(Reordered(signal, 512, 5), 512, 4), signal);
}

TEST(FftTest, PermutationMapsNaturalIndexesToPositions) {
  // Position T_N[k] holds frequency -k after a forward transform.
  for (int points : {2, 8, 256, 32768}) {
    EXPECT_EQ(PermuteIndex(points, 0), 0);
    for (int k = 1; k < points; ++k) {
      // With 8 points, k = 1 must map to the position whose output frequency is 7, which is -1 mod
      // 8.
      ASSERT_EQ(reference::OutputFrequency(points, PermuteIndex(points, k)), points - k) << points;
    }
  }
  // A non-power size or an index outside 1 to points - 1 maps to 0.
  EXPECT_EQ(PermuteIndex(12, 1), 0);
  EXPECT_EQ(PermuteIndex(8, 8), 0);
  EXPECT_EQ(PermuteIndex(8, -1), 0);
}

TEST(FftTest, TablesHoldTheirDocumentedShape) {
  const TTransformTables& tables = TransformTables();
  const int pairs[] = {3, 7, 15, 31, 63, 127, 127, 255, 511, 1023, 2047, 4095};
  // Each size from 16 points upward has 2 * pairs[log2 - 4] twiddle doubles.
  for (int log2 = 4; log2 <= kFftMaxLog2; ++log2) {
    EXPECT_EQ(tables.twiddles[log2].size(), 2u * pairs[log2 - 4]) << log2;
  }
  const std::vector<std::int32_t> singleCycle = {1, 0};
  for (int log2 : {2, 3, 5}) {
    // For 4, 8 and 32 points the leader list is exactly {1, 0}.
    const std::span<const std::int32_t> leaders = tables.cycleLeaders[log2];
    EXPECT_EQ(std::vector<std::int32_t>(leaders.begin(), leaders.end()), singleCycle) << log2;
  }
}

// The tables built into the library are the ones the arithmetic gives (the
// generated data is current); twiddles to the last bits a platform's cos and
// sin may differ in.
TEST(FftTest, BuiltInTablesAreTheComputedOnes) {
  // Twiddles may differ by up to 4e-16, while the permutation and the cycle leaders must match
  // exactly.
  constexpr double kLastBits = 4e-16;
  const TTransformTables& built = TransformTables();
  const TComputedTransformTables computed = ComputeTransformTables();
  EXPECT_TRUE(std::ranges::equal(built.permutation, computed.permutation));
  for (int log2 = 0; log2 <= kFftMaxLog2; ++log2) {
    EXPECT_TRUE(std::ranges::equal(built.cycleLeaders[log2], computed.cycleLeaders[log2])) << log2;
    ASSERT_EQ(built.twiddles[log2].size(), computed.twiddles[log2].size()) << log2;
    for (std::size_t k = 0; k < computed.twiddles[log2].size(); ++k) {
      ASSERT_NEAR(built.twiddles[log2][k], computed.twiddles[log2][k], kLastBits) << log2 << " " << k;
    }
  }
}

struct ProductCase {
  int count;
  std::vector<double> expected;
};

class ComplexProductTest : public testing::TestWithParam<ProductCase> {};

// (1 + 2i)(3 + 4i) = -5 + 10i and (2 - i)(i) = 1 + 2i; odd counts and counts
// below 2 change nothing.
TEST_P(ComplexProductTest, FollowsTheCountRule) {
  const std::vector<double> a = {1, 2, 2, -1};
  const std::vector<double> b = {3, 4, 0, 1};
  const int count = GetParam().count;

  std::vector<double> dest = a;
  // ComplexMultiply multiplies in place; ComplexProduct below writes into a copy of a;
  // ComplexMultiplyAdd adds the products to sum.
  ComplexMultiply(dest.data(), b.data(), count);
  EXPECT_EQ(dest, GetParam().expected);

  dest = a;
  ComplexProduct(dest.data(), a.data(), b.data(), count);
  EXPECT_EQ(dest, GetParam().expected);

  std::vector<double> sum = {10, 20, 30, 40};
  ComplexMultiplyAdd(sum.data(), a.data(), b.data(), count);
  const std::vector<double> unchanged = {10, 20, 30, 40};
  // A count that leaves the products unchanged must also leave sum unchanged.
  if (GetParam().expected == a) {
    EXPECT_EQ(sum, unchanged);
  } else {
    // 10 - 5, 20 + 10, 30 + 1 and 40 + 2.
    EXPECT_EQ(sum, (std::vector<double>{5, 30, 31, 42}));
  }
}

// Count 2 multiplies both pairs; counts of 1, 0 and -2 leave every buffer as it was.
INSTANTIATE_TEST_SUITE_P(Counts, ComplexProductTest,
                         testing::Values(ProductCase{2, {-5, 10, 1, 2}}, ProductCase{1, {1, 2, 2, -1}},
                                         ProductCase{0, {1, 2, 2, -1}}, ProductCase{-2, {1, 2, 2, -1}}));
