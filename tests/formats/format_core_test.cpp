// SPDX-License-Identifier: GPL-3.0-or-later
// The core under every format adapter: the parameters as other formats
// declare them, texts for values the instance does not hold, the host's
// values against the panel's, state bytes shared with VST 2.4, and what the
// plug-in asks of its host.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/common/zeft_instance.h"
#include "plugin/cvest.h"
#include "plugin/host_services.h"
#include "plugin/zeft_plugin.h"
#include "runtime/quon.h"
#include "support/fake_host.h"

namespace {

using formats::ParameterInfo;
using formats::ZeftInstance;

struct Edit {
  char kind;  // 'b'egin, 'e'dited, e'n'd
  int index;
  float value;
  bool operator==(const Edit&) const = default;
};

class RecordingListener : public formats::HostListener {
 public:
  void beginEdit(int index) override { edits.push_back({'b', index, 0.0f}); }
  void parameterEdited(int index, float value) override { edits.push_back({'e', index, value}); }
  void endEdit(int index) override { edits.push_back({'n', index, 0.0f}); }
  bool resizeEditor(int width, int height) override {
    resized = {width, height};
    return true;
  }
  const VstTimeInfo* timeInfo() override { return &time; }

  std::vector<Edit> edits;
  std::pair<int, int> resized{};
  VstTimeInfo time{};
};

class FormatCoreTest : public testing::Test {
 protected:
  void SetUp() override {
    instance = ZeftInstance::Create(listener);
    ASSERT_NE(instance, nullptr);
  }
  CVeST& plugin() { return *static_cast<CVeST*>(instance->effect()->object); }
  TQuon& runtime() { return *plugin().runtime; }

