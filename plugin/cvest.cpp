// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/cvest.h"

#include <cstring>
#include <type_traits>

#include "gui/editor_scale.h"
#include "gui/editor_snapshot.h"
#include "gui/toolkit/font_desc.h"
#include "gui/vest_editor.h"
#include "plugin/denormal_guard.h"
#include "runtime/quon.h"

namespace {

// Calls a bridge entry if the table has it; otherwise the operation gives 0.
template <typename Entry, typename... Arguments>
auto Call(Entry entry, CVeST* host, Arguments... arguments) {
  using Result = decltype(entry(host, arguments...));
  if constexpr (std::is_void_v<Result>) {
    if (entry != nullptr) entry(host, arguments...);
  } else {
    return entry == nullptr ? Result{} : entry(host, arguments...);
  }
}

}  // namespace

CVeST* CVeST::Create(TQuon* runtime, const VeSTCallbacks& callbacks,
                     audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams) {
  if (audioMaster == nullptr || audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
    return nullptr;
  }
  return new CVeST(runtime, callbacks, audioMaster, numPrograms, numParams);
}

CVeST::CVeST(TQuon* runtime, const VeSTCallbacks& callbacks, audioMasterCallback audioMaster,
             VstInt32 numPrograms, VstInt32 numParams)
    : AudioEffectX(audioMaster, numPrograms, numParams), runtime(runtime), callbacks(callbacks) {
  canProcessReplacing(true);
  canDoubleReplacing(true);
  Call(callbacks.OnCreate, this);
}

CVeST::~CVeST() {
  for (CFontDesc*& font : fonts) {
    font->forget();
    font = nullptr;
  }
  Call(callbacks.OnDestroy, this);
  runtime = nullptr;
}

void CVeST::open() {
  resumed_.store(false, std::memory_order_relaxed);
  Call(callbacks.OnOpen, this);
}
void CVeST::close() { Call(callbacks.OnClose, this); }
void CVeST::suspend() {
  resumed_.store(false, std::memory_order_relaxed);
  restartAsked_.store(false, std::memory_order_relaxed);
  Call(callbacks.OnSuspend, this);
}

// The base asks the host for MIDI first, since the plug-in receives it.
void CVeST::resume() {
  AudioEffectX::resume();
  Call(callbacks.OnResume, this);
  resumed_.store(true, std::memory_order_release);
}

void CVeST::setSampleRate(float rate) {
  AudioEffectX::setSampleRate(rate);
  if (resumed_.load(std::memory_order_acquire)) restartAsked_.store(true, std::memory_order_release);
}

void CVeST::setBlockSize(VstInt32 size) {
  AudioEffectX::setBlockSize(size);
  if (resumed_.load(std::memory_order_acquire)) restartAsked_.store(true, std::memory_order_release);
}

// The resume's control hook runs here, beside any thread that sets a
// parameter meanwhile; one more request makes this block apply the sliders
// as they are once the restart is done.
void CVeST::RestartIfAsked() noexcept {
  if (!restartAsked_.load(std::memory_order_relaxed)) return;
  if (!restartAsked_.exchange(false, std::memory_order_acquire)) return;
  Call(callbacks.OnSuspend, this);
  Call(callbacks.OnResume, this);
  runtime->SliderChanged();
}

// 32-bit samples widen to doubles far above the denormal range, so this
// entry keeps strict arithmetic: tiny float samples come out as they should.
void CVeST::processReplacing(float** inputs, float** outputs, VstInt32 frames) {
  RestartIfAsked();
  Call(callbacks.ProcessReplacing, this, inputs, outputs, frames);
}

void CVeST::processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) {
  const DenormalGuard guard;
  RestartIfAsked();
  Call(callbacks.ProcessDoubleReplacing, this, inputs, outputs, frames);
}

void CVeST::setParameter(VstInt32 index, float value) {
  Call(callbacks.SetParameter, this, index, static_cast<double>(value));
}

float CVeST::getParameter(VstInt32 index) {
  return static_cast<float>(Call(callbacks.GetParameter, this, index));
}

void CVeST::setProgramName(char* name) { Call(callbacks.SetProgramName, this, name); }

void CVeST::getProgramName(char* name) {
  *name = 0;
  Call(callbacks.GetProgramName, this, name);
}

void CVeST::getParameterLabel(VstInt32 index, char* label) {
  *label = 0;
  Call(callbacks.GetParameterLabel, this, index, label);
}

void CVeST::getParameterDisplay(VstInt32 index, char* text) {
  *text = 0;
  Call(callbacks.GetParameterDisplay, this, index, text);
}

void CVeST::getParameterName(VstInt32 index, char* text) {
  *text = 0;
  Call(callbacks.GetParameterName, this, index, text);
}

VstInt32 CVeST::getChunk(void** data, bool isPreset) {
  return Call(callbacks.GetChunk, this, data, static_cast<std::uint8_t>(isPreset));
}

VstInt32 CVeST::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  return Call(callbacks.SetChunk, this, data, byteSize, static_cast<std::uint8_t>(isPreset));
}

bool CVeST::getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) {
  return Call(callbacks.GetProgramNameIndexed, this, category, index, text);
}

bool CVeST::getEffectName(char* name) { return Call(callbacks.GetEffectName, this, name); }
bool CVeST::getVendorString(char* text) { return Call(callbacks.GetVendorString, this, text); }
bool CVeST::getProductString(char* text) { return Call(callbacks.GetProductString, this, text); }
VstInt32 CVeST::getVendorVersion() { return Call(callbacks.GetVendorVersion, this); }

VstIntPtr CVeST::vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  if (index == kEditorSnapshotTag) return DrawEditorSnapshot(this, ptr);
  if (index == kScaleRequestIndex && value == kScaleRequestValue) {
    auto* editor = static_cast<CVeSTEditor*>(getEditor());
    return editor != nullptr && editor->setHostScale(opt) ? 1 : 0;
  }
  return 0;
}

VstInt32 CVeST::canDo(char* text) {
  static constexpr char kReceiveMidi[] = "receiveVstMidiEvent";
  return text != nullptr && std::strcmp(text, kReceiveMidi) == 0 ? 1 : -1;
}

// MIDI events go into a ring of 1000; events of other types are skipped.
// The writer never waits for the reader: unread events are overwritten.
// Each event is copied in before the write index moves past it (release),
// so a reader that sees the index (acquire) sees the whole event.
VstInt32 CVeST::processEvents(VstEvents* events) {
  for (VstInt32 i = 0; i < events->numEvents; ++i) {
    const VstEvent* event = events->events[i];
    if (event == nullptr || event->type != kVstMidiType) continue;
    // Through a copy, so that the slot is written by one assignment, which
    // the thread sanitizer sees (it misses a copy the compiler inlines).
    VstMidiEvent midi;
    std::memcpy(&midi, event, sizeof midi);
    const VstInt32 slot = midiWriteIndex.load(std::memory_order_relaxed);
    midiEvents[static_cast<std::size_t>(slot)] = midi;
    midiWriteIndex.store(slot + 1 == kMidiRingSize ? 0 : slot + 1, std::memory_order_release);
  }
  return 1;
}

bool CVeST::ReadMidiEvent(VstMidiEvent& event) noexcept {
  const VstInt32 slot = midiReadIndex.load(std::memory_order_relaxed);
  if (slot == midiWriteIndex.load(std::memory_order_acquire)) return false;
  event = midiEvents[static_cast<std::size_t>(slot)];
  midiReadIndex.store(slot + 1 == kMidiRingSize ? 0 : slot + 1, std::memory_order_relaxed);
  return true;
}
