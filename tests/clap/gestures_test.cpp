// SPDX-License-Identifier: GPL-3.0-or-later
// The hand on the panel as a CLAP host hears it: each gesture a begin, its
// values in the effect's units and an end, pushed in the next block or
// flush, with a request to flush; never the host's own changes.
#include <gtest/gtest.h>

#include <vector>

#include "clap_test_host.h"
#include "gui/toolkit/view.h"

namespace {

using namespace clap_test;
using in_process::Stereo;

constexpr std::uint32_t kBlock = 256;
constexpr Pushed kBeginGain{clap::kEventParamGestureBegin, 1, 0};
constexpr Pushed kEndGain{clap::kEventParamGestureEnd, 1, 0};

// A drag of the Gain knob up to 2.0, released.
void DragGain(const Plugin& zeft) {
  const AEffect* effect = zeft.Instance().effect();
  in_process::DragUp(effect, 94, 250, 40);
  in_process::ReleaseAt(effect, 94, 210);
}

void ExpectOneGainGesture(const std::vector<Pushed>& events) {
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), kBeginGain);
  EXPECT_EQ(events.back(), kEndGain);
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].type, clap::kEventParamValue);
    EXPECT_EQ(events[i].parameter, 1u);
  }
  EXPECT_FLOAT_EQ(static_cast<float>(events[events.size() - 2].value), 2.0f);
}

TEST(ClapGestures, ADragReachesTheHostInTheNextBlock) {
  Plugin zeft;
  ASSERT_TRUE(zeft.Activate(48000.0, kBlock));
  ASSERT_TRUE(zeft.Instance().openEditor(nullptr));
  const std::size_t requests = FlushRequests();
  DragGain(zeft);
  EXPECT_GT(FlushRequests(), requests);

  const Stereo music = in_process::Music(kBlock);
  Stereo out{std::vector<float>(kBlock), std::vector<float>(kBlock)};
  OutputList told;
  EventList echoes;
  echoes.Add(1, 0, 7.0);  // the host's own change, set meanwhile
  ASSERT_EQ(zeft.Process(music.left.data(), music.right.data(), out.left.data(), out.right.data(),
                         kBlock, echoes.list(), told.list()),
            clap::kProcessContinue);
  ExpectOneGainGesture(told.events);

  OutputList later;
  zeft.Process(music.left.data(), music.right.data(), out.left.data(), out.right.data(), kBlock,
               nullptr, later.list());
  EXPECT_TRUE(later.events.empty());  // told once; the host's 7.0 not at all
  EXPECT_EQ(zeft.Value(1), 7.0);
  zeft.Instance().closeEditor();
}

// Not active, the host flushes: the gesture goes out there. A host that
// takes only part of it gets the rest at its next flush, in order.
TEST(ClapGestures, AFlushTellsTheRestWhenTheHostTookPart) {
  Plugin zeft;
  ASSERT_TRUE(zeft.Instance().openEditor(nullptr));
  DragGain(zeft);
  const EventList none;
  OutputList first(2);
  zeft.Flush(none, first.list());
  ASSERT_EQ(first.events.size(), 2u);
  OutputList rest;
  zeft.Flush(none, rest.list());
  std::vector<Pushed> all = first.events;
  all.insert(all.end(), rest.events.begin(), rest.events.end());
  ExpectOneGainGesture(all);
  EXPECT_EQ(zeft.Value(1), 2.0);
  zeft.Instance().closeEditor();
}

}  // namespace
