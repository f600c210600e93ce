// SPDX-License-Identifier: GPL-3.0-or-later
#include "in_process.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <optional>

#include "host/vst3/memory_stream.h"
#include "host/vst3/parameter_changes.h"
#include "formats/vst3/vst3_effect.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/view.h"
#include "gui/vest_view.h"
#include "gui/vest_editor.h"
#include "plugin/cvest.h"
#include "plugin/zeft_plugin.h"
#include "reference/signals.h"

namespace in_process {
namespace {

// The first float of every chunk that ChunkOf builds, written ahead of the controls.
constexpr float kChunkMarker = -1000.0f;

// Answers audioMasterVersion with 2400 and every other opcode with 0; it keeps no state, so any
// thread may call it.
VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

// Every setting the control section computes.
std::vector<double> Settings(const TLevelerControls& c) {
  // The four panel values come first, then the derived settings, in a fixed order; the indices in
  // ControlsFollowSliders' failure message count from here.
  return {c.panelPeak, c.panelGain, c.panelCompLim, c.panelEmphasis, c.drive, c.makeupGain,
          c.slowExponent, c.emphasisAmount, c.loudCoef, c.coloration, c.flatOn, c.fat1On,
          c.fat2On};
}

// Works for Vst2 and Vst3 alike, since each has a matching Process; `block` must be positive and
// both channels equally long.
template <typename Host>
Stereo RenderBlocks(const Host& host, const Stereo& in, int block) {
  Stereo out{std::vector<float>(in.left.size()), std::vector<float>(in.right.size())};
  for (std::size_t at = 0; at < in.left.size(); at += static_cast<std::size_t>(block)) {
    // The last block takes what is left: 1000 frames with a block of 512 run as 512, then 488.
    const int frames = static_cast<int>(std::min<std::size_t>(block, in.left.size() - at));
    host.Process(&in.left[at], &in.right[at], &out.left[at], &out.right[at], frames);
  }
  return out;
}

}  // namespace

// Requires that the plug-in's runtime really is a TQuonEffect; the cast does not check it.
TQuonEffect& EffectOf(const AEffect* effect) {
  auto* plugin = static_cast<CVeST*>(static_cast<AudioEffect*>(effect->object));
  return *static_cast<TQuonEffect*>(plugin->runtime);
}

namespace {

// Requires an open editor, reached through the plug-in's getEditor.
CVeSTEditor& EditorOf(const AEffect* effect) {
  auto* plugin = static_cast<CVeST*>(static_cast<AudioEffect*>(effect->object));
  return *static_cast<CVeSTEditor*>(plugin->getEditor());
}

}  // namespace

void DrawEditor(const AEffect* effect) { EditorOf(effect).getFrame()->render(); }

void MoveTo(const AEffect* effect, double x, double y) {
  // Each gesture below forwards one event to the view and then draws once, so the panel handles it
  // at a redraw as it would on screen.
  EditorOf(effect).view->onMouseMoved({x, y}, 0);
  DrawEditor(effect);
}

void PressAt(const AEffect* effect, double x, double y, std::int32_t buttons) {
  EditorOf(effect).view->onMouseDown({x, y}, buttons);
  DrawEditor(effect);
}

void ReleaseAt(const AEffect* effect, double x, double y) {
  EditorOf(effect).view->onMouseUp({x, y}, 0);
  DrawEditor(effect);
}

// The press is never released here; the last move stops at the last multiple of 10 not beyond
// `up`, so an `up` of 25 moves to y-10 and y-20 only.
void DragUp(const AEffect* effect, double x, double y, double up) {
  constexpr double kStep = 10;
  MoveTo(effect, x, y);
  PressAt(effect, x, y, kLButton);
  for (double moved = kStep; moved <= up; moved += kStep) MoveTo(effect, x, y - moved);
}

void WheelAt(const AEffect* effect, double x, double y, double notches) {
  EditorOf(effect).view->onWheel({x, y}, notches, 0);
  DrawEditor(effect);
}

namespace {

// Read by the editor's thread only, which is the test's.
std::int64_t manualNow = 0;
// Shared by every effect given this clock, and never reset between tests, so only differences
// between readings mean anything.
std::int64_t ManualNow() { return manualNow; }

}  // namespace

// From here on the effect's timers move only when AdvanceClock is called.
void UseManualClock(const AEffect* effect) { EffectOf(effect).SetClock(&ManualNow); }

void AdvanceClock(std::int64_t milliseconds) { manualNow += milliseconds; }

// DoSlider recomputes the settings in place, so the check also leaves the controls matching the
// sliders afterwards.
testing::AssertionResult ControlsFollowSliders(TQuonEffect& effect) {
  const std::vector<double> before = Settings(effect.controls);
  effect.DoSlider();
  const std::vector<double> after = Settings(effect.controls);
  if (before == after) return testing::AssertionSuccess();
  auto failure = testing::AssertionFailure() << "settings computed from older sliders:";
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) failure << " [" << i << "] " << before[i] << " not " << after[i];
  }
  return failure;
}

