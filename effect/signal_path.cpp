// SPDX-License-Identifier: GPL-3.0-or-later
// The compressor, one stereo frame at a time: silence check, feedback
// detector, fast stage through the shape table, slow power-law stage, gain
// with a 10 % unreduced share, coloration, make-up gain and output ceiling.
//
// Runs on the audio thread. A two-channel block copies the state into a
// local once, runs every frame on that copy with the whole frame inline,
// and keeps it once at the end: the frame's long feedback chain then stays
// in registers and the stack slots around pow, instead of waiting on a store
// to the effect object and a reload every frame. The shape table is read
// without ever creating memory, and without tests on the chain.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effect/leveler_math.h"
#include "effect/quon_effect.h"

using leveler::Equals;
using leveler::Larger;
using leveler::Smaller;

namespace {

struct TStereo {
  double left, right;
};

// A non-finite sample would latch NaN into the detector and silence the
// track for good; it counts as silence instead. Out of line: it is rare,
// and keeps the frame's code short.
[[gnu::noinline]] TStereo FiniteFrame(double inL, double inR) noexcept {
  return {leveler::FiniteOrZero(inL), leveler::FiniteOrZero(inR)};
}

}  // namespace

void TQuonEffect::RunFramesDirectly() noexcept {
  SetStereoFrames(RunStereoBlock<float>, RunStereoBlock<double>);
}

// The frames of a two-channel block, on a copy of the state.
template <typename Sample>
[[gnu::flatten]] void TQuonEffect::RunStereoBlock(CQuonSamples& runtime, Sample** inputs,
                                                  Sample** outputs, std::int32_t frames) {
  TQuonEffect& effect = static_cast<TQuonEffect&>(runtime);
  TLevelerFrameState frame = effect.TakeFrameState();
  RunStereoFrames(runtime, inputs, outputs, frames, [&effect, &frame] { effect.RunFrame(frame); });
  KeepFinite(effect, frame);
}

// No state of the signal path stays non-finite: whatever made it so (a
// setting beyond what the arithmetic is written for), the history starts
// afresh from the next block, as a non-finite input counts as silence.
void TQuonEffect::KeepFinite(TQuonEffect& effect, TLevelerFrameState& frame) noexcept {
  if (!frame.AllFinite()) [[unlikely]] {
    frame.StartAfresh();
    effect.state.meterGain = 1.0;
  }
  effect.state.Keep(frame);
}

bool TLevelerFrameState::AllFinite() const noexcept {
  const double values[] = {windowPeak,  windowLimit, active,         lastOutL,       lastOutR,
                           detHighState, detLowState, detLevel,      peakEnv,        holdEnv,
                           fastMeanSquare, slowMeanSquare, shapeSmooth, gain,        fat200State,
                           fat400State, ceiling};
  // A value is not finite when its exponent bits are all ones; adding one
  // to such an exponent carries into the top bit. Independent of order, so
  // the test is a few cycles a block rather than a chain of 17 additions.
  constexpr std::uint64_t kExponent = 0x7ff0000000000000;
  constexpr std::uint64_t kExponentOne = 0x0010000000000000;
  std::uint64_t carries = 0;
#pragma GCC unroll 17
  for (const double value : values) {
    carries |= (std::bit_cast<std::uint64_t>(value) & kExponent) + kExponentOne;
  }
  return (carries >> 63) == 0;
}

void TLevelerFrameState::StartAfresh() noexcept {
  *this = TLevelerFrameState{};
  ResetFiltersAndWindow(*this);
}

// Other channel counts: one frame at a time, each on its own copy.
void TQuonEffect::DoSample() {
  TLevelerFrameState frame = TakeFrameState();
  RunFrame(frame);
  KeepFinite(*this, frame);
}

// Initialization resets the filters and the window in the shared state,
// possibly while a block runs on its copy, whose return would undo it; so it
// also leaves a note, and the next copy taken takes the reset too.
[[gnu::always_inline]] inline TLevelerFrameState TQuonEffect::TakeFrameState() noexcept {
  TLevelerFrameState frame = state.Frame();
  if (resetPending_.load(std::memory_order_relaxed) &&
      resetPending_.exchange(false, std::memory_order_acquire)) {
    ResetFiltersAndWindow(frame);
  }
  return frame;
}

