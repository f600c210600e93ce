// SPDX-License-Identifier: GPL-3.0-or-later
// The one path from a changed slider to the settings computed from the
// sliders. Any thread may store a slider (the host's parameter thread, its
// audio thread, a state restore, the panel); the computation then has one
// writer at a time, so settings computed from an older slider can never be
// stored after those of a newer one.
//
// Threads: Changed() on any thread, after the slider is stored. While the
// plug-in is processing, the audio thread applies every change at the start
// of its next block (ApplyPending()), so the sound follows the value last
// set from the next block on; otherwise the changing thread applies it at
// once. Whoever applies holds `applying_` and loops until it has seen the
// newest request; a thread that finds it held leaves its request to the
// holder, so nobody waits.
#pragma once

#include <atomic>
#include <cstdint>

class SliderChangePath {
 public:
  // After a slider store; `apply` recomputes the settings from the sliders.
  template <typename Apply>
  void Changed(Apply apply) noexcept {
    requested_.fetch_add(1, std::memory_order_release);
    if (!processing_.load(std::memory_order_acquire)) ApplyPending(apply);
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

  // Set by the bridge on resume, cleared on suspend.
  void SetProcessing(bool processing) noexcept {
    processing_.store(processing, std::memory_order_release);
  }
  bool Processing() const noexcept { return processing_.load(std::memory_order_acquire); }

 private:
  bool Pending() const noexcept {
    return requested_.load(std::memory_order_acquire) != applied_.load(std::memory_order_relaxed);
  }

  std::atomic<std::uint64_t> requested_{0};
  std::atomic<std::uint64_t> applied_{0};  // written only by the holder of applying_
  std::atomic<bool> applying_{false};
  std::atomic<bool> processing_{false};
};
