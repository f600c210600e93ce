// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/vst/audioeffect.h"

#include "plugin/guarded.h"

namespace {

// A null descriptor gives a null object, which OnObject turns into its fallback.
AudioEffect* ObjectOf(AEffect* effect) noexcept {
  return effect == nullptr ? nullptr : static_cast<AudioEffect*>(effect->object);
}

// The host reaches the object only through these; nothing may escape them.
// An operation on the object answers `fallback` when there is no object or
// the operation throws.
template <typename Result, typename Operation>
Result OnObject(AEffect* effect, Result fallback, Operation operation) noexcept {
  AudioEffect* object = ObjectOf(effect);
  if (object == nullptr) return fallback;
  return Guarded(fallback, [&] { return operation(*object); });
}

// close() runs on the live object before the object is deleted. cEffect is the object's own
// descriptor, so no call through the host's pointer may follow effClose. The host then gets 1,
// whatever the dispatcher answered.
VstIntPtr DispatchTrampoline(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                             void* ptr, float opt) noexcept {
  return OnObject(effect, VstIntPtr{0}, [&](AudioEffect& object) {
    const VstIntPtr result = object.dispatcher(opcode, index, value, ptr, opt);
    if (opcode != effClose) return result;
    delete &object;
    return VstIntPtr{1};
  });
}

// The 0 only gives OnObject a result type; it is discarded.
void ProcessTrampoline(AEffect* effect, float** inputs, float** outputs,
                       VstInt32 frames) noexcept {
  OnObject(effect, 0, [&](AudioEffect& object) {
    object.processReplacing(inputs, outputs, frames);
    return 0;
  });
}

void ProcessDoubleTrampoline(AEffect* effect, double** inputs, double** outputs,
                             VstInt32 frames) noexcept {
  OnObject(effect, 0, [&](AudioEffect& object) {
    object.processDoubleReplacing(inputs, outputs, frames);
    return 0;
  });
}

void SetParameterTrampoline(AEffect* effect, VstInt32 index, float value) noexcept {
  OnObject(effect, 0, [&](AudioEffect& object) {
    object.setParameter(index, value);
    return 0;
  });
}

// With no object, or if getParameter throws, the host reads 0.0.
float GetParameterTrampoline(AEffect* effect, VstInt32 index) noexcept {
  return OnObject(effect, 0.0f, [&](AudioEffect& object) { return object.getParameter(index); });
}

// Text operations write into the host's buffer; a host that passes none gets nothing.
template <typename Operation>
VstIntPtr WithText(void* ptr, Operation operation) {
  // Otherwise the operation's own answer is returned: 0 for the name getters of AudioEffect, and
  // the getter's bool for those of AudioEffectX.
  if (ptr == nullptr) return 0;
  return operation(static_cast<char*>(ptr));
}

}  // namespace

// The default editor knows no size: the host's pointer is set to null and the answer is false,
// which dispatchEditor turns into 0.
bool AEffEditor::getRect(ERect** rect) {
  *rect = nullptr;
  return false;
}

// The parent window is kept even though the default open reports failure.
bool AEffEditor::open(void* parentWindow) {
  systemWindow = parentWindow;
  return false;
}

void AEffEditor::close() { systemWindow = nullptr; }

// The defaults are one input, two outputs, 32-bit replacing only, ioRatio 1 and version 1. The
// host's user field is not written.
AudioEffect::AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
  cEffect.magic = kEffectMagic;
  cEffect.dispatcher = DispatchTrampoline;
  cEffect.setParameter = SetParameterTrampoline;
  cEffect.getParameter = GetParameterTrampoline;
  cEffect.processReplacing = ProcessTrampoline;
  cEffect.processDoubleReplacing = ProcessDoubleTrampoline;
  cEffect.numPrograms = numPrograms;
  cEffect.numParams = numParams;
  cEffect.numInputs = 1;
  cEffect.numOutputs = 2;
  cEffect.flags = effFlagsCanReplacing;
  cEffect.ioRatio = 1.0f;
  cEffect.object = this;
  cEffect.version = 1;
}

// The object owns the editor given to setEditor, and it is deleted here.
AudioEffect::~AudioEffect() { delete editor; }

