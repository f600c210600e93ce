// SPDX-License-Identifier: GPL-3.0-or-later
// The object the host talks to. It owns none of the effect's logic: every
// operation that concerns the effect goes through its copy of the bridge
// table into the runtime. Besides that routing it keeps the MIDI events the
// host sent, the fonts the drawing services made, and the draw context of a
// draw in progress.
#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "plugin/panel_edits.h"
#include "plugin/vest_callbacks.h"
#include "plugin/vst/audioeffect.h"

class TQuon;
class CDrawContext;
class CFontDesc;

class CVeST : public AudioEffectX {
 public:
  static constexpr int kMidiRingSize = 1000;

  // Null, having made nothing, when the host answers 0 to the version query.
  static CVeST* Create(TQuon* runtime, const VeSTCallbacks& callbacks,
                       audioMasterCallback audioMaster, VstInt32 numPrograms,
                       VstInt32 numParams);
  ~CVeST() override;

  void open() override;
  void close() override;
  void suspend() override;
  void resume() override;
  // A sample rate or block size set while resumed takes effect before the
  // next block, as if the host had suspended, set it and resumed (some
  // hosts set the rate again while resumed, with no suspend).
  void setSampleRate(float rate) override;
  void setBlockSize(VstInt32 size) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 frames) override;
  void processDoubleReplacing(double** inputs, double** outputs, VstInt32 frames) override;
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;
  VstInt32 getChunk(void** data, bool isPreset) override;
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  VstInt32 processEvents(VstEvents* events) override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override;
  VstInt32 canDo(char* text) override;
  // Answers zeft-host's request to draw the editor off screen
  // (gui/editor_snapshot.h) and the host's scale for the editor
  // (gui/editor_scale.h); 0 for every other vendor request.
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  // Takes the oldest unread MIDI event; false when none is unread.
  bool ReadMidiEvent(VstMidiEvent& event) noexcept;

  TQuon* runtime;
  CDrawContext* drawContext = nullptr;
  // The host writes the ring on its audio thread; the effect may read it on
  // another. Only the writer moves midiWriteIndex, only the reader
  // midiReadIndex.
  std::atomic<VstInt32> midiWriteIndex{0};
  std::atomic<VstInt32> midiReadIndex{0};
  std::vector<CFontDesc*> fonts;
  // Where the panel's edits go (plugin/panel_edits.h): set by a format
  // adapter in the same binary before its editor opens, read on the
  // editor's thread; null for a VST 2.4 host, which is not told.
  PanelEditListener* panelEdits = nullptr;
  std::array<VstMidiEvent, kMidiRingSize> midiEvents{};
  VeSTCallbacks callbacks;

 private:
  CVeST(TQuon* runtime, const VeSTCallbacks& callbacks, audioMasterCallback audioMaster,
        VstInt32 numPrograms, VstInt32 numParams);
  // On the audio thread, before a block: the restart a rate or block size
  // change while resumed asked for.
  void RestartIfAsked() noexcept;

  // Written by resume and suspend (the host's main thread) and by the
  // setters; the audio thread takes the restart.
  std::atomic<bool> resumed_{false};
  std::atomic<bool> restartAsked_{false};
};
