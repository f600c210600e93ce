// SPDX-License-Identifier: GPL-3.0-or-later
// The transforms' tables as arithmetic: what the table generator
// (runtime/generator) writes into transform_table_data.cpp, and what the
// tests compare the built-in tables with.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/transforms.h"

struct TComputedTransformTables {
  std::vector<std::int32_t> permutation;
  std::vector<std::int32_t> cycleLeaders[kFftMaxLog2 + 1];
  std::vector<double> twiddles[kFftMaxLog2 + 1];
};

TComputedTransformTables ComputeTransformTables();
