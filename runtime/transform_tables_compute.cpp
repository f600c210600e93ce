// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "runtime/transform_tables_compute.h"

namespace {

// The frequency held at position p of a transform of `points` values left in
// split-radix order: even frequencies in the first half, 4k + 1 in the third
// quarter, 4k - 1 in the fourth, each part again in that order.
std::int32_t OutputFrequency(std::int32_t points, std::int32_t p) {
  if (points <= 2) return p;
  const std::int32_t half = points / 2;
  const std::int32_t quarter = points / 4;
  if (p < half) return 2 * OutputFrequency(half, p);
  if (p < half + quarter) return 4 * OutputFrequency(quarter, p - half) + 1;
  return (4 * OutputFrequency(quarter, p - half - quarter) - 1 + points) % points;
}

void FillPermutation(std::int32_t points, std::int32_t* table) {
  table[0] = 0;
  for (std::int32_t b = 1; b < points; ++b) table[points - OutputFrequency(points, b)] = b;
}

std::vector<std::int32_t> CycleLeaders(std::int32_t points, const std::int32_t* table) {
  std::vector<std::int32_t> leaders;
  std::vector<bool> seen(points, false);
  for (std::int32_t start = 1; start < points; ++start) {
    if (seen[start] || table[start] == start) continue;
    leaders.push_back(start);
    for (std::int32_t k = start; !seen[k]; k = table[k]) seen[k] = true;
  }
  leaders.push_back(0);
  return leaders;
}

// Small sizes keep the first quadrant; from 1024 on the first octant suffices,
// the rest following by symmetry.
std::vector<double> Twiddles(int log2) {
  const std::int32_t points = std::int32_t{1} << log2;
  const std::int32_t count = points <= 512 ? points / 4 : points / 8;
  const double step = 2.0 * std::numbers::pi / points;
  std::vector<double> pairs;
  pairs.reserve(2 * (count - 1));
  for (std::int32_t k = 1; k < count; ++k) {
    pairs.push_back(std::cos(k * step));
    pairs.push_back(std::sin(k * step));
  }
  return pairs;
}

}  // namespace

TComputedTransformTables ComputeTransformTables() {
  TComputedTransformTables tables;
  tables.permutation.resize((std::size_t{2} << kFftMaxLog2) - 2);
  for (int log2 = kFftMinLog2; log2 <= kFftMaxLog2; ++log2) {
    const std::int32_t points = std::int32_t{1} << log2;
    std::int32_t* table = tables.permutation.data() + (points - 2);
    FillPermutation(points, table);
    tables.cycleLeaders[log2] = CycleLeaders(points, table);
    if (log2 >= 4) tables.twiddles[log2] = Twiddles(log2);
  }
  return tables;
}
