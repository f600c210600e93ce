// SPDX-License-Identifier: GPL-3.0-or-later
// What DAWs do between the calls a validator makes: states with values
// outside the controls' ranges or from another plug-in, a sample rate set
// again while resumed, automation points inside a block, and the user's
// hand on the panel as the host must hear of it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gui/toolkit/view.h"
#include "in_process.h"

namespace {

using namespace in_process;

constexpr int kBlock = 512;
constexpr int kSignal = 48000;  // one second at 48 kHz
constexpr std::int32_t kControlBits = kLButton | kControl;

struct OutOfRange {
  std::string name;
  std::vector<float> stored;   // Peak, Gain, Comp/Lim, Emphasis, Mode as the chunk holds them
  std::vector<float> clamped;  // what the controls take
};

// Each control below and above its range, huge and negative.
const std::vector<OutOfRange>& OutOfRangeStates() {
  static const std::vector<OutOfRange> states = {
      {"PeakNegative", {-1, 5, 5, 10, 0}, {0, 5, 5, 10, 0}},
      {"PeakAbove", {1000, 5, 5, 10, 0}, {10, 5, 5, 10, 0}},
      {"GainHuge", {5, 1e6f, 5, 10, 0}, {5, 10, 5, 10, 0}},
      {"GainNegative", {5, -3, 5, 10, 0}, {5, 0, 5, 10, 0}},
      {"CompLimBelowAndAbove", {5, 5, -20, 10, 0}, {5, 5, 0, 10, 0}},
      {"CompLimHuge", {5, 5, 3e38f, 10, 0}, {5, 5, 10, 10, 0}},
      {"EmphasisBelow", {5, 5, 5, -0.5f, 0}, {5, 5, 5, 0, 0}},
      {"EmphasisAbove", {5, 5, 5, 11, 0}, {5, 5, 5, 10, 0}},
      {"ModeNegative", {5, 5, 5, 10, -7}, {5, 5, 5, 10, 0}},
      {"ModeAbove", {5, 5, 5, 10, 3}, {5, 5, 5, 10, 2}},
      {"EveryOneHuge", {1e30f, 1e30f, 1e30f, 1e30f, 1e30f}, {10, 10, 10, 10, 2}},
  };
  return states;
}

// One second of music after the state: VST 2.4, resumed, as a host that
// restores before it plays.
Stereo Vst2RenderAfter(const std::vector<std::uint8_t>& state, const Stereo& music) {
  const Vst2 vst;
  vst.Start(48000.0f, kBlock);
  EXPECT_NE(vst.Restore(state), 0);
  return vst.Render(music, kBlock);
}

Stereo Vst3RenderAfter(const std::vector<std::uint8_t>& state, const Stereo& music) {
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  EXPECT_TRUE(vst3.Restore(state));
  return vst3.Render(music, kBlock);
}

TEST(Session, StatesOutsideTheRangesPlayAsTheClampedStates) {
  const Stereo music = Music(kSignal);
  for (const OutOfRange& state : OutOfRangeStates()) {
    SCOPED_TRACE(state.name);
    const Stereo clamped = Vst2RenderAfter(ChunkOf(state.clamped), music);
    ASSERT_TRUE(AllFinite(clamped));
    const Stereo vst2 = Vst2RenderAfter(ChunkOf(state.stored), music);
    EXPECT_TRUE(AllFinite(vst2));
    EXPECT_TRUE(vst2 == clamped);
    const Stereo vst3 = Vst3RenderAfter(ChunkOf(state.stored), music);
    EXPECT_TRUE(vst3 == clamped);
  }
}

// However a setting drove it there, a signal path gone non-finite starts
// afresh within a block, as after a non-finite input sample.
TEST(Session, ANonFiniteSignalPathRecoversWithinABlock) {
  const Stereo music = Music(4 * kBlock);
  const Vst2 vst;
  vst.Start(48000.0f, kBlock);
  vst.Render(music, kBlock);
  vst.Effect().state.fastMeanSquare = std::numeric_limits<double>::quiet_NaN();
  vst.Effect().state.detHighState = std::numeric_limits<double>::infinity();
  Stereo block{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  vst.Process(music.left.data(), music.right.data(), block.left.data(), block.right.data(), kBlock);
  const Stereo next = vst.Render(music, kBlock);
  EXPECT_TRUE(AllFinite(next));
  EXPECT_GT(std::fabs(next.left[kBlock * 3 + 100]), 0.0f);
}

TEST(Session, BytesThatAreNotZeftsAreRefusedAndChangeNothing) {
  std::vector<std::uint8_t> foreign(64);
  for (std::size_t i = 0; i < foreign.size(); ++i) foreign[i] = static_cast<std::uint8_t>(i * 37);
  // Another plug-in's bytes, too few for one value, and a chunk's length
  // of zeros: none starts with ZEFT's marker.
  const std::vector<std::vector<std::uint8_t>> notZefts = {foreign, {1, 2, 3},
                                                           std::vector<std::uint8_t>(260)};

  const Vst2 vst;
  vst.Start(48000.0f, kBlock);
  ASSERT_NE(vst.Restore(ChunkOf({7, 3, 2, 8, 2})), 0);
  const std::vector<std::uint8_t> before = vst.Save();
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Restore(before));
  for (const auto& bytes : notZefts) {
    EXPECT_EQ(vst.Restore(bytes), 0);
    EXPECT_EQ(vst.Save(), before);
    EXPECT_FALSE(vst3.Restore(bytes));
    EXPECT_EQ(vst3.Save(), before);
  }
  // A state ZEFT wrote, short or whole, always loads.
  EXPECT_NE(vst.Restore(ChunkOf({7})), 0);
  EXPECT_TRUE(vst3.Restore(before));
}

// A host that resumes at one rate, restores, then sets another rate while
// resumed and plays, with no suspend: as a session opened at that rate.
TEST(Session, ASampleRateSetWhileResumedTakesEffectBeforeTheNextBlock) {
  const Stereo music = Music(kSignal);
  const std::vector<std::uint8_t> state = ChunkOf({7, 5, 3, 10, 1});
  const Vst2 late;
  late.Start(44100.0f, kBlock);
  ASSERT_NE(late.Restore(state), 0);
  late.Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
  late.Dispatch(effSetBlockSize, 0, 256);
  const Stereo opened = [&] {
    const Vst2 vst;
    vst.Start(48000.0f, 256);
    EXPECT_NE(vst.Restore(state), 0);
    return vst.Render(music, kBlock);
  }();
  EXPECT_TRUE(late.Render(music, kBlock) == opened);
}

// VST3 hosts stop and start a plug-in to start it afresh: after a second
// of music, a stop and a start, it sounds as a fresh instance given the
// same state. A VST 2.4 suspend and resume keeps the history.
TEST(Session, Vst3StartsAfreshWithEachActivationAndVst2KeepsItsHistory) {
  const Stereo music = Music(kSignal);
  const Stereo next = Music(4096, 3);
  const std::vector<std::uint8_t> state = ChunkOf({8, 5, 3, 10, 2});

  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Restore(state));
  vst3.Render(music, kBlock);
  vst3.Restart();
  const Vst3 fresh3;
  fresh3.Start(48000.0, kBlock);
  ASSERT_TRUE(fresh3.Restore(vst3.Save()));
  EXPECT_TRUE(vst3.Render(next, kBlock) == fresh3.Render(next, kBlock));

