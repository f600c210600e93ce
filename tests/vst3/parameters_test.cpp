// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's parameters: the VST 2.4 build's five, with their steps
// declared, and texts that name their values both ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/vst3/utf16.h"
#include "vst3_host.h"

namespace {

using namespace vst3;

// Each test gets a new Vst3Instance. The member `effect` is declared before `controller` so that
// it is built first, because `controller` binds to `*effect.controller` while the fixture is being
// constructed.
class ParametersTest : public testing::Test {
 protected:
  Vst3Instance effect;
  IEditController& controller = *effect.controller;
};

TEST_F(ParametersTest, TheFiveWithTheirStepsDefaultsAndModeAsAList) {
  struct Expected {
    const char* title;
    int32 stepCount;
    double defaultValue;
    bool list;
  };
  // Rows are in index order, so parameter i has ID i. Mode's two steps give three options, and its
  // default of 0.5 is the middle one.
  const Expected expected[] = {{"Peak", 100, 0.0, false},
                               {"Gain", 100, 0.0, false},
                               {"Comp/Lim", 100, 0.5, false},
                               {"Emphasis", 100, 1.0, false},
                               {"Mode", 2, 0.5, true}};
  ASSERT_EQ(controller.getParameterCount(), 5);
  for (int32 i = 0; i < 5; ++i) {
    ParameterInfo info{};
    ASSERT_EQ(controller.getParameterInfo(i, info), kResultOk);
    const Expected& e = expected[i];
    EXPECT_EQ(info.id, static_cast<ParamID>(i));
    EXPECT_EQ(Utf8Of(info.title), e.title);
    EXPECT_EQ(Utf8Of(info.shortTitle), e.title);
    EXPECT_EQ(Utf8Of(info.units), "");
    EXPECT_EQ(info.stepCount, e.stepCount) << e.title;
    EXPECT_EQ(info.defaultNormalizedValue, e.defaultValue) << e.title;
    EXPECT_EQ(info.unitId, kRootUnitId);
    // Only Mode adds kIsList. Peak, for example, must carry kCanAutomate alone.
    EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | (e.list ? ParameterInfo::kIsList : 0));
    EXPECT_EQ(controller.getParamNormalized(static_cast<ParamID>(i)), e.defaultValue);
  }
  ParameterInfo info{};
  // One past the last index and a negative index are both rejected.
  EXPECT_EQ(controller.getParameterInfo(5, info), kInvalidArgument);
  EXPECT_EQ(controller.getParameterInfo(-1, info), kInvalidArgument);
}

// Every step of every parameter: its text is the VST 2.4 build's, and the
// text read back names the same step.
TEST_F(ParametersTest, EveryStepsTextNamesItsValueAndBack) {
  const char* const modes[] = {"Flat", "Fat 1", "Fat 2"};
  for (ParamID id = 0; id < 5; ++id) {
    ParameterInfo info{};
    ASSERT_EQ(controller.getParameterInfo(static_cast<int32>(id), info), kResultOk);
    for (int32 k = 0; k <= info.stepCount; ++k) {
      // The normalized value is k / stepCount. For a knob at k = 25 this gives 0.25, and its text
      // is "2.50" from 25 * 0.1. For Mode, k = 0..2 gives 0, 0.5 and 1.0, which name Flat, Fat 1
      // and Fat 2. The `number` text is formed for Mode too, but it is not used there.
      const double value = static_cast<double>(k) / info.stepCount;
      char number[16];
      std::snprintf(number, sizeof number, "%.2f", k * 0.1);
      const std::string text = effect.Display(id, value);
      EXPECT_EQ(text, id == 4 ? modes[k] : number) << id << " step " << k;
      String128 wide{};
      CopyUtf16(text, wide);
      // Starting at -1 makes a call that leaves `back` untouched fail the EXPECT_NEAR check below.
      ParamValue back = -1.0;
      ASSERT_EQ(controller.getParamValueByString(id, wide, back), kResultOk) << text;
      EXPECT_NEAR(back, value, 1e-6) << text;
      EXPECT_EQ(effect.Display(id, back), text);
    }
  }
}

TEST_F(ParametersTest, TextsThatNameNoValueAreRefused) {
  struct Case {
    ParamID id;
    const char* text;
    tresult expected;
    double value;
  };
  // Knob text is read in plain units, so "2.5" becomes 0.25. "40" comes out as 1.0, and "fat 2"
  // matches Fat 2 regardless of case. Unknown text, empty text and a missing option give
  // kResultFalse, and ID 5 gives kInvalidArgument.
  const Case cases[] = {{0, "2.5", kResultOk, 0.25},  {0, "40", kResultOk, 1.0},
                        {4, "fat 2", kResultOk, 1.0}, {0, "loud", kResultFalse, 0.0},
                        {0, "", kResultFalse, 0.0},   {4, "Fat 3", kResultFalse, 0.0},
                        {5, "1", kInvalidArgument, 0.0}};
  for (const Case& c : cases) {
    String128 wide{};
    CopyUtf16(c.text, wide);
    ParamValue value = 0.0;
    EXPECT_EQ(controller.getParamValueByString(c.id, wide, value), c.expected) << c.text;
    // A value is compared only when the text was accepted.
    if (c.expected == kResultOk) {
      EXPECT_NEAR(value, c.value, 1e-6) << c.text;
    }
  }
  String128 text{};
  EXPECT_EQ(controller.getParamStringByValue(5, 0.5, text), kInvalidArgument);
}

// Plain values are the effect's own: 0 to 10 for the knobs, the option's
// number for Mode.
TEST_F(ParametersTest, PlainValuesAreTheEffectsUnits) {
  // A knob's plain value is its normalized value times 10. Mode's plain value is its normalized
  // value times 2, so 1.0 becomes option 2.
  EXPECT_DOUBLE_EQ(controller.normalizedParamToPlain(0, 0.25), 2.5);
  EXPECT_DOUBLE_EQ(controller.normalizedParamToPlain(4, 1.0), 2.0);
  EXPECT_DOUBLE_EQ(controller.plainParamToNormalized(3, 7.5), 0.75);
  EXPECT_DOUBLE_EQ(controller.plainParamToNormalized(4, 1.0), 0.5);
  // Plain values outside the range come back clamped: 20 gives 1.0 and -3 gives 0.0.
  EXPECT_DOUBLE_EQ(controller.plainParamToNormalized(1, 20.0), 1.0);
  EXPECT_DOUBLE_EQ(controller.plainParamToNormalized(1, -3.0), 0.0);
}

}  // namespace
