// SPDX-License-Identifier: GPL-3.0-or-later
// The host's side for tests of ZEFT's VST3 effect: an instance made through
// the module's factory as hosts make one, a component handler that records
// edits, and blocks of audio with their parameter changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/vst3/com_object.h"
#include "host/vst3/memory_stream.h"
#include "host/vst3/parameter_changes.h"
#include "formats/vst3/interface/controller.h"
#include "formats/vst3/interface/view.h"

struct Edit {
  char kind;  // 'b'egin, 'p'erform, 'e'nd
  vst3::ParamID id;
  double value;
  bool operator==(const Edit&) const = default;
};

class RecordingHandler final : public vst3::HostObject<vst3::IComponentHandler> {
 public:
  vst3::tresult VST3_API beginEdit(vst3::ParamID id) override;
  vst3::tresult VST3_API performEdit(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult VST3_API endEdit(vst3::ParamID id) override;
  vst3::tresult VST3_API restartComponent(vst3::int32 flags) override;

  std::vector<Edit> edits;
  std::vector<vst3::int32> restarts;
};

// What interface I the object answers, with a reference; null when none.
template <typename I>
I* Query(vst3::FUnknown* object) {
  void* found = nullptr;
  if (object == nullptr || object->queryInterface(I::iid.bytes, &found) != vst3::kResultOk) {
    return nullptr;
  }
  return static_cast<I*>(found);
}

class Vst3Instance {
 public:
  // Made by the factory, initialised, with the handler set.
  Vst3Instance();
  ~Vst3Instance();
  Vst3Instance(const Vst3Instance&) = delete;
  Vst3Instance& operator=(const Vst3Instance&) = delete;

  // Set up and activated for blocks of at most `block` frames.
  void Start(vst3::int32 sampleSize, double rate = 48000.0, vst3::int32 block = 512);
  void Stop();

  // One block: stereo in, stereo out, with the changes (may be null) and
  // the input's silence flags; the output's flags come back in outSilence.
  template <typename Sample>
  vst3::tresult Process(Sample** inputs, Sample** outputs, int frames,
                        vst3::IParameterChanges* changes = nullptr,
                        vst3::uint64 inSilence = 0, vst3::uint64* outSilence = nullptr,
                        vst3::ProcessContext* context = nullptr);
  // A block of no frames that carries only the changes.
  vst3::tresult Flush(vst3::IParameterChanges* changes);

  std::vector<std::uint8_t> State();
  vst3::tresult Restore(const std::vector<std::uint8_t>& bytes);
  std::string Display(vst3::ParamID id, double value);

  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* processor = nullptr;
  vst3::IEditController* controller = nullptr;
  RecordingHandler handler;

 private:
  bool active_ = false;
};

// Changes for one block: each parameter set to a value at an offset.
struct Change {
  vst3::ParamID id;
  vst3::int32 offset;
  double value;
};
void Fill(vst3::ParameterChangeList& list, const std::vector<Change>& changes);