// MusicMix renders `seed * 997` extra frames, which are then dropped, so each seed starts 997
// frames further into the same 48 kHz mix: seed 3 starts at frame 2991.
Stereo Music(int frames, int seed) {
  const auto music = zeft::reference::MusicMix(frames + seed * 997, 48000);
  Stereo out;
  out.left.assign(music.left.begin() + seed * 997, music.left.end());
  out.right.assign(music.right.begin() + seed * 997, music.right.end());
  return out;
}

// A NaN or an infinity in either channel fails the check; an empty signal passes.
bool AllFinite(const Stereo& audio) {
  for (const auto* channel : {&audio.left, &audio.right}) {
    for (const float sample : *channel) {
      if (!std::isfinite(sample)) return false;
    }
  }
  return true;
}

// Floats are copied raw, in the machine's byte order: five controls give six floats, which is 24
// bytes.
std::vector<std::uint8_t> ChunkOf(const std::vector<float>& controls) {
  std::vector<float> values{kChunkMarker};
  values.insert(values.end(), controls.begin(), controls.end());
  std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

// VST 2.4

Vst2::Vst2() : effect(CreateZeftPlugin(&QuietHost)) {}

// Closes only a plug-in that CreateZeftPlugin actually returned.
Vst2::~Vst2() {
  if (effect != nullptr) Dispatch(effClose);
}

VstIntPtr Vst2::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                         float opt) const {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The order VST 2.4 hosts use: the rate and block size are set before the plug-in is resumed and
// asked to process.
void Vst2::Start(float rate, int block) const {
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
  Dispatch(effSetBlockSize, 0, block);
  Dispatch(effMainsChanged, 0, 1);
}

void Vst2::Process(const float* left, const float* right, float* outLeft, float* outRight,
                   int frames) const {
  // processReplacing takes non-const pointers; the input channels are only read.
  float* in[] = {const_cast<float*>(left), const_cast<float*>(right)};
  float* out[] = {outLeft, outRight};
  effect->processReplacing(effect, in, out, frames);
}

Stereo Vst2::Render(const Stereo& in, int block) const { return RenderBlocks(*this, in, block); }

std::vector<std::uint8_t> Vst2::Save() const {
  void* data = nullptr;
  // The plug-in hands back a pointer to its own buffer and the buffer's size; the bytes are copied
  // before any later call can change them.
  const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return size > 0 ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>{};
}

// Taken by value so that callers can pass temporaries and the plug-in gets a writable pointer; the
// tests treat a non-zero answer as accepted.
VstIntPtr Vst2::Restore(std::vector<std::uint8_t> bytes) const {
  return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}

// VST3

// Records what it is told; the panel tells it on the editor's thread while
// the test reads on another.
class Vst3::Handler final : public vst3::HostObject<vst3::IComponentHandler> {
 public:
  vst3::tresult VST3_API beginEdit(vst3::ParamID id) override { return Add({'b', static_cast<int>(id), 0}); }
  vst3::tresult VST3_API performEdit(vst3::ParamID id, vst3::ParamValue value) override {
    return Add({'p', static_cast<int>(id), value});
  }
  vst3::tresult VST3_API endEdit(vst3::ParamID id) override { return Add({'e', static_cast<int>(id), 0}); }
  vst3::tresult VST3_API restartComponent(vst3::int32) override { return vst3::kResultOk; }

  // Returns a copy taken under the lock, so the test thread never reads the vector while the
  // editor's thread appends to it.
  std::vector<HandlerCall> Calls() {
    const std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  vst3::tresult Add(const HandlerCall& call) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(call);
    return vst3::kResultOk;
  }

  std::mutex mutex_;
  std::vector<HandlerCall> calls_;
};

// Initialised without a host context; the handler is set afterwards so that panel edits have
// somewhere to go.
Vst3::Vst3() : effect_(new formats::Vst3Effect), handler_(new Handler) {
  effect_->initialize(nullptr);
  effect_->setComponentHandler(handler_);
}

Vst3::~Vst3() {
  effect_->setActive(0);
  effect_->terminate();
  effect_->release();
  // The handler is deleted only after the effect has been terminated and released, so the effect
  // is finished with it before it is gone.
  delete handler_;
}

// Setup must come before activation, and activation before processing.
void Vst3::Start(double rate, int block) const {
  vst3::ProcessSetup setup{vst3::kRealtime, vst3::kSample32, block, rate};
  effect_->setupProcessing(setup);
  effect_->setActive(1);
  effect_->setProcessing(1);
}

void Vst3::Process(const float* left, const float* right, float* outLeft, float* outRight,
                   int frames, const std::vector<Point>& points) const {
  constexpr int kPointsPerParameter = 16;
  // Room for one queue per parameter and 16 points in each queue.
  vst3::ParameterChangeList changes(Instance().parameterCount(), kPointsPerParameter);
  for (const Point& point : points) {
    vst3::int32 index = 0;
    // Gives back the parameter's queue, adding it the first time; VST3 expects the points in a
    // queue in rising frame order, so list each parameter's points that way.
    vst3::IParamValueQueue* queue =
        changes.addParameterData(static_cast<vst3::ParamID>(point.parameter), index);
    queue->addPoint(point.frame, point.value, index);
  }
  float* in[] = {const_cast<float*>(left), const_cast<float*>(right)};
  float* out[] = {outLeft, outRight};
  // One input bus and one output bus, two channels each, with no silence flags set.
  vst3::AudioBusBuffers input{2, 0, {}};
  input.channelBuffers32 = in;
  vst3::AudioBusBuffers output{2, 0, {}};
  output.channelBuffers32 = out;
  vst3::ProcessData data{};
  data.processMode = vst3::kRealtime;
  data.symbolicSampleSize = vst3::kSample32;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &input;
  data.outputs = &output;
  data.inputParameterChanges = &changes;
  effect_->process(data);
}

Stereo Vst3::Render(const Stereo& in, int block) const { return RenderBlocks(*this, in, block); }

// Processing stops before deactivation and starts again only after reactivation, mirroring the
// order in Start.
void Vst3::Restart() const {
  effect_->setProcessing(0);
  effect_->setActive(0);
  effect_->setActive(1);
  effect_->setProcessing(1);
}

// A controller-side change, outside any block's parameter changes.
void Vst3::SetParamNormalized(int parameter, double value) const {
  effect_->setParamNormalized(static_cast<vst3::ParamID>(parameter), value);
}

std::vector<std::uint8_t> Vst3::Save() const {
  vst3::MemoryStream stream;
  effect_->getState(&stream);
  return stream.bytes();
}

// True only when setState answers kResultOk.
bool Vst3::Restore(const std::vector<std::uint8_t>& bytes) const {
  vst3::MemoryStream stream(bytes);
  return effect_->setState(&stream) == vst3::kResultOk;
}

formats::ZeftInstance& Vst3::Instance() const { return *effect_->instance(); }

// A snapshot taken under the handler's lock; later edits are not reflected in it.
std::vector<HandlerCall> Vst3::HandlerCalls() const { return handler_->Calls(); }

}  // namespace in_process