  const Vst2 vst;
  vst.Start(48000.0f, kBlock);
  ASSERT_NE(vst.Restore(state), 0);
  vst.Render(music, kBlock);
  vst.Dispatch(effMainsChanged, 0, 0);
  vst.Dispatch(effMainsChanged, 0, 1);
  EXPECT_FALSE(vst.Render(next, kBlock) == Vst2RenderAfter(state, next));
}

// Points at frames 0, 100 and 333 of one block sound from their own frames:
// as VST 2.4 given the same values between parts of the same lengths.
TEST(Session, Vst3AutomationPointsApplyAtTheirOwnFrames) {
  constexpr int kFrames = 1024;
  const Stereo music = Music(kFrames);
  const std::vector<Point> points = {
      {1, 0, 0.3}, {0, 100, 0.8}, {1, 100, 0.65}, {0, 333, 0.2}, {3, 333, 0.5}, {1, 700, 0.9}};

  const Vst3 vst3;
  vst3.Start(48000.0, kFrames);
  Stereo pointed{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  vst3.Process(music.left.data(), music.right.data(), pointed.left.data(), pointed.right.data(),
               kFrames, points);

  const Vst2 vst;
  vst.Start(48000.0f, kFrames);
  Stereo parts{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  for (std::size_t p = 0; p < points.size();) {
    const int from = points[p].frame;
    for (; p < points.size() && points[p].frame == from; ++p) {
      vst.effect->setParameter(vst.effect, points[p].parameter, static_cast<float>(points[p].value));
    }
    const int to = p < points.size() ? points[p].frame : kFrames;
    vst.Process(&music.left[from], &music.right[from], &parts.left[from], &parts.right[from],
                to - from);
  }
  EXPECT_TRUE(pointed == parts);
  EXPECT_EQ(vst3.Instance().parameter(1), vst.effect->getParameter(vst.effect, 1));
}

// Thirty seconds of a host's Gain automation (values off the steps, as a
// ramp gives them) with the editor open, idled every 16 ms and drawn 30
// times a second as a host paces them: the host hears of no edit.
TEST(Session, Vst3AutomationWithTheEditorOpenReportsNoEdits) {
  constexpr int kSeconds = 30;
  constexpr int kBlocks = kSeconds * 48000 / kBlock;
  constexpr double kIdleSeconds = 0.016;
  constexpr double kDrawSeconds = 1.0 / 30;
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  const AEffect* effect = vst3.Instance().effect();
  const Stereo music = Music(kBlock);
  Stereo out{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  double nextIdle = 0, nextDraw = 0;
  for (int block = 0; block < kBlocks; ++block) {
    const double ramp = 0.957 * block / kBlocks;
    vst3.Process(music.left.data(), music.right.data(), out.left.data(), out.right.data(), kBlock,
                 {{1, 0, ramp}, {1, kBlock / 2, ramp + 0.0003}});
    const double now = static_cast<double>(block + 1) * kBlock / 48000;
    for (; nextIdle <= now; nextIdle += kIdleSeconds) vst3.Instance().idleEditor();
    for (; nextDraw <= now; nextDraw += kDrawSeconds) DrawEditor(effect);
  }
  EXPECT_TRUE(vst3.HandlerCalls().empty());
  EXPECT_FLOAT_EQ(vst3.Instance().parameter(1), 0.96f);  // the ramp's end, on Gain's step
  vst3.Instance().closeEditor();
}

// The panel tells the host what the hand does, once: a drag is one gesture.
TEST(Session, Vst3DragIsOneGestureWithItsValues) {
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  const AEffect* effect = vst3.Instance().effect();
  DragUp(effect, 94, 250, 40);  // the Gain knob
  ReleaseAt(effect, 94, 210);
  const std::vector<HandlerCall> calls = vst3.HandlerCalls();
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), (HandlerCall{'b', 1, 0}));
  EXPECT_EQ(calls.back(), (HandlerCall{'e', 1, 0}));
  for (std::size_t i = 1; i + 1 < calls.size(); ++i) {
    EXPECT_EQ(calls[i].kind, 'p');
    EXPECT_EQ(calls[i].parameter, 1);
  }
  EXPECT_FLOAT_EQ(static_cast<float>(calls[calls.size() - 2].value), 0.2f);  // 2.0 of 10
  EXPECT_FLOAT_EQ(vst3.Instance().parameter(1), 0.2f);
  vst3.Instance().closeEditor();
}

// A Control-click reset and the Mode switch: one begin, one value, one end.
TEST(Session, Vst3ResetAndModeSwitchAreOneEditEach) {
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  vst3.SetParamNormalized(3, 0.4);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  const AEffect* effect = vst3.Instance().effect();
  MoveTo(effect, 201, 200);  // Emphasis
  PressAt(effect, 201, 200, kControlBits);
  ReleaseAt(effect, 201, 200);
  const std::vector<HandlerCall> reset = {{'b', 3, 0}, {'p', 3, 1.0}, {'e', 3, 0}};
  EXPECT_EQ(vst3.HandlerCalls(), reset);

  MoveTo(effect, 381, 21);  // the options button
  PressAt(effect, 381, 21, kLButton);
  ReleaseAt(effect, 381, 21);
  MoveTo(effect, 176, 202);  // the Fat 2 box
  PressAt(effect, 176, 202, kLButton);
  ReleaseAt(effect, 176, 202);
  std::vector<HandlerCall> expected = reset;
  expected.insert(expected.end(), {{'b', 4, 0}, {'p', 4, 1.0}, {'e', 4, 0}});
  EXPECT_EQ(vst3.HandlerCalls(), expected);
  vst3.Instance().closeEditor();
}

// The host echoes the panel's values back while the hand holds the knob, a
// block or two late: the echoes neither pull the knob back nor move it on.
TEST(Session, Vst3EchoesOfAGestureLeaveTheDragAsTheHandMadeIt) {
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  const AEffect* effect = vst3.Instance().effect();
  const Stereo music = Music(kBlock);
  Stereo out{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  MoveTo(effect, 94, 250);
  PressAt(effect, 94, 250, kLButton);
  double echo = 0;
  for (int step = 1; step <= 4; ++step) {
    MoveTo(effect, 94, 250 - 10 * step);
    vst3.Process(music.left.data(), music.right.data(), out.left.data(), out.right.data(), kBlock,
                 {{1, 0, echo}});
    echo = vst3.HandlerCalls().back().value;  // the host hears it one block late
  }
  ReleaseAt(effect, 94, 210);
  vst3.Process(music.left.data(), music.right.data(), out.left.data(), out.right.data(), kBlock,
               {{1, 0, echo}});
  EXPECT_FLOAT_EQ(vst3.Instance().parameter(1), 0.2f);
  vst3.Instance().closeEditor();
}

// Notches close together are one gesture, ended by the editor's idle half a
// second after the last; a drag after it is a gesture of its own.
TEST(Session, Vst3WheelNotchesAndADragAreOneGestureEach) {
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  const AEffect* effect = vst3.Instance().effect();
  UseManualClock(effect);
  MoveTo(effect, 94, 250);  // Gain
  for (int notch = 0; notch < 3; ++notch) {
    WheelAt(effect, 94, 250, 1);
    AdvanceClock(300);
    vst3.Instance().idleEditor();
  }
  EXPECT_EQ(vst3.HandlerCalls().size(), 4u);  // begin and three values: the hand may go on
  AdvanceClock(200);
  vst3.Instance().idleEditor();
  const std::vector<HandlerCall> wheel = vst3.HandlerCalls();
  const std::vector<char> kinds = {'b', 'p', 'p', 'p', 'e'};
  ASSERT_EQ(wheel.size(), kinds.size());
  for (std::size_t i = 0; i < wheel.size(); ++i) {
    EXPECT_EQ(wheel[i].kind, kinds[i]) << i;
    EXPECT_EQ(wheel[i].parameter, 1) << i;
  }
  EXPECT_NEAR(wheel[3].value, 0.03, 1e-6);  // the panel tells floats

  DragUp(effect, 94, 250, 20);
  ReleaseAt(effect, 94, 230);
  const std::vector<HandlerCall> all = vst3.HandlerCalls();
  ASSERT_GT(all.size(), wheel.size() + 2);
  EXPECT_EQ(all[wheel.size()], (HandlerCall{'b', 1, 0}));
  EXPECT_EQ(all.back(), (HandlerCall{'e', 1, 0}));
  EXPECT_NEAR(all[all.size() - 2].value, 0.13, 1e-6);
  vst3.Instance().closeEditor();
}

// Closing the editor in the middle of a drag ends the gesture.
TEST(Session, ClosingTheEditorEndsAGestureTheHandLeftOpen) {
  const Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  DragUp(vst3.Instance().effect(), 305, 250, 20);  // Peak, still held
  vst3.Instance().closeEditor();
  const std::vector<HandlerCall> calls = vst3.HandlerCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), (HandlerCall{'e', 0, 0}));
}

}  // namespace