[[gnu::always_inline]] inline TLevelerFrameState TLevelerState::Frame() const noexcept {
  return {.windowCount = windowCount,
          .windowPeak = windowPeak,
          .windowLimit = windowLimit,
          .active = active,
          .lastOutL = lastOutL,
          .lastOutR = lastOutR,
          .detHighState = detHighState,
          .detLowState = detLowState,
          .detLevel = detLevel,
          .peakEnv = peakEnv,
          .holdEnv = holdEnv,
          .fastMeanSquare = fastMeanSquare,
          .slowMeanSquare = slowMeanSquare,
          .shapeSmooth = shapeSmooth,
          .gain = gain,
          .fat200State = fat200State,
          .fat400State = fat400State,
          .ceiling = ceiling};
}

[[gnu::always_inline]] inline void TLevelerState::Keep(const TLevelerFrameState& frame) noexcept {
  windowCount = frame.windowCount;
  windowPeak = frame.windowPeak;
  windowLimit = frame.windowLimit;
  active = frame.active;
  lastOutL = frame.lastOutL;
  lastOutR = frame.lastOutR;
  detHighState = frame.detHighState;
  detLowState = frame.detLowState;
  detLevel = frame.detLevel;
  peakEnv = frame.peakEnv;
  holdEnv = frame.holdEnv;
  fastMeanSquare = frame.fastMeanSquare;
  slowMeanSquare = frame.slowMeanSquare;
  shapeSmooth = frame.shapeSmooth;
  gain = frame.gain;
  fat200State = frame.fat200State;
  fat400State = frame.fat400State;
  ceiling = frame.ceiling;
}

[[gnu::always_inline]] inline void TQuonEffect::RunFrame(TLevelerFrameState& frame) noexcept {
  double inL = SampleChannels[0];
  double inR = SampleChannels[1];
  double magnitude = std::fabs(inL) + std::fabs(inR);
  if (!(magnitude <= std::numeric_limits<double>::max())) [[unlikely]] {
    // (Finite samples whose magnitudes add up to infinity come here too and
    // pass unchanged.)
    const TStereo finite = FiniteFrame(inL, inR);
    inL = finite.left;
    inR = finite.right;
    magnitude = std::fabs(inL) + std::fabs(inR);
  }
  CheckSilence(frame, magnitude);
  if (Bypass(frame, inL, inR, magnitude)) return;
  ProcessFrame(frame, inL, inR);
}

[[gnu::always_inline]] inline void TQuonEffect::ProcessFrame(TLevelerFrameState& frame, double inL,
                                                             double inR) noexcept {
  const double gain = GainFromLevel(frame, DetectorLevel(frame));
  ColorAndOutput(frame, inL, inR, gain);
  state.meterGain = gain;
}

// Windows of checkInterval frames while signal is present, 3 while idle.
inline void TQuonEffect::CheckSilence(TLevelerFrameState& frame, double magnitude) const noexcept {
  frame.windowCount = frame.windowCount + 1;
  if (magnitude > frame.windowPeak) frame.windowPeak = magnitude;
  if (!(static_cast<double>(frame.windowCount) > frame.windowLimit)) return;
  if (frame.windowPeak > 1e-8) {
    frame.active = 1;
    frame.windowLimit = block_.checkInterval;
  } else {
    frame.active = 0;
    frame.windowLimit = 2;
  }
  frame.windowPeak = 0;
  frame.windowCount = 0;
}

// Silent and unreduced: make-up gain only. A frame that would then leave
// above the ceiling's threshold (a loud onset right after silence) is
// processed in full instead, so that the ceiling catches it.
inline bool TQuonEffect::Bypass(const TLevelerFrameState& frame, double inL, double inR,
                                double magnitude) noexcept {
  if (!Equals(frame.active, 0) || frame.gain < 0.999) return false;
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
  // meterGain already holds the gain: every processed frame leaves it so,
  // and the gain does not change while bypassed.
  return true;
}

// The previous output frame (the louder channel), with its content above
// 16 kHz emphasised and below 60 Hz removed, times the drive.
[[gnu::always_inline]] inline double TQuonEffect::DetectorLevel(
    TLevelerFrameState& frame) const noexcept {
  const double d =
      std::fabs(frame.lastOutL) >= std::fabs(frame.lastOutR) ? frame.lastOutL : frame.lastOutR;
  frame.detHighState = frame.detHighState + (d - frame.detHighState + 1e-9) * block_.detHighCoef;
  const double h = d - frame.detHighState;
  const double e = d + h * block_.emphasisAmount;
  frame.detLowState = frame.detLowState + (e - frame.detLowState + 1e-9) * block_.detLowCoef;
  const double u = e - frame.detLowState;
  frame.detLevel = std::fabs(u) * block_.drive;
  return frame.detLevel;
}

