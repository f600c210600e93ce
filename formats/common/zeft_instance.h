// SPDX-License-Identifier: GPL-3.0-or-later
// One ZEFT instance for a plug-in format other than VST 2.4, owned by that
// format's adapter. It is made by CreateZeftPlugin in the same binary (no
// file is loaded) and driven through its VST 2.4 descriptor, as a VST 2.4
// host drives it: the effect, the runtime and the editor behave in every
// format exactly as they do in VST 2.4, and know nothing of formats. Being
// in the same binary, it also reads what VST 2.4 cannot carry from the
// plug-in object: the sliders' declarations (ranges, steps, options), the
// editor's frame, and the panel's gestures (plugin/panel_edits.h), which
// VST 2.4 hosts are not told. What the plug-in asks of its host reaches the
// adapter's HostListener.
//
// Values cross the boundary as VST 2.4 has them: parameters normalised to
// 0..1 as floats (ParameterInfo maps them to the effect's units), audio as
// two input and two output channels, state as the chunk's bytes.
//
// Threads: process() on the audio thread; setParameter() and restoreState()
// on any thread, the audio thread included: the value is stored at once
// and reaches the sound at the start of the next block (or at once while
// not processing), through the one path every change takes
// (runtime/slider_change_path.h). The editor calls on the editor's thread;
// the rest on the main thread while process() does not run. parameter()
// and the texts are safe on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/host_listener.h"
#include "formats/common/parameter_info.h"
#include "plugin/panel_edits.h"
#include "plugin/vst/aeffect.h"

class CFrame;

namespace formats {

class ValueDisplay;

class ZeftInstance : private PanelEditListener {
 public:
  // Opened and ready to be set up; null when the plug-in cannot be made.
  static std::unique_ptr<ZeftInstance> Create(HostListener& listener) noexcept;
  ~ZeftInstance();  // suspends a running instance, then closes it
  ZeftInstance(const ZeftInstance&) = delete;
  ZeftInstance& operator=(const ZeftInstance&) = delete;

  // Description, fixed for the instance's life.
  const std::vector<ParameterInfo>& parameters() const { return parameters_; }
  int parameterCount() const { return static_cast<int>(parameters_.size()); }
  int inputCount() const { return effect_->numInputs; }
  int outputCount() const { return effect_->numOutputs; }
  int latency() const { return effect_->initialDelay; }
  std::int32_t uniqueId() const { return effect_->uniqueID; }
  std::int32_t vendorVersion() const;
  std::string effectName() const;
  std::string vendorName() const;
  std::string productName() const;

  // Parameters. parameter() is getParameter. setParameter is the host's
  // value: as VST 2.4's setParameter it is rounded to the step, except that
  // a value the effect holds already is left alone, so a panel value
  // between steps that comes back from the host stays as the panel set it;
  // and while the user's hand holds a control on the panel, the host's
  // values for it are its echoes of the panel's edits, which are ignored.
  float parameter(int index) const;
  void setParameter(int index, float value) noexcept;
  std::string parameterDisplay(int index) const;  // the current value's text
  // The text a value would show, from a second, silent instance: the
  // running one is not touched. Empty for an unknown index.
  std::string displayForValue(int index, float value) const;
  // The value a text names: an option of a list parameter, or a number in
  // the effect's units (clamped to the range; text after it is ignored).
  std::optional<float> valueForDisplay(int index, std::string_view text) const;

  // Audio. Processing needs resume() after the rate and block size are set;
  // setSampleRate and setBlockSize suspend a running instance first. Each
  // resume starts from the signal history of a freshly made instance, with
  // the settings as they are.
  void setSampleRate(double rate);
  void setBlockSize(int frames);
  void resume();
  void suspend();
  bool running() const { return running_; }
  void process(const float* const* inputs, float* const* outputs, int frames) noexcept;
  void process(const double* const* inputs, double* const* outputs, int frames) noexcept;

  // State: the VST 2.4 chunk's bytes, so a state moves between formats.
  // Bytes that are not ZEFT's are refused (false) and change nothing.
  std::vector<std::uint8_t> saveState();
  bool restoreState(const std::uint8_t* bytes, std::size_t size);
  // A state with some parameters set to other values (index, normalised),
  // made on a second instance: for a host whose values the running
  // instance has not taken yet. This instance is not touched.
  static std::vector<std::uint8_t> StateWith(const std::vector<std::uint8_t>& state,
                                             const std::vector<std::pair<int, float>>& values);

  // Editor. What the hand does on the panel reaches the listener as it
  // happens, on the editor's thread: beginEdit when a control is pressed,
  // parameterEdited for each value it sets, endEdit when it is released
  // (or the editor closes). Host changes are never reported back.
  bool editorSize(int& width, int& height) const;
  // The scale the host's screen wants (1 = 96 dots per inch), as VST 2.4's
  // 'PreS' request gives it: an open editor takes it at once and asks the
  // listener to resize (resizeEditor). False for what is no scale.
  bool setEditorScale(double scale);
  bool openEditor(void* parentWindow);
  void idleEditor();
  void closeEditor();
  bool editorOpen() const { return editorOpen_; }
  // The editor's own child window (an X11 Window or an HWND) inside the
  // parent; null while closed or off screen.
  void* editorWindow() const;
  // While the editor is open on X11: the descriptor of its display
  // connection, readable when events wait for idleEditor(), for hosts that
  // run the editor from their own loop. -1 otherwise.
  int editorEventSource() const;

  // The descriptor, for tests and checks that need the VST 2.4 view.
  AEffect* effect() const { return effect_; }

 private:
  ZeftInstance(AEffect* effect, HostListener& listener);
  static VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                void* ptr, float opt);
  VstIntPtr Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) const;
  std::string Text(VstInt32 opcode, VstInt32 index = 0) const;
  // The open editor's toolkit frame; null while closed.
  const CFrame* OpenFrame() const;
  // PanelEditListener, on the editor's thread.
  void PanelEditBegan(int parameter) override;
  void PanelEdited(int parameter, double value) override;
  void PanelEditEnded(int parameter) override;

  AEffect* effect_;
  HostListener& listener_;
  std::vector<ParameterInfo> parameters_;
  std::unique_ptr<ValueDisplay> valueDisplay_;
  double sampleRate_ = 44100.0;
  int blockSize_ = 1024;
  bool running_ = false;
  bool editorOpen_ = false;
  // Whether the hand holds each parameter's control: written on the
  // editor's thread, read by setParameter on any thread.
  std::unique_ptr<std::atomic<bool>[]> held_;
};

}  // namespace formats
