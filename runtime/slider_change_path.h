// SPDX-License-Identifier: GPL-3.0-or-later
// The one path from a changed slider to the settings computed from the
// sliders. Any thread may store a slider (the host's parameter thread, its
// audio thread, a state restore, the panel); the computation then has one
// writer at a time, so settings computed from an older slider can never be
// stored after those of a newer one.
//
// Threads: Changed() on any thread, after the slider is stored. While the
// audio thread is processing, it applies every change at the start of its
// next block (ApplyPending()), so the sound follows the value last set from
// the next block on. Otherwise the changing thread applies it at once: when
// the plug-in is suspended, and when a resumed plug-in has had no block for
// a while (hosts may stop calling it with the transport; the panel must
// still follow the host and a drag start from the host's value). The
// editor's idle applies, by the same rule, a change that was left to a
// block that then never came. Whoever applies holds `applying_` and loops
// until it has seen the newest request; a thread that finds it held leaves
// its request to the holder, so nobody waits.
#pragma once

#include <atomic>
#include <cstdint>

class SliderChangePath {
 public:
  // A gap between blocks longer than any block a host plays (8192 frames at
  // 22.05 kHz last 372 ms): the audio thread has stopped.
  static constexpr std::int64_t kAudioPauseMilliseconds = 500;

  // After a slider store, at `now` on the platform's millisecond clock;
  // `apply` recomputes the settings from the sliders.
  template <typename Apply>
  void Changed(Apply apply, std::int64_t now) noexcept {
    requested_.fetch_add(1, std::memory_order_release);
    if (!AudioRunning(now)) ApplyPending(apply);
  }

  // The editor's idle: applies what no block has taken when none comes.
  template <typename Apply>
  void ApplyIfAudioPaused(Apply apply, std::int64_t now) noexcept {
    if (!AudioRunning(now)) ApplyPending(apply);
  }

  // Reading the clock costs more than the rest of a small block's own work,
  // so the audio thread reads it at its first block after a resume and
  // then once this many frames have passed: at 8 kHz, the slowest rate
  // hosts play, 256 ms, well inside kAudioPauseMilliseconds.
  static constexpr std::int64_t kFramesBetweenClockReads = 2048;

  // The audio thread, as a block of `frames` starts; `clock` gives the
  // time on the platform's millisecond clock.
  template <typename Clock>
  void BlockStarts(std::int32_t frames, Clock clock) noexcept {
    framesSinceClock_ += frames > 0 ? frames : 0;
    if (framesSinceClock_ < kFramesBetweenClockReads &&
        lastBlock_.load(std::memory_order_relaxed) != kNoBlock) {
      return;
    }
    framesSinceClock_ = 0;
    lastBlock_.store(clock(), std::memory_order_release);
  }

  // The audio thread, before each block; any thread that applies.
  template <typename Apply>
  void ApplyPending(Apply apply) noexcept {
    while (Pending()) {
      if (applying_.exchange(true, std::memory_order_acquire)) return;  // the holder loops
      for (std::uint64_t target = 0; (target = requested_.load(std::memory_order_acquire)) !=
                                     applied_.load(std::memory_order_relaxed);) {
        apply();
        applied_.store(target, std::memory_order_relaxed);
      }
      // A request made after the last look, whose thread found the flag
      // held, is seen by the loop's next test.
      applying_.store(false, std::memory_order_release);
    }
  }

  // An open: what was asked before it is not for the effect it resets, and
  // no audio thread processes until a resume. Only while no other thread
  // applies.
  void Reset() noexcept {
    applied_.store(requested_.load(std::memory_order_acquire), std::memory_order_relaxed);
    SetProcessing(false);
  }

  // Set by the bridge on resume, cleared on suspend. A resume waits for its
  // first block before the audio thread counts as running.
  void SetProcessing(bool processing) noexcept {
    lastBlock_.store(kNoBlock, std::memory_order_release);
    processing_.store(processing, std::memory_order_release);
  }

 private:
  static constexpr std::int64_t kNoBlock = -1;

  bool AudioRunning(std::int64_t now) const noexcept {
    const std::int64_t last = lastBlock_.load(std::memory_order_acquire);
    return processing_.load(std::memory_order_acquire) && last != kNoBlock &&
           now - last < kAudioPauseMilliseconds;
  }

  bool Pending() const noexcept {
    return requested_.load(std::memory_order_acquire) != applied_.load(std::memory_order_relaxed);
  }

  std::atomic<std::uint64_t> requested_{0};
  std::atomic<std::uint64_t> applied_{0};  // written only by the holder of applying_
  std::atomic<bool> applying_{false};
  std::atomic<bool> processing_{false};
  // When the audio thread last read the clock at a block's start; written
  // by it (and set to kNoBlock by resume and suspend), read by the threads
  // that change sliders.
  std::atomic<std::int64_t> lastBlock_{kNoBlock};
  // The audio thread's own count of frames since it last read the clock.
  std::int64_t framesSinceClock_ = 0;
};
