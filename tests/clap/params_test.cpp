// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters as a CLAP host sees them: the VST 2.4 build's five, in
// the effect's units, with its display text at every step, texts that lead
// back to their values, and values from events kept in the state.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "clap_test_host.h"

namespace {

using namespace clap_test;

struct Expected {
  std::string name;
  double minimum, maximum, defaultValue;
  int steps;
  std::uint32_t flags;
};

// Knobs step by 0.1, which CLAP cannot declare: its steps are whole numbers.
constexpr std::uint32_t kKnob = clap::kParamIsAutomatable;
constexpr std::uint32_t kList =
    clap::kParamIsAutomatable | clap::kParamIsStepped | clap::kParamIsEnum;

const std::vector<Expected>& Parameters() {
  static const std::vector<Expected> parameters = {
      {"Peak", 0, 10, 0, 100, kKnob},      {"Gain", 0, 10, 0, 100, kKnob},
      {"Comp/Lim", 0, 10, 5, 100, kKnob},  {"Emphasis", 0, 10, 10, 100, kKnob},
      {"Mode", 0, 2, 1, 2, kList},
  };
  return parameters;
}

// The host's 0..1 value of a plain value, as VST 2.4 carries it.
float Normalised(const Expected& p, double plain) {
  return static_cast<float>((plain - p.minimum) / (p.maximum - p.minimum));
}

double Step(const Expected& p, int k) {
  return p.minimum + (p.maximum - p.minimum) * k / p.steps;
}

TEST(ClapParams, TheVst2ParametersInTheEffectsUnitsEveryOneAutomatable) {
  const Plugin zeft;
  ASSERT_EQ(zeft.params->count(zeft.plugin), Parameters().size());
  for (clap::Id id = 0; id < Parameters().size(); ++id) {
    const Expected& e = Parameters()[id];
    SCOPED_TRACE(e.name);
    clap::ParamInfo info{};
    ASSERT_TRUE(zeft.params->getInfo(zeft.plugin, id, &info));
    EXPECT_EQ(info.id, id);
    EXPECT_EQ(info.name, e.name);
    EXPECT_STREQ(info.module, "");
    EXPECT_EQ(info.minValue, e.minimum);
    EXPECT_EQ(info.maxValue, e.maximum);
    EXPECT_EQ(info.defaultValue, e.defaultValue);
    EXPECT_EQ(info.flags, e.flags);
    EXPECT_EQ(zeft.Value(id), e.defaultValue);
  }
  clap::ParamInfo info{};
  EXPECT_FALSE(zeft.params->getInfo(zeft.plugin, 5, &info));
  double value = 0;
  EXPECT_FALSE(zeft.params->getValue(zeft.plugin, 5, &value));
}

// Every step of every parameter shows what the VST 2.4 plug-in shows when
// a host sets it there.
TEST(ClapParams, EveryStepShowsTheVst2Text) {
  const Plugin zeft;
  const in_process::Vst2 vst;
  vst.Dispatch(effOpen);
  for (clap::Id id = 0; id < Parameters().size(); ++id) {
    const Expected& e = Parameters()[id];
    for (int k = 0; k <= e.steps; ++k) {
      const double plain = Step(e, k);
      vst.effect->setParameter(vst.effect, static_cast<VstInt32>(id), Normalised(e, plain));
      char shown[256] = {};
      vst.Dispatch(effGetParamDisplay, static_cast<VstInt32>(id), 0, shown);
      EXPECT_EQ(zeft.Text(id, plain), shown) << e.name << " at " << plain;
    }
  }
}

// The text of a value names that value again, and the text of what it
// names is the same text: at the steps, between them and at the ends.
TEST(ClapParams, TextsAndValuesConvertBothWays) {
  const Plugin zeft;
  for (clap::Id id = 0; id < Parameters().size(); ++id) {
    const Expected& e = Parameters()[id];
    for (int k = 0; k <= e.steps; ++k) {
      const std::string text = zeft.Text(id, Step(e, k));
      double value = -1;
      ASSERT_TRUE(zeft.params->textToValue(zeft.plugin, id, text.c_str(), &value)) << text;
      EXPECT_NEAR(value, Step(e, k), 1e-6) << e.name << " " << text;
      EXPECT_EQ(zeft.Text(id, value), text);
    }
    for (const double between : {e.minimum + 0.037, (e.minimum + e.maximum) / 3, e.maximum - 0.01}) {
      const std::string text = zeft.Text(id, between);
      double value = -1;
      ASSERT_TRUE(zeft.params->textToValue(zeft.plugin, id, text.c_str(), &value)) << text;
      EXPECT_EQ(zeft.Text(id, value), text) << e.name << " " << between;
    }
  }
}

TEST(ClapParams, ModeOptionsByNameAndTextsThatNameNothingAreRefused) {
  const Plugin zeft;
  const std::vector<std::pair<std::string, double>> options = {
      {"Flat", 0}, {"Fat 1", 1}, {"fat 2", 2}, {" Flat ", 0}};
  for (const auto& [text, expected] : options) {
    double value = -1;
    ASSERT_TRUE(zeft.params->textToValue(zeft.plugin, 4, text.c_str(), &value)) << text;
    EXPECT_EQ(value, expected) << text;
  }
  double value = -1;
  for (const char* nothing : {"", "loud", "Fat 3"}) {
    EXPECT_FALSE(zeft.params->textToValue(zeft.plugin, 4, nothing, &value)) << nothing;
  }
  EXPECT_FALSE(zeft.params->textToValue(zeft.plugin, 0, "abc", &value));
  EXPECT_FALSE(zeft.params->textToValue(zeft.plugin, 5, "1", &value));
  EXPECT_FALSE(zeft.params->textToValue(zeft.plugin, 0, nullptr, &value));
  EXPECT_TRUE(zeft.params->textToValue(zeft.plugin, 0, "42", &value));
  EXPECT_EQ(value, 10.0);  // held at the range's end
}

TEST(ClapParams, TextsFitTheHostsBufferAndRefuseWhatIsNoValue) {
  const Plugin zeft;
  char text[4] = {'x', 'x', 'x', 'x'};
  ASSERT_TRUE(zeft.params->valueToText(zeft.plugin, 4, 1.0, text, sizeof text));
  EXPECT_STREQ(text, "Fat");  // "Fat 1", cut to the buffer
  EXPECT_FALSE(zeft.params->valueToText(zeft.plugin, 4, 1.0, text, 0));
  EXPECT_FALSE(zeft.params->valueToText(zeft.plugin, 5, 1.0, text, sizeof text));
  EXPECT_EQ(zeft.Text(0, NAN), "<none>");
  EXPECT_EQ(zeft.Text(0, 1e9), zeft.Text(0, 10));
}

// Values flushed while no block runs are the plug-in's at once: its value,
// and its state, which a fresh plug-in loads to the same values. A value
// in another namespace, or for no parameter, changes nothing.
TEST(ClapParams, FlushedValuesAreInTheNextState) {
  const Plugin zeft;
  EventList events;
  events.Add(0, 0, 7.3);
  events.Add(2, 0, 1.5);
  events.Add(4, 0, 2);
  events.Add(1, 0, 9, /*space=*/1);
  events.Add(9, 0, 3);
  zeft.Flush(events);
  EXPECT_NEAR(zeft.Value(0), 7.3, 1e-6);
  EXPECT_NEAR(zeft.Value(2), 1.5, 1e-6);
  EXPECT_EQ(zeft.Value(4), 2.0);
  EXPECT_EQ(zeft.Value(1), 0.0);

  const std::vector<std::uint8_t> state = zeft.Save();
  const Plugin other;
  ASSERT_TRUE(other.Load(state));
  for (clap::Id id = 0; id < Parameters().size(); ++id) EXPECT_EQ(other.Value(id), zeft.Value(id));
  EXPECT_EQ(other.Save(), state);
}

// Random values from events, as checkers send them (null cookies, any
// value in the range, some outside it), then a block: the output is
// finite, and what the state holds is what save, load, save gives.
TEST(ClapParams, RandomValuesFromEventsThenProcessingStayFinite) {
  std::mt19937 random(24);
  const in_process::Stereo music = in_process::Music(4096);
  for (int trial = 0; trial < 20; ++trial) {
    Plugin zeft;
    ASSERT_TRUE(zeft.Activate(44100.0, 512));
    EventList events;
    for (clap::Id id = 0; id < Parameters().size(); ++id) {
      const Expected& e = Parameters()[id];
      std::uniform_real_distribution<double> value(e.minimum - 1, e.maximum + 1);
      events.Add(id, static_cast<std::uint32_t>(random() % 512), value(random));
    }
    in_process::Stereo out{std::vector<float>(512), std::vector<float>(512)};
    EXPECT_EQ(zeft.Process(music.left.data(), music.right.data(), out.left.data(),
                           out.right.data(), 512, events.list()),
              clap::kProcessContinue);
    EXPECT_TRUE(in_process::AllFinite(out));
    EXPECT_TRUE(in_process::AllFinite(zeft.Render(music, 512)));
    const std::vector<std::uint8_t> state = zeft.Save();
    ASSERT_TRUE(zeft.Load(state));
    EXPECT_EQ(zeft.Save(), state);
  }
}

}  // namespace
