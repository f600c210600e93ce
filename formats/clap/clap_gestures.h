// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's gestures on their way from the editor's thread to the host,
// which hears them as events pushed in process() or flush().
//
// Threads: the editor's thread writes (Push); the thread running process()
// or flush() reads (Drain). CLAP never runs flush beside process, so there
// is one reader at a time. Each side owns one index: the writer fills a
// slot and then publishes it by storing its write count (release); the
// reader takes the slots the write count it loaded (acquire) covers and
// frees them by storing its read count (release), which the writer loads
// (acquire) before reusing a slot. Nothing waits, locks or allocates.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "formats/clap/interface/events.h"

namespace formats {

class GestureQueue {
 public:
  enum class Kind : std::uint8_t { kBegin, kValue, kEnd };
  struct Edit {
    Kind kind;
    clap::Id parameter;
    double value;  // plain, for kValue
  };

  // The editor's thread. False when the ring is full (a host that neither
  // processes nor flushes): the edit is lost, the ones before it kept.
  bool Push(const Edit& edit) noexcept;

  // The reader's thread: the edits in order, as events at frame 0, until
  // the host takes no more; what it did not take waits for the next call.
  void Drain(const clap::OutputEvents* out) noexcept;

 private:
  // Hundreds of drag steps between two blocks, far more than a hand makes.
  static constexpr std::size_t kCapacity = 1024;

  std::array<Edit, kCapacity> ring_{};
  std::atomic<std::size_t> written_{0};  // stored by the writer only
  std::atomic<std::size_t> read_{0};     // stored by the reader only
};

}  // namespace formats
