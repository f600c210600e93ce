// SPDX-License-Identifier: GPL-3.0-or-later
// Planar sample buffers in the shape processReplacing takes: one array per
// channel and an array of pointers to them.
#pragma once

#include <algorithm>
#include <vector>

namespace host {

template <typename Sample>
class ChannelBuffers {
 public:
  ChannelBuffers(int channels, int frames)
      : samples_(static_cast<std::size_t>(channels) * static_cast<std::size_t>(frames)),
        pointers_(static_cast<std::size_t>(channels)) {
    for (std::size_t c = 0; c < pointers_.size(); ++c) {
      pointers_[c] = samples_.data() + c * static_cast<std::size_t>(frames);
    }
  }

  int channels() const { return static_cast<int>(pointers_.size()); }
  Sample* channel(int c) { return pointers_[static_cast<std::size_t>(c)]; }
  Sample** pointers() { return pointers_.data(); }

 private:
  std::vector<Sample> samples_;
  std::vector<Sample*> pointers_;
};

// Sources are mono or stereo.
inline constexpr int kMaxSourceChannels = 2;

// How one frame of a mono or stereo source feeds a plug-in's inputs: a mono
// source feeds the first two, a one-input plug-in gets the mix of a stereo
// source, and inputs beyond two (a side chain) get silence.
template <typename Sample>
void RouteFrame(const Sample* frame, int sourceChannels, ChannelBuffers<Sample>& inputs,
                std::size_t at) {
  const int count = inputs.channels();
  if (count == 1) {
    inputs.channel(0)[at] = sourceChannels == 1 ? frame[0] : (frame[0] + frame[1]) / 2;
    return;
  }
  for (int c = 0; c < count; ++c) {
    inputs.channel(c)[at] = c < 2 ? frame[std::min(c, sourceChannels - 1)] : Sample{};
  }
}

}  // namespace host
