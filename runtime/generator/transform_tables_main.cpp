// SPDX-License-Identifier: GPL-3.0-or-later
// zeft_transform_tables FILE: writes the transforms' tables, as
// ComputeTransformTables makes them, into FILE as C++ constant data.
// Doubles are written in hexadecimal, so the library holds the computed
// bits exactly.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "runtime/transform_tables_compute.h"

namespace {

constexpr int kValuesPerLine = 8;

void WriteValues(std::FILE* out, std::span<const std::int32_t> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::fprintf(out, "%s%d,", i % kValuesPerLine == 0 ? "\n    " : " ", values[i]);
  }
}

void WriteValues(std::FILE* out, std::span<const double> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::fprintf(out, "%s%a,", i % kValuesPerLine == 0 ? "\n    " : " ", values[i]);
  }
}

template <typename Value>
void WriteArray(std::FILE* out, const char* type, const std::string& name,
                std::span<const Value> values) {
  std::fprintf(out, "constexpr %s %s[%zu] = {", type, name.c_str(), values.size());
  WriteValues(out, values);
  std::fprintf(out, "\n};\n\n");
}

// One span per log2 N, empty where the size has no table.
template <typename Value>
void WriteSpans(std::FILE* out, const char* prefix, const std::vector<Value> (&tables)[kFftMaxLog2 + 1]) {
  std::fprintf(out, "    {");
  for (int log2 = 0; log2 <= kFftMaxLog2; ++log2) {
    std::fprintf(out, "%s", log2 == 0 ? "" : ", ");
    if (tables[log2].empty()) {
      std::fprintf(out, "{}");
    } else {
      std::fprintf(out, "%s%d", prefix, log2);
    }
  }
  std::fprintf(out, "}");
}

void Write(std::FILE* out, const TComputedTransformTables& tables) {
  std::fprintf(out,
               "// SPDX-License-Identifier: GPL-3.0-or-later\n"
               "// Written by zeft_transform_tables (runtime/generator); do not edit.\n"
               "#include <cstdint>\n\n"
               "#include \"runtime/transform_table_data.h\"\n\n"
               "namespace {\n\n");
  WriteArray<std::int32_t>(out, "std::int32_t", "kPermutation", tables.permutation);
  for (int log2 = 0; log2 <= kFftMaxLog2; ++log2) {
    if (!tables.cycleLeaders[log2].empty()) {
      WriteArray<std::int32_t>(out, "std::int32_t", "kLeaders" + std::to_string(log2),
                               tables.cycleLeaders[log2]);
    }
    if (!tables.twiddles[log2].empty()) {
      WriteArray<double>(out, "double", "kTwiddles" + std::to_string(log2), tables.twiddles[log2]);
    }
  }
  std::fprintf(out, "}  // namespace\n\nconstinit const TTransformTables kBuiltTransformTables = {\n"
                    "    kPermutation,\n");
  WriteSpans(out, "kLeaders", tables.cycleLeaders);
  std::fprintf(out, ",\n");
  WriteSpans(out, "kTwiddles", tables.twiddles);
  std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zeft_transform_tables FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  Write(out, ComputeTransformTables());
  return std::fclose(out) == 0 ? 0 : 1;
}
