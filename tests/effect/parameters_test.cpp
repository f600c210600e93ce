// SPDX-License-Identifier: GPL-3.0-or-later
// The five controls as a host sees them: names, normalised values, display
// texts and quantisation; when the control section runs; the settings it
// computes; and the state chunk.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "effect_driver.h"

namespace {

// Counts the control section's runs as the host causes them.
class CountingLeveler : public TQuonEffect {
 public:
  // Counts the run before delegating, so the real control section still computes its settings; the
  // tests compare sliderRuns before and after a host call.
  void DoSlider() override {
    ++sliderRuns;
    TQuonEffect::DoSlider();
  }
  int sliderRuns = 0;
};

// Set up at 44.1 kHz, then suspended: with no audio thread to take a
// change, the host's own call runs the control section.
class ParameterTest : public testing::Test {
 protected:
  // Every test starts suspended, so a SetParameter reaches DoSlider during the call itself. Tests
  // that need blocks to run must call Resume themselves.
  ParameterTest() {
    driver.Start();
    driver.Suspend();
  }

  // Members are initialised in declaration order, so leveler exists before driver is built from
  // it; swapping these two lines would hand the driver an uninitialised pointer.
  CountingLeveler* leveler = new CountingLeveler;
  EffectDriver driver{leveler};
};

TEST_F(ParameterTest, FreshlyLoadedTheHostSeesTheDefaults) {
  const std::string names[] = {"Peak", "Gain", "Comp/Lim", "Emphasis", "Mode"};
  // The host values are normalised to 0..1. The display texts show the Peak, Gain, Comp/Lim and
  // Emphasis sliders on a 0..10 scale, so 0.5 reads "5.00" and 1.0 reads "10.00".
  const float values[] = {0.0f, 0.0f, 0.5f, 1.0f, 0.5f};
  const std::string displays[] = {"0.00", "0.00", "5.00", "10.00", "Fat 1"};
  ASSERT_EQ(driver.effect->numParams, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(driver.Name(i), names[i]);
    EXPECT_EQ(driver.Label(i), "");
    EXPECT_EQ(driver.GetParameter(i), values[i]);
    EXPECT_EQ(driver.Display(i), displays[i]);
  }
}

// slider is the expected SliderValues entry, which sits at index + 1 because the sliders are
// numbered from 1.
struct QuantisationCase {
  int index;
  float hostValue;
  double slider;
  const char* display;
};

class QuantisationTest : public ParameterTest,
                         public testing::WithParamInterface<QuantisationCase> {};

TEST_P(QuantisationTest, HostValueIsRoundedToTheStep) {
  const QuantisationCase& c = GetParam();
  driver.SetParameter(c.index, c.hostValue);
  EXPECT_EQ(leveler->SliderValues[c.index + 1], c.slider);
  EXPECT_EQ(driver.Display(c.index), c.display);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, QuantisationTest,
    testing::Values(QuantisationCase{0, 1.0f, 10.0, "10.00"},
                    QuantisationCase{1, 0.333f, 33 * 0.1, "3.30"},
                    QuantisationCase{2, 0.0f, 0.0, "0.00"},
                    QuantisationCase{3, 0.04999f, 0.5, "0.50"},
                    QuantisationCase{4, 0.24f, 0.0, "Flat"},
                    QuantisationCase{4, 0.25f, 1.0, "Fat 1"},
                    QuantisationCase{4, 1.0f, 2.0, "Fat 2"}));

TEST_F(ParameterTest, AChangeRunsTheControlSectionOnceAndTheSameValueNever) {
  const int before = leveler->sliderRuns;
  driver.SetParameter(1, 0.5f);
  EXPECT_EQ(leveler->sliderRuns, before + 1);
  EXPECT_EQ(driver.GetParameter(1), 0.5f);
  // The make-up gain is 10^(2·v²) for host value v: 0.5 gives 10^0.5, 1.0 gives 100 (40 dB), 0.7
  // gives 10^0.98.
  EXPECT_DOUBLE_EQ(leveler->controls.makeupGain, 3.1622776601683795);
  driver.SetParameter(1, 0.5f);
  // 0.504 gives 5.04, which rounds to the 5.0 already held, so no run happens.
  driver.SetParameter(1, 0.504f);  // rounds to the same step
  EXPECT_EQ(leveler->sliderRuns, before + 1);
}

// While resumed, the audio thread runs the control section at the start of
// the next block, once for every change made since the last.
TEST_F(ParameterTest, WhileResumedChangesRunTheControlSectionAtTheNextBlock) {
  driver.Resume();
  float silence[64] = {}, out[2][64];
  // This first block lets the driver see that blocks are arriving. Without it, a change applies at
  // once, as the next test shows.
  driver.ProcessFloat(silence, silence, out[0], out[1], 64);
  const int before = leveler->sliderRuns;
  driver.SetParameter(1, 0.5f);
  driver.SetParameter(0, 1.0f);
  // GetParameter already reports the new value, but the two changes wait and are then handled by a
  // single run.
  EXPECT_EQ(leveler->sliderRuns, before);
  EXPECT_EQ(driver.GetParameter(1), 0.5f);
  driver.ProcessFloat(silence, silence, out[0], out[1], 64);
  EXPECT_EQ(leveler->sliderRuns, before + 1);
  EXPECT_DOUBLE_EQ(leveler->controls.makeupGain, 3.1622776601683795);
  EXPECT_DOUBLE_EQ(leveler->controls.drive, 316.22776601683796);
  // A block with no pending change triggers no run.
  driver.ProcessFloat(silence, silence, out[0], out[1], 64);
  EXPECT_EQ(leveler->sliderRuns, before + 1);
}

// Resumed, but the host has not called for a block (or stopped calling): a
// change applies at once, so the panel follows the host's value.
TEST_F(ParameterTest, WhileResumedWithNoBlocksAChangeAppliesAtOnce) {
  driver.Resume();
  const int before = leveler->sliderRuns;
  driver.SetParameter(1, 0.5f);
  EXPECT_EQ(leveler->sliderRuns, before + 1);
  EXPECT_DOUBLE_EQ(leveler->controls.panelGain, 5.0);
}

TEST_F(ParameterTest, ANonFiniteHostValueIsIgnored) {
  // A non-default Peak is set first, so any reset caused by the bad values would show up in
  // SliderValues[1].
  driver.SetParameter(0, 0.5f);
  const double drive = leveler->controls.drive;
  const int before = leveler->sliderRuns;
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
    driver.SetParameter(0, bad);
  }
  EXPECT_EQ(leveler->sliderRuns, before);
  EXPECT_EQ(leveler->SliderValues[1], 5.0);
  EXPECT_EQ(leveler->controls.drive, drive);
}

