// SPDX-License-Identifier: GPL-3.0-or-later
// The built LV2 binary in a host of the test's own, beside the built VST 2.4
// library: what a format validator checks (state save, restore, save; no
// allocation or lock in run(); the editor opened and closed twice) and what
// ties the two formats together (a state moves both ways; a port value on
// every step gives the same settings, so the same sound, as zeft-host's
// setting of that value).
#include <gtest/gtest.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/parameter_settings.h"
#include "host/plugin_host.h"
#include "host/validator/allocation_watch.h"
#include "lv2/lv2_test_host.h"
#include "support/x11_host_window.h"

namespace {

using lv2test::Instance;
using lv2test::StoredProperty;

lv2test::Bundle& TheBundle() {
  static lv2test::Bundle bundle(ZEFT_LV2_BINARY);
  return bundle;
}

std::vector<std::uint8_t> ChunkOf(const std::vector<StoredProperty>& stored) {
  return stored.size() == 1 ? stored[0].value : std::vector<std::uint8_t>{};
}

// Deterministic noise loud enough to drive the compressor.
void FillNoise(Instance& lv2, std::uint32_t& seed) {
  for (auto& channel : lv2.in) {
    for (float& sample : channel) {
      seed = seed * 1664525u + 1013904223u;
      sample = static_cast<float>(static_cast<std::int32_t>(seed)) * (0.7f / 2147483648.0f);
    }
  }
}

class Lv2AdapterTest : public testing::Test {
 protected:
  lv2test::UridMap map;
  const lv2test::Bundle& bundle = TheBundle();
};

TEST_F(Lv2AdapterTest, StateSavesRestoresAndSavesTheSameBytes) {
  Instance first(bundle, map);
  first.controls = {7.0f, 6.0f, 3.0f, 4.0f, 2.0f};
  first.Run(64);
  const std::vector<StoredProperty> saved = first.Save();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].key, map.Map(lv2test::kChunkUri));
  EXPECT_EQ(saved[0].type, map.Map(LV2_ATOM__Chunk));
  EXPECT_EQ(saved[0].flags, static_cast<std::uint32_t>(LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE));
  ASSERT_EQ(saved[0].value.size(), 260u);
  const std::vector<std::uint8_t> marker = {0x00, 0x00, 0x7A, 0xC4};
  EXPECT_TRUE(std::equal(marker.begin(), marker.end(), saved[0].value.begin()));

  Instance second(bundle, map);
  EXPECT_EQ(second.Restore(saved), LV2_STATE_SUCCESS);
  EXPECT_EQ(ChunkOf(second.Save()), saved[0].value);
}

// A host may save before any block has run, as Ardour does when it builds
// a session, and the ports are not the plug-in's to read then. Reloaded,
// with the ports set as the host saved them, it plays the ports' values.
TEST_F(Lv2AdapterTest, ASessionSavedBeforeAnyBlockReloadsWithItsPortValues) {
  Instance built(bundle, map);
  built.controls = {7.0f, 6.0f, 3.0f, 4.0f, 2.0f};
  const std::vector<StoredProperty> saved = built.Save();
  Instance reloaded(bundle, map);
  reloaded.controls = built.controls;
  EXPECT_EQ(reloaded.Restore(saved), LV2_STATE_SUCCESS);
  reloaded.Run(1);
  Instance run(bundle, map);
  run.controls = built.controls;
  run.Run(1);
  EXPECT_EQ(ChunkOf(reloaded.Save()), ChunkOf(run.Save()));
}

TEST_F(Lv2AdapterTest, RestoreRefusesAStateWithoutTheChunk) {
  Instance lv2(bundle, map);
  const std::vector<std::uint8_t> before = ChunkOf(lv2.Save());
  EXPECT_EQ(lv2.Restore({}), LV2_STATE_ERR_NO_PROPERTY);
  StoredProperty wrongType{map.Map(lv2test::kChunkUri), map.Map(LV2_ATOM__String), 0, {1, 2, 3, 4}};
  EXPECT_EQ(lv2.Restore({wrongType}), LV2_STATE_ERR_BAD_TYPE);
  EXPECT_EQ(ChunkOf(lv2.Save()), before);
}

// The other formats: the VST 2.4 library and the VST3 bundle.
class Lv2PresetTest : public Lv2AdapterTest, public testing::WithParamInterface<const char*> {};

TEST_P(Lv2PresetTest, APresetMovesToTheVstFormatsAndBack) {
  Instance lv2(bundle, map);
  lv2.controls = {7.0f, 6.0f, 3.0f, 4.0f, 2.0f};
  lv2.Run(64);
  std::vector<std::uint8_t> chunk = ChunkOf(lv2.Save());

  host::Plugin vst(GetParam());
  vst.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(chunk.size()), chunk.data());
  const char* shown[] = {"7.00", "6.00", "3.00", "4.00", "Fat 2"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(vst.ParameterDisplay(i), shown[i]) << i;

  vst.SetParameter(1, 0.25f);
  const std::vector<std::uint8_t> fromVst = vst.Chunk(false);
  Instance back(bundle, map);
  ASSERT_EQ(back.Restore({{map.Map(lv2test::kChunkUri), map.Map(LV2_ATOM__Chunk), 0, fromVst}}),
            LV2_STATE_SUCCESS);
  EXPECT_EQ(ChunkOf(back.Save()), fromVst);
}

