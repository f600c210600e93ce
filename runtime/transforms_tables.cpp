// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/transform_table_data.h"
#include "runtime/transforms.h"
#include "runtime/transforms_internal.h"

// The tables are constant data of the library: ready before any code runs.
void InitTransformTables() noexcept {}

const TTransformTables& TransformTables() noexcept { return kBuiltTransformTables; }

std::int32_t PermuteIndex(int points, int index) noexcept {
  if (ExactLog2(points, kFftMinLog2, kFftMaxLog2) < 0 || index < 0 || index >= points) return 0;
  return TransformTables().Permutation(points)[index];
}
