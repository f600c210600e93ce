// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter changes a host passes with a block: one queue of points
// per changed parameter. Room for every queue and point is made up front,
// so filling and reading them on the audio thread allocates nothing.
#pragma once

#include <memory>
#include <vector>

#include "formats/vst3/com_object.h"
#include "formats/vst3/interface/processor.h"

namespace vst3 {

class ValueQueue final : public HostObject<IParamValueQueue> {
 public:
  explicit ValueQueue(int32 capacity);

  ParamID VST3_API getParameterId() override { return id_; }
  int32 VST3_API getPointCount() override { return count_; }
  tresult VST3_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
  tresult VST3_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

  void reset(ParamID id) {
    id_ = id;
    count_ = 0;
  }

 private:
  struct Point {
    int32 offset;
    ParamValue value;
  };
  std::vector<Point> points_;
  ParamID id_ = 0;
  int32 count_ = 0;
};

class ParameterChangeList final : public HostObject<IParameterChanges> {
 public:
  // Room for `parameters` queues of `points` points each.
  ParameterChangeList(int32 parameters, int32 points);

  int32 VST3_API getParameterCount() override { return used_; }
  IParamValueQueue* VST3_API getParameterData(int32 index) override;
  // The queue already made for id in this block, or a new one.
  IParamValueQueue* VST3_API addParameterData(const ParamID& id, int32& index) override;

  void clear() { used_ = 0; }

 private:
  std::vector<std::unique_ptr<ValueQueue>> queues_;
  int32 used_ = 0;
};

}  // namespace vst3
