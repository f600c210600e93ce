// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFT, the two-channel leveling compressor, written on the runtime: a
// stereo-linked feedback leveller with a fast program-dependent stage, a slow
// power-law stage, coloration, make-up gain and an output ceiling.
//
// The variables are grouped by the thread that writes them. Whatever one
// thread writes and another reads is a SharedDouble (a relaxed atomic); the
// audio thread's own state, and its copy of the settings, stay plain. Every group resets to zeros, which
// is what an open does to all of them, except the meter's two values: they
// rest at no reduction until audio moves them, since hosts often show the
// editor before they send any.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "runtime/quon.h"
#include "runtime/shared_double.h"

// Written by the control section (host parameter thread, or the editor
// thread through the panel); read by the signal path and the panel.
struct TLevelerControls {
  SharedDouble panelPeak, panelGain, panelCompLim, panelEmphasis;
  SharedDouble drive, makeupGain, slowExponent, emphasisAmount, loudCoef, coloration;
  SharedDouble flatOn, fat1On, fat2On;

  void Reset() noexcept { *this = TLevelerControls{}; }
};

// Written by the initialization section from what the host reports; read by
// the control section, the signal path and the panel.
struct TLevelerSetup {
  SharedDouble sampleRate, inputCount, blockSize, tempo;
  SharedDouble buildLabel, meterSmoothing, meterPivotX, meterPivotY;
  SharedDouble meterHold = 1.0;  // the readout's held gain
  SharedDouble ceilingRelease, tableBase, tableScale, tableLimit, checkInterval;
  SharedDouble slowCoef, detLowCoef, detHighCoef, fat200Coef, fat400Coef;
  SharedDouble quietCoef, shapeCoef, holdRelease, peakRelease, holdMix;

  void Reset() noexcept { *this = TLevelerSetup{}; }
};

// The signal path's state from frame to frame, as the frames work on it:
// plain numbers, which a block copies into locals once, so that its long
// feedback chain stays in registers instead of going through memory every
// frame. Used on the audio thread only.
struct TLevelerFrameState {
  // Frames of the current window, a whole number of them: counted in an
  // integer, whose short add keeps the idle loop's per-frame chain short.
  std::int64_t windowCount;
  double windowPeak, windowLimit, active;
  double lastOutL, lastOutR, detHighState, detLowState, detLevel;
  double peakEnv, holdEnv, fastMeanSquare, slowMeanSquare, shapeSmooth, gain;
  double fat200State, fat400State, ceiling;

  bool AllFinite() const noexcept;
  // The history of a freshly made instance: all zero, then the filters and
  // the window as initialization leaves them.
  void StartAfresh() noexcept;
};

// The signal path's state between blocks. Initialization resets the filters
// and the window, possibly while audio runs (the first state restore); the
// panel reads meterGain and ceiling, which every processed frame leaves here.
struct TLevelerState {
  SharedDouble windowLimit, active;
  SharedDouble detHighState, detLowState, fat200State, fat400State;
  SharedDouble ceiling;
  SharedDouble meterGain = 1.0;
  std::int64_t windowCount;
  double windowPeak, lastOutL, lastOutR;
  double detLevel, peakEnv, holdEnv, fastMeanSquare, slowMeanSquare, shapeSmooth, gain;
  double started;

  void Reset() noexcept { *this = TLevelerState{}; }
  // The copy a block works on, and its return at the block's end.
  TLevelerFrameState Frame() const noexcept;
  void Keep(const TLevelerFrameState& frame) noexcept;
};

// What initialization resets of the signal path's state, shared or a
// block's copy: the four filters, and a first silence window of 2000 frames
// that starts active.
template <typename State>
void ResetFiltersAndWindow(State& state) noexcept {
  state.detHighState = 0;
  state.detLowState = 0;
  state.fat200State = 0;
  state.fat400State = 0;
  state.windowLimit = 2000;
  state.active = 1;
}

// The settings the signal path reads, taken from the shared ones at the
// first block after they changed: the frames then read plain doubles, which
// the compiler may keep in registers, instead of atomics, which it must
// load every frame. Used on the audio thread only.
struct TLevelerBlockSettings {
  double drive, makeupGain, slowExponent, emphasisAmount, loudCoef, coloration;
  double ceilingRelease, tableBase, tableScale, tableLimit, checkInterval, slowCoef;
  double detLowCoef, detHighCoef, fat200Coef, fat400Coef, quietCoef, shapeCoef;
  double holdRelease, peakRelease, holdMix;
  // Whether every position the frames may read the table at lies in
  // memory block 0, where the shape table lives.
  bool tableInBlockZero;
  // Block 0 when the table lies in it, looked up every block (an open frees
  // the blocks); null while the block is missing or the settings could
  // reach elsewhere (the frames then read memory the general way, and a
  // missing table reads as zeros).
  const double* tableBlock;

  void Take(const TLevelerControls& c, const TLevelerSetup& s) noexcept;
  void PointAtTable(const double* block0) noexcept { tableBlock = tableInBlockZero ? block0 : nullptr; }
  static bool TableInBlockZero(double tableBase, double tableLimit) noexcept;
};

// The host's transport as the block section last asked for it; kept, not used.
struct TLevelerTransport {
  double transportTempo, timeSigNumerator, timeSigDenominator, playing, recording, ppqPos;

  void Reset() noexcept { *this = TLevelerTransport{}; }
};

