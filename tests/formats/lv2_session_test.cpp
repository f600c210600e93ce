// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 plug-in as its hosts drive it, in this process: control ports
// read in run() only, the panel's edits as ui:touch and port writes that
// the host echoes back into the ports, and states that are not ZEFT's or
// hold values outside the ranges. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/lv2/lv2_plugin.h"
#include "formats/lv2/lv2_state.h"
#include "gui/toolkit/view.h"
#include "in_process.h"

namespace {

using formats::lv2::kFirstControl;
using formats::lv2::Lv2Plugin;
using namespace in_process;

constexpr int kBlock = 512;
constexpr int kSignal = 96 * kBlock;  // about a second at 48 kHz
constexpr int kGain = 1;

// The text a knob's value shows, as the effect writes it.
std::string ValueText(float value) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

// urid:map, as a host gives it.
class UridMap {
 public:
  const LV2_Feature* feature() { return &feature_; }

 private:
  static LV2_URID Map(LV2_URID_Map_Handle handle, const char* uri) {
    auto& uris = *static_cast<std::map<std::string, LV2_URID>*>(handle);
    return uris.emplace(uri, static_cast<LV2_URID>(uris.size() + 1)).first->second;
  }
  std::map<std::string, LV2_URID> uris_;
  LV2_URID_Map map_{&uris_, &Map};
  LV2_Feature feature_{LV2_URID__map, &map_};
};

// What a host does with the UI's port writes: they land in the port at the
// next block. Records every touch and write, on the editor's thread.
class EchoingHost final : public formats::HostListener {
 public:
  void beginEdit(int index) override { Add("touch " + std::to_string(index)); }
  void parameterEdited(int index, float value) override {
    const auto& info = plugin->instance().parameters()[static_cast<std::size_t>(index)];
    written[static_cast<std::size_t>(index)] = static_cast<float>(info.ToPlain(value));
    Add("write " + std::to_string(index));
  }
  void endEdit(int index) override { Add("release " + std::to_string(index)); }

  std::vector<std::string> Calls() {
    const std::lock_guard lock(mutex_);
    return calls_;
  }

  Lv2Plugin* plugin = nullptr;
  std::array<float, 5> written{};

 private:
  void Add(std::string call) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  std::mutex mutex_;
  std::vector<std::string> calls_;
};

// A signal through the plug-in in blocks of kBlock frames.
Stereo RenderThrough(Lv2Plugin& lv2, const Stereo& signal) {
  Stereo rendered{std::vector<float>(signal.left.size()), std::vector<float>(signal.left.size())};
  for (std::size_t at = 0; at < signal.left.size(); at += kBlock) {
    lv2.ConnectPort(formats::lv2::kInputLeft, const_cast<float*>(&signal.left[at]));
    lv2.ConnectPort(formats::lv2::kInputRight, const_cast<float*>(&signal.right[at]));
    lv2.ConnectPort(formats::lv2::kOutputLeft, &rendered.left[at]);
    lv2.ConnectPort(formats::lv2::kOutputRight, &rendered.right[at]);
    lv2.Run(kBlock);
  }
  return rendered;
}

class Lv2Session : public testing::Test {
 protected:
  void SetUp() override {
    const LV2_Feature* features[] = {map.feature(), nullptr};
    plugin = Lv2Plugin::Create(48000.0, features);
    ASSERT_NE(plugin, nullptr);
    ports = {5, 5, 5, 10, 0};
    for (std::uint32_t i = 0; i < ports.size(); ++i) {
      plugin->ConnectPort(kFirstControl + i, &ports[i]);
    }
    plugin->ConnectPort(formats::lv2::kInputLeft, in.left.data());
    plugin->ConnectPort(formats::lv2::kInputRight, in.right.data());
    plugin->ConnectPort(formats::lv2::kOutputLeft, out.left.data());
    plugin->ConnectPort(formats::lv2::kOutputRight, out.right.data());
    plugin->Activate();
    host.plugin = plugin.get();
    plugin->SetEditorListener(&host);
  }

  // The state interface's restore with one chunk property.
  LV2_State_Status RestoreThroughStateInterface(const std::vector<std::uint8_t>& bytes) {
    struct Source {
      const std::vector<std::uint8_t>* bytes;
      LV2_URID type;
    } source{&bytes, plugin->chunkType()};
    const auto retrieve = [](LV2_State_Handle handle, std::uint32_t, std::size_t* size,
                             std::uint32_t* type, std::uint32_t* flags) -> const void* {
      const auto& s = *static_cast<const Source*>(handle);
      *size = s.bytes->size();
      *type = s.type;
      *flags = LV2_STATE_IS_POD;
      return s.bytes->data();
    };
    return formats::lv2::kStateInterface.restore(plugin.get(), retrieve, &source, 0, nullptr);
  }

