// SPDX-License-Identifier: GPL-3.0-or-later
#include "vst3_host.h"

#include <stdexcept>

#include "formats/vst3/utf16.h"
#include "formats/vst3/vst3_factory.h"
#include "formats/vst3/zeft_class.h"

using namespace vst3;

// Each callback appends one record in the order the editor calls it, so tests can check a whole
// gesture; begin and end records carry 0.0 as their value.
tresult RecordingHandler::beginEdit(ParamID id) {
  edits.push_back({'b', id, 0.0});
  return kResultOk;
}

// The value is kept exactly as the controller sent it, in normalised form.
tresult RecordingHandler::performEdit(ParamID id, ParamValue value) {
  edits.push_back({'p', id, value});
  return kResultOk;
}

tresult RecordingHandler::endEdit(ParamID id) {
  edits.push_back({'e', id, 0.0});
  return kResultOk;
}

// Flags are kept unparsed, one entry per call, in call order.
tresult RecordingHandler::restartComponent(int32 flags) {
  restarts.push_back(flags);
  return kResultOk;
}

Vst3Instance::Vst3Instance() {
  IPluginFactory* factory = formats::TheFactory();
  void* object = nullptr;
  // The factory's own reference is dropped straight after, since the component holds its own
  // reference once it is created.
  const tresult made =
      factory->createInstance(formats::kZeftClassId.bytes, IComponent::iid.bytes, &object);
  factory->release();
  if (made != kResultOk || object == nullptr) throw std::runtime_error("no component");
  component = static_cast<IComponent*>(object);
  // The host context is null, so the component runs without any host interfaces.
  if (component->initialize(nullptr) != kResultOk) throw std::runtime_error("no initialisation");
  // Query adds a reference for each interface, and the destructor releases each one.
  processor = Query<IAudioProcessor>(component);
  controller = Query<IEditController>(component);
  // The handler is a member, so it lives exactly as long as the instance that points the
  // controller at it.
  controller->setComponentHandler(&handler);
}

Vst3Instance::~Vst3Instance() {
  // Processing is stopped and the handler detached before terminate, so the teardown never reports
  // edits to a handler that is being destroyed.
  Stop();
  controller->setComponentHandler(nullptr);
  component->terminate();
  controller->release();
  processor->release();
  component->release();
}

void Vst3Instance::Start(int32 sampleSize, double rate, int32 block) {
  // The fields follow ProcessSetup's order: mode, sample size, largest block and rate. Calling
  // setupProcessing before setActive and setProcessing follows the VST3 start-up sequence, and
  // Stop undoes the last two steps in reverse.
  ProcessSetup setup{kRealtime, sampleSize, block, rate};
  processor->setupProcessing(setup);
  component->setActive(1);
  processor->setProcessing(1);
  active_ = true;
}

void Vst3Instance::Stop() {
  // Stopping twice, or without a start, does nothing, so the destructor can always call it.
  if (!active_) return;
  processor->setProcessing(0);
  component->setActive(0);
  active_ = false;
}

template <typename Sample>
tresult Vst3Instance::Process(Sample** inputs, Sample** outputs, int frames,
                              IParameterChanges* changes, uint64 inSilence, uint64* outSilence,
                              ProcessContext* context) {
  // Samples the size of a double select the 64-bit buffers and kSample64, and any other type
  // selects 32-bit.
  constexpr bool kDouble = sizeof(Sample) == sizeof(double);
  AudioBusBuffers in{}, out{};
  in.numChannels = out.numChannels = 2;
  // Only the input's silence flags are given; the output's flags start at zero and are read back
  // after the call.
  in.silenceFlags = inSilence;
  if constexpr (kDouble) {
    in.channelBuffers64 = inputs;
    out.channelBuffers64 = outputs;
  } else {
    in.channelBuffers32 = inputs;
    out.channelBuffers32 = outputs;
  }
  ProcessData data{};
  data.symbolicSampleSize = kDouble ? kSample64 : kSample32;
  data.numSamples = frames;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  data.inputParameterChanges = changes;
  data.processContext = context;
  // Each call processes one bus in each direction, two channels per bus.
  const tresult result = processor->process(data);
  if (outSilence != nullptr) *outSilence = out.silenceFlags;
  return result;
}

// Because the template is defined here, only float and double blocks can be used, through these
// two instantiations.
template tresult Vst3Instance::Process<float>(float**, float**, int, IParameterChanges*, uint64,
                                              uint64*, ProcessContext*);
template tresult Vst3Instance::Process<double>(double**, double**, int, IParameterChanges*, uint64,
                                               uint64*, ProcessContext*);

tresult Vst3Instance::Flush(IParameterChanges* changes) {
  // With zero samples and no buses, the processor sees only the parameter changes.
  ProcessData data{};
  data.inputParameterChanges = changes;
  return processor->process(data);
}

std::vector<std::uint8_t> Vst3Instance::State() {
  MemoryStream stream;
  // When getState fails the result is an empty vector, which looks the same as an empty state.
  if (component->getState(&stream) != kResultOk) return {};
  return stream.bytes();
}

tresult Vst3Instance::Restore(const std::vector<std::uint8_t>& bytes) {
  MemoryStream stream(bytes);
  return component->setState(&stream);
}

std::string Vst3Instance::Display(ParamID id, double value) {
  String128 text{};
  // When the controller has no text for the value, the result is "?".
  if (controller->getParamStringByValue(id, value, text) != kResultOk) return "?";
  return Utf8Of(text);
}

void Fill(ParameterChangeList& list, const std::vector<Change>& changes) {
  // The list is emptied first, so each call describes exactly one block.
  list.clear();
  for (const Change& change : changes) {
    int32 index = 0;
    // The same index variable receives the queue's index and then the point's index; neither one
    // is read afterwards.
    IParamValueQueue* queue = list.addParameterData(change.id, index);
    if (queue != nullptr) queue->addPoint(change.offset, change.value, index);
  }
}