INSTANTIATE_TEST_SUITE_P(Formats, Lv2PresetTest, testing::Values(ZEFT_VST_BINARY, ZEFT_VST3_BUNDLE));

// Both formats in step on the same noise: for each step of each parameter
// the port takes the step's value and zeft-host sets the VST 2.4 plug-in to
// the text it shows, and the two outputs stay equal bit for bit.
TEST_F(Lv2AdapterTest, EveryStepOfEveryPortSoundsAsTheVst24Setting) {
  constexpr std::uint32_t kFrames = 256;
  Instance lv2(bundle, map);
  host::Plugin vst(ZEFT_VST_BINARY);
  vst.Start(48000.0, static_cast<VstInt32>(kFrames));
  const char* names[] = {"Peak", "Gain", "Comp/Lim", "Emphasis", "Mode"};
  const char* modes[] = {"Flat", "Fat 1", "Fat 2"};
  std::array<std::array<float, kFrames>, 2> vstOut{};
  std::uint32_t seed = 1;
  for (std::uint32_t i = 0; i < lv2test::kControls; ++i) {
    const int steps = i == 4 ? 2 : 100;
    for (int k = steps; k >= 0; --k) {
      const float value = i == 4 ? static_cast<float>(k) : static_cast<float>(k * 0.1);
      char text[16];
      std::snprintf(text, sizeof text, "%.2f", k * 0.1);
      host::ApplySetting(vst, {names[i], i == 4 ? modes[k] : text});
      lv2.controls[i] = value;
      FillNoise(lv2, seed);
      lv2.Run(kFrames);
      float* inputs[] = {lv2.in[0].data(), lv2.in[1].data()};
      float* outputs[] = {vstOut[0].data(), vstOut[1].data()};
      vst.Process(inputs, outputs, static_cast<VstInt32>(kFrames));
      for (int c = 0; c < 2; ++c) {
        ASSERT_EQ(std::memcmp(lv2.out[c].data(), vstOut[c].data(), kFrames * sizeof(float)), 0)
            << names[i] << " at " << value << ", channel " << c;
      }
    }
  }
}

TEST_F(Lv2AdapterTest, RunAllocatesAndLocksNothing) {
  ASSERT_TRUE(host::validator::AllocatorIsWatched());
  Instance lv2(bundle, map);
  std::uint32_t seed = 7;
  FillNoise(lv2, seed);
  host::validator::ResetWatchedTotals();
  {
    const host::validator::AudioThreadWatch watch;
    for (std::uint32_t block = 0; block < 200; ++block) {
      // Every port moves between blocks, as automation moves them.
      for (std::uint32_t i = 0; i < lv2test::kControls; ++i) {
        lv2.controls[i] = static_cast<float>((block + i) % (i == 4 ? 3 : 11));
      }
      lv2.Run(block % 9 == 0 ? 0 : 1 + (block * 37) % Instance::kMaxFrames);
    }
  }
  const host::validator::WatchedCounts counts = host::validator::WatchedTotals();
  EXPECT_EQ(counts.allocations + counts.frees + counts.locks, 0u)
      << host::validator::FirstWatchedCallSite();
}

// The UI in a host window, with and without instance access, opened and
// closed twice: its window appears inside the parent and goes with it, the
// host learns its size, and port values the host sends are not written back.
class Lv2UiTest : public Lv2AdapterTest, public testing::WithParamInterface<bool> {
 protected:
  struct Host {
    std::vector<std::pair<std::uint32_t, float>> writes;
    std::pair<int, int> size{};
  };
  static void Write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size,
                    std::uint32_t protocol, const void* buffer) {
    if (protocol == 0 && size == sizeof(float)) {
      static_cast<Host*>(controller)->writes.emplace_back(port, *static_cast<const float*>(buffer));
    }
  }
  static int Resize(LV2UI_Feature_Handle handle, int width, int height) {
    static_cast<Host*>(handle)->size = {width, height};
    return 0;
  }
};

TEST_P(Lv2UiTest, OpensInTheHostWindowAndClosesTwice) {
  const bool instanceAccess = GetParam();
  X11HostWindow window(400, 360, 0x000000);
  ASSERT_NE(window.display(), nullptr) << "no X server";
  Instance lv2(bundle, map);
  Host host;
  LV2UI_Resize resize{&host, &Resize};
  const LV2_Feature parent{LV2_UI__parent, window.handle()};
  const LV2_Feature access{LV2_INSTANCE_ACCESS_URI, lv2.handle()};
  const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
  const LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
  const LV2_Feature* features[] = {map.feature(), &parent, &resizeFeature, &idleFeature,
                                   instanceAccess ? &access : nullptr, nullptr};
  const LV2UI_Descriptor& ui = *bundle.ui;
  const auto* idle = static_cast<const LV2UI_Idle_Interface*>(ui.extension_data(LV2_UI__idleInterface));
  ASSERT_NE(idle, nullptr);
  for (int round = 0; round < 2; ++round) {
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle handle =
        ui.instantiate(&ui, "urn:zeft:ZEFT", "", &Write, &host, &widget, features);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(window.TreeOf(WindowOf(widget)).parent, window.window());
    EXPECT_EQ(window.TreeOf(window.window()).children, 1u);
    EXPECT_EQ(host.size, std::make_pair(400, 360));
    const float gain = 6.0f;
    ui.port_event(handle, lv2test::kFirstControl + 1, sizeof gain, 0, &gain);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(idle->idle(handle), 0);
    ui.cleanup(handle);
    XSync(window.display(), False);
    EXPECT_EQ(window.TreeOf(window.window()).children, 0u);
  }
  EXPECT_TRUE(host.writes.empty());
}