  UridMap map;
  std::unique_ptr<Lv2Plugin> plugin;
  std::array<float, 5> ports{};
  Stereo in = Music(kBlock);
  Stereo out{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  EchoingHost host;
};

TEST_F(Lv2Session, AStateOutsideTheRangesPlaysAsTheClampedState) {
  const Stereo music = Music(kSignal);
  plugin->Run(0);  // the ports as the host set them, taken before the state
  const std::vector<std::uint8_t> bad = ChunkOf({-1, 1e6f, 5, 10, 0});
  ASSERT_TRUE(plugin->Restore(bad.data(), bad.size()));
  const Stereo rendered = RenderThrough(*plugin, music);
  const Vst2 vst;
  vst.Start(48000.0f, kBlock);
  ASSERT_NE(vst.Restore(ChunkOf({0, 10, 5, 10, 0})), 0);
  EXPECT_TRUE(rendered == vst.Render(music, kBlock));
}

// activate() after deactivate() starts from a fresh instance's history.
TEST_F(Lv2Session, AnActivationAfterADeactivationStartsAfresh) {
  ports = {8, 5, 3, 10, 2};
  RenderThrough(*plugin, Music(kSignal));
  plugin->Deactivate();
  plugin->Activate();

  const LV2_Feature* features[] = {map.feature(), nullptr};
  const std::unique_ptr<Lv2Plugin> fresh = Lv2Plugin::Create(48000.0, features);
  ASSERT_NE(fresh, nullptr);
  std::array<float, 5> freshPorts = ports;
  for (std::uint32_t i = 0; i < freshPorts.size(); ++i) {
    fresh->ConnectPort(kFirstControl + i, &freshPorts[i]);
  }
  fresh->Activate();
  const std::vector<std::uint8_t> state = plugin->State();
  ASSERT_TRUE(fresh->Restore(state.data(), state.size()));
  const Stereo next = Music(8 * kBlock, 3);
  EXPECT_TRUE(RenderThrough(*plugin, next) == RenderThrough(*fresh, next));
}

TEST_F(Lv2Session, BytesThatAreNotZeftsAreRefusedAndChangeNothing) {
  plugin->Run(kBlock);
  const std::vector<std::uint8_t> before = plugin->State();
  std::vector<std::uint8_t> foreign(64, 0x5a);
  EXPECT_NE(RestoreThroughStateInterface(foreign), LV2_STATE_SUCCESS);
  EXPECT_NE(RestoreThroughStateInterface({1, 2}), LV2_STATE_SUCCESS);
  EXPECT_EQ(plugin->State(), before);
  EXPECT_EQ(RestoreThroughStateInterface(ChunkOf({7, 7, 7, 7, 1})), LV2_STATE_SUCCESS);
}

// With instance access the panel is the running plug-in's: a 40-pixel drag
// on Gain, whose port writes the host puts back into the port, moves Gain
// by 2.0 once, and is one touch, its writes, one release.
TEST_F(Lv2Session, ADragWhoseWritesTheHostEchoesMovesTheKnobOnce) {
  ports[kGain] = 0;
  plugin->Run(kBlock);
  ASSERT_TRUE(plugin->instance().openEditor(nullptr));
  const AEffect* effect = plugin->instance().effect();
  MoveTo(effect, 94, 250);
  PressAt(effect, 94, 250, kLButton);
  for (int step = 1; step <= 4; ++step) {
    MoveTo(effect, 94, 250 - 10 * step);
    ports = host.written;  // the host's echo, at the next block
    ports[0] = 5, ports[2] = 5, ports[3] = 10, ports[4] = 0;
    plugin->Run(kBlock);
  }
  ReleaseAt(effect, 94, 210);
  ports[kGain] = host.written[kGain];
  plugin->Run(kBlock);
  EXPECT_EQ(plugin->instance().parameterDisplay(kGain), "2.00");
  const std::vector<std::string> calls = host.Calls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "touch 1");
  EXPECT_EQ(calls.back(), "release 1");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "touch 1"), 1);
  plugin->instance().closeEditor();
}

