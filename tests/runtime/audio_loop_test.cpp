// SPDX-License-Identifier: GPL-3.0-or-later
// The audio loop: block hook once per call, sample hook once per frame,
// both sample precisions, in-place buffers.
#include <gtest/gtest.h>

#include <vector>

#include "plugin/bridge.h"
#include "plugin/cvest.h"
#include "runtime/quon.h"
#include "support/fake_host.h"

namespace {

// Doubles every sample and remembers what the hooks saw.
class Doubler : public TQuon {
 public:
  // ChannelCount is set before the plugin is created around this effect.
  explicit Doubler(int channels) { ChannelCount = channels; }
  void DoBlock() override {
    ++blocks;
    blockStart = {SampleChannels[0], SampleChannels[1]};
  }
  // Records the input before doubling; the doubled values are what the loop writes out.
  void DoSample() override {
    ++samples;
    seen.push_back(SampleChannels[0]);
    for (int c = 0; c < ChannelCount; ++c) SampleChannels[c] *= 2.0;
  }
  int blocks = 0;
  int samples = 0;
  std::vector<double> seen;
  std::vector<double> blockStart;
};

class AudioLoopTest : public testing::Test {
 protected:
  // Create receives the effect, and SetHost links it back to the plugin; TearDown deletes only
  // plugin.
  Doubler& Make(int channels) {
    effect = new Doubler(channels);
    plugin = CVeST::Create(effect, MakeVeSTCallbacks(), host.callback(), 1, 0);
    effect->SetHost(plugin);
    return *effect;
  }
  void TearDown() override { delete plugin; }

  FakeHost host;
  Doubler* effect = nullptr;
  CVeST* plugin = nullptr;
};

TEST_F(AudioLoopTest, ZeroFramesRunsOnlyTheBlockHook) {
  Doubler& doubler = Make(2);
  float left[1] = {9.0f}, right[1] = {9.0f};
  float* io[2] = {left, right};
  // Zero and negative frame counts, even with null buffers, still run the block hook once each,
  // but no sample hook.
  plugin->processReplacing(io, io, 0);
  plugin->processDoubleReplacing(nullptr, nullptr, -5);
  EXPECT_EQ(doubler.blocks, 2);
  EXPECT_EQ(doubler.samples, 0);
  EXPECT_EQ(left[0], 9.0f);
}

TEST_F(AudioLoopTest, FloatSamplesWidenExactlyAndNarrowToNearest) {
  Doubler& doubler = Make(2);
  float inLeft[2] = {0.1f, 1.0f / 3.0f}, inRight[2] = {0.0f, 0.0f};
  float outLeft[2] = {}, outRight[2] = {};
  float* in[2] = {inLeft, inRight};
  float* out[2] = {outLeft, outRight};
  plugin->processReplacing(in, out, 2);
  // 0.1f widened to double is exactly 0.10000000149011612, not 0.1.
  EXPECT_EQ(doubler.seen[0], 0.10000000149011612);
  EXPECT_EQ(outLeft[1], static_cast<float>(2.0 * static_cast<double>(1.0f / 3.0f)));
}

TEST_F(AudioLoopTest, InPlaceBuffersAreReadBeforeWritten) {
  Make(2);
  double left[3] = {1, 2, 3}, right[3] = {-1, -2, -3};
  double* io[2] = {left, right};
  // Input and output are the same arrays, so each frame must be read before it is written: left[2]
  // = 3 becomes 6.
  plugin->processDoubleReplacing(io, io, 3);
  EXPECT_EQ(left[2], 6.0);
  EXPECT_EQ(right[0], -2.0);
}

TEST_F(AudioLoopTest, ABlockStartsWithThePreviousBlocksLastOutputFrame) {
  Doubler& doubler = Make(2);
  double left[2] = {0.25, 0.5}, right[2] = {-0.25, -0.5};
  double* io[2] = {left, right};
  plugin->processDoubleReplacing(io, io, 2);
  // The first block starts from zeros; the second starts from the first block's last outputs, 0.5
  // × 2 and -0.5 × 2.
  EXPECT_EQ(doubler.blockStart, (std::vector<double>{0.0, 0.0}));
  plugin->processDoubleReplacing(io, io, 1);
  EXPECT_EQ(doubler.blockStart, (std::vector<double>{1.0, -1.0}));
}

TEST_F(AudioLoopTest, OtherChannelCountsUseTheGeneralLoop) {
  Doubler& doubler = Make(3);
  float a[2] = {1, 2}, b[2] = {3, 4}, c[2] = {5, 6};
  float* io[3] = {a, b, c};
  // With three channels, every channel is still doubled: c[1] = 6 becomes 12.
  plugin->processReplacing(io, io, 2);
  EXPECT_EQ(doubler.samples, 2);
  EXPECT_EQ(c[1], 12.0f);
  EXPECT_EQ(a[0], 2.0f);
}

TEST_F(AudioLoopTest, MissingBuffersProcessNothing) {
  Doubler& doubler = Make(2);
  float left[4] = {};
  float* partial[2] = {left, nullptr};
  // One null channel pointer, or a null array, processes no frames, but the block hook still runs
  // once per call.
  plugin->processReplacing(partial, partial, 4);
  plugin->processReplacing(nullptr, nullptr, 4);
  EXPECT_EQ(doubler.samples, 0);
  EXPECT_EQ(doubler.blocks, 2);
}

}  // namespace
