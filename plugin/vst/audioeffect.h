// SPDX-License-Identifier: GPL-3.0-or-later
// Base classes of a VST 2.4 plug-in object and its editor: the descriptor the
// host holds, the standard dispatcher that routes opcodes to virtual
// operations, and the calls back into the host.
#pragma once

#include "plugin/vst/aeffect.h"

// Declared ahead so AEffEditor can keep a pointer to the effect it belongs to.
class AudioEffect;

// Base of an editor window; the handlers defined inline here do nothing, and those that return
// bool report false, meaning the event was not taken.
class AEffEditor {
 public:
  // Stores the effect pointer exactly as given; copying is deleted, so each editor object stays
  // single.
  explicit AEffEditor(AudioEffect* effect) noexcept : effect(effect) {}
  virtual ~AEffEditor() = default;
  AEffEditor(const AEffEditor&) = delete;
  AEffEditor& operator=(const AEffEditor&) = delete;

  virtual bool getRect(ERect** rect);
  virtual bool open(void* parentWindow);
  virtual void close();
  virtual void idle() {}
  virtual bool onKeyDown(VstKeyCode&) { return false; }
  virtual bool onKeyUp(VstKeyCode&) { return false; }
  virtual bool onWheel(float) { return false; }
  virtual bool setKnobMode(VstInt32) { return false; }

  AudioEffect* getEffect() const { return effect; }

 protected:
  AudioEffect* effect;
  // Starts null.
  void* systemWindow = nullptr;
};

// Holds the AEffect descriptor the host receives from getAeffect, routes the host's opcodes
// through dispatcher to the virtual operations below, and reaches the host through audioMaster.
class AudioEffect {
 public:
  AudioEffect(audioMasterCallback audioMaster, VstInt32 numPrograms, VstInt32 numParams);
  virtual ~AudioEffect();
  AudioEffect(const AudioEffect&) = delete;
  AudioEffect& operator=(const AudioEffect&) = delete;

  virtual VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt);

  virtual void open() {}
  virtual void close() {}
  virtual void suspend() {}
  virtual void resume() {}
  // The stored rate is what getSampleRate returns, so an override that does not call this leaves
  // getSampleRate at the old value; the same holds for setBlockSize.
  virtual void setSampleRate(float rate) { sampleRate = rate; }
  virtual void setBlockSize(VstInt32 size) { blockSize = size; }
  virtual void processReplacing(float**, float**, VstInt32) {}
  virtual void processDoubleReplacing(double**, double**, VstInt32) {}
  virtual void setParameter(VstInt32, float) {}
  virtual float getParameter(VstInt32) { return 0.0f; }
  virtual void setParameterAutomated(VstInt32 index, float value);
  // Program storage is only curProgram unless a subclass overrides both calls.
  virtual VstInt32 getProgram() { return curProgram; }
  virtual void setProgram(VstInt32 program) { curProgram = program; }
  virtual void setProgramName(char*) {}
  // The default getters write an empty C string, so the buffer must hold at least one char.
  virtual void getProgramName(char* name) { *name = 0; }
  virtual void getParameterLabel(VstInt32, char* label) { *label = 0; }
  virtual void getParameterDisplay(VstInt32, char* text) { *text = 0; }
  virtual void getParameterName(VstInt32, char* text) { *text = 0; }
  // By default no chunk: zero bytes, and a set chunk is ignored.
  virtual VstInt32 getChunk(void**, bool) { return 0; }
  virtual VstInt32 setChunk(void*, VstInt32, bool) { return 0; }

  // These setters write straight into cEffect, the descriptor the host reads.
  void setUniqueID(VstInt32 id) { cEffect.uniqueID = id; }
  void setNumInputs(VstInt32 count) { cEffect.numInputs = count; }
  void setNumOutputs(VstInt32 count) { cEffect.numOutputs = count; }
  void setInitialDelay(VstInt32 delay) { cEffect.initialDelay = delay; }
  // The capability flags are single bits set or cleared in the descriptor through setFlag.
  void canProcessReplacing(bool state) { setFlag(effFlagsCanReplacing, state); }
  void canDoubleReplacing(bool state) { setFlag(effFlagsCanDoubleReplacing, state); }
  void programsAreChunks(bool state) { setFlag(effFlagsProgramChunks, state); }
  void setEditor(AEffEditor* newEditor);
  AEffEditor* getEditor() const { return editor; }

  // Address of the embedded descriptor, valid only while this object lives.
  AEffect* getAeffect() { return &cEffect; }
  float getSampleRate() const { return sampleRate; }
  VstInt32 getBlockSize() const { return blockSize; }

  virtual VstInt32 getMasterVersion();
  virtual VstInt32 getCurrentUniqueId();
  virtual void masterIdle();

 protected:
  void setFlag(VstInt32 flag, bool state);
  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);

  // The host callback given at construction; callHost sends opcodes through it.
  audioMasterCallback audioMaster;
  AEffEditor* editor = nullptr;
  // Defaults that hold until the host sets a rate or block size.
  float sampleRate = 44100.0f;
  VstInt32 blockSize = 1024;
  VstInt32 numPrograms;
  VstInt32 numParams;
  VstInt32 curProgram = 0;
  // Value-initialised, so every field of the descriptor starts at zero until the setters fill it.
  AEffect cEffect{};

 private:
  // Private helper of dispatcher for the editor opcodes.
  VstIntPtr dispatchEditor(VstInt32 opcode, VstIntPtr value, void* ptr);
};

// Adds the extended opcodes and host queries; the constructors are inherited unchanged.
class AudioEffectX : public AudioEffect {
 public:
  using AudioEffect::AudioEffect;

  VstIntPtr dispatcher(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) override;
  void resume() override;

  virtual VstInt32 processEvents(VstEvents*) { return 0; }
  // Every parameter counts as automatable unless this is overridden.
  virtual bool canParameterBeAutomated(VstInt32) { return true; }
  virtual bool getProgramNameIndexed(VstInt32, VstInt32, char*) { return false; }
  virtual bool getEffectName(char*) { return false; }
  virtual bool getVendorString(char*) { return false; }
  virtual bool getProductString(char*) { return false; }
  virtual VstInt32 getVendorVersion() { return 0; }
  virtual VstInt32 canDo(char*) { return 0; }
  virtual VstInt32 getGetTailSize() { return 0; }
  virtual bool setBypass(bool) { return false; }
  virtual VstPlugCategory getPlugCategory();
  // Reports the kVstVersion constant from the VST headers.
  virtual VstInt32 getVstVersion() { return kVstVersion; }
  virtual VstIntPtr vendorSpecific(VstInt32, VstIntPtr, void*, float) { return 0; }

  void isSynth(bool state) { setFlag(effFlagsIsSynth, state); }
  // Takes 1 as its filter unless told otherwise.
  void wantEvents(VstInt32 filter = 1);
  VstTimeInfo* getTimeInfo(VstInt32 filter);
  bool sendVstEventsToHost(VstEvents* events);
  bool updateDisplay();
  // Asks the host to give the editor's window this size in pixels.
  bool sizeWindow(VstInt32 width, VstInt32 height);
  bool getHostVendorString(char* text);
  bool getHostProductString(char* text);
  VstInt32 getHostVendorVersion();
  VstInt32 getHostLanguage();
};
