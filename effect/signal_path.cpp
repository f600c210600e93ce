// SPDX-License-Identifier: GPL-3.0-or-later
// The compressor, one stereo frame at a time: silence check, feedback
// detector, fast stage through the shape table, slow power-law stage, gain
// with a 10 % unreduced share, coloration, make-up gain and output ceiling.
//
// Runs on the audio thread. Each stage loads the state it updates into
// locals and stores it once, so the frame's long dependency chain runs in
// registers; the shape table is read without ever creating memory. The
// stages are forced inline into the one out-of-line frame function: left to
// itself the compiler calls two of them, and each call spills the chain to
// the stack, which costs most when the core is shared.
#include <cmath>
#include <cstdint>
#include <limits>

#include "effect/leveler_math.h"
#include "effect/quon_effect.h"

using leveler::Equals;
using leveler::Larger;
using leveler::Smaller;

// Instantiated here, where the sample hook is defined, so that each frame
// runs it inline.
void TQuonEffect::RunFramesDirectly() noexcept {
  SetStereoFrames(StereoFramesOf<TQuonEffect, float>, StereoFramesOf<TQuonEffect, double>);
}

void TQuonEffect::DoSample() {
  const double inL = SampleChannels[0];
  const double inR = SampleChannels[1];
  const double magnitude = std::fabs(inL) + std::fabs(inR);
  if (magnitude <= std::numeric_limits<double>::max()) [[likely]] {
    Process(inL, inR, magnitude);
  } else {
    ProcessNonFinite(inL, inR);
  }
}

// A non-finite sample would latch NaN into the detector and silence the
// track for good; it counts as silence instead. (Finite samples whose
// magnitudes add up to infinity come here too and pass unchanged.)
[[gnu::noinline]] void TQuonEffect::ProcessNonFinite(double inL, double inR) noexcept {
  const double left = leveler::FiniteOrZero(inL);
  const double right = leveler::FiniteOrZero(inR);
  Process(left, right, std::fabs(left) + std::fabs(right));
}

inline void TQuonEffect::Process(double inL, double inR, double magnitude) noexcept {
  CheckSilence(magnitude);
  if (Bypass(inL, inR, magnitude)) return;
  ProcessFrame(inL, inR);
}

// Kept out of line, so that a bypassed frame costs no more than its few
// operations.
[[gnu::noinline]] void TQuonEffect::ProcessFrame(double inL, double inR) noexcept {
  const double gain = GainFromLevel(DetectorLevel());
  ColorAndOutput(inL, inR, gain);
  state.meterGain = gain;
}

// Windows of checkInterval frames while signal is present, 3 while idle.
// The window's peak is stored only when it grows, so that silent frames do
// not wait on each other's stores.
inline void TQuonEffect::CheckSilence(double magnitude) noexcept {
  state.windowCount = state.windowCount + 1;
  if (magnitude > state.windowPeak) state.windowPeak = magnitude;
  if (!(static_cast<double>(state.windowCount) > state.windowLimit)) return;
  if (state.windowPeak > 1e-8) {
    state.active = 1;
    state.windowLimit = block_.checkInterval;
  } else {
    state.active = 0;
    state.windowLimit = 2;
  }
  state.windowPeak = 0;
  state.windowCount = 0;
}

// Silent and unreduced: make-up gain only. A frame that would then leave
// above the ceiling's threshold (a loud onset right after silence) is
// processed in full instead, so that the ceiling catches it.
inline bool TQuonEffect::Bypass(double inL, double inR, double magnitude) noexcept {
  if (!Equals(state.active, 0) || state.gain < 0.999) return false;
  const double makeupGain = block_.makeupGain;
  const double oL = inL * makeupGain;
  const double oR = inR * makeupGain;
  // Rounding is monotonic, so neither output exceeds the made-up sum of the
  // magnitudes: one test settles the usual quiet frame.
  if (!(magnitude * makeupGain <= 0.989) && (std::fabs(oL) > 0.989 || std::fabs(oR) > 0.989)) {
    return false;
  }
  SampleChannels[0] = oL;
  SampleChannels[1] = oR;
  // meterGain already holds the gain: every frame leaves it so, and the gain
  // does not change while bypassed.
  return true;
}

// The previous output frame (the louder channel), with its content above
// 16 kHz emphasised and below 60 Hz removed, times the drive.
[[gnu::always_inline]] inline double TQuonEffect::DetectorLevel() noexcept {
  const double lastOutL = state.lastOutL;
  const double lastOutR = state.lastOutR;
  const double d = std::fabs(lastOutL) >= std::fabs(lastOutR) ? lastOutL : lastOutR;
  double detHighState = state.detHighState;
  detHighState = detHighState + (d - detHighState + 1e-9) * block_.detHighCoef;
  const double h = d - detHighState;
  const double e = d + h * block_.emphasisAmount;
  double detLowState = state.detLowState;
  detLowState = detLowState + (e - detLowState + 1e-9) * block_.detLowCoef;
  const double u = e - detLowState;
  state.detHighState = detHighState;
  state.detLowState = detLowState;
  state.detLevel = std::fabs(u) * block_.drive;
  return state.detLevel;
}

