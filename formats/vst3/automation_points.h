// SPDX-License-Identifier: GPL-3.0-or-later
// The points of a block's parameter queues, taken in the order of their
// frames, so that each applies at its own frame: the block is processed in
// parts split where points fall. Each queue holds its points in frame
// order, so the next point of the block is the earliest of the queues' next
// points. Used on the audio thread: nothing is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <limits>

#include "formats/vst3/interface/processor.h"

namespace formats {

class AutomationPoints {
 public:
  // A frame after every block's points.
  static constexpr vst3::int32 kPastEveryPoint = std::numeric_limits<vst3::int32>::max();

  // The queues of the parameters `known` accepts; a host sends one queue a
  // parameter, so more queues than this never come.
  template <typename Known>
  AutomationPoints(vst3::IParameterChanges* changes, Known known) {
    const vst3::int32 count = changes == nullptr ? 0 : changes->getParameterCount();
    for (vst3::int32 i = 0; i < count && queueCount_ < kMaxQueues; ++i) {
      vst3::IParamValueQueue* queue = changes->getParameterData(i);
      if (queue != nullptr && known(queue->getParameterId())) {
        queues_[queueCount_++] = {queue, queue->getParameterId(), queue->getPointCount(), 0};
      }
    }
  }

  // Applies, as apply(id, value), every point not yet applied whose frame
  // is `frame` or earlier; answers the frame of the next point, or `end`
  // when none comes before it.
  template <typename Apply>
  vst3::int32 ApplyUpTo(vst3::int32 frame, vst3::int32 end, Apply apply) {
    vst3::int32 next = end;
    for (std::size_t q = 0; q < queueCount_; ++q) {
      Queue& queue = queues_[q];
      vst3::int32 offset = 0;
      vst3::ParamValue value = 0.0;
      for (; queue.next < queue.points; ++queue.next) {
        if (queue.queue->getPoint(queue.next, offset, value) != vst3::kResultOk) continue;
        if (offset > frame) break;
        apply(queue.id, value);
      }
      if (queue.next < queue.points) next = std::min(next, offset);
    }
    return next;
  }

 private:
  static constexpr std::size_t kMaxQueues = 64;

  struct Queue {
    vst3::IParamValueQueue* queue;
    vst3::ParamID id;
    vst3::int32 points;
    vst3::int32 next;  // the first point not applied yet
  };

  std::array<Queue, kMaxQueues> queues_{};
  std::size_t queueCount_ = 0;
};

}  // namespace formats
