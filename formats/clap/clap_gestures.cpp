// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/clap/clap_gestures.h"

namespace formats {
namespace {

// A person's change now: hosts record it as such.
constexpr std::uint32_t kLiveFlags = clap::kEventIsLive;

// Turns one queued edit into a CLAP event at frame 0, marked live. A value edit becomes a
// parameter-value event whose note id, port, channel and key are -1, so it applies to the whole
// parameter. Begin and end become gesture events. The host's tryPush answer is returned, so Drain
// stops at the first edit the host refuses.
bool PushEvent(const clap::OutputEvents* out, const GestureQueue::Edit& edit) {
  if (edit.kind == GestureQueue::Kind::kValue) {
    clap::EventParamValue event{};
    event.header = {sizeof event, 0, clap::kCoreEventSpace, clap::kEventParamValue, kLiveFlags};
    event.paramId = edit.parameter;
    event.noteId = -1;
    event.portIndex = event.channel = event.key = -1;
    event.value = edit.value;
    return out->tryPush(out, &event.header);
  }
  clap::EventParamGesture event{};
  const std::uint16_t type = edit.kind == GestureQueue::Kind::kBegin
                                 ? clap::kEventParamGestureBegin
                                 : clap::kEventParamGestureEnd;
  event.header = {sizeof event, 0, clap::kCoreEventSpace, type, kLiveFlags};
  event.paramId = edit.parameter;
  return out->tryPush(out, &event.header);
}

}  // namespace

// The counts only grow, and a slot is the count modulo kCapacity. With read 6 and written 1030,
// the difference is 1024, so the ring is full: slot 1030 % 1024 = 6 is the one the reader has not
// yet freed.
bool GestureQueue::Push(const Edit& edit) noexcept {
  const std::size_t written = written_.load(std::memory_order_relaxed);
  if (written - read_.load(std::memory_order_acquire) == kCapacity) return false;
  ring_[written % kCapacity] = edit;
  written_.store(written + 1, std::memory_order_release);
  return true;
}

void GestureQueue::Drain(const clap::OutputEvents* out) noexcept {
  // The read count is stored even after a refusal. The refused edit and those after it stay for
  // the next drain.
  if (out == nullptr || out->tryPush == nullptr) return;
  const std::size_t written = written_.load(std::memory_order_acquire);
  std::size_t read = read_.load(std::memory_order_relaxed);
  for (; read != written; ++read) {
    if (!PushEvent(out, ring_[read % kCapacity])) break;
  }
  read_.store(read, std::memory_order_release);
}

}  // namespace formats
