// SPDX-License-Identifier: GPL-3.0-or-later
// A signal meter that measures on a thread of its own. Loudness with true
// peak costs about as much as a leveller's processing; measuring beside
// the render keeps that cost off its time where a core is free. Blocks are
// gathered into hand-overs of a few hundred milliseconds, so that the two
// threads meet (and the system wakes one) a few times a second rather than
// once per block.
//
// Threads: the producer (the render's thread) alone writes `pending_`.
// `queue_`, `spare_` and `finishing_` are shared under `mutex_`, with
// `changed_` signalled on every change. The meter's thread alone writes
// `meter_`; the producer reads it only after Finish() has joined that
// thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "host/level_analysis.h"

namespace host {

class MeterThread {
 public:
  MeterThread(int sampleRate, int channels);
  ~MeterThread();
  MeterThread(const MeterThread&) = delete;
  MeterThread& operator=(const MeterThread&) = delete;

  // Copies the block; waits while the queue is full.
  void Add(const double* interleaved, std::int64_t frames);
  // Waits until every block is measured.
  const SignalMeter& Finish();

 private:
  void HandOver();
  void Run();

  SignalMeter meter_;
  int channels_;
  std::vector<double> pending_;  // gathered for the next hand-over
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<double>> queue_;
  std::vector<std::vector<double>> spare_;  // measured blocks, kept for reuse
  bool finishing_ = false;
  std::thread thread_;
};

}  // namespace host
