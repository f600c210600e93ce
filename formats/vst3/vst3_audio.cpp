// SPDX-License-Identifier: GPL-3.0-or-later
// The component's buses and the audio processor: one stereo input and one
// stereo output, 32-bit or 64-bit samples, no latency, and the host's
// parameter changes, each applied at its own frame.
#include <algorithm>
#include <cstring>
#include <thread>

#include "formats/vst3/automation_points.h"
#include "formats/vst3/utf16.h"
#include "formats/vst3/vst3_effect.h"

namespace formats {

using namespace vst3;

namespace {

constexpr int32 kChannels = 2;

bool IsDirection(BusDirection dir) { return dir == kInput || dir == kOutput; }
bool IsStereoBus(MediaType type, BusDirection dir, int32 index) {
  return type == kAudio && IsDirection(dir) && index == 0;
}

// Bit c set when every sample of output channel c is zero, as the host may
// then skip what follows.
template <typename Sample>
uint64 SilentChannels(Sample* const* channels, int32 frames) {
  uint64 silent = 0;
  for (int32 c = 0; c < kChannels; ++c) {
    const Sample* samples = channels[c];
    if (std::all_of(samples, samples + frames, [](Sample s) { return s == Sample{0}; })) {
      silent |= uint64{1} << c;
    }
  }
  return silent;
}

template <typename Sample>
bool HasChannels(Sample* const* channels) {
  return channels != nullptr && channels[0] != nullptr && channels[1] != nullptr;
}

}  // namespace

// One object is component and controller: hosts reach the controller by
// asking the component for IEditController, not by a class of its own.
tresult Vst3Effect::getControllerClassId(TUID classId) {
  if (classId != nullptr) std::memset(classId, 0, sizeof(TUID));
  return kNotImplemented;
}

tresult Vst3Effect::setIoMode(IoMode) { return kResultOk; }

int32 Vst3Effect::getBusCount(MediaType type, BusDirection dir) {
  return type == kAudio && IsDirection(dir) ? 1 : 0;
}

tresult Vst3Effect::getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) {
  if (!IsStereoBus(type, dir, index)) return kInvalidArgument;
  bus = BusInfo{};
  bus.mediaType = kAudio;
  bus.direction = dir;
  bus.channelCount = kChannels;
  CopyUtf16(dir == kInput ? "Input" : "Output", bus.name);
  bus.busType = kMain;
  bus.flags = BusInfo::kDefaultActive;
  return kResultOk;
}

tresult Vst3Effect::getRoutingInfo(RoutingInfo&, RoutingInfo&) { return kNotImplemented; }

// A host may switch a bus off: with the input off the effect hears
// silence and still writes its output; with the output off it writes
// nothing.
tresult Vst3Effect::activateBus(MediaType type, BusDirection dir, int32 index, TBool state) {
  if (!IsStereoBus(type, dir, index)) return kInvalidArgument;
  (dir == kInput ? inputOn_ : outputOn_).store(state != 0, std::memory_order_release);
  return kResultOk;
}

tresult Vst3Effect::setActive(TBool state) {
  if (instance_ == nullptr) return kNotInitialized;
  const bool wanted = state != 0;
  if (wanted == active_) return kResultOk;
  if (wanted) {
    instance_->resume();
  } else {
    instance_->suspend();
  }
  active_ = wanted;
  return kResultOk;
}

// Stereo in and stereo out is the only arrangement; any other is refused
// and the buses stay stereo.
tresult Vst3Effect::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                       SpeakerArrangement* outputs, int32 numOuts) {
  const bool stereo = numIns == 1 && numOuts == 1 && inputs != nullptr && outputs != nullptr &&
                      inputs[0] == kStereo && outputs[0] == kStereo;
  return stereo ? kResultTrue : kResultFalse;
}

tresult Vst3Effect::getBusArrangement(BusDirection dir, int32 index,
                                      SpeakerArrangement& arrangement) {
  if (!IsStereoBus(kAudio, dir, index)) return kInvalidArgument;
  arrangement = kStereo;
  return kResultOk;
}

tresult Vst3Effect::canProcessSampleSize(int32 symbolicSampleSize) {
  return symbolicSampleSize == kSample32 || symbolicSampleSize == kSample64 ? kResultTrue
                                                                            : kResultFalse;
}

uint32 Vst3Effect::getLatencySamples() {
  return instance_ != nullptr ? static_cast<uint32>(instance_->latency()) : 0;
}

uint32 Vst3Effect::getTailSamples() { return 0; }

tresult Vst3Effect::setupProcessing(ProcessSetup& setup) {
  if (instance_ == nullptr) return kNotInitialized;
  if (active_) return kResultFalse;  // the host sets up an inactive component only
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue || !(setup.sampleRate > 0) ||
      setup.maxSamplesPerBlock <= 0) {
    return kInvalidArgument;
  }
  instance_->setSampleRate(setup.sampleRate);
  instance_->setBlockSize(setup.maxSamplesPerBlock);
  silence32_.assign(static_cast<std::size_t>(setup.maxSamplesPerBlock), 0.0f);
  silence64_.assign(static_cast<std::size_t>(setup.maxSamplesPerBlock), 0.0);
  return kResultOk;
}

tresult Vst3Effect::setProcessing(TBool) {
  return instance_ != nullptr ? kResultOk : kNotInitialized;
}

uint32 Vst3Effect::getProcessContextRequirements() {
  return IProcessContextRequirements::kNeedProjectTimeMusic |
         IProcessContextRequirements::kNeedBarPositionMusic |
         IProcessContextRequirements::kNeedTempo | IProcessContextRequirements::kNeedTimeSignature |
         IProcessContextRequirements::kNeedTransportState;
}

