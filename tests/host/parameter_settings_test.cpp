// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/parameter_settings.h"

#include <gtest/gtest.h>

#include "host_test_support.h"

namespace {

// The test plug-in's parameters: 0 Gain (-12..12 dB, "%.1f"), 1 Level
// (0..10 in steps of 0.1, "%.2f"), 2 Mode (Flat, Fat 1, Fat 2).
class ParameterSettingsTest : public testing::Test {
 protected:
  // Runs after plugin_ is constructed, since members are initialised before the constructor body,
  // so every test sees a started plug-in at 48000 Hz with blocks of 512.
  ParameterSettingsTest() { plugin_.Start(48000.0, 512); }
  // Parses and then applies the text, so a refusal from either stage reaches the test as the
  // thrown error.
  host::AppliedSetting Apply(const std::string& text) {
    return host::ApplySetting(plugin_, host::ParseSetting(text));
  }
  host::Plugin plugin_{host_test::kTestPlugin};
};

struct Accepted {
  const char* setting;
  int index;
  const char* display;
};

class AcceptedSettingTest : public ParameterSettingsTest,
                            public testing::WithParamInterface<Accepted> {};

TEST_P(AcceptedSettingTest, SetsTheParameterToTheValueShown) {
  const Accepted& expected = GetParam();
  // The returned display must match what the plug-in itself shows afterwards, and the normalised
  // value must be exactly what the plug-in now holds.
  const host::AppliedSetting applied = Apply(expected.setting);
  EXPECT_EQ(applied.index, expected.index);
  EXPECT_EQ(applied.display, expected.display);
  EXPECT_EQ(plugin_.ParameterDisplay(expected.index), expected.display);
  EXPECT_EQ(plugin_.Parameter(expected.index), applied.normalised);
}

// The cases show names matched regardless of case and spaces around '=', a trailing unit label
// allowed, and an index accepted as a name. A trailing 'n' sets the normalised value directly:
// 0.25n gives -12 + 0.25 × 24 = -6.0 dB.
INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedSettingTest,
    testing::Values(Accepted{"Level=6.5", 1, "6.50"}, Accepted{"Level=6.50", 1, "6.50"},
                    Accepted{"Level=10", 1, "10.00"}, Accepted{"Level=0", 1, "0.00"},
                    Accepted{"level = 3.3", 1, "3.30"}, Accepted{"Mode=Fat 2", 2, "Fat 2"},
                    Accepted{"Mode=flat", 2, "Flat"}, Accepted{"Gain=-6", 0, "-6.0"},
                    Accepted{"Gain=-6 dB", 0, "-6.0"}, Accepted{"Gain=12", 0, "12.0"},
                    Accepted{"Gain=0.25n", 0, "-6.0"}, Accepted{"0=3.5", 0, "3.5"},
                    Accepted{"2=Fat 1", 2, "Fat 1"}));

struct Refused {
  const char* setting;
  const char* message;
};

class RefusedSettingTest : public ParameterSettingsTest,
                           public testing::WithParamInterface<Refused> {};

