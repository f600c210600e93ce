// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/allocation_watch.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace host::validator {
namespace {

constexpr int kCallSiteDepth = 12;

// Initial-exec TLS: reading it never allocates, so the allocator may ask.
__attribute__((tls_model("initial-exec"))) thread_local bool tWatched = false;

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<std::uint64_t> gFrees{0};
std::atomic<std::uint64_t> gLocks{0};
std::atomic<std::int64_t> gBytesInUse{0};

// The first counted call's stack, taken by the one thread that wins the flag.
std::atomic<bool> gCallSiteTaken{false};
std::array<void*, kCallSiteDepth> gCallSite{};
int gCallSiteFrames = 0;

void TakeCallSite() noexcept {
  if (gCallSiteTaken.exchange(true)) return;
  // backtrace itself may allocate: the thread is not watched meanwhile.
  tWatched = false;
  gCallSiteFrames = backtrace(gCallSite.data(), kCallSiteDepth);
  tWatched = true;
}

bool InThisExecutable(void* address) {
  Dl_info info{};
  Dl_info self{};
  return dladdr(address, &info) != 0 &&
         dladdr(reinterpret_cast<void*>(&TakeCallSite), &self) != 0 &&
         info.dli_fbase == self.dli_fbase;
}

// The function's name where the library exports it, and always the offset
// in the library, for addr2line.
std::string FrameName(void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
  const std::string file = info.dli_fname;
  char offset[32];
  std::snprintf(offset, sizeof offset, "+0x%zx",
                static_cast<std::size_t>(static_cast<char*>(address) -
                                         static_cast<char*>(info.dli_fbase)));
  const std::string where = file.substr(file.rfind('/') + 1) + offset;
  return info.dli_sname != nullptr ? std::string(info.dli_sname) + " in " + where : where;
}

}  // namespace

AudioThreadWatch::AudioThreadWatch() noexcept { tWatched = true; }
AudioThreadWatch::~AudioThreadWatch() { tWatched = false; }

WatchedCounts WatchedTotals() noexcept {
  return {gAllocations.load(std::memory_order_relaxed), gFrees.load(std::memory_order_relaxed),
          gLocks.load(std::memory_order_relaxed)};
}

void ResetWatchedTotals() noexcept {
  gAllocations = 0;
  gFrees = 0;
  gLocks = 0;
  gCallSiteFrames = 0;
  gCallSiteTaken = false;
}

// The innermost frames are the counting allocator's, in this executable, and
// so are the outermost, the validator's; what lies between is the plug-in's.
std::string FirstWatchedCallSite() {
  int frame = 0;
  while (frame < gCallSiteFrames && InThisExecutable(gCallSite[frame])) ++frame;
  std::string site;
  for (; frame < gCallSiteFrames && !InThisExecutable(gCallSite[frame]); ++frame) {
    site += "  " + FrameName(gCallSite[frame]) + "\n";
  }
  return site;
}

std::int64_t HeapBytesInUse() noexcept { return gBytesInUse.load(std::memory_order_relaxed); }

bool AllocatorIsWatched() {
  const std::int64_t before = HeapBytesInUse();
  // volatile: the compiler may not drop the pair.
  void* volatile probe = std::malloc(4096);
  const bool counted = HeapBytesInUse() - before >= 4096;
  std::free(probe);
  return counted;
}

void NoteAllocation(std::size_t bytes) noexcept {
  gBytesInUse.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
  if (!tWatched) return;
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  TakeCallSite();
}

void NoteFree(std::size_t bytes) noexcept {
  gBytesInUse.fetch_sub(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
  if (!tWatched) return;
  gFrees.fetch_add(1, std::memory_order_relaxed);
  TakeCallSite();
}

void NoteLock() noexcept {
  if (!tWatched) return;
  gLocks.fetch_add(1, std::memory_order_relaxed);
  TakeCallSite();
}

}  // namespace host::validator