struct ControlCase {
  int index;
  float hostValue;
  // This is a pointer to member, so one test body can check any setting. The expected values are
  // compared exactly.
  SharedDouble TLevelerControls::*setting;
  double expected;
};

class ControlValueTest : public ParameterTest, public testing::WithParamInterface<ControlCase> {};

TEST_P(ControlValueTest, SettingFollowsItsCurve) {
  driver.SetParameter(GetParam().index, GetParam().hostValue);
  EXPECT_EQ(leveler->controls.*GetParam().setting, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Curves, ControlValueTest,
    testing::Values(ControlCase{0, 0.0f, &TLevelerControls::drive, 1.0},
                    ControlCase{0, 0.5f, &TLevelerControls::drive, 38.21164571472221},
                    ControlCase{0, 1.0f, &TLevelerControls::drive, 316.22776601683796},
                    ControlCase{1, 0.0f, &TLevelerControls::makeupGain, 1.0},
                    ControlCase{1, 0.5f, &TLevelerControls::makeupGain, 3.1622776601683795},
                    ControlCase{1, 1.0f, &TLevelerControls::makeupGain, 100.0},
                    ControlCase{2, 0.0f, &TLevelerControls::slowExponent, 1.0},
                    ControlCase{2, 0.5f, &TLevelerControls::slowExponent, 5.5},
                    ControlCase{2, 1.0f, &TLevelerControls::slowExponent, 10.0},
                    ControlCase{3, 0.3f, &TLevelerControls::emphasisAmount, 3.0},
                    ControlCase{4, 0.0f, &TLevelerControls::coloration, 0.0}));

TEST_F(ParameterTest, CompLimSetsTheLoudTimeConstant) {
  const float hostValues[] = {0.0f, 0.5f, 1.0f};
  const double seconds[] = {0.015, 0.010, 0.005};
  for (int i = 0; i < 3; ++i) {
    driver.SetParameter(2, hostValues[i]);
    // This inverts the one-pole coefficient 1 − exp(−1/(τ·fs)) at the fixture's 44.1 kHz. Comp/Lim
    // 0..1 moves τ linearly from 15 ms down to 5 ms.
    const double timeConstant = -1 / (std::log(1 - leveler->controls.loudCoef) * 44100);
    EXPECT_NEAR(timeConstant, seconds[i], 1e-12);
  }
}

TEST_F(ParameterTest, ModeSelectsOneOptionAndAValueBetweenLeavesThem) {
  struct Flags {
    double flat, fat1, fat2;
  };
  const auto flags = [&] {
    return Flags{leveler->controls.flatOn, leveler->controls.fat1On, leveler->controls.fat2On};
  };
  driver.SetParameter(4, 1.0f);
  EXPECT_EQ(flags().fat2, 1.0);
  EXPECT_EQ(flags().flat + flags().fat1, 0.0);
  driver.SetParameter(4, 0.5f);
  EXPECT_EQ(flags().fat1, 1.0);
  EXPECT_EQ(flags().flat + flags().fat2, 0.0);
  // A chunk holds slider values, not host values. Mode 1.5 sits between two options, so coloration
  // takes 1.5 while the flags keep Fat 1 from the previous step.
  driver.RestoreChunk({0, 0, 5, 10, 1.5f});
  EXPECT_EQ(leveler->controls.coloration, 1.5);
  EXPECT_EQ(flags().fat1, 1.0);
  EXPECT_EQ(flags().flat + flags().fat2, 0.0);
}

TEST_F(ParameterTest, SavedRightAfterLoadingTheChunkHoldsTheDefaults) {
  // The chunk is a marker followed by 64 slider values, so slider n sits at element n; the
  // defaults are Comp/Lim 5, Emphasis 10 and Mode 1.
  std::vector<float> expected(65, 0.0f);
  expected[0] = EffectDriver::kChunkMarker;
  expected[3] = 5;
  expected[4] = 10;
  expected[5] = 1;
  EXPECT_EQ(driver.SaveChunk(), expected);
}

TEST_F(ParameterTest, AShortChunkRestoresOnlyTheSlidersItHolds) {
  const int before = leveler->sliderRuns;
  // The three values fill sliders 1 to 3, sliders 4 and 5 keep their defaults, and the whole chunk
  // costs one control run.
  driver.RestoreChunk({2.5f, 4.0f, 7.0f});
  EXPECT_EQ(leveler->sliderRuns, before + 1);
  const double expected[] = {2.5, 4.0, 7.0, 10.0, 1.0};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(leveler->SliderValues[n], expected[n - 1]) << n;
}

TEST_F(ParameterTest, ARestoreBringsBackSavedValuesAndTheirSettings) {
  driver.SetParameter(0, 0.33f);
  driver.SetParameter(1, 0.7f);
  driver.SetParameter(4, 1.0f);
  const double drive = leveler->controls.drive;
  const std::vector<float> saved = driver.SaveChunk();
  // Every parameter is moved off its saved value, so the restore has to set each one back.
  for (int i = 0; i < 5; ++i) driver.SetParameter(i, 0.1f);
  // The marker is dropped, because RestoreChunk is given the slider values alone.
  driver.RestoreChunk(std::vector<float>(saved.begin() + 1, saved.end()));
  // The chunk stores floats, so the restored slider is 3.3f widened to double, not the 33 * 0.1 a
  // host change gives. For the same reason, drive is only compared to a relative 1e-6.
  EXPECT_EQ(leveler->SliderValues[1], static_cast<double>(3.3f));
  EXPECT_EQ(leveler->SliderValues[2], static_cast<double>(7.0f));
  EXPECT_EQ(leveler->controls.coloration, 2.0);
  EXPECT_NEAR(leveler->controls.drive, drive, drive * 1e-6);
  EXPECT_NEAR(leveler->controls.makeupGain, 9.549925860214360, 1e-12);
}

}  // namespace