// For example, with flags 0x10, setting effFlagsIsSynth gives 0x110, and clearing it gives 0x10
// again; other bits are untouched.
void AudioEffect::setFlag(VstInt32 flag, bool state) {
  if (state) {
    cEffect.flags |= flag;
  } else {
    cEffect.flags &= ~flag;
  }
}

void AudioEffect::setEditor(AEffEditor* newEditor) {
  editor = newEditor;
  setFlag(effFlagsHasEditor, newEditor != nullptr);
}

// With no host callback every query answers 0, which the callers below read as "no answer". The
// host is given &cEffect so it knows which plug-in is asking.
VstIntPtr AudioEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) {
  return audioMaster == nullptr ? 0 : audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

// The new value is applied locally before the host hears it, and it is sent in the float argument,
// not in value.
void AudioEffect::setParameterAutomated(VstInt32 index, float value) {
  setParameter(index, value);
  callHost(audioMasterAutomate, index, 0, nullptr, value);
}

// A host that answers 0, or no host at all, is taken as version 1.
VstInt32 AudioEffect::getMasterVersion() {
  const VstIntPtr version = callHost(audioMasterVersion);
  return version == 0 ? 1 : static_cast<VstInt32>(version);
}

VstInt32 AudioEffect::getCurrentUniqueId() {
  return static_cast<VstInt32>(callHost(audioMasterCurrentId));
}

void AudioEffect::masterIdle() { callHost(audioMasterIdle); }

// With no editor, every editor opcode answers 0. For effEditGetRect, ptr is the host's ERect
// pointer slot, which is written even when the size is unknown, so the host then reads null.
VstIntPtr AudioEffect::dispatchEditor(VstInt32 opcode, VstIntPtr value, void* ptr) {
  if (editor == nullptr) return 0;
  switch (opcode) {
    case effEditGetRect: {
      if (ptr == nullptr) return 0;
      ERect* rect = nullptr;
      const bool known = editor->getRect(&rect);
      *static_cast<ERect**>(ptr) = rect;
      return known ? 1 : 0;
    }
    case effEditOpen:
      return editor->open(ptr) ? 1 : 0;
    case effEditClose:
      editor->close();
      return 0;
    case effEditIdle:
      editor->idle();
      return 0;
    case effSetEditKnobMode:
      return editor->setKnobMode(static_cast<VstInt32>(value)) ? 1 : 0;
    default:
      return 0;
  }
}

// The program number arrives in value, not index, and out-of-range numbers are ignored: with 16
// programs, 16 or -1 changes nothing.
VstIntPtr AudioEffect::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                  float opt) {
  switch (opcode) {
    case effOpen:
      open();
      return 0;
    case effClose:
      close();
      return 0;
    case effSetProgram:
      if (value >= 0 && value < numPrograms) setProgram(static_cast<VstInt32>(value));
      return 0;
    case effGetProgram:
      return getProgram();
    case effSetProgramName:
      if (ptr != nullptr) setProgramName(static_cast<char*>(ptr));
      return 0;
    case effGetProgramName:
      return WithText(ptr, [&](char* text) { getProgramName(text); return VstIntPtr{0}; });
    case effGetParamLabel:
      return WithText(ptr, [&](char* text) { getParameterLabel(index, text); return VstIntPtr{0}; });
    case effGetParamDisplay:
      return WithText(ptr, [&](char* text) { getParameterDisplay(index, text); return VstIntPtr{0}; });
    case effGetParamName:
      return WithText(ptr, [&](char* text) { getParameterName(index, text); return VstIntPtr{0}; });
    case effSetSampleRate:
      setSampleRate(opt);
      return 0;
    case effSetBlockSize:
      setBlockSize(static_cast<VstInt32>(value));
      return 0;
    case effMainsChanged:
      if (value != 0) {
        resume();
      } else {
        suspend();
      }
      return 0;
    case effEditGetRect:
    case effEditOpen:
    case effEditClose:
    case effEditIdle:
    case effSetEditKnobMode:
      return dispatchEditor(opcode, value, ptr);
    // ptr must be a slot for the chunk's address; a nonzero index marks the request as a preset.
    case effGetChunk:
      if (ptr == nullptr) return 0;
      return getChunk(static_cast<void**>(ptr), index != 0);
    case effSetChunk:
      // The chunk's byte count arrives in value.
      return setChunk(ptr, static_cast<VstInt32>(value), index != 0);
    default:
      return 0;
  }
}

