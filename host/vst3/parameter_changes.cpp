// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/parameter_changes.h"

namespace vst3 {

// The room for all points is made here; count_ marks how many of them hold real data.
ValueQueue::ValueQueue(int32 capacity) : points_(static_cast<std::size_t>(capacity)) {}

tresult ValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value) {
  if (index < 0 || index >= count_) return kInvalidArgument;
  sampleOffset = points_[static_cast<std::size_t>(index)].offset;
  value = points_[static_cast<std::size_t>(index)].value;
  return kResultOk;
}

tresult ValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index) {
  // A full queue refuses the point with kOutOfMemory and keeps what it has. With a capacity of 16,
  // the 17th point is refused.
  if (count_ == static_cast<int32>(points_.size())) return kOutOfMemory;
  points_[static_cast<std::size_t>(count_)] = {sampleOffset, value};
  index = count_++;
  return kResultOk;
}

// Every queue is made at construction. The unique_ptr keeps each queue at one address, so pointers
// handed to a plug-in stay valid as the vector is used.
ParameterChangeList::ParameterChangeList(int32 parameters, int32 points) {
  queues_.reserve(static_cast<std::size_t>(parameters));
  for (int32 i = 0; i < parameters; ++i) queues_.push_back(std::make_unique<ValueQueue>(points));
}

IParamValueQueue* ParameterChangeList::getParameterData(int32 index) {
  if (index < 0 || index >= used_) return nullptr;
  return queues_[static_cast<std::size_t>(index)].get();
}

IParamValueQueue* ParameterChangeList::addParameterData(const ParamID& id, int32& index) {
  // A second change to the same id within a block gets the queue already in use.
  for (int32 i = 0; i < used_; ++i) {
    ValueQueue& queue = *queues_[static_cast<std::size_t>(i)];
    if (queue.getParameterId() == id) {
      index = i;
      return &queue;
    }
  }
  // Once all queues are in use, a new id gets nullptr.
  if (used_ == static_cast<int32>(queues_.size())) return nullptr;
  index = used_++;
  ValueQueue& queue = *queues_[static_cast<std::size_t>(index)];
  // The queue is reused from an earlier block, so reset drops that block's points.
  queue.reset(id);
  return &queue;
}

}  // namespace vst3
