// SPDX-License-Identifier: GPL-3.0-or-later
// The threads a host runs beside its main thread, for the checks that use
// a plug-in from several threads at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "host/plugin_host.h"
#include "host/validator/audio_driver.h"

namespace host::validator {

// Runs `round` over and over on a thread of its own until stopped.
class LoopThread {
 public:
  explicit LoopThread(std::function<void()> round);
  ~LoopThread() { Stop(); }
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  // Lets the current round finish and joins the thread.
  void Stop();
  std::int64_t rounds() const { return rounds_.load(std::memory_order_relaxed); }

 private:
  std::function<void()> round_;
  std::atomic<bool> running_{true};
  std::atomic<std::int64_t> rounds_{0};
  std::thread thread_;
};

// A host's audio thread: music through a started plug-in, block after
// block, in float.
class AudioThread {
 public:
  AudioThread(Plugin& plugin, double sampleRate, int block);
  // Joins the thread and gives what came out.
  OutputScan Stop();
  std::int64_t blocks() const { return loop_.rounds(); }

 private:
  void Round();

  AudioDriver<float> driver_;
  Signal music_;
  int block_;
  OutputScan scan_;
  LoopThread loop_;  // last: starts once the rest exists
};

// A host's parameter thread: a random parameter to a random value, again
// and again, with a short pause between changes.
class ParameterThread {
 public:
  ParameterThread(Plugin& plugin, std::uint64_t seed);
  void Stop() { loop_.Stop(); }
  std::int64_t changes() const { return loop_.rounds(); }

 private:
  Plugin& plugin_;
  std::uint64_t state_;
  LoopThread loop_;
};

// Where two threads meet right before they act at once. A barrier wakes
// its waiter tens of microseconds after the last arrival, longer than a
// setter takes, so the threads spin here instead: both running, they leave
// within a fraction of a microsecond of each other.
class StartingLine {
 public:
  // The crossing of round `round`, counted from 0 by each thread.
  void Cross(int round);

 private:
  std::atomic<int> arrived_{0};
};

// Sleeps the calling thread.
void SleepSeconds(double seconds);
// Waits without giving up the processor: far shorter waits than a sleep.
void WaitBusily(std::chrono::nanoseconds delay);

}  // namespace host::validator