// The opcodes added here are handled first; everything else falls to AudioEffect::dispatcher, so
// an opcode listed in both is only ever seen by this switch.
VstIntPtr AudioEffectX::dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  switch (opcode) {
    case effProcessEvents:
      return ptr == nullptr ? 0 : processEvents(static_cast<VstEvents*>(ptr));
    case effCanBeAutomated:
      return canParameterBeAutomated(index) ? 1 : 0;
    // The category arrives in value and the program in index.
    case effGetProgramNameIndexed:
      return WithText(ptr, [&](char* text) {
        return VstIntPtr{getProgramNameIndexed(static_cast<VstInt32>(value), index, text)};
      });
    case effGetPlugCategory:
      return getPlugCategory();
    case effSetBypass:
      return setBypass(value != 0) ? 1 : 0;
    case effGetEffectName:
      return WithText(ptr, [&](char* text) { return VstIntPtr{getEffectName(text)}; });
    case effGetVendorString:
      return WithText(ptr, [&](char* text) { return VstIntPtr{getVendorString(text)}; });
    case effGetProductString:
      return WithText(ptr, [&](char* text) { return VstIntPtr{getProductString(text)}; });
    case effGetVendorVersion:
      return getVendorVersion();
    case effCanDo:
      return ptr == nullptr ? 0 : canDo(static_cast<char*>(ptr));
    case effGetTailSize:
      return getGetTailSize();
    case effGetVstVersion:
      return getVstVersion();
    case effVendorSpecific:
      return vendorSpecific(index, value, ptr, opt);
    // The key arrives split across arguments: character in index, virtual key in value, and
    // modifier in opt, cast down to one byte, so an opt of 2.0 gives modifier 2.
    case effEditKeyDown:
    case effEditKeyUp: {
      if (editor == nullptr) return 0;
      VstKeyCode key{index, static_cast<unsigned char>(value), static_cast<unsigned char>(opt)};
      const bool used = opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
      return used ? 1 : 0;
    }
    default:
      return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
  }
}

void AudioEffectX::resume() {
  // A writable array, because canDo takes a non-const char pointer.
  char receiveMidi[] = "receiveVstMidiEvent";
  // Events are requested for a synth, or when canDo answers exactly 1 for that string.
  if ((cEffect.flags & effFlagsIsSynth) != 0 || canDo(receiveMidi) == 1) wantEvents();
}

VstPlugCategory AudioEffectX::getPlugCategory() {
  return (cEffect.flags & effFlagsIsSynth) != 0 ? kPlugCategSynth : kPlugCategUnknown;
}

void AudioEffectX::wantEvents(VstInt32 filter) { callHost(audioMasterWantMidi, 0, filter); }

// The host answers with an address cast to an integer, so an answer of 0 becomes null; the caller
// must check for null before reading the struct.
VstTimeInfo* AudioEffectX::getTimeInfo(VstInt32 filter) {
  return reinterpret_cast<VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}

// Only an answer of exactly 1 counts as accepted.
bool AudioEffectX::sendVstEventsToHost(VstEvents* events) {
  return callHost(audioMasterProcessEvents, 0, 0, events) == 1;
}

bool AudioEffectX::updateDisplay() { return callHost(audioMasterUpdateDisplay) != 0; }

// The host writes into the caller's buffer; any nonzero answer counts as success.
bool AudioEffectX::getHostVendorString(char* text) {
  return callHost(audioMasterGetVendorString, 0, 0, text) != 0;
}

bool AudioEffectX::getHostProductString(char* text) {
  return callHost(audioMasterGetProductString, 0, 0, text) != 0;
}

VstInt32 AudioEffectX::getHostVendorVersion() {
  return static_cast<VstInt32>(callHost(audioMasterGetVendorVersion));
}

VstInt32 AudioEffectX::getHostLanguage() {
  return static_cast<VstInt32>(callHost(audioMasterGetLanguage));
}