// The host's ui:scaleFactor: given at instantiation it sizes the panel the
// host is told of; set later through the options interface it resizes the
// open panel and asks the host to fit. Options that are not the scale are
// refused and change nothing.
TEST_P(Lv2UiTest, DrawsAtTheHostsScaleFactor) {
  X11HostWindow window(820, 740, 0x000000);
  ASSERT_NE(window.display(), nullptr) << "no X server";
  Instance lv2(bundle, map);
  Host host;
  LV2UI_Resize resize{&host, &Resize};
  const LV2_URID scaleKey = map.Map(LV2_UI__scaleFactor);
  const LV2_URID floatType = map.Map(LV2_ATOM__Float);
  const auto option = [&](LV2_URID key, LV2_URID type, const void* value) {
    return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, key, 4, type, value};
  };
  const float twice = 2.0f;
  const std::int32_t rate = 48000;
  const LV2_Options_Option given[] = {
      option(map.Map(LV2_PARAMETERS__sampleRate), map.Map(LV2_ATOM__Int), &rate),
      option(scaleKey, floatType, &twice), {}};
  const LV2_Feature parent{LV2_UI__parent, window.handle()};
  const LV2_Feature access{LV2_INSTANCE_ACCESS_URI, lv2.handle()};
  const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
  const LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(given)};
  const LV2_Feature* features[] = {map.feature(), &parent, &resizeFeature, &optionsFeature,
                                   GetParam() ? &access : nullptr, nullptr};
  const LV2UI_Descriptor& ui = *bundle.ui;
  const auto* options =
      static_cast<const LV2_Options_Interface*>(ui.extension_data(LV2_OPTIONS__interface));
  ASSERT_NE(options, nullptr);
  LV2UI_Widget widget = nullptr;
  LV2UI_Handle handle = ui.instantiate(&ui, "urn:zeft:ZEFT", "", &Write, &host, &widget, features);
  ASSERT_NE(handle, nullptr);
  const auto windowSize = [&] {
    XWindowAttributes attributes{};
    XGetWindowAttributes(window.display(), WindowOf(widget), &attributes);
    return std::make_pair(attributes.width, attributes.height);
  };
  // The UI resizes on a connection of its own, which the server may serve
  // after this test's: the size is awaited, not read once.
  const auto* idle =
      static_cast<const LV2UI_Idle_Interface*>(ui.extension_data(LV2_UI__idleInterface));
  ASSERT_NE(idle, nullptr);
  const auto windowBecomes = [&](std::pair<int, int> size) {
    return IdleUntil([&] { idle->idle(handle); }, [&] { return windowSize() == size; });
  };
  EXPECT_EQ(host.size, std::make_pair(800, 720));
  EXPECT_TRUE(windowBecomes({800, 720})) << windowSize().first << " x " << windowSize().second;

  struct Case {
    LV2_Options_Option option;
    std::uint32_t status;
    std::pair<int, int> size;
  };
  const float oneAndAHalf = 1.5f, none = 0.0f;
  const Case cases[] = {
      {option(scaleKey, floatType, &oneAndAHalf), LV2_OPTIONS_SUCCESS, {600, 540}},
      {option(scaleKey, floatType, &none), LV2_OPTIONS_ERR_BAD_VALUE, {600, 540}},
      {option(scaleKey, map.Map(LV2_ATOM__Int), &rate), LV2_OPTIONS_ERR_BAD_VALUE, {600, 540}},
      {option(map.Map(LV2_PARAMETERS__sampleRate), map.Map(LV2_ATOM__Int), &rate),
       LV2_OPTIONS_ERR_BAD_KEY, {600, 540}},
      {option(scaleKey, floatType, &twice), LV2_OPTIONS_SUCCESS, {800, 720}}};
  for (const Case& c : cases) {
    const LV2_Options_Option set[] = {c.option, {}};
    EXPECT_EQ(options->set(handle, set), c.status);
    EXPECT_EQ(host.size, c.size);
    EXPECT_TRUE(windowBecomes(c.size)) << windowSize().first << " x " << windowSize().second;
  }
  ui.cleanup(handle);
}

INSTANTIATE_TEST_SUITE_P(InstanceAccess, Lv2UiTest, testing::Values(true, false));

}  // namespace
