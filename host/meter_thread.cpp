// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/meter_thread.h"

namespace host {
namespace {

// Enough to ride over a slow moment on either side, little memory.
constexpr std::size_t kMaxQueuedBlocks = 64;

}  // namespace

MeterThread::MeterThread(int sampleRate, int channels)
    : meter_(sampleRate, channels), channels_(channels), thread_([this] { Run(); }) {}

MeterThread::~MeterThread() { Finish(); }

void MeterThread::Add(const double* interleaved, std::int64_t frames) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kMaxQueuedBlocks; });
  std::vector<double> block;
  if (!spare_.empty()) {
    block = std::move(spare_.back());
    spare_.pop_back();
  }
  block.assign(interleaved, interleaved + frames * channels_);
  queue_.push_back(std::move(block));
  changed_.notify_all();
}

const SignalMeter& MeterThread::Finish() {
  {
    const std::lock_guard lock(mutex_);
    finishing_ = true;
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
  return meter_;
}

void MeterThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || finishing_; });
    if (queue_.empty()) return;
    std::vector<double> block = std::move(queue_.front());
    queue_.pop_front();
    changed_.notify_all();
    lock.unlock();
    meter_.Add(block.data(), static_cast<std::int64_t>(block.size()) / channels_);
    lock.lock();
    spare_.push_back(std::move(block));
  }
}

}  // namespace host
