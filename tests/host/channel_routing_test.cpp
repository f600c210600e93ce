// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "host/channel_buffers.h"

namespace {

// Checks how RouteFrame spreads one interleaved input frame over a plug-in's inputs: each row
// gives the frame, the number of inputs and the value each input must hold at index 2. Stereo into
// mono averages, (0.25 − 0.5) / 2 = −0.125; mono goes to both of the first two inputs; inputs past
// the first two, such as a side chain, get 0.
struct Routing {
  const char* what;
  std::vector<float> frame;
  int pluginInputs;
  std::vector<float> expected;
};

class RouteFrameTest : public testing::TestWithParam<Routing> {};

TEST_P(RouteFrameTest, FeedsThePluginInputs) {
  const Routing& routing = GetParam();
  host::ChannelBuffers<float> inputs(routing.pluginInputs, 4);
  // Index 2 is set to 99 first, so any input RouteFrame leaves unwritten shows up as 99 and fails.
  for (int c = 0; c < routing.pluginInputs; ++c) inputs.channel(c)[2] = 99.0f;
  host::RouteFrame(routing.frame.data(), static_cast<int>(routing.frame.size()), inputs, 2);
  for (int c = 0; c < routing.pluginInputs; ++c) {
    EXPECT_EQ(inputs.channel(c)[2], routing.expected[c]) << routing.what << ", input " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RouteFrameTest,
    testing::Values(Routing{"stereo into stereo", {0.25f, -0.5f}, 2, {0.25f, -0.5f}},
                    Routing{"mono into stereo", {0.25f}, 2, {0.25f, 0.25f}},
                    Routing{"stereo into mono", {0.25f, -0.5f}, 1, {-0.125f}},
                    Routing{"mono into mono", {0.25f}, 1, {0.25f}},
                    Routing{"stereo into a side chain", {0.25f, -0.5f}, 3, {0.25f, -0.5f, 0.0f}},
                    Routing{"mono into a side chain", {0.25f}, 4, {0.25f, 0.25f, 0.0f, 0.0f}}));

}  // namespace