  RecordingListener listener;
  std::unique_ptr<ZeftInstance> instance;
};

TEST_F(FormatCoreTest, DescribesTheParametersWithRangesStepsAndDefaults) {
  struct Expected {
    const char* name;
    double maximum, step, defaultValue;
    float defaultNormalised;
    int stepCount;
    std::vector<std::string> items;
  };
  const Expected expected[] = {
      {"Peak", 10, 0.1, 0, 0.0f, 100, {}},
      {"Gain", 10, 0.1, 0, 0.0f, 100, {}},
      {"Comp/Lim", 10, 0.1, 5, 0.5f, 100, {}},
      {"Emphasis", 10, 0.1, 10, 1.0f, 100, {}},
      {"Mode", 2, 1, 1, 0.5f, 2, {"Flat", "Fat 1", "Fat 2"}},
  };
  ASSERT_EQ(instance->parameterCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const ParameterInfo& info = instance->parameters()[static_cast<std::size_t>(i)];
    const Expected& e = expected[i];
    EXPECT_EQ(info.name, e.name);
    EXPECT_EQ(info.label, "");
    EXPECT_EQ(info.minimum, 0.0) << e.name;
    EXPECT_EQ(info.maximum, e.maximum) << e.name;
    EXPECT_EQ(info.step, e.step) << e.name;
    EXPECT_EQ(info.defaultValue, e.defaultValue) << e.name;
    EXPECT_EQ(info.defaultNormalised, e.defaultNormalised) << e.name;
    EXPECT_EQ(info.stepCount(), e.stepCount) << e.name;
    EXPECT_EQ(info.items, e.items) << e.name;
  }
  EXPECT_EQ(instance->inputCount(), 2);
  EXPECT_EQ(instance->outputCount(), 2);
  EXPECT_EQ(instance->latency(), 0);
  EXPECT_EQ(instance->effectName(), "ZEFT");
  EXPECT_EQ(instance->vendorName(), "Halvorn");
  EXPECT_EQ(instance->vendorVersion(), 1000);
}

// Every step of every parameter: the text it shows, read from the value,
// names the value again; the running instance keeps its settings.
TEST_F(FormatCoreTest, TextsForEveryStepRoundTripWithoutTouchingTheInstance) {
  instance->setParameter(1, 0.3f);
  const std::vector<std::uint8_t> before = instance->saveState();
  for (int i = 0; i < instance->parameterCount(); ++i) {
    const ParameterInfo& info = instance->parameters()[static_cast<std::size_t>(i)];
    for (int k = 0; k <= info.stepCount(); ++k) {
      const double plain = info.minimum + k * info.step;
      const float value = info.ToNormalised(plain);
      const std::string text = instance->displayForValue(i, value);
      char number[16];
      std::snprintf(number, sizeof number, "%.2f", plain);
      EXPECT_EQ(text, info.isList() ? info.items[static_cast<std::size_t>(k)] : number);
      const std::optional<float> back = instance->valueForDisplay(i, text);
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(instance->displayForValue(i, *back), text);
    }
  }
  EXPECT_EQ(instance->saveState(), before);
  EXPECT_EQ(instance->parameterDisplay(1), "3.00");
}

TEST_F(FormatCoreTest, ReadsTextsAsNumbersInTheEffectsUnitsOrAsOptions) {
  struct Case {
    int index;
    const char* text;
    std::optional<float> value;
  };
  const Case cases[] = {
      {0, "5", 0.5f},        {0, " 2.5 dB", 0.25f}, {0, "12", 1.0f}, {0, "-1", 0.0f},
      {0, "loud", {}},       {0, "", {}},           {4, "Fat 2", 1.0f}, {4, "fat 1", 0.5f},
      {4, "Flat", 0.0f},     {4, "1", 0.5f},        {4, "Fat 3", {}},  {7, "1", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(instance->valueForDisplay(c.index, c.text), c.value) << c.index << " " << c.text;
  }
}

// The host's value is rounded to the step, as VST 2.4 rounds it; a value the
// panel left between steps stays when the host hands it back.
TEST_F(FormatCoreTest, HostValuesRoundToStepsButLeaveThePanelsValue) {
  instance->setParameter(1, 0.333f);
  EXPECT_EQ(runtime().SliderValues[2], 33 * 0.1);
  runtime().SliderValues[2] = 3.35;  // as a drag on the panel leaves it
  instance->setParameter(1, instance->parameter(1));
  EXPECT_EQ(runtime().SliderValues[2], 3.35);
  instance->setParameter(1, 0.5f);
  EXPECT_EQ(runtime().SliderValues[2], 5.0);
}

// Edits are what the hand does on the panel, said by the panel itself: a
// value that changes by the host's hand, whatever the thread, is none.
TEST_F(FormatCoreTest, ReportsOnlyTheHandsGesturesAsEdits) {
  ASSERT_TRUE(instance->openEditor(nullptr));  // off screen
  instance->setParameter(0, 0.25f);
  runtime().SliderValues[2] = 3.35;
  for (int i = 0; i < 3; ++i) instance->idleEditor();
  EXPECT_TRUE(listener.edits.empty());

  auto* plugin = static_cast<CVeST*>(instance->effect()->object);
  plugin->panelEdits->PanelEditBegan(1);
  plugin->panelEdits->PanelEdited(1, 0.4);
  // While the hand holds the control, the host's values are its echoes.
  instance->setParameter(1, 0.9f);
  EXPECT_EQ(runtime().SliderValues[2], 3.35);
  plugin->panelEdits->PanelEditEnded(1);
  const std::vector<Edit> expected = {{'b', 1, 0.0f}, {'e', 1, 0.4f}, {'n', 1, 0.0f}};
  EXPECT_EQ(listener.edits, expected);
  instance->setParameter(1, 0.9f);
  EXPECT_EQ(runtime().SliderValues[2], 9.0);
  instance->closeEditor();
}

TEST_F(FormatCoreTest, StateIsTheVst24ChunkBothWays) {
  instance->setParameter(0, 0.7f);
  instance->setParameter(4, 1.0f);
  const std::vector<std::uint8_t> saved = instance->saveState();
  ASSERT_EQ(saved.size(), 260u);

  FakeHost host;
  AEffect* vst = CreateZeftPlugin(host.callback());
  ASSERT_NE(vst, nullptr);
  std::vector<std::uint8_t> bytes = saved;
  vst->dispatcher(vst, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data(), 0.0f);
  EXPECT_EQ(vst->getParameter(vst, 0), instance->parameter(0));
  EXPECT_EQ(vst->getParameter(vst, 4), 1.0f);
  vst->setParameter(vst, 1, 0.6f);
  void* chunk = nullptr;
  const auto size = vst->dispatcher(vst, effGetChunk, 0, 0, &chunk, 0.0f);
  const auto* vstBytes = static_cast<const std::uint8_t*>(chunk);
  const std::vector<std::uint8_t> fromVst(vstBytes, vstBytes + size);
  vst->dispatcher(vst, effClose, 0, 0, nullptr, 0.0f);

  instance->restoreState(fromVst.data(), fromVst.size());
  EXPECT_EQ(instance->parameterDisplay(1), "6.00");
  EXPECT_EQ(instance->saveState(), fromVst);

  // A restore is the host's doing: no edit to report.
  ASSERT_TRUE(instance->openEditor(nullptr));
  instance->idleEditor();
  EXPECT_TRUE(listener.edits.empty());
}

TEST_F(FormatCoreTest, PassesWhatThePluginAsksOfItsHostToTheListener) {
  instance->setSampleRate(96000.0);
  EXPECT_EQ(VeST_GetSampleRate(&plugin()), 96000.0f);
  listener.time.tempo = 133.0;
  listener.time.flags = kVstTempoValid;
  EXPECT_EQ(VeST_GetTempo(&plugin()), 133.0);
  VeST_SetParameterAutomated(&plugin(), 3, 0.5);
  ASSERT_FALSE(listener.edits.empty());
  EXPECT_EQ(listener.edits.back(), (Edit{'e', 3, 0.5f}));
  AEffect* effect = instance->effect();
  EXPECT_EQ(effect->user, instance.get());
}

}  // namespace
