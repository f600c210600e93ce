// SPDX-License-Identifier: GPL-3.0-or-later
// How the host sees sliders: the 0..1 mapping, quantisation to the step,
// display texts, and when the control hook runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/quon.h"

namespace {

class SliderEffect : public TQuon {
 public:
  // Host parameters 0, 1 and 2 follow declaration order, while SliderValues is indexed by slider
  // number: Level is 1, Mode is 5, Bound is 7.
  SliderEffect() {
    DeclareSlider({1, 0.0, 0.0, 10.0, 0.1, "Level", "dB", ""});
    DeclareSlider({5, 1.0, 0.0, 2.0, 1.0, "Mode", "", ""});
    // Items go to the last declared slider, Mode.
    AddSliderItem("Flat");
    AddSliderItem("Fat 1");
    AddSliderItem("Fat 2");
    DeclareSlider({7, -10.0, -10.0, 10.0, 0.5, "Bound", "", ""});
  }
  void DoSlider() override { ++sliderRuns; }
  int sliderRuns = 0;
};

struct MappingCase {
  int index;
  double hostValue;
  double stored;
  std::string display;
};

class ParameterMappingTest : public testing::TestWithParam<MappingCase> {};

TEST_P(ParameterMappingTest, QuantisesToTheStepAndDisplays) {
  SliderEffect effect;
  effect.SliderValues[1] = 5.0;  // away from every case's result, so each one stores
  effect.SliderValues[5] = 1.5;
  effect.SetParameter(GetParam().index, GetParam().hostValue);
  // Host index 0 stores into slider 1, index 1 into slider 5.
  const double stored = effect.SliderValues[GetParam().index == 0 ? 1 : 5];
  EXPECT_EQ(stored, GetParam().stored);
  EXPECT_EQ(effect.GetParameterDisplay(GetParam().index), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterMappingTest,
    testing::Values(MappingCase{0, 1.0, 10.0, "10.00"}, MappingCase{0, 0.0, 0.0, "0.00"},
                    MappingCase{0, 0.333, 3.3000000000000003, "3.30"},
                    MappingCase{1, 0.5, 1.0, "Fat 1"}, MappingCase{1, 0.24, 0.0, "Flat"},
                    MappingCase{1, 0.25, 1.0, "Fat 1"}, MappingCase{1, 1.0, 2.0, "Fat 2"}));

TEST(Parameters, NormalisedValueIsNotClamped) {
  SliderEffect effect;
  effect.SliderValues[1] = 5.0;
  // The result is (value - minimum) / (maximum - minimum): 5/10, 1/2, and 12/10 = 1.2 with no
  // clamp.
  EXPECT_EQ(effect.GetParameter(0), 0.5);
  effect.SliderValues[5] = 1.0;
  EXPECT_EQ(effect.GetParameter(1), 0.5);
  effect.SliderValues[1] = 12.0;
  EXPECT_EQ(effect.GetParameter(0), 1.2);
}

TEST(Parameters, EnumeratedDisplayTruncatesAndClamps) {
  SliderEffect effect;
  // The display truncates 0.99 to item 0, clamps 7 to the last item, and shows the first item for
  // -3 and NaN.
  effect.SliderValues[5] = 0.99;
  EXPECT_EQ(effect.GetParameterDisplay(1), "Flat");
  effect.SliderValues[5] = 7.0;
  EXPECT_EQ(effect.GetParameterDisplay(1), "Fat 2");
  effect.SliderValues[5] = -3.0;
  EXPECT_EQ(effect.GetParameterDisplay(1), "Flat");
  effect.SliderValues[5] = std::nan("");
  EXPECT_EQ(effect.GetParameterDisplay(1), "Flat");
}

TEST(Parameters, HookRunsOnceForAChangeAndNeverForTheSameValue) {
  SliderEffect effect;
  effect.SetParameter(0, 0.5);
  EXPECT_EQ(effect.sliderRuns, 1);
  // 0.500001 maps to 5.00001 and quantises back to 5.0, so the value is the same and the hook does
  // not run.
  effect.SetParameter(0, 0.5);
  effect.SetParameter(0, 0.500001);
  EXPECT_EQ(effect.sliderRuns, 1);
  effect.SetParameter(0, 0.51);
  EXPECT_EQ(effect.sliderRuns, 2);
}

TEST(Parameters, NonFiniteHostValuesAreIgnored) {
  SliderEffect effect;
  // The single hook run is for 0.5; the non-finite values store nothing and run no hook.
  effect.SetParameter(0, 0.5);
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
    effect.SetParameter(0, bad);
  }
  EXPECT_EQ(effect.SliderValues[1], 5.0);
  EXPECT_EQ(effect.sliderRuns, 1);
}

TEST(Parameters, HostValuesOutside0To1SetTheEndsOfTheRange) {
  SliderEffect effect;
  // Below 0 sets the minimum and above 1 the maximum, even for -1e30.
  effect.SetParameter(2, -1.0);
  EXPECT_EQ(effect.SliderValues[7], -10.0);
  effect.SetParameter(0, 2.0);
  EXPECT_EQ(effect.SliderValues[1], 10.0);
  effect.SetParameter(0, -1e30);
  EXPECT_EQ(effect.SliderValues[1], 0.0);
}

TEST(Parameters, StepCountsFromZeroNotFromTheMinimum) {
  SliderEffect effect;
  effect.SetParameter(2, 0.51);  // -10 + 20 * 0.51 = 0.2: nearest half step is 0
  EXPECT_EQ(effect.SliderValues[7], 0.0);
  effect.SetParameter(2, 0.5125);  // 0.25 rounds up to 0.5
  EXPECT_EQ(effect.SliderValues[7], 0.5);
}

TEST(Parameters, BoundVariableReceivesHostValues) {
  SliderEffect effect;
  SharedDouble bound;
  // A bound variable receives the same quantised value as SliderValues.
  effect.Sliders[0].Variable = &bound;
  effect.SetParameter(0, 0.7);
  EXPECT_EQ(bound, effect.SliderValues[1]);
}

TEST(Parameters, NamesLabelsAndUnknownIndexes) {
  SliderEffect effect;
  EXPECT_EQ(effect.GetParameterName(0), "Level");
  EXPECT_EQ(effect.GetParameterLabel(0), "dB");
  EXPECT_EQ(effect.GetParameterLabel(1), "");
  // -1, one past the three sliders, and a huge index give empty texts and 0, and setting them runs
  // no hook.
  for (int index : {-1, 3, 1 << 30}) {
    EXPECT_EQ(effect.GetParameterName(index), "");
    EXPECT_EQ(effect.GetParameterDisplay(index), "");
    EXPECT_EQ(effect.GetParameter(index), 0.0);
    effect.SetParameter(index, 0.3);
  }
  EXPECT_EQ(effect.sliderRuns, 0);
}

TEST(Parameters, DeclarationSetsTheDefault) {
  SliderEffect effect;
  // Each slider starts at its declared default, even where that default equals the minimum.
  EXPECT_EQ(effect.SliderValues[1], 0.0);
  EXPECT_EQ(effect.SliderValues[5], 1.0);
  EXPECT_EQ(effect.SliderValues[7], -10.0);
  EXPECT_EQ(effect.Sliders.size(), 3u);
  EXPECT_EQ(effect.Sliders[1].Items.size(), 3u);
}

}  // namespace
