// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture queue with its writer (the editor's thread) and its reader
// (the thread of process() and flush()) at once, forced into lockstep
// trial after trial, with a host that takes a few events a call: every
// edit arrives once, in order, whole. Meant to run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <barrier>
#include <thread>
#include <vector>

#include "clap_test_host.h"
#include "formats/clap/clap_gestures.h"

namespace {

using namespace clap_test;
using formats::GestureQueue;

constexpr int kTrials = 3000;
// What one trial's hand does: a begin, values and an end.
constexpr int kValuesPerGesture = 5;

std::vector<Pushed> Gesture(int trial) {
  const clap::Id parameter = static_cast<clap::Id>(trial % 5);
  std::vector<Pushed> edits{{clap::kEventParamGestureBegin, parameter, 0}};
  for (int v = 0; v < kValuesPerGesture; ++v) {
    edits.push_back({clap::kEventParamValue, parameter, trial + v / 10.0});
  }
  edits.push_back({clap::kEventParamGestureEnd, parameter, 0});
  return edits;
}

GestureQueue::Edit EditOf(const Pushed& pushed) {
  const GestureQueue::Kind kind = pushed.type == clap::kEventParamValue ? GestureQueue::Kind::kValue
                                  : pushed.type == clap::kEventParamGestureBegin
                                      ? GestureQueue::Kind::kBegin
                                      : GestureQueue::Kind::kEnd;
  return {kind, pushed.parameter, pushed.value};
}

TEST(ClapGestureThreads, EveryEditArrivesOnceInOrder) {
  GestureQueue queue;
  std::vector<Pushed> expected;
  for (int trial = 0; trial < kTrials; ++trial) {
    const std::vector<Pushed> gesture = Gesture(trial);
    expected.insert(expected.end(), gesture.begin(), gesture.end());
  }
  std::barrier start(2);
  std::barrier done(2);
  std::thread editor([&] {
    for (int trial = 0; trial < kTrials; ++trial) {
      start.arrive_and_wait();
      for (const Pushed& edit : Gesture(trial)) EXPECT_TRUE(queue.Push(EditOf(edit)));
      done.arrive_and_wait();
    }
  });
  std::vector<Pushed> told;
  for (int trial = 0; trial < kTrials; ++trial) {
    start.arrive_and_wait();
    OutputList host(8);  // room for a few events a call: a gesture and a bit, so the ring never fills
    queue.Drain(host.list());
    told.insert(told.end(), host.events.begin(), host.events.end());
    done.arrive_and_wait();
  }
  editor.join();
  OutputList rest;
  queue.Drain(rest.list());
  told.insert(told.end(), rest.events.begin(), rest.events.end());
  EXPECT_EQ(told, expected);
}

// A host that never takes an event leaves the ring full: later edits are
// refused, the earlier ones kept for when it does.
TEST(ClapGestureThreads, AFullRingRefusesAndKeepsWhatItHas) {
  GestureQueue queue;
  int pushed = 0;
  while (queue.Push({GestureQueue::Kind::kValue, 0, static_cast<double>(pushed)})) ++pushed;
  EXPECT_GE(pushed, 256);
  OutputList host;
  queue.Drain(host.list());
  ASSERT_EQ(host.events.size(), static_cast<std::size_t>(pushed));
  EXPECT_EQ(host.events.back().value, pushed - 1);
  EXPECT_TRUE(queue.Push({GestureQueue::Kind::kEnd, 0, 0}));
}

}  // namespace
