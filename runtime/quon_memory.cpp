// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/quon_memory.h"

#include <cmath>
#include <limits>

std::int32_t TruncateToInt(double x) noexcept {
  const double truncated = std::trunc(x);
  // The comparison is negated so that NaN, for which every comparison is false, also takes this
  // branch. For example, 3e9 gives INT32_MIN.
  if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(truncated);
}

// Rounding error just below a whole number still reaches it: 2.9999 becomes 3.0000999, then 3.
// Likewise -2.99995 becomes -3.00005, then -3.
std::int32_t ToInt(double x) noexcept { return TruncateToInt(x < 0.0 ? x - 0.0001 : x + 0.0001); }

CQuonMemory::CQuonMemory() noexcept {
  for (auto& page : pages_) page.store(nullptr, std::memory_order_relaxed);
}

CQuonMemory::~CQuonMemory() { ClearMemory(); }

// The block number is the index shifted right arithmetically; its high byte
// selects the page and its low byte the slot.
int CQuonMemory::PageOf(std::int32_t index) noexcept {
  // Index 0x00012345 is block 1: page 0, slot 1, cell 0x2345. Index -1 shifts to -1, which as
  // uint32 gives page 255, slot 255 and cell 0xFFFF, the very last cell.
  return static_cast<std::uint32_t>(index >> 16) >> 8 & 0xFF;
}

int CQuonMemory::SlotOf(std::int32_t index) noexcept {
  return static_cast<std::uint32_t>(index >> 16) & 0xFF;
}

CQuonMemory::Page& CQuonMemory::PageFor(std::int32_t index) {
  std::atomic<Page*>& entry = pages_[PageOf(index)];
  Page* page = entry.load(std::memory_order_acquire);
  if (page != nullptr) return *page;
  Page* fresh = new Page{};
  // If another thread stored a page first, the exchange fails and loads that page into `page`.
  // This thread's page is then freed. Pages are freed nowhere else except ClearMemory.
  if (entry.compare_exchange_strong(page, fresh, std::memory_order_acq_rel)) return *fresh;
  delete fresh;
  return *page;
}

double* CQuonMemory::BlockFor(std::int32_t index) {
  std::atomic<double*>& entry = PageFor(index).blocks[SlotOf(index)];
  double* block = entry.load(std::memory_order_acquire);
  if (block != nullptr) return block;
  // The trailing () value-initializes the block, so every new cell reads 0.0.
  double* fresh = new double[kBlockCells]();
  if (entry.compare_exchange_strong(block, fresh, std::memory_order_acq_rel)) return fresh;
  delete[] fresh;
  return block;
}

double& CQuonMemory::MemoryAt(std::int32_t index) {
  // The low 16 bits select the cell within the 65536-cell block.
  return BlockFor(index)[index & 0xFFFF];
}

double* CQuonMemory::BlockIfPresent(std::int32_t index) const noexcept {
  const Page* page = pages_[PageOf(index)].load(std::memory_order_acquire);
  if (page == nullptr) return nullptr;
  return page->blocks[SlotOf(index)].load(std::memory_order_acquire);
}

double CQuonMemory::MemoryRead(std::int32_t index) const noexcept {
  const double* block = BlockIfPresent(index);
  // A missing block reads as 0.0, the same value a fresh zero-filled block would give.
  return block == nullptr ? 0.0 : block[index & 0xFFFF];
}

void CQuonMemory::ClearMemory() noexcept {
  for (auto& entry : pages_) {
    Page* page = entry.exchange(nullptr, std::memory_order_acq_rel);
    if (page == nullptr) continue;
    // A slot that never got a block holds null, and delete[] of null does nothing.
    for (auto& block : page->blocks) delete[] block.load(std::memory_order_relaxed);
    delete page;
  }
}
