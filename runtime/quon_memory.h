// SPDX-License-Identifier: GPL-3.0-or-later
// Script memory: a sparse array of doubles addressed by any 32-bit index,
// stored in zero-filled blocks of 65536 cells made on first touch.
#pragma once

#include <atomic>
#include <cstdint>

// Truncation toward zero; NaN and values beyond 32 bits give INT32_MIN.
std::int32_t TruncateToInt(double x) noexcept;

// The one conversion of a script number to an integer: nudged by 0.0001 away
// from zero, then truncated.
std::int32_t ToInt(double x) noexcept;

class CQuonMemory {
 public:
  static constexpr std::int32_t kBlockCells = 65536;

  CQuonMemory() noexcept;
  ~CQuonMemory();
  CQuonMemory(const CQuonMemory&) = delete;
  CQuonMemory& operator=(const CQuonMemory&) = delete;

  // The cell at index, creating its block. The reference stays valid until
  // ClearMemory, whatever other cells are touched in between.
  double& MemoryAt(std::int32_t index);

  // Reads a cell without creating its block (a missing block reads as
  // zeros), so the audio thread never allocates.
  double MemoryRead(std::int32_t index) const noexcept;

  // The block's first cell if the block exists, else null.
  double* BlockIfPresent(std::int32_t index) const noexcept;

  // Releases every block; call only while no other thread uses the memory.
  void ClearMemory() noexcept;

 private:
  // 65536 possible blocks, found through 256 pages of 256 block pointers.
  // Lookups are lock-free; a block made concurrently by two threads is
  // settled by compare-and-swap.
  static constexpr int kPageSlots = 256;
  struct Page {
    std::atomic<double*> blocks[kPageSlots];
  };

  static int PageOf(std::int32_t index) noexcept;
  static int SlotOf(std::int32_t index) noexcept;
  Page& PageFor(std::int32_t index);
  double* BlockFor(std::int32_t index);

  std::atomic<Page*> pages_[kPageSlots];
};
