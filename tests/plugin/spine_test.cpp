// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's lifecycle, driven only through the bridge table as the
// plug-in object drives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/bridge.h"
#include "plugin/cvest.h"
#include "runtime/quon.h"
#include "support/fake_host.h"

namespace {

// Tests the runtime TQuon's lifecycle through the VeSTCallbacks table from MakeVeSTCallbacks,
// calling it as the plug-in object would. RecordingEffect logs each hook it overrides and passes
// DoOpen and DoIdle on to TQuon, so the order of hooks can be compared with the host events that
// caused them. SpineTest pairs one runtime with a CVeST from CVeST::Create and deletes only the
// plug-in, which in turn deletes the runtime. The idle-timer tests install TestClock and detect a
// redraw request by counting clock readings during one DoIdle.
class RecordingEffect : public TQuon {
 public:
  std::vector<std::string> calls;

  void DoSlider() override { calls.push_back("DoSlider"); }
  void DoOpen() override {
    TQuon::DoOpen();
    calls.push_back("DoOpen");
  }
  void DoClose() override { calls.push_back("DoClose"); }
  void DoSuspend() override { calls.push_back("DoSuspend"); }
  void DoInit() override { calls.push_back("DoInit"); }
  void DoIdle() override {
    TQuon::DoIdle();
    calls.push_back("DoIdle");
  }
};

class SpineTest : public testing::Test {
 protected:
  void SetUp() override {
    effect = new RecordingEffect;
    plugin = CVeST::Create(effect, table, host.callback(), 1, 0);
    ASSERT_NE(plugin, nullptr);
    // The runtime is pointed back at its plug-in after creation, so that both directions are
    // linked before any hook runs.
    effect->SetHost(plugin);
  }
  // Only the plug-in is deleted, because it owns the runtime, as
  // DestroyingThePluginDeletesTheRuntime shows.
  void TearDown() override { delete plugin; }

