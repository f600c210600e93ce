// SPDX-License-Identifier: GPL-3.0-or-later
// What the validator learns from the allocator and the mutex entry points,
// which zeft-host replaces with counting versions (allocation_interposer.cpp)
// that every loaded plug-in binds to. A thread is watched while it holds an
// AudioThreadWatch: whatever it allocates or locks then is counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host::validator {

struct WatchedCounts {
  std::uint64_t allocations = 0;
  std::uint64_t frees = 0;
  std::uint64_t locks = 0;
};

// Watches the calling thread while it lives; counts add up across watches.
class AudioThreadWatch {
 public:
  AudioThreadWatch() noexcept;
  ~AudioThreadWatch();
  AudioThreadWatch(const AudioThreadWatch&) = delete;
  AudioThreadWatch& operator=(const AudioThreadWatch&) = delete;
};

WatchedCounts WatchedTotals() noexcept;
void ResetWatchedTotals() noexcept;
// Where the first allocation or lock counted since the last reset came from,
// one function per line, or "" when none was counted.
std::string FirstWatchedCallSite();

// Heap bytes allocated and not yet freed, by the allocator's usable sizes.
std::int64_t HeapBytesInUse() noexcept;

// Whether the counting allocator is in this process: not in a build with a
// sanitizer, which brings an allocator of its own, nor in unit tests.
bool AllocatorIsWatched();

// Called by the interposer.
void NoteAllocation(std::size_t bytes) noexcept;
void NoteFree(std::size_t bytes) noexcept;
void NoteLock() noexcept;

}  // namespace host::validator
