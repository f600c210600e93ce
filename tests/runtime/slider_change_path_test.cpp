// SPDX-License-Identifier: GPL-3.0-or-later
// When a change waits for the audio thread's next block and when the
// changing thread applies it at once, with the clock the audio thread
// reads only now and then.
#include "runtime/slider_change_path.h"

#include <gtest/gtest.h>

namespace {

class SliderChangePathTest : public testing::Test {
 protected:
  void SetUp() override { path.SetProcessing(true); }

  // A block of `frames` at the clock's time; true when it read the clock.
  bool Block(std::int32_t frames) {
    const int before = reads;
    path.BlockStarts(frames, [this] {
      ++reads;
      return now;
    });
    path.ApplyPending([this] { ++applied; });
    return reads != before;
  }
  // A change on another thread; true when that thread applied it.
  bool Change() {
    const int before = applied;
    path.Changed([this] { ++applied; }, now);
    return applied != before;
  }

  SliderChangePath path;
  std::int64_t now = 1000;
  int reads = 0;
  int applied = 0;
};

TEST_F(SliderChangePathTest, TheClockIsReadAtTheFirstBlockThenOnceEnoughFramesPassed) {
  EXPECT_TRUE(Block(16));
  int read = 0;
  for (int block = 1; block <= SliderChangePath::kFramesBetweenClockReads / 16; ++block) {
    read += Block(16) ? 1 : 0;
  }
  EXPECT_EQ(read, 1);
  EXPECT_TRUE(Block(SliderChangePath::kFramesBetweenClockReads));  // a large block reads each time
  path.SetProcessing(true);  // a resume waits for a first block again
  EXPECT_TRUE(Block(16));
}

TEST_F(SliderChangePathTest, AChangeWaitsForTheBlockWhileBlocksComeAndAppliesOnceTheyStop) {
  EXPECT_TRUE(Change());  // resumed, no block yet
  Block(16);
  now += SliderChangePath::kAudioPauseMilliseconds - 1;
  EXPECT_FALSE(Change());
  Block(16);  // takes it
  EXPECT_EQ(applied, 2);
  now += 1;  // no clock read since: the blocks count as stopped
  EXPECT_TRUE(Change());
}

TEST_F(SliderChangePathTest, BlocksThatKeepComingKeepTheAudioThreadTheApplier) {
  Block(16);
  for (int block = 0; block < 10 * SliderChangePath::kFramesBetweenClockReads / 16; ++block) {
    now += 1;  // 16 frames at 16 kHz a millisecond
    Block(16);
  }
  EXPECT_FALSE(Change());
}

}  // namespace
