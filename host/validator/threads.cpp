// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/threads.h"

#include <chrono>

namespace host::validator {

LoopThread::LoopThread(std::function<void()> round)
    : round_(std::move(round)), thread_([this] {
        // The flag is read only between rounds, so a round that has begun runs to its end before
        // the thread exits.
        while (running_.load(std::memory_order_relaxed)) {
          round_();
          rounds_.fetch_add(1, std::memory_order_relaxed);
        }
      }) {}

void LoopThread::Stop() {
  running_.store(false, std::memory_order_relaxed);
  // Joining after clearing the flag waits out the current round; the joinable test lets Stop be
  // called again.
  if (thread_.joinable()) thread_.join();
}

AudioThread::AudioThread(Plugin& plugin, double sampleRate, int block)
    : driver_(plugin, block),
      music_(Music(sampleRate, 7)),
      block_(block),
      loop_([this] { Round(); }) {}

void AudioThread::Round() { scan_.Merge(driver_.Process(music_, block_)); }

OutputScan AudioThread::Stop() {
  loop_.Stop();
  // This is read after the join, so every merge made on the loop thread is seen here.
  return scan_;
}

ParameterThread::ParameterThread(Plugin& plugin, std::uint64_t seed)
    : plugin_(plugin), state_(seed | 1), loop_([this] {
        const VstInt32 count = plugin_.effect().numParams;
        if (count > 0) {
          // A xorshift step: cheap, and private to this thread.
          state_ ^= state_ << 13;
          state_ ^= state_ >> 7;
          state_ ^= state_ << 17;
          const auto index = static_cast<VstInt32>(state_ % static_cast<std::uint64_t>(count));
          // Bits 40 to 55 divided by 65535 give a value in [0, 1], and 0xFFFF gives exactly 1.
          plugin_.SetParameter(index, static_cast<float>((state_ >> 40) & 0xFFFF) / 65535.0f);
        }
        SleepSeconds(0.0002);
      }) {}

void StartingLine::Cross(int round) {
  // On a busy machine the other thread may be waiting for a processor.
  constexpr int kSpinsBeforeYield = 100000;
  // The counter is never reset, and each round adds two arrivals, so round 3 waits for 8; both
  // threads must cross every round from 0 in order.
  const int everyone = 2 * (round + 1);
  arrived_.fetch_add(1, std::memory_order_acq_rel);
  for (int spins = 0; arrived_.load(std::memory_order_acquire) < everyone; ++spins) {
    if (spins > kSpinsBeforeYield) std::this_thread::yield();
  }
}

void SleepSeconds(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void WaitBusily(std::chrono::nanoseconds delay) {
  const auto until = std::chrono::steady_clock::now() + delay;
  while (std::chrono::steady_clock::now() < until) {
  }
}

}  // namespace host::validator
