// SPDX-License-Identifier: GPL-3.0-or-later
// An independent model of one ZEFT instance as a host hears it: the slider
// mapping, the open/resume/restore lifecycle, the block hook and the
// per-frame compressor, written as a plain transcription of the intended
// arithmetic so that tests can compare the plug-in's output bit for bit.
//
// It deliberately shares no code with the effect or the runtime (it has its
// own ToInt and its own table memory), so a slip in one is not repeated in
// the other.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zeft::reference {

// The one conversion of a number to an integer: nudged 0.0001 away from
// zero, then truncated; NaN and values outside 32 bits give INT32_MIN.
std::int32_t ToInt(double x);

// Every variable of the effect that the sound depends on, named as the
// effect names them. Open sets all of them to 0.
struct Variables {
  // Set by the controls.
  double drive, makeupGain, slowExponent, emphasisAmount, loudCoef, coloration;
  double flatOn, fat1On, fat2On;
  // Set by initialization from the sample rate.
  double sampleRate, ceilingRelease, tableBase, tableScale, tableLimit, checkInterval;
  double slowCoef, detLowCoef, detHighCoef, fat200Coef, fat400Coef;
  double quietCoef, shapeCoef, holdRelease, peakRelease, holdMix;
  // Carried from frame to frame (the filter states, windowLimit and active
  // are also reset by initialization).
  double windowCount, windowPeak, windowLimit, active, lastOutL, lastOutR;
  double detHighState, detLowState, detLevel, peakEnv, holdEnv;
  double fastMeanSquare, slowMeanSquare, shapeSmooth, gain;
  double fat200State, fat400State, ceiling, meterGain;
  double started;
};

class ReferenceLeveler {
 public:
  static constexpr int kParameterCount = 5;

  // Sliders at their defaults (Peak 0, Gain 0, Comp/Lim 5, Emphasis 10,
  // Mode 1), host sample rate 44100, every variable 0, memory empty.
  ReferenceLeveler();

  // Host lifecycle.
  void Open();
  void SetSampleRate(double hostRate);  // kept as the float a host passes
  void Resume();                        // initialization, then the controls

  // Host parameters: value 0..1 in, 0..1 out.
  void SetParameter(int index, float value);
  float GetParameter(int index) const;

  // A panel-like change: writes slider n and recomputes the settings.
  void SetSliderDirect(int n, double value);

  // A chunk restore of `count` values (after the marker) into sliders 1..64.
  void RestoreSliders(const float* values, int count);

  // One host block: the block hook, then every frame.
  void ProcessFloat(const float* const in[2], float* const out[2], int frames);
  void ProcessDouble(const double* const in[2], double* const out[2], int frames);

  double gain() const { return v_.gain; }
  double meterGain() const { return v_.meterGain; }
  double ceiling() const { return v_.ceiling; }
  double drive() const { return v_.drive; }
  double makeupGain() const { return v_.makeupGain; }
  const Variables& Vars() const { return v_; }
  double Slider(int n) const { return sliders_[n & 127]; }
  // A cell of script memory as the signal path reads it.
  double Cell(std::int32_t index) const;

 private:
  template <typename SampleType>
  void Process(const SampleType* const in[2], SampleType* const out[2], int frames);

  void Init();
  void BuildShapeTable();
  void ComputeControls();
  void StartBlock();
  void ProcessFrame();
  // The steps of one frame, in order.
  bool Bypassed(double inL, double inR);
  double DetectorLevel();
  double GainFromLevel();
  void ColorAndOutput(double inL, double inR, double k);

  std::array<double, 128> sliders_{};
  std::array<double, 2> channels_{};  // the frame in and out; keeps the last output
  float hostSampleRate_ = 44100.0f;
  int initOnceCount_ = 0;
  Variables v_{};
  std::vector<double> memory_;  // cells 0..kMemoryCells-1; every other cell reads 0
};

}  // namespace zeft::reference
