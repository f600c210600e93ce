// SPDX-License-Identifier: GPL-3.0-or-later
// Pins the reference model to the stated behaviour of the effect, so that
// the bit-exact comparisons against the plug-in compare with the right
// thing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "reference/reference_leveler.h"
#include "reference/signals.h"

namespace zeft::reference {
namespace {

// Every fixture runs at this rate, so the rate-dependent expectations below (checkInterval 0.25 ×
// 44100 = 11025, the time constants) are worked out for it.
constexpr double kRate = 44100;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Opened and resumed at 44.1 kHz, with the given sliders set first.
ReferenceLeveler Ready(std::vector<std::pair<int, double>> sliders = {}) {
  ReferenceLeveler m;
  // The sliders are written before Open. Open clears the variables and the table memory but not
  // sliders_, so Resume recomputes the settings from these values.
  for (auto [n, v] : sliders) m.SetSliderDirect(n, v);
  m.Open();
  m.SetSampleRate(kRate);
  m.Resume();
  return m;
}

// Runs a single frame through the double entry point. StartBlock runs on every call but acts only
// on the first block after an open, so frame-by-frame calls give the same output as one long
// block.
std::pair<double, double> Frame(ReferenceLeveler& m, double l, double r) {
  const double* in[2] = {&l, &r};
  double outL, outR;
  double* out[2] = {&outL, &outR};
  m.ProcessDouble(in, out, 1);
  return {outL, outR};
}

StereoBuffer RunDouble(ReferenceLeveler& m, const StereoBuffer& in, int block) {
  StereoBuffer out{std::vector<double>(in.left.size()), std::vector<double>(in.right.size())};
  // The final block takes only the frames that are left, so any block size covers the whole
  // buffer.
  for (int at = 0; at < in.Frames(); at += block) {
    const double* src[2] = {in.left.data() + at, in.right.data() + at};
    double* dst[2] = {out.left.data() + at, out.right.data() + at};
    m.ProcessDouble(src, dst, std::min(block, in.Frames() - at));
  }
  return out;
}

std::vector<float> RunFloat(ReferenceLeveler& m, const StereoBuffer& in, int block) {
  std::vector<float> inL(in.left.begin(), in.left.end()), inR(in.right.begin(), in.right.end());
  std::vector<float> outL(inL.size()), outR(inR.size());
  for (int at = 0; at < in.Frames(); at += block) {
    const float* src[2] = {inL.data() + at, inR.data() + at};
    float* dst[2] = {outL.data() + at, outR.data() + at};
    m.ProcessFloat(src, dst, std::min(block, in.Frames() - at));
  }
  // Right is appended after left, so a single vector comparison checks both channels.
  outL.insert(outL.end(), outR.begin(), outR.end());
  return outL;
}

// A second of a faint tone, then silence until a window check has just found
// the input silent, so that the next two frames fall in the idle window. The
// tone lets the fast stage settle, so the gain rests just below 1 and a
// processed frame differs from a bypassed one.
ReferenceLeveler IdleAtWindowStart(std::vector<std::pair<int, double>> sliders) {
  ReferenceLeveler m = Ready(std::move(sliders));
  for (int n = 0; n < 44100; ++n) Frame(m, 0.001 * std::sin(0.05 * n), 0);
  while (!(m.Vars().active == 0 && m.Vars().windowCount == 0)) Frame(m, 0, 0);
  // Bypass needs a gain of at least 0.999. The gain must also stay below 1, or a processed frame
  // could not be told apart from a bypassed one.
  EXPECT_GE(m.gain(), 0.999);
  EXPECT_LT(m.gain(), 1);
  return m;
}

struct ControlCase {
  int slider;
  double value;
  // A pointer to the Variables member that the case reads.
  double Variables::*field;
  double expected;
};

TEST(ReferenceControls, MatchStatedValues) {
  const ControlCase cases[] = {
      {1, 0, &Variables::drive, 1},
      {1, 5, &Variables::drive, 38.21164571472221},
      {1, 10, &Variables::drive, 316.22776601683796},
      {2, 0, &Variables::makeupGain, 1},
      {2, 5, &Variables::makeupGain, 3.1622776601683795},
      {2, 10, &Variables::makeupGain, 100},
      {3, 0, &Variables::slowExponent, 1},
      {3, 5, &Variables::slowExponent, 5.5},
      {3, 10, &Variables::slowExponent, 10},
      {4, 7, &Variables::emphasisAmount, 7},
  };
  for (const ControlCase& c : cases) {
    const ReferenceLeveler m = Ready({{c.slider, c.value}});
    EXPECT_EQ(m.Vars().*c.field, c.expected) << "slider " << c.slider << " at " << c.value;
  }
}

TEST(ReferenceControls, CompLimSetsLoudTimeConstant) {
  // The loud time constant is (15 − Comp/Lim) / 1000 seconds. The next line inverts loudCoef = 1 −
  // exp(−1/(T × rate)) to recover T.
  const std::pair<double, double> cases[] = {{0, 0.015}, {5, 0.010}, {10, 0.005}};
  for (auto [compLim, seconds] : cases) {
    const ReferenceLeveler m = Ready({{3, compLim}});
    const double timeConstant = -1 / (std::log(1 - m.Vars().loudCoef) * kRate);
    EXPECT_NEAR(timeConstant, seconds, 1e-12) << "Comp/Lim " << compLim;
  }
}

TEST(ReferenceControls, OnlyListedModesMoveTheOptionFlags) {
  ReferenceLeveler m = Ready({{5, 2}});
  EXPECT_EQ(m.Vars().fat2On, 1);
  EXPECT_EQ(m.Vars().flatOn + m.Vars().fat1On, 0);
  // 1.5 matches none of 0, 1 and 2, so the flags from Mode 2 stay set.
  m.SetSliderDirect(5, 1.5);
  EXPECT_EQ(m.Vars().fat2On, 1);
  // 0.000009 is within 0.00001 of 0, so Equals treats it as Mode 0.
  m.SetSliderDirect(5, 0.000009);
  EXPECT_EQ(m.Vars().flatOn, 1);
  EXPECT_EQ(m.Vars().fat2On, 0);
}

TEST(ReferenceInit, ShapeTableHoldsTheCurve) {
  const ReferenceLeveler m = Ready();
  // Below 1 the curve goes through pow, whose last bit differs between C libraries.
  EXPECT_DOUBLE_EQ(m.Cell(1001), 1.0000666644271836);
  EXPECT_DOUBLE_EQ(m.Cell(1050), 1.192523177805951);
  EXPECT_DOUBLE_EQ(m.Cell(1099), 1.979581246117056);
  // From x = 1 upward the curve is x / 0.501 with no pow, so exact equality holds: 1 / 0.501 here
  // and 100 / 0.501 at cell 11000.
  EXPECT_EQ(m.Cell(1100), 1.996007984031936);
  EXPECT_EQ(m.Cell(11000), 199.6007984031936);
  // The table loop stops at j = 10000, i.e. cell 11000. Cell 11001 is never written and reads 0.
  EXPECT_EQ(m.Cell(11001), 0);
}

TEST(ReferenceInit, RateDependentValuesAt44100) {
  const ReferenceLeveler m = Ready();
  EXPECT_EQ(m.Vars().checkInterval, 11025);
  EXPECT_EQ(m.Vars().windowLimit, 2000);
  EXPECT_EQ(m.Vars().active, 1);
  EXPECT_NEAR(-1 / (std::log(1 - m.Vars().shapeCoef) * kRate), 0.0226643, 1e-12);
}

TEST(ReferenceInit, NonFiniteHostRateCountsAsZero) {
  ReferenceLeveler m;
  m.Open();
  m.SetSampleRate(kNaN);
  m.Resume();
  // With a rate of 0, each exp(−1/(k × 0)) is exp(−inf) = 0. That makes slowCoef 1 − 0 = 1 and
  // ceilingRelease 0.
  EXPECT_EQ(m.Vars().sampleRate, 0);
  EXPECT_EQ(m.Vars().checkInterval, 0);
  EXPECT_EQ(m.Vars().slowCoef, 1);
  EXPECT_EQ(m.Vars().ceilingRelease, 0);
  const auto [l, r] = Frame(m, 0.5, -0.25);
  EXPECT_TRUE(std::isfinite(l) && std::isfinite(r));
}

TEST(ReferenceInit, OpenClearsEverythingUntilResume) {
  ReferenceLeveler m = Ready({{2, 5}});
  // One frame is processed so that gain is nonzero before Open clears it.
  Frame(m, 0.5, 0.5);
  m.Open();
  EXPECT_EQ(m.Cell(1001), 0);
  EXPECT_EQ(m.makeupGain(), 0);
  EXPECT_EQ(m.gain(), 0);
  EXPECT_EQ(m.Slider(2), 5);
}

struct HostValueCase {
  int index;
  float value;
  double slider;
};

TEST(ReferenceParameters, HostValuesAreQuantisedToTheStep) {
  const HostValueCase cases[] = {
      {0, 0.333f, 3.3000000000000003}, {0, 1.0f, 10}, {4, 0.24f, 0},
      {4, 0.25f, 1},                   {4, 0.5f, 1},  {4, 1.0f, 2},
  };
  for (const HostValueCase& c : cases) {
    ReferenceLeveler m = Ready();
    m.SetParameter(c.index, c.value);
    EXPECT_EQ(m.Slider(c.index + 1), c.slider) << "parameter " << c.index << " at " << c.value;
  }
}

TEST(ReferenceParameters, DefaultsReadBackNormalised) {
  const ReferenceLeveler m;
  // Each value is (initial − minimum) / (maximum − minimum). Comp/Lim 5/10 = 0.5, Emphasis 10/10 =
  // 1, Mode 1/2 = 0.5.
  const float expected[] = {0, 0, 0.5f, 1, 0.5f};
  for (int i = 0; i < ReferenceLeveler::kParameterCount; ++i) EXPECT_EQ(m.GetParameter(i), expected[i]) << i;
}

// Right after an open every setting reads 0, so a control recomputation is
// visible in `drive`.
TEST(ReferenceParameters, UnchangedOrNonFiniteValueRunsNoHook) {
  ReferenceLeveler m;
  m.SetSliderDirect(1, 5);
  m.Open();
  for (float value : {0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
    // 0.5 quantises to 5, which equals the stored slider, so SetParameter returns before
    // ComputeControls. The non-finite values are rejected outright.
    m.SetParameter(0, value);
    EXPECT_EQ(m.Slider(1), 5) << value;
    EXPECT_EQ(m.drive(), 0) << value;
  }
  m.SetParameter(0, 1.0f);
  // 1.0 gives slider 10, and drive = 10^(50/20) = 316.23.
  EXPECT_EQ(m.drive(), 316.22776601683796);
}

TEST(ReferenceRestore, FirstRestoreInitialisesOnceInTheObjectsLife) {
  ReferenceLeveler m;
  m.Open();
  m.SetSampleRate(48000);
  const float values[] = {3.3f, 4.0f, 5.0f};
  // The first restore runs Init at the 48 kHz host rate, so checkInterval is 0.25 × 48000 = 12000.
  m.RestoreSliders(values, 3);
  EXPECT_EQ(m.Vars().checkInterval, 12000);
  // The slider keeps the float value widened to double, not 3.3. Only sliders 1 to 3 are written,
  // so Emphasis keeps its default of 10.
  EXPECT_EQ(m.Slider(1), 3.299999952316284);
  EXPECT_EQ(m.Slider(4), 10);
  EXPECT_GT(m.drive(), 1);

  m.Open();
  // initOnceCount_ is already 1, so Init is skipped. The zeroed rate values stay 0, but
  // ComputeControls still sets drive from the sliders.
  m.RestoreSliders(values, 3);
  EXPECT_EQ(m.Vars().checkInterval, 0);
  EXPECT_GT(m.drive(), 1);
}

TEST(ReferenceSignalPath, GainReductionStopsAt20dB) {
  // Mode 0 adds no coloration and make-up is 1, so the output peaks below the ceiling threshold
  // and the ceiling stays at 1.
  ReferenceLeveler m = Ready({{1, 10}, {3, 10}, {5, 0}});
  double smallestGain = 1;
  for (int n = 0; n < 44100; ++n) {
    const double in = 0.5 * std::sin(2 * 3.141592653589793 * 1000 * n / kRate);
    const double out = Frame(m, in, 0).first;
    // The output is L × 0.1 + L × gain × 0.9, so for any gain ≥ 0 at least a tenth of the input
    // passes. That is the 20 dB floor, even when gain falls below 0.05.
    ASSERT_GE(std::fabs(out), std::fabs(in) * 0.1) << "frame " << n;
    smallestGain = std::min(smallestGain, m.gain());
  }
  EXPECT_LT(smallestGain, 0.05);
}

// With make-up gain 100 the ceiling does all the work, including on the
// first frames of a tone after silence.
TEST(ReferenceSignalPath, OutputStaysBelowFullScale) {
  for (const StereoBuffer& in : {SilenceThenOnset(88200, kRate), FullScaleNoise(44100, kRate)}) {
    ReferenceLeveler viaDouble = Ready({{2, 10}});
    const StereoBuffer out = RunDouble(viaDouble, in, 512);
    for (int n = 0; n < in.Frames(); ++n) {
      // Above 0.989 the ceiling divides by 1 + (m − 0.989), so the output is m / (m + 0.011). For
      // example, m = 2 gives 0.9945, which is below 1 for any m.
      ASSERT_LT(std::fabs(out.left[n]), 1) << n;
      ASSERT_LT(std::fabs(out.right[n]), 1) << n;
    }
    ReferenceLeveler viaFloat = Ready({{2, 10}});
    for (float x : RunFloat(viaFloat, in, 512)) ASSERT_LT(std::fabs(x), 1.0f);
  }
}

TEST(ReferenceSignalPath, LeftOnlyAndRightOnlyGiveTheSameGain) {
  const StereoBuffer music = MusicMix(88200, kRate);
  ReferenceLeveler left = Ready({{1, 7}});
  ReferenceLeveler right = Ready({{1, 7}});
  for (int n = 0; n < music.Frames(); ++n) {
    const auto [ll, lr] = Frame(left, music.left[n], 0);
    const auto [rl, rr] = Frame(right, 0, music.left[n]);
    // The detector takes the larger-magnitude channel, and Mode 1 scales side the same way for
    // both signs. Mirrored inputs therefore give the same gain and swapped outputs.
    ASSERT_EQ(left.gain(), right.gain()) << n;
    ASSERT_EQ(ll, rr) << n;
    ASSERT_EQ(lr, rl) << n;
  }
  EXPECT_LT(left.Vars().meterGain, 0.9);
}

// A side-only frame leaves equal magnitudes of opposite sign; the detector
// then takes the left one, just as for the mid-only frame with the same left.
TEST(ReferenceSignalPath, EqualMagnitudesTakeTheLeftChannel) {
  const StereoBuffer music = MusicMix(44100, kRate);
  ReferenceLeveler side = Ready({{1, 7}, {5, 0}});
  ReferenceLeveler mid = Ready({{1, 7}, {5, 0}});
  for (int n = 0; n < music.Frames(); ++n) {
    const double x = music.left[n];
    // In Mode 0, x, −x becomes L = x, R = −x. The >= picks lastOutL, which equals the mid case's
    // lastOutL at equal gain.
    ASSERT_EQ(Frame(side, x, -x).first, Frame(mid, x, x).first) << n;
    ASSERT_EQ(side.gain(), mid.gain()) << n;
  }
}

TEST(ReferenceSignalPath, FatModesEqualFlatWhileGainIsOne) {
  ReferenceLeveler flat = Ready({{5, 0}}), fat1 = Ready({{5, 1}}), fat2 = Ready({{5, 2}});
  for (int n = 0; n < 5000; ++n) {
    const double l = 0.001 * std::sin(0.05 * n), r = 0.0007 * std::sin(0.031 * n);
    const auto expected = Frame(flat, l, r);
    // With gain exactly 1, k = 1 − gain = 0. Every coloration term is then multiplied by 0 and
    // side by 1, although the filter states still advance, as checked below.
    ASSERT_EQ(Frame(fat1, l, r), expected) << n;
    ASSERT_EQ(Frame(fat2, l, r), expected) << n;
    ASSERT_EQ(fat2.gain(), 1) << n;
  }
  EXPECT_NE(fat1.Vars().fat200State, 0);
  EXPECT_NE(fat2.Vars().fat400State, 0);
}

TEST(ReferenceSignalPath, UnlistedModeColoursAsFlat) {
  ReferenceLeveler flat = Ready({{1, 8}, {5, 0}});
  ReferenceLeveler odd = Ready();
  const float oddMode[] = {8, 0, 5, 10, 1.5f};
  // Ready left the Mode 1 flags set. Mode 1.5 keeps them but matches neither Equals branch in
  // ColorAndOutput, so no coloration is applied.
  odd.RestoreSliders(oddMode, 5);
  EXPECT_EQ(odd.Vars().fat1On, 1);
  const StereoBuffer music = MusicMix(44100, kRate);
  const StereoBuffer a = RunDouble(flat, music, 256), b = RunDouble(odd, music, 256);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.right, b.right);
  EXPECT_LT(flat.Vars().gain, 0.9);
}

TEST(ReferenceSignalPath, SignalAfterSilentWindowBypassesForTwoFrames) {
  ReferenceLeveler m = IdleAtWindowStart({{2, 5}});
  const double makeup = m.makeupGain();
  EXPECT_EQ(Frame(m, 0.2, -0.1), std::make_pair(0.2 * makeup, -0.1 * makeup));
  EXPECT_EQ(Frame(m, 0.25, -0.15), std::make_pair(0.25 * makeup, -0.15 * makeup));
  EXPECT_EQ(m.Vars().active, 0);
  EXPECT_NE(Frame(m, 0.2, -0.1).first, 0.2 * makeup);
  EXPECT_EQ(m.Vars().active, 1);
}

struct BypassCase {
  double l, r;
  bool bypassed;
};

TEST(ReferenceSignalPath, BypassedFrameOverTheCeilingIsProcessed) {
  const ReferenceLeveler idle = IdleAtWindowStart({{2, 4}});
  // Make-up at Gain 4 is 6.4 dB ≈ 2.089. 0.47 × 2.089 ≈ 0.982 stays under 0.989 and bypasses,
  // while 0.5 × 2.089 ≈ 1.045 exceeds it and is processed.
  const BypassCase cases[] = {{0.4, 0.4, true}, {0.47, -0.47, true}, {0.5, 0, false}, {0, -0.5, false}};
  for (const BypassCase& c : cases) {
    // Each case starts from a copy of the same idle state.
    ReferenceLeveler m = idle;
    const double makeup = m.makeupGain();
    const auto [l, r] = Frame(m, c.l, c.r);
    EXPECT_EQ(l == c.l * makeup && r == c.r * makeup, c.bypassed) << c.l << ", " << c.r;
    EXPECT_LT(std::max(std::fabs(l), std::fabs(r)), 1);
  }
}

TEST(ReferenceSignalPath, NonFiniteInputCountsAsZero) {
  const StereoBuffer dirty = NonFiniteMix(4 * 44100, kRate);
  StereoBuffer clean = dirty;
  for (std::vector<double>* channel : {&clean.left, &clean.right}) {
    for (double& x : *channel) x = std::isfinite(x) ? x : 0.0;
  }
  ReferenceLeveler a = Ready({{1, 6}, {2, 3}}), b = Ready({{1, 6}, {2, 3}});
  const StereoBuffer fromDirty = RunDouble(a, dirty, 300), fromClean = RunDouble(b, clean, 300);
  EXPECT_EQ(fromDirty.left, fromClean.left);
  EXPECT_EQ(fromDirty.right, fromClean.right);
  EXPECT_TRUE(std::isfinite(a.gain()));
}

struct PrechargeCase {
  double l, r;
  bool precharged;
};

// The last output frame before an open is left in place by the bypass with
// make-up gain 1, then the first block after the open reads it.
TEST(ReferenceBlock, FirstBlockAfterOpenPrechargesOnAPositiveLastFrame) {
  // Precharge compares the signed larger channel with 0.001. So −0.5 versus −0.7 gives −0.5, which
  // fails, and 0.001 fails because the test is strict.
  const PrechargeCase cases[] = {{0.5, -0.7, true}, {-0.7, 0.5, true}, {-0.5, -0.7, false}, {0.001, 0.001, false}};
  for (const PrechargeCase& c : cases) {
    ReferenceLeveler m = IdleAtWindowStart({});
    // With make-up 1, this bypassed frame writes its input unchanged into the channels.
    Frame(m, c.l, c.r);
    m.Open();
    m.Resume();
    // Zero frames runs only StartBlock. The loop never reads the null pointers.
    m.ProcessDouble(nullptr, nullptr, 0);
    const double expected = c.precharged ? 1 : 0;
    EXPECT_EQ(m.Vars().fastMeanSquare, expected) << c.l << ", " << c.r;
    EXPECT_EQ(m.Vars().slowMeanSquare, expected) << c.l << ", " << c.r;
  }
}

TEST(ReferenceEntries, FloatAndDoubleAndBlockSizesAgree) {
  const StereoBuffer music = MusicMix(2 * 44100, kRate);
  ReferenceLeveler reference = Ready({{1, 6}, {2, 4}});
  const StereoBuffer exact = RunDouble(reference, music, 4096);
  std::vector<float> expected(exact.left.begin(), exact.left.end());
  expected.insert(expected.end(), exact.right.begin(), exact.right.end());
  for (int block : {1, 64, 1000}) {
    ReferenceLeveler m = Ready({{1, 6}, {2, 4}});
    // The float runs must match the double run rounded to float bit for bit, for every block size,
    // including single frames.
    EXPECT_EQ(RunFloat(m, music, block), expected) << "block " << block;
  }
}

}  // namespace
}  // namespace zeft::reference
