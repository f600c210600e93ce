// SPDX-License-Identifier: GPL-3.0-or-later
// A signal meter that measures on a thread of its own. Loudness with true
// peak costs more than a leveller's processing; measuring beside the render
// keeps that cost off its time where a core is free. Blocks are copied into
// a short queue that the thread works through.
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
  void Run();

  SignalMeter meter_;
  int channels_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<double>> queue_;
  std::vector<std::vector<double>> spare_;  // measured blocks, kept for reuse
  bool finishing_ = false;
  std::thread thread_;
};

}  // namespace host
