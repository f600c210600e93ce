// SPDX-License-Identifier: GPL-3.0-or-later
// The state through the host's streams: the VST 2.4 chunk's bytes, moved a
// few bytes a call as some hosts' streams do, and bytes that are not
// ZEFT's refused with the plug-in left as it was.
#include <gtest/gtest.h>

#include <vector>

#include "clap_test_host.h"

namespace {

using namespace clap_test;

// A stream that moves this many bytes a call.
constexpr std::size_t kPiece = 7;

TEST(ClapState, TheVst2ChunkThroughStreamsOfSevenBytesACall) {
  const Plugin zeft;
  const in_process::Vst2 vst;
  vst.Dispatch(effOpen);
  const std::vector<std::uint8_t> chunk = in_process::ChunkOf({8, 5, 3, 10, 2});
  ASSERT_NE(vst.Restore(chunk), 0);

  MemoryInput in(vst.Save(), kPiece);
  ASSERT_TRUE(zeft.state->load(zeft.plugin, in.stream()));
  const std::size_t size = vst.Save().size();
  EXPECT_EQ(in.calls, (size + kPiece - 1) / kPiece + 1);  // every piece, then the end
  EXPECT_EQ(zeft.Value(0), 8.0);
  EXPECT_EQ(zeft.Value(4), 2.0);

  MemoryOutput out(kPiece);
  ASSERT_TRUE(zeft.state->save(zeft.plugin, out.stream()));
  EXPECT_EQ(out.calls, (size + kPiece - 1) / kPiece);
  EXPECT_EQ(out.bytes, vst.Save());
}

TEST(ClapState, SaveLoadSaveGivesTheSameBytes) {
  const Plugin zeft;
  const Plugin other;
  EventList events;
  events.Add(1, 0, 4.2);
  events.Add(3, 0, 0.7);
  zeft.Flush(events);
  const std::vector<std::uint8_t> saved = zeft.Save(kPiece);
  ASSERT_FALSE(saved.empty());
  ASSERT_TRUE(other.Load(saved, kPiece));
  EXPECT_EQ(other.Save(kPiece), saved);
  EXPECT_EQ(other.Save(), saved);
}

// Foreign bytes (too short, another marker, nothing at all, a stream that
// fails or never ends) are refused, and the state stays.
TEST(ClapState, BytesThatAreNotZeftsAreRefusedAndChangeNothing) {
  const Plugin zeft;
  EventList events;
  events.Add(0, 0, 6.0);
  zeft.Flush(events);
  const std::vector<std::uint8_t> before = zeft.Save();

  std::vector<std::uint8_t> otherMarker = in_process::ChunkOf({1, 1, 1, 1, 1});
  otherMarker[0] ^= 0xFF;
  const std::vector<std::vector<std::uint8_t>> garbage = {
      {}, {1, 2, 3}, otherMarker, std::vector<std::uint8_t>(24, 0xAB),
      std::vector<std::uint8_t>(200000, 0)};
  for (const auto& bytes : garbage) {
    EXPECT_FALSE(zeft.Load(bytes, kPiece)) << bytes.size() << " bytes";
    EXPECT_EQ(zeft.Save(), before);
  }

  clap::InputStream failing{nullptr, [](const clap::InputStream*, void*, std::uint64_t) {
                              return std::int64_t{-1};
                            }};
  EXPECT_FALSE(zeft.state->load(zeft.plugin, &failing));
  EXPECT_FALSE(zeft.state->load(zeft.plugin, nullptr));
  EXPECT_EQ(zeft.Save(), before);
}

// A stream that takes nothing, or reports an error, fails the save.
TEST(ClapState, ASaveFailsWhenTheStreamTakesNoMore) {
  const Plugin zeft;
  for (const std::int64_t answer : {std::int64_t{0}, std::int64_t{-1}}) {
    static std::int64_t given;
    given = answer;
    clap::OutputStream stuck{nullptr, [](const clap::OutputStream*, const void*, std::uint64_t) {
                               return given;
                             }};
    EXPECT_FALSE(zeft.state->save(zeft.plugin, &stuck)) << answer;
  }
  EXPECT_FALSE(zeft.state->save(zeft.plugin, nullptr));
}

}  // namespace