// The block's transport is for the thread processing it, while it does:
// outside a block (a resume, a restore on the host's thread) there is none,
// and the audio thread's next block cannot change it under a reader.
const VstTimeInfo* Vst3Effect::timeInfo() {
  return blockThread_.load(std::memory_order_relaxed) == std::this_thread::get_id() ? &transport_
                                                                                    : nullptr;
}

void Vst3Effect::readTransport(const ProcessContext* context) {
  if (context == nullptr) return;
  blockThread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  transport_ = VstTimeInfo{};
  transport_.samplePos = static_cast<double>(context->projectTimeSamples);
  transport_.sampleRate = context->sampleRate;
  transport_.ppqPos = context->projectTimeMusic;
  transport_.tempo = context->tempo;
  transport_.barStartPos = context->barPositionMusic;
  transport_.timeSigNumerator = context->timeSigNumerator;
  transport_.timeSigDenominator = context->timeSigDenominator;
  const auto mark = [&](uint32 flag, VstInt32 vstFlag) {
    if ((context->state & flag) != 0) transport_.flags |= vstFlag;
  };
  mark(ProcessContext::kPlaying, kVstTransportPlaying);
  mark(ProcessContext::kRecording, kVstTransportRecording);
  mark(ProcessContext::kCycleActive, kVstTransportCycleActive);
  mark(ProcessContext::kTempoValid, kVstTempoValid);
  mark(ProcessContext::kTimeSigValid, kVstTimeSigValid);
  mark(ProcessContext::kProjectTimeMusicValid, kVstPpqPosValid);
  mark(ProcessContext::kBarPositionValid, kVstBarsValid);
}

// Silence flags on the input change nothing: the detectors run on through
// silence, as they do in VST 2.4, so what follows sounds the same.
//
// The block is processed in parts split at the frames where automation
// points fall, each point applied from its own frame on: ZEFT's output does
// not depend on how a signal is cut into blocks, so this is the sound of
// the VST 2.4 build given the same values at the same frames.
tresult Vst3Effect::process(ProcessData& data) {
  if (instance_ == nullptr || !active_) return kNotInitialized;
  AutomationPoints points(data.inputParameterChanges,
                          [this](ParamID id) { return knownParameter(id); });
  const auto apply = [this](ParamID id, ParamValue value) {
    instance_->setParameter(static_cast<int>(id), static_cast<float>(value));
  };
  if (data.numSamples <= 0 || !outputOn_.load(std::memory_order_acquire)) {
    // A call that only carries parameter changes, or one whose output the
    // host switched off: nothing to write.
    points.ApplyUpTo(AutomationPoints::kPastEveryPoint, 0, apply);
    return kResultOk;
  }
  if (data.numOutputs < 1 || data.outputs == nullptr || data.outputs[0].numChannels < kChannels) {
    return kInvalidArgument;
  }
  const bool heard = inputOn_.load(std::memory_order_acquire);
  if (heard && (data.numInputs < 1 || data.inputs == nullptr ||
                data.inputs[0].numChannels < kChannels)) {
    return kInvalidArgument;
  }
  // With the input off, its buffers (if any) are not read.
  const AudioBusBuffers silent{};
  const AudioBusBuffers& in = heard ? data.inputs[0] : silent;
  AudioBusBuffers& out = data.outputs[0];
  const int32 frames = data.numSamples;
  const bool is32 = data.symbolicSampleSize == kSample32 && HasChannels(out.channelBuffers32) &&
                    (!heard || HasChannels(in.channelBuffers32));
  const bool is64 = data.symbolicSampleSize == kSample64 && HasChannels(out.channelBuffers64) &&
                    (!heard || HasChannels(in.channelBuffers64));
  if (!is32 && !is64) return kInvalidArgument;
  readTransport(data.processContext);
  for (int32 done = 0; done < frames;) {
    const int32 next = points.ApplyUpTo(done, frames, apply);
    if (is32) {
      processPart(in.channelBuffers32, out.channelBuffers32, done, next - done);
    } else {
      processPart(in.channelBuffers64, out.channelBuffers64, done, next - done);
    }
    done = next;
  }
  // Points at or past the block's end (a host's mistake) take effect from
  // the next block.
  points.ApplyUpTo(AutomationPoints::kPastEveryPoint, frames, apply);
  out.silenceFlags = is32 ? SilentChannels(out.channelBuffers32, frames)
                          : SilentChannels(out.channelBuffers64, frames);
  blockThread_.store(std::thread::id{}, std::memory_order_relaxed);
  return kResultOk;
}

// Null inputs are silence: the effect then hears the silence buffer, in
// pieces of its length.
template <typename Sample>
void Vst3Effect::processPart(Sample* const* inputs, Sample* const* outputs, int32 from,
                             int32 count) {
  if (inputs != nullptr) {
    const Sample* in[kChannels] = {inputs[0] + from, inputs[1] + from};
    Sample* out[kChannels] = {outputs[0] + from, outputs[1] + from};
    instance_->process(in, out, count);
    return;
  }
  const std::vector<Sample>& silence = Silence<Sample>();
  for (int32 done = 0; done < count;) {
    const int32 n = std::min(count - done, static_cast<int32>(silence.size()));
    const Sample* in[kChannels] = {silence.data(), silence.data()};
    Sample* out[kChannels] = {outputs[0] + from + done, outputs[1] + from + done};
    instance_->process(in, out, n);
    done += n;
  }
}

}  // namespace formats
