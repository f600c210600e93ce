// SPDX-License-Identifier: GPL-3.0-or-later
// The transforms on script memory. Each works on the consecutive cells of
// the block holding its first cell; a range that does not fit in that block
// is left alone, so no operation ever writes outside a block.
#include <cstdint>

#include "runtime/quon_memory.h"
#include "runtime/transforms.h"
#include "runtime/transforms_internal.h"

namespace {

bool FitsInBlock(std::int32_t index, std::int64_t cells) noexcept {
  return (index & (CQuonMemory::kBlockCells - 1)) + cells <= CQuonMemory::kBlockCells;
}

}  // namespace

void MemoryFft(CQuonMemory& memory, std::int32_t index, std::int32_t size, std::int32_t mode) {
  const int log2 = FloorLog2(size);
  if (log2 < 4 || log2 > kFftMaxLog2) return;
  if (mode != 0 && mode != 1 && mode != 4 && mode != 5) return;
  const int points = 1 << log2;
  if (!FitsInBlock(index, 2 * points)) return;
  double* data = &memory.MemoryAt(index);
  if (mode <= 1) {
    Fft(data, points, mode == 1);
  } else {
    FftReorder(data, points, mode);
  }
}

void MemoryMdct(CQuonMemory& memory, std::int32_t index, std::int32_t size, std::int32_t inverse) {
  const int log2 = FloorLog2(size);
  if (log2 < kMdctMinLog2 || log2 > kMdctMaxLog2) return;
  const int points = 1 << log2;
  const TMdctSetup* setup = SharedMdctSetup(points);
  if (setup == nullptr || !FitsInBlock(index, points)) return;
  double* cells = &memory.MemoryAt(index);
  double buffer[1 << kMdctMaxLog2];
  if ((inverse & 0xFF) == 0) {
    ApplyWindow(*setup, cells, buffer);
    MdctForward(*setup, buffer, cells);
  } else {
    MdctInverse(*setup, cells, buffer);
    ApplyWindow(*setup, buffer, cells);
  }
}

void MemoryComplexMultiply(CQuonMemory& memory, std::int32_t dest, std::int32_t src,
                           std::int32_t count) {
  const std::int32_t even = count & ~1;
  if (even <= 0 || !FitsInBlock(dest, 2 * std::int64_t{even}) || !FitsInBlock(src, 2 * std::int64_t{even})) return;
  double* destCells = &memory.MemoryAt(dest);
  const double* srcCells = &memory.MemoryAt(src);
  ComplexMultiply(destCells, srcCells, even);
}