// Quick notches on Gain are one touch, their writes and one release, half a
// second after the last notch; the wheel over Peak then is a gesture of its
// own, ended when the editor closes.
TEST_F(Lv2Session, WheelNotchesAreOneTouchAndEndWithTheEditor) {
  ports[kGain] = 3;
  plugin->Run(kBlock);
  ASSERT_TRUE(plugin->instance().openEditor(nullptr));
  const AEffect* effect = plugin->instance().effect();
  UseManualClock(effect);
  for (int notch = 0; notch < 5; ++notch) {
    WheelAt(effect, 94, 250, 1);
    AdvanceClock(100);
    plugin->instance().idleEditor();
  }
  AdvanceClock(500);
  plugin->instance().idleEditor();
  EXPECT_FLOAT_EQ(host.written[kGain], 3.5f);
  const std::vector<std::string> gain = {"touch 1", "write 1", "write 1", "write 1",
                                         "write 1", "write 1", "release 1"};
  EXPECT_EQ(host.Calls(), gain);

  WheelAt(effect, 305, 250, -0.5);  // Peak, half a notch down
  plugin->instance().closeEditor();
  std::vector<std::string> expected = gain;
  expected.insert(expected.end(), {"touch 0", "write 0", "release 0"});
  EXPECT_EQ(host.Calls(), expected);
  EXPECT_FLOAT_EQ(host.written[0], 4.95f);
}

// Thirty seconds of port automation (values off the steps, as a ramp gives
// them) with the running plug-in's editor open, idled every 16 ms and drawn
// 30 times a second as a host paces them: no touch, no port write.
TEST_F(Lv2Session, ThirtySecondsOfAutomationWithTheEditorOpenReportNoEdits) {
  constexpr int kBlocks = 30 * 48000 / kBlock;
  constexpr double kIdleSeconds = 0.016;
  constexpr double kDrawSeconds = 1.0 / 30;
  ASSERT_TRUE(plugin->instance().openEditor(nullptr));
  double nextIdle = 0, nextDraw = 0;
  for (int block = 0; block < kBlocks; ++block) {
    ports[kGain] = static_cast<float>(9.57 * block / kBlocks);
    plugin->Run(kBlock);
    const double now = static_cast<double>(block + 1) * kBlock / 48000;
    for (; nextIdle <= now; nextIdle += kIdleSeconds) plugin->instance().idleEditor();
    for (; nextDraw <= now; nextDraw += kDrawSeconds) DrawEditor(plugin->instance().effect());
  }
  EXPECT_TRUE(host.Calls().empty());
  EXPECT_EQ(plugin->instance().parameterDisplay(kGain), "9.60");
  plugin->instance().closeEditor();
}

// The host saves on its own thread while its audio thread writes the ports
// and runs: the state comes from what run() applied, never from a port
// buffer (ThreadSanitizer would see that read race the host's writes).
TEST_F(Lv2Session, SavingBesideRunReadsNoPortBuffer) {
  constexpr int kBlocks = 3000;
  std::atomic<bool> running{true};
  std::thread saver([&] {
    while (running.load()) EXPECT_EQ(plugin->State().size(), 260u);
  });
  for (int block = 0; block < kBlocks; ++block) {
    ports[kGain] = static_cast<float>(block % 100) / 10.0f;
    plugin->Run(kBlock / 8);
  }
  running = false;
  saver.join();
  EXPECT_EQ(plugin->instance().parameterDisplay(kGain), ValueText(ports[kGain]));
}

// Automation in the ports while the panel draws: the host hears of no edit,
// and the sound follows every port value.
TEST_F(Lv2Session, PortAutomationBesideTheEditorReportsNoEdits) {
  ASSERT_TRUE(plugin->instance().openEditor(nullptr));
  constexpr int kTrials = 2000;
  std::barrier step(2);
  std::thread editor([&] {
    for (int trial = 0; trial < kTrials; ++trial) {
      step.arrive_and_wait();
      DrawEditor(plugin->instance().effect());
      plugin->instance().idleEditor();
      step.arrive_and_wait();
    }
  });
  int lost = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    ports[kGain] = static_cast<float>(trial % 100) / 10.0f;
    step.arrive_and_wait();
    plugin->Run(kBlock);
    step.arrive_and_wait();
    if (plugin->instance().parameterDisplay(kGain) != ValueText(ports[kGain])) ++lost;
    if (!ControlsFollowSliders(EffectOf(plugin->instance().effect()))) ++lost;
  }
  editor.join();
  EXPECT_EQ(lost, 0);
  EXPECT_TRUE(host.Calls().empty());
  plugin->instance().closeEditor();
}

}  // namespace
