// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/block_processor.h"

#include <array>

namespace host {
namespace {

// This runs in the constructor's initializer list, so a channel count outside 1 to 2 throws before
// any buffer is allocated.
int SourceChannels(int channels) {
  if (channels < 1 || channels > kMaxSourceChannels) {
    throw HostError("zeft-host renders mono and stereo audio, not " + std::to_string(channels) +
                    " channels");
  }
  return channels;
}

int OutputsOf(const Plugin& plugin, bool doublePrecision) {
  if (plugin.effect().numOutputs < 1) throw HostError(plugin.path() + " has no audio outputs");
  CheckPrecision(plugin, doublePrecision);
  return plugin.effect().numOutputs;
}

}  // namespace

// Only the buffer pair for the chosen precision gets channels; the other pair has zero channels
// and so holds no samples. output_ holds one interleaved block of the plug-in's outputs.
BlockProcessor::BlockProcessor(Plugin& plugin, int fileChannels, int blockSize,
                               bool doublePrecision)
    : plugin_(plugin),
      fileChannels_(SourceChannels(fileChannels)),
      outputCount_(OutputsOf(plugin, doublePrecision)),
      doublePrecision_(doublePrecision),
      floatInputs_(doublePrecision ? 0 : plugin.effect().numInputs, blockSize),
      floatOutputs_(doublePrecision ? 0 : outputCount_, blockSize),
      doubleInputs_(doublePrecision ? plugin.effect().numInputs : 0, blockSize),
      doubleOutputs_(doublePrecision ? outputCount_ : 0, blockSize),
      output_(static_cast<std::size_t>(blockSize) * static_cast<std::size_t>(outputCount_)) {}

double* BlockProcessor::Process(const double* interleaved, int frames) {
  if (doublePrecision_) {
    Run(interleaved, frames, doubleInputs_, doubleOutputs_);
  } else {
    Run(interleaved, frames, floatInputs_, floatOutputs_);
  }
  return output_.data();
}

template <typename Sample>
void BlockProcessor::Run(const double* interleaved, int frames, ChannelBuffers<Sample>& inputs,
                         ChannelBuffers<Sample>& outputs) {
  // This is large enough because the constructor limits fileChannels_ to kMaxSourceChannels.
  std::array<Sample, kMaxSourceChannels> frame{};
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < fileChannels_; ++c) {
      // The index is interleaved, frame-major. For example, stereo frame 3, channel 1 reads index
      // 7.
      frame[static_cast<std::size_t>(c)] = static_cast<Sample>(interleaved[i * fileChannels_ + c]);
    }
    RouteFrame(frame.data(), fileChannels_, inputs, static_cast<std::size_t>(i));
  }
  // frames must not exceed the blockSize given to the constructor, since every buffer was sized
  // for it.
  plugin_.Process(inputs.pointers(), outputs.pointers(), static_cast<VstInt32>(frames));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < outputCount_; ++c) {
      // The planar outputs are interleaved back in the same frame-major order and widened to
      // double.
      output_[static_cast<std::size_t>(i * outputCount_ + c)] = outputs.channel(c)[i];
    }
  }
}

}  // namespace host