  FakeHost host;
  VeSTCallbacks table = MakeVeSTCallbacks();
  RecordingEffect* effect = nullptr;
  CVeST* plugin = nullptr;
};

TEST_F(SpineTest, HostLifecycleReachesTheHooksInOrder) {
  table.OnOpen(plugin);
  table.OnResume(plugin);
  table.OnIdle(plugin);
  table.OnSuspend(plugin);
  table.OnClose(plugin);
  // A resume runs DoInit and then DoSlider, and an idle reaches DoIdle once.
  EXPECT_EQ(effect->calls, (std::vector<std::string>{"DoOpen", "DoInit", "DoSlider", "DoIdle",
                                                     "DoSuspend", "DoClose"}));
}

TEST_F(SpineTest, EveryResumeInitialisesAgain) {
  table.OnResume(plugin);
  table.OnResume(plugin);
  // Nothing remembers an earlier resume, so each one repeats DoInit and DoSlider.
  EXPECT_EQ(effect->calls,
            (std::vector<std::string>{"DoInit", "DoSlider", "DoInit", "DoSlider"}));
}

TEST_F(SpineTest, InitOnceRunsInitOnlyOnItsFirstCall) {
  table.OnResume(plugin);
  effect->calls.clear();
  // The first call after a resume runs DoInit and returns 1; the second returns 2 without running
  // it again.
  EXPECT_EQ(effect->DoInitOnce(), 1);
  EXPECT_EQ(effect->DoInitOnce(), 2);
  EXPECT_EQ(effect->calls, std::vector<std::string>{"DoInit"});
}

// An open zeroes numbered memory and empties the literal slots, but numbered strings and slider
// values survive it.
TEST_F(SpineTest, OpenClearsMemoryAndLiteralsButKeepsStringsAndSliders) {
  effect->MemoryAt(1000) = 1.5;
  effect->SetLiteral(10000, "literal");
  effect->SetString(3, "numbered");
  effect->SliderValues[1] = 4.0;
  table.OnOpen(plugin);
  EXPECT_EQ(effect->MemoryRead(1000), 0.0);
  EXPECT_EQ(effect->LiteralAt(10000), "");
  EXPECT_EQ(effect->StringAt(3), "numbered");
  EXPECT_EQ(effect->SliderValues[1], 4.0);
}

TEST_F(SpineTest, DestroyingThePluginDeletesTheRuntime) {
  // Its destructor sets the caller's flag, which lets the test observe that the runtime was
  // deleted.
  struct Flagged : TQuon {
    bool* destroyed;
    explicit Flagged(bool* flag) : destroyed(flag) {}
    ~Flagged() override { *destroyed = true; }
  };
  bool destroyed = false;
  auto* flagged = new Flagged(&destroyed);
  CVeST* other = CVeST::Create(flagged, table, host.callback(), 1, 0);
  flagged->SetHost(other);
  delete other;
  EXPECT_TRUE(destroyed);
}

// The idle timer, with a clock the test sets. A redraw request is followed by
// a fresh clock reading, so two readings in one idle mean it asked to redraw.
std::int64_t clockNow = 0;
// Counts how many times TestClock was read since IdleRequestsRedraw last reset it.
int clockReadings = 0;
std::int64_t TestClock() {
  ++clockReadings;
  return clockNow;
}

bool IdleRequestsRedraw(TQuon& runtime, std::int64_t now) {
  clockNow = now;
  clockReadings = 0;
  runtime.DoIdle();
  // A second reading in one idle comes from the redraw request, so exactly two readings mean the
  // idle asked to redraw.
  return clockReadings == 2;
}

// A frame rate, the clock value at the first idle of a fresh runtime, and whether that idle must
// redraw.
struct IdleCase {
  double frameRate;
  std::int64_t ticks;
  bool redraws;
};

class IdleTimerTest : public testing::TestWithParam<IdleCase> {};

TEST_P(IdleTimerTest, RedrawsOnlyAfterTheFrameInterval) {
  RecordingEffect effect;
  effect.SetClock(&TestClock);
  effect.FrameRate = GetParam().frameRate;
  EXPECT_EQ(IdleRequestsRedraw(effect, GetParam().ticks), GetParam().redraws);
}

// At 30 frames per second the interval is about 33.3 ms, so 33 does not redraw and 34 does; at 60
// the interval is about 16.7 ms, so 17 redraws. A zero or negative rate never redraws.
INSTANTIATE_TEST_SUITE_P(Rates, IdleTimerTest,
                         testing::Values(IdleCase{30.0, 33, false}, IdleCase{30.0, 34, true},
                                         IdleCase{60.0, 17, true}, IdleCase{0.0, 100000, false},
                                         IdleCase{-5.0, 100000, false}));

TEST(IdleTimer, TwoIdlesWithinTheIntervalGiveOneRedraw) {
  RecordingEffect effect;
  effect.SetClock(&TestClock);
  effect.FrameRate = 30.0;
  EXPECT_TRUE(IdleRequestsRedraw(effect, 1000));
  // 1020 is only 20 ms after the redraw at 1000, and 1034 is 34 ms after it, which is past the
  // interval.
  EXPECT_FALSE(IdleRequestsRedraw(effect, 1020));
  EXPECT_TRUE(IdleRequestsRedraw(effect, 1034));
}

// The clock counts milliseconds since the system started, so the editor
// meets every value: an open at any uptime, and redraws across 2^31 ms
// (24.9 days) and 2^32 ms (49.7 days), where a 32-bit count would turn
// negative or start again.
class IdleTimerUptimeTest : public testing::TestWithParam<std::int64_t> {};

TEST_P(IdleTimerUptimeTest, RedrawsAfterAnOpenAndEveryIntervalAcrossTheCount) {
  const std::int64_t opened = GetParam();
  RecordingEffect effect;
  effect.SetClock(&TestClock);
  effect.DoOpen();
  effect.FrameRate = 30.0;
  // The first idle after an open redraws whatever the uptime at which the open happened.
  EXPECT_TRUE(IdleRequestsRedraw(effect, opened));
  // In every 34 ms step, idles at 20 and 33 ms after the last redraw do nothing, and the idle at
  // 34 ms redraws.
  for (std::int64_t redrawn = opened; redrawn < opened + 400; redrawn += 34) {
    EXPECT_FALSE(IdleRequestsRedraw(effect, redrawn + 20)) << redrawn;
    EXPECT_FALSE(IdleRequestsRedraw(effect, redrawn + 33)) << redrawn;
    EXPECT_TRUE(IdleRequestsRedraw(effect, redrawn + 34)) << redrawn;
  }
}

// The uptimes lie just below and just above 2^31 and 2^32 ms, plus 40 days and 2^40 ms.
INSTANTIATE_TEST_SUITE_P(Uptimes, IdleTimerUptimeTest,
                         testing::Values(std::int64_t{60'000}, (std::int64_t{1} << 31) - 200,
                                         (std::int64_t{1} << 31) + 5'000,
                                         std::int64_t{40} * 86'400'000,
                                         (std::int64_t{1} << 32) - 200,
                                         (std::int64_t{1} << 32) + 5'000,
                                         std::int64_t{1} << 40));

}  // namespace
