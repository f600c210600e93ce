// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/meter_thread.h"

namespace host {
namespace {

// About a third of a second at 48 kHz: few enough meetings that waking the
// other thread costs nothing next to the measuring.
constexpr std::int64_t kHandOverFrames = 16384;
// Enough to ride over a slow moment on either side, little memory.
constexpr std::size_t kMaxQueuedBlocks = 8;

}  // namespace

MeterThread::MeterThread(int sampleRate, int channels)
    : meter_(sampleRate, channels), channels_(channels), thread_([this] { Run(); }) {}

MeterThread::~MeterThread() { Finish(); }

void MeterThread::Add(const double* interleaved, std::int64_t frames) {
  pending_.insert(pending_.end(), interleaved, interleaved + frames * channels_);
  if (static_cast<std::int64_t>(pending_.size()) >= kHandOverFrames * channels_) HandOver();
}

void MeterThread::HandOver() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return queue_.size() < kMaxQueuedBlocks; });
  queue_.push_back(std::move(pending_));
  pending_.clear();
  if (!spare_.empty()) {
    pending_ = std::move(spare_.back());
    spare_.pop_back();
    pending_.clear();
  }
  changed_.notify_all();
}

const SignalMeter& MeterThread::Finish() {
  if (thread_.joinable()) {
    if (!pending_.empty()) HandOver();
    {
      const std::lock_guard lock(mutex_);
      finishing_ = true;
      changed_.notify_all();
    }
    thread_.join();
  }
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