// Envelopes, the fast stage's program-dependent mean square through the
// shape table, and the slow stage's one-second mean square with its power law.
[[gnu::always_inline]] inline double TQuonEffect::GainFromLevel(TLevelerFrameState& frame,
                                                                double detLevel) const noexcept {
  frame.peakEnv = Larger(detLevel + (frame.peakEnv - detLevel) * block_.peakRelease, detLevel);
  if (frame.peakEnv > frame.holdEnv) {
    frame.holdEnv = frame.peakEnv;
  } else {
    frame.holdEnv = frame.holdEnv * block_.holdRelease + frame.peakEnv * block_.holdMix;
  }
  const double t = frame.holdEnv * frame.holdEnv * 0.2;
  const double c = block_.loudCoef + (block_.quietCoef - block_.loudCoef) * (1 / (t + 1));
  frame.fastMeanSquare = frame.fastMeanSquare + (detLevel * detLevel - frame.fastMeanSquare) * c;
  const double r = std::sqrt(std::fabs(frame.fastMeanSquare));
  frame.shapeSmooth = frame.shapeSmooth + (ShapeAt(r) - frame.shapeSmooth) * block_.shapeCoef;

  frame.slowMeanSquare =
      frame.slowMeanSquare + (detLevel * detLevel - frame.slowMeanSquare) * block_.slowCoef;
  const double s = std::sqrt(std::fabs(frame.slowMeanSquare));
  const double g = std::pow(s, block_.slowExponent) + 1;
  frame.gain = 1 / Larger(frame.shapeSmooth * g, g);
  return frame.gain;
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

// The memory cell at ToInt(x). Where the block section found every table
// position inside block 0, they are whole numbers, for which ToInt is a plain
// conversion: the frame reads the block directly, with no test on the
// position, which would wait on the whole detector chain (on a busy shared
// core such tests cost up to a quarter of the frame). Otherwise memory is
// read the general way, which never creates a block.
[[gnu::always_inline]] inline double TQuonEffect::TableCell(double x) const noexcept {
  if (block_.tableBlock != nullptr) [[likely]] {
    return block_.tableBlock[static_cast<std::int32_t>(x)];
  }
  return MemoryRead(ToInt(x));
}

// Fat 1 and Fat 2 colour the mid/side signal in proportion to the gain
// reduction k; then the gain keeps a 10 % unreduced share (at most 20 dB of
// reduction), make-up gain follows, and the ceiling keeps the output below
// full scale with an instant rise and a two-second fall. The panel reads the
// ceiling as it goes.
[[gnu::always_inline]] inline void TQuonEffect::ColorAndOutput(TLevelerFrameState& frame,
                                                               double inL, double inR,
                                                               double gain) noexcept {
  const double k = 1 - gain;
  double mid = (inL + inR) * 0.5;
  double side = (inL - inR) * 0.5;
  const double coloration = block_.coloration;
  if (Equals(coloration, 1)) {
    frame.fat200State = frame.fat200State + (mid - frame.fat200State + 1e-9) * block_.fat200Coef;
    mid = mid + frame.fat200State * k * 0.5;
    side = side * (k * 0.5 + 1);
  }
  if (Equals(coloration, 2)) {
    side = side * (0.5 * k + 1);
    frame.fat200State = frame.fat200State + (mid - frame.fat200State + 1e-9) * block_.fat200Coef;
    frame.fat400State = frame.fat400State + (mid - frame.fat400State + 1e-9) * block_.fat400Coef;
    mid = mid + frame.fat200State * k - frame.fat400State * k * 0.708;
  }
  const double L = mid + side;
  const double R = mid - side;

  frame.lastOutL = L * 0.1 + L * gain * 0.9;
  frame.lastOutR = R * 0.1 + R * gain * 0.9;
  const double makeupGain = block_.makeupGain;
  const double oL = frame.lastOutL * makeupGain;
  const double oR = frame.lastOutR * makeupGain;
  const double m = Larger(std::fabs(oL), std::fabs(oR));
  const double lim = m > 0.989 ? 1 + (m - 0.989) : 1;
  frame.ceiling = Larger(lim, frame.ceiling * block_.ceilingRelease);
  state.ceiling = frame.ceiling;
  SampleChannels[0] = oL / frame.ceiling;
  SampleChannels[1] = oR / frame.ceiling;
}
