// SPDX-License-Identifier: GPL-3.0-or-later
// The transforms' tables as constant data, defined in the generated
// transform_table_data.cpp (`cmake --build <dir> --target
// zeft_transform_tables` writes it again; transform_tables_reproducible
// checks it).
#pragma once

#include "runtime/transforms.h"

extern const TTransformTables kBuiltTransformTables;