TEST_P(RefusedSettingTest, ExplainsWhy) {
  try {
    Apply(GetParam().setting);
    FAIL() << GetParam().setting << " was accepted";
  } catch (const host::HostError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// The 'n' form is range-checked against 0 to 1. Mode refuses numbers because it shows only names.
// Index 3 is unknown because the plug-in has three parameters, 0 to 2.
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSettingTest,
    testing::Values(
        Refused{"Level=11", "Level=11: out of range (0.00 to 10.00)"},
        Refused{"Level=-0.1", "Level=-0.1: out of range (0.00 to 10.00)"},
        Refused{"Gain=13", "Gain=13: out of range (-12.0 to 12.0)"},
        Refused{"Gain=1.5n", "Gain=1.5n: out of range (0n to 1n)"},
        Refused{"Gain=-0.1n", "Gain=-0.1n: out of range (0n to 1n)"},
        Refused{"Mode=Fat 3",
                "Mode=Fat 3: the plug-in never shows this value (it shows Flat, Fat 1, Fat 2)"},
        Refused{"Mode=2",
                "Mode=2: the plug-in shows no numbers for this parameter (it shows Flat, Fat 1, "
                "Fat 2)"},
        Refused{"Volume=1", "unknown parameter 'Volume' (the plug-in has Gain, Level, Mode)"},
        Refused{"3=1", "unknown parameter '3' (the plug-in has Gain, Level, Mode)"},
        Refused{"Level", "'Level' is not a setting: write NAME=VALUE"},
        Refused{"=5", "'=5' is not a setting: write NAME=VALUE"},
        Refused{"Level=", "'Level=' is not a setting: write NAME=VALUE"}));

// Gain maps -12 to 12 dB onto 0 to 1, so 3 dB is (3 + 12) / 24 = 0.625. Mode's three names take
// thirds of the range above 0.75 for Fat 2's half, so Fat 2's middle is (0.75 + 1) / 2.
TEST_F(ParameterSettingsTest, SetsTheMiddleOfTheValuesThatShowTheNumber) {
  // "3.0" shows for 2.95 dB to 3.05 dB: the middle is 3 dB, normalised 0.625.
  EXPECT_NEAR(Apply("Gain=3").normalised, 0.625, 1e-4);
  // Fat 2 shows from 0.75 up: the middle is 0.875.
  EXPECT_NEAR(Apply("Mode=Fat 2").normalised, 0.875, 1e-4);
}

// note is empty when the value is one the plug-in shows exactly.
struct Nearest {
  const char* setting;
  const char* display;
  const char* note;
};

class NearestStepTest : public ParameterSettingsTest,
                        public testing::WithParamInterface<Nearest> {};

TEST_P(NearestStepTest, TakesTheNearerStepAndSaysSo) {
  const host::AppliedSetting applied = Apply(GetParam().setting);
  EXPECT_EQ(applied.display, GetParam().display);
  EXPECT_EQ(applied.note, GetParam().note);
}

// Level shows two decimals but moves in steps of 0.1, so 6.57 is never shown. It lies 0.03 from
// 6.60 and 0.07 from 6.50, and takes 6.60. Gain shows one decimal, so -6.04 already reads as
// "-6.0" and gets no note.
INSTANTIATE_TEST_SUITE_P(
    Values, NearestStepTest,
    testing::Values(
        Nearest{"Level=6.57", "6.60", "Level=6.57 lies between the steps 6.50 and 6.60; took 6.60"},
        Nearest{"Level=6.52", "6.50", "Level=6.52 lies between the steps 6.50 and 6.60; took 6.50"},
        Nearest{"Level=9.98", "10.00",
                "Level=9.98 lies between the steps 9.90 and 10.00; took 10.00"},
        Nearest{"Level=6.5", "6.50", ""}, Nearest{"Gain=-6.04", "-6.0", ""}));

// Describing the parameters probes their displays. Setting Level to 3 first and comparing the raw
// float afterwards shows the current value is restored.
TEST_F(ParameterSettingsTest, DescribesWhatEachParameterShowsAndLeavesItsValue) {
  Apply("Level=3");
  const float before = plugin_.Parameter(1);
  const host::ParameterDescription gain = host::DescribeParameter(plugin_, 0);
  const host::ParameterDescription level = host::DescribeParameter(plugin_, 1);
  const host::ParameterDescription mode = host::DescribeParameter(plugin_, 2);
  EXPECT_EQ(plugin_.Parameter(1), before);
  EXPECT_EQ(gain.name, "Gain");
  EXPECT_EQ(gain.label, "dB");
  EXPECT_EQ(std::vector<std::string>({gain.atZero, gain.atOne, gain.atCurrent}),
            std::vector<std::string>({"-12.0", "12.0", "0.0"}));
  EXPECT_EQ(gain.steps, 242);  // -12.0 to 12.0 in tenths, and "-0.0" beside "0.0"
  EXPECT_EQ(std::vector<std::string>({level.atZero, level.atOne, level.atCurrent}),
            std::vector<std::string>({"0.00", "10.00", "3.00"}));
  // 0 to 10 in steps of 0.1 is 100 steps, so 101 values.
  EXPECT_EQ(level.steps, 101);
  EXPECT_EQ(std::vector<std::string>({mode.atZero, mode.atOne, mode.atCurrent}),
            std::vector<std::string>({"Flat", "Fat 2", "Fat 1"}));
  EXPECT_EQ(mode.steps, 3);
  // Each parameter has a finite count of shown values, so none is treated as continuous.
  EXPECT_FALSE(gain.continuous || level.continuous || mode.continuous);
}

TEST_F(ParameterSettingsTest, AppliesSettingsInOrder) {
  // Level is set twice and the later 7.5 must win, which shows the settings are applied in the
  // order given. One result is returned per setting.
  const auto applied = host::ApplySettings(plugin_, {"Level=2", "Mode=Flat", "Level=7.5"});
  ASSERT_EQ(applied.size(), 3u);
  EXPECT_EQ(plugin_.ParameterDisplay(1), "7.50");
  EXPECT_EQ(plugin_.ParameterDisplay(2), "Flat");
}

}  // namespace