// One knob of the panel, between runs of the drawing section.
struct TKnobState {
  double hover, dragging, lastY, shownValue, frameOffset;
};

// One check box of the options page.
struct TCheckBoxState {
  double hover;
};

// The wheel's gesture: notches on one knob close together are one edit for
// the host. Slider 0 when none is open.
struct TWheelGesture {
  std::int32_t slider;
  std::int64_t lastNotch;  // on the idle timer's clock
};

// The value shown beside the control the hand changes: while it changes
// and for a while after. Slider 0 when none is shown.
struct TValueHint {
  std::int32_t slider;
  std::int64_t touched;   // when the hand last held or changed it
  double centreX, top;    // where the text goes
};

// The drawing section's own variables, used on the editor thread; only the
// colour is also cleared by initialization, on the host's thread.
struct TLevelerPanel {
  SharedDouble colorR, colorG, colorB, colorA;
  double pointerButtons, pointerX, pointerY;
  double pointerKeys;   // the modifiers held now (MouseKeys)
  double pointerWheel;  // notches turned since the last run
  std::int64_t runTime;  // when this run started, on the idle timer's clock
  double controlsChanged, meterLevel, holdCount, readoutString;
  double optionsOpen, optionsLatch;
  std::array<TKnobState, 4> knobs;      // Gain, Peak, Comp/Lim, Emphasis
  std::array<TCheckBoxState, 3> boxes;  // Flat, Fat 1, Fat 2
  TWheelGesture wheel;
  TValueHint hint;

  void Reset() noexcept { *this = TLevelerPanel{}; }
};

struct TKnobSpec;

class TQuonEffect : public TQuon {
 public:
  TQuonEffect();

  void DoOpen() override;
  void DoInit() override;
  void DoSlider() override;
  void DoBlock() override;
  // The frames of other channel counts than two; two-channel blocks run
  // theirs in RunStereoBlock.
  void DoSample() override;
  void DoForgetHistory() override;
  void DoSerialize() override;
  void DoGfx() override;
  // The wheel's gesture ends half a second after its last notch, or with
  // the editor.
  void DoIdle() override;
  void DoEditorClose() override;
  // The knobs take the wheel while they show.
  bool DoWheelTarget(double x, double y) override;

  // The settings the signal path reads, from the slider values.
  void ComputeControls();

  TLevelerControls controls{};
  TLevelerSetup setup{};
  TLevelerState state{};
  TLevelerTransport transport{};
  TLevelerPanel panel{};

 private:
  TLevelerBlockSettings block_{};
  // Counts the changes of controls and setup: whoever writes them (the
  // control hook, initialization, an open) adds one after its stores
  // (release); the audio thread takes the settings again at a block that
  // finds the count moved (acquire), instead of at every block. A change
  // made while a block takes them moves the count again, so the next block
  // takes them whole.
  std::atomic<std::uint64_t> settingsChanges_{1};
  std::uint64_t settingsTaken_ = 0;  // the audio thread's
  void SettingsChanged() noexcept { settingsChanges_.fetch_add(1, std::memory_order_release); }

  // Set by initialization, taken by the next block: see TakeFrameState.
  std::atomic<bool> resetPending_{false};

  template <typename Sample>
  static void RunStereoBlock(CQuonSamples& runtime, Sample** inputs, Sample** outputs,
                             std::int32_t frames);
  void RunFramesDirectly() noexcept;
  void BuildShapeTable();
  void AskTransport() noexcept;
  TLevelerFrameState TakeFrameState() noexcept;
  static void KeepFinite(TQuonEffect& effect, TLevelerFrameState& frame) noexcept;
  void RunFrame(TLevelerFrameState& frame) noexcept;
  void CheckSilence(TLevelerFrameState& frame, double magnitude) const noexcept;
  bool Bypass(const TLevelerFrameState& frame, double inL, double inR, double magnitude) noexcept;
  void ProcessFrame(TLevelerFrameState& frame, double inL, double inR) noexcept;
  double DetectorLevel(TLevelerFrameState& frame) const noexcept;
  double GainFromLevel(TLevelerFrameState& frame, double detLevel) const noexcept;
  double ShapeAt(double level) const noexcept;
  double TableCell(double x) const noexcept;
  void ColorAndOutput(TLevelerFrameState& frame, double inL, double inR, double gain) noexcept;

  // The panel's elements, in drawing order.
  void DrawNeedle();
  void DrawReadout();
  void DrawKnobs();
  void DrawLamp();
  void DrawOptionsPage();
  void OptionsButton();
  void DrawBuildLabel();
  void ShowReadout(double dest, double format);
  // A knob takes the pointer, stores in `slider` what the hand set, and
  // shows its value.
  void Knob(const TKnobSpec& spec, TKnobState& knob, SharedDouble& value, std::int32_t slider);
  // Tells a format adapter what the hand does to a slider
  // (plugin/panel_edits.h).
  void TellGesture(std::int32_t slider, bool begin, bool value, bool end);
  // A change the wheel made to `slider`: part of the open wheel gesture
  // when it is the same knob's, else of a new one.
  void TellWheel(std::int32_t slider, bool changed);
  void EndWheelGesture();
  // The hand holds or changed `slider`: its value shows at (centreX, top).
  void ShowHint(std::int32_t slider, double centreX, double top);
  void DrawValueHint();
  void CheckBox(double x, double y, double size, double value, TCheckBoxState& box,
                SharedDouble& selected);
  void SetFillColor();
  void SetFontColor();
};