// Envelopes, the fast stage's program-dependent mean square through the
// shape table, and the slow stage's one-second mean square with its power law.
[[gnu::always_inline]] inline double TQuonEffect::GainFromLevel(double detLevel) noexcept {
  const double peakEnv = Larger(detLevel + (state.peakEnv - detLevel) * block_.peakRelease, detLevel);
  double holdEnv = state.holdEnv;
  if (peakEnv > holdEnv) {
    holdEnv = peakEnv;
  } else {
    holdEnv = holdEnv * block_.holdRelease + peakEnv * block_.holdMix;
  }
  const double t = holdEnv * holdEnv * 0.2;
  const double loudCoef = block_.loudCoef;
  const double c = loudCoef + (block_.quietCoef - loudCoef) * (1 / (t + 1));
  double fastMeanSquare = state.fastMeanSquare;
  fastMeanSquare = fastMeanSquare + (detLevel * detLevel - fastMeanSquare) * c;
  const double r = std::sqrt(std::fabs(fastMeanSquare));
  double shapeSmooth = state.shapeSmooth;
  shapeSmooth = shapeSmooth + (ShapeAt(r) - shapeSmooth) * block_.shapeCoef;

  double slowMeanSquare = state.slowMeanSquare;
  slowMeanSquare = slowMeanSquare + (detLevel * detLevel - slowMeanSquare) * block_.slowCoef;
  const double s = std::sqrt(std::fabs(slowMeanSquare));
  const double g = std::pow(s, block_.slowExponent) + 1;
  const double gain = 1 / Larger(shapeSmooth * g, g);

  state.peakEnv = peakEnv;
  state.holdEnv = holdEnv;
  state.fastMeanSquare = fastMeanSquare;
  state.shapeSmooth = shapeSmooth;
  state.slowMeanSquare = slowMeanSquare;
  state.gain = gain;
  return gain;
}

// The shape table at level r, interpolated linearly. Positions above the
// table read the zeros beyond it.
[[gnu::always_inline]] inline double TQuonEffect::ShapeAt(double r) const noexcept {
  double p = Smaller(block_.tableLimit, r * block_.tableScale);
  double i;
  if (p > 1) {
    i = std::floor(p);
  } else {
    p = 1;
    i = 1;
  }
  const double tableBase = block_.tableBase;
  const double y0 = TableCell(i + tableBase);
  const double y1 = TableCell((i + 1) + tableBase);
  return y0 + (p - i) * (y1 - y0);
}

// The memory cell at ToInt(x). Table positions are whole numbers in block 0,
// where ToInt is a plain conversion; taking that path directly, through the
// block the block section found, spares the frame ToInt's rounding steps
// and a block lookup. Other cells go the general way.
[[gnu::always_inline]] inline double TQuonEffect::TableCell(double x) const noexcept {
  if (x >= 0 && x < CQuonMemory::kBlockCells) {
    const auto index = static_cast<std::int32_t>(x);
    if (static_cast<double>(index) == x) {
      return block_.tableBlock != nullptr ? block_.tableBlock[index] : 0.0;
    }
  }
  return MemoryRead(ToInt(x));
}

// Fat 1 and Fat 2 colour the mid/side signal in proportion to the gain
// reduction k; then the gain keeps a 10 % unreduced share (at most 20 dB of
// reduction), make-up gain follows, and the ceiling keeps the output below
// full scale with an instant rise and a two-second fall.
[[gnu::always_inline]] inline void TQuonEffect::ColorAndOutput(double inL, double inR, double gain) noexcept {
  const double k = 1 - gain;
  double mid = (inL + inR) * 0.5;
  double side = (inL - inR) * 0.5;
  const double coloration = block_.coloration;
  if (Equals(coloration, 1)) {
    double fat200State = state.fat200State;
    fat200State = fat200State + (mid - fat200State + 1e-9) * block_.fat200Coef;
    state.fat200State = fat200State;
    mid = mid + fat200State * k * 0.5;
    side = side * (k * 0.5 + 1);
  }
  if (Equals(coloration, 2)) {
    side = side * (0.5 * k + 1);
    double fat200State = state.fat200State;
    double fat400State = state.fat400State;
    fat200State = fat200State + (mid - fat200State + 1e-9) * block_.fat200Coef;
    fat400State = fat400State + (mid - fat400State + 1e-9) * block_.fat400Coef;
    state.fat200State = fat200State;
    state.fat400State = fat400State;
    mid = mid + fat200State * k - fat400State * k * 0.708;
  }
  const double L = mid + side;
  const double R = mid - side;

  const double lastOutL = L * 0.1 + L * gain * 0.9;
  const double lastOutR = R * 0.1 + R * gain * 0.9;
  state.lastOutL = lastOutL;
  state.lastOutR = lastOutR;
  const double makeupGain = block_.makeupGain;
  const double oL = lastOutL * makeupGain;
  const double oR = lastOutR * makeupGain;
  const double m = Larger(std::fabs(oL), std::fabs(oR));
  const double lim = m > 0.989 ? 1 + (m - 0.989) : 1;
  const double ceiling = Larger(lim, state.ceiling * block_.ceilingRelease);
  state.ceiling = ceiling;
  SampleChannels[0] = oL / ceiling;
  SampleChannels[1] = oR / ceiling;
}
