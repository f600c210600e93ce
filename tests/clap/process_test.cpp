// SPDX-License-Identifier: GPL-3.0-or-later
// Blocks as a CLAP host gives them: parameter values at their frames,
// both sample sizes, blocks of no frames, and activations at several rates
// and block sizes, all against the VST 2.4 build and fresh instances.
#include <gtest/gtest.h>

#include <vector>

#include "clap_test_host.h"

namespace {

using namespace clap_test;
using in_process::Stereo;

constexpr std::uint32_t kFrames = 1024;

struct Change {
  clap::Id parameter;
  std::uint32_t frame;
  double plain;
  float normalised;  // what a VST 2.4 host sets for it
};

// Values at frames 0, 100 and 333 of one block sound from their own frames:
// as VST 2.4 given the same values between parts of those lengths.
TEST(ClapProcess, ValuesApplyAtTheirOwnFrames) {
  const Stereo music = in_process::Music(kFrames);
  const std::vector<Change> changes = {{1, 0, 3.0, 0.3f},   {0, 100, 8.0, 0.8f},
                                       {1, 100, 6.5, 0.65f}, {0, 333, 2.0, 0.2f},
                                       {4, 333, 2.0, 1.0f}};
  Plugin zeft;
  ASSERT_TRUE(zeft.Activate(48000.0, kFrames));
  EventList events;
  for (const Change& c : changes) events.Add(c.parameter, c.frame, c.plain);
  Stereo pointed{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  ASSERT_EQ(zeft.Process(music.left.data(), music.right.data(), pointed.left.data(),
                         pointed.right.data(), kFrames, events.list()),
            clap::kProcessContinue);

  const in_process::Vst2 vst;
  vst.Start(48000.0f, kFrames);
  Stereo parts{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  for (std::size_t p = 0; p < changes.size();) {
    const std::uint32_t from = changes[p].frame;
    for (; p < changes.size() && changes[p].frame == from; ++p) {
      vst.effect->setParameter(vst.effect, static_cast<VstInt32>(changes[p].parameter),
                               changes[p].normalised);
    }
    const std::uint32_t to = p < changes.size() ? changes[p].frame : kFrames;
    vst.Process(&music.left[from], &music.right[from], &parts.left[from], &parts.right[from],
                static_cast<int>(to - from));
  }
  EXPECT_TRUE(pointed == parts);
  EXPECT_EQ(zeft.Value(0), 2.0);
  EXPECT_EQ(zeft.Value(4), 2.0);
}

// Values in another namespace are not ZEFT's: the block sounds as one
// without them.
TEST(ClapProcess, EventsOfAnotherNamespaceAreIgnored) {
  const Stereo music = in_process::Music(kFrames);
  Plugin zeft, plain;
  ASSERT_TRUE(zeft.Activate(48000.0, kFrames));
  ASSERT_TRUE(plain.Activate(48000.0, kFrames));
  EventList events;
  events.Add(0, 10, 9.0, /*space=*/7);
  events.Add(4, 20, 0.0, /*space=*/7);
  Stereo out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  zeft.Process(music.left.data(), music.right.data(), out.left.data(), out.right.data(), kFrames,
               events.list());
  EXPECT_TRUE(out == plain.Render(music, kFrames));
  EXPECT_EQ(zeft.Value(0), 0.0);
}

// A block of no frames carries only values: they apply, and nothing is
// read or written.
TEST(ClapProcess, ABlockOfNoFramesAppliesItsValues) {
  Plugin zeft;
  ASSERT_TRUE(zeft.Activate(48000.0, kFrames));
  EventList events;
  events.Add(2, 0, 9.0);
  EXPECT_EQ(zeft.Process(static_cast<const float*>(nullptr), nullptr, nullptr, nullptr, 0,
                         events.list()),
            clap::kProcessContinue);
  EXPECT_EQ(zeft.Value(2), 9.0);
}

// 32-bit blocks sound as the VST 2.4 build's, 64-bit blocks as its double
// entry's; and a continuous render does not depend on the block size.
TEST(ClapProcess, BothSampleSizesSoundAsTheVst2Build) {
  const Stereo music = in_process::Music(8192);
  Plugin zeft;
  ASSERT_TRUE(zeft.Activate(48000.0, 512));
  const in_process::Vst2 vst;
  vst.Start(48000.0f, 512);
  EXPECT_TRUE(zeft.Render(music, 512) == vst.Render(music, 512));

  Plugin zeft64;
  ASSERT_TRUE(zeft64.Activate(48000.0, 512));
  const in_process::Vst2 vst64;
  vst64.Start(48000.0f, 512);
  const std::vector<double> left(music.left.begin(), music.left.end());
  const std::vector<double> right(music.right.begin(), music.right.end());
  for (std::size_t at = 0; at < left.size(); at += 512) {
    double out[2][512], expected[2][512];
    ASSERT_EQ(zeft64.Process(&left[at], &right[at], out[0], out[1], 512), clap::kProcessContinue);
    double* in[] = {const_cast<double*>(&left[at]), const_cast<double*>(&right[at])};
    double* ref[] = {expected[0], expected[1]};
    vst64.effect->processDoubleReplacing(vst64.effect, in, ref, 512);
    ASSERT_EQ(std::vector<double>(out[0], out[0] + 512), std::vector<double>(ref[0], ref[0] + 512));
    ASSERT_EQ(std::vector<double>(out[1], out[1] + 512), std::vector<double>(ref[1], ref[1] + 512));
  }
}

// After a second of music, a deactivation and an activation (at any rate
// and largest block), or a reset, ZEFT sounds as a fresh instance given
// the same state: the history goes, the controls stay.
TEST(ClapProcess, EachActivationAndResetStartsFromAFreshHistory) {
  struct Case {
    double rate;
    std::uint32_t block;
    bool reset;  // reset() while active, instead of deactivate and activate
  };
  const Case cases[] = {{44100, 64, false},  {48000, 512, false}, {96000, 4096, false},
                        {22050, 33, false},  {48000, 256, true},  {192000, 1024, true}};
  const Stereo music = in_process::Music(48000);
  const Stereo next = in_process::Music(4096, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.block << (c.reset ? ", reset" : ""));
    Plugin zeft;
    ASSERT_TRUE(zeft.Load(in_process::ChunkOf({8, 5, 3, 10, 2})));
    ASSERT_TRUE(zeft.Activate(48000.0, 512));
    zeft.Render(music, 512);
    if (c.reset) {
      zeft.Deactivate();
      ASSERT_TRUE(zeft.Activate(c.rate, c.block));
      zeft.Render(music, static_cast<int>(c.block));
      zeft.plugin->reset(zeft.plugin);
    } else {
      zeft.Deactivate();
      ASSERT_TRUE(zeft.Activate(c.rate, c.block));
    }
    Plugin fresh;
    ASSERT_TRUE(fresh.Load(zeft.Save()));
    ASSERT_TRUE(fresh.Activate(c.rate, c.block));
    const Stereo heard = zeft.Render(next, static_cast<int>(c.block));
    EXPECT_TRUE(heard == fresh.Render(next, static_cast<int>(c.block)));
    EXPECT_TRUE(in_process::AllFinite(heard));
  }
}

// Blocks the plug-in cannot take are refused, not read.
TEST(ClapProcess, BlocksWithoutStereoBuffersAreErrors) {
  Plugin zeft;
  ASSERT_TRUE(zeft.Activate(48000.0, 64));
  float samples[2][64] = {};
  float* channels[] = {samples[0], samples[1]};
  clap::AudioBuffer mono{channels, nullptr, 1, 0, 0};
  clap::AudioBuffer stereo{channels, nullptr, 2, 0, 0};
  clap::AudioBuffer empty{nullptr, nullptr, 2, 0, 0};
  struct Case {
    const clap::AudioBuffer* in;
    std::uint32_t inCount;
    clap::AudioBuffer* out;
    std::uint32_t outCount;
  };
  const Case cases[] = {{&mono, 1, &stereo, 1}, {&stereo, 1, &mono, 1}, {nullptr, 0, &stereo, 1},
                        {&stereo, 1, nullptr, 0}, {&empty, 1, &stereo, 1}, {&stereo, 1, &empty, 1}};
  for (const Case& c : cases) {
    const clap::Process block{-1, 64, nullptr, c.in, c.out, c.inCount, c.outCount, nullptr, nullptr};
    EXPECT_EQ(zeft.plugin->process(zeft.plugin, &block), clap::kProcessError);
  }
  EXPECT_EQ(zeft.plugin->process(zeft.plugin, nullptr), clap::kProcessError);
}

}  // namespace
