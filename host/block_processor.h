// SPDX-License-Identifier: GPL-3.0-or-later
// Runs interleaved file frames through a plug-in block by block, in the
// precision it is asked to process, and gathers its outputs interleaved.
#pragma once

#include <vector>

#include "host/channel_buffers.h"
#include "host/plugin_host.h"

namespace host {

class BlockProcessor {
 public:
  // Throws HostError when the plug-in has no outputs or cannot process in
  // the precision asked for.
  BlockProcessor(Plugin& plugin, int fileChannels, int blockSize, bool doublePrecision);

  int outputChannels() const { return outputCount_; }

  // Processes up to a block of frames of `fileChannels` channels each, fed
  // to the plug-in as RouteFrame describes. Returns the outputs, one sample
  // per plug-in output per frame, valid until the next call; the caller may
  // change them.
  double* Process(const double* interleaved, int frames);

 private:
  template <typename Sample>
  void Run(const double* interleaved, int frames, ChannelBuffers<Sample>& inputs,
           ChannelBuffers<Sample>& outputs);

  Plugin& plugin_;
  int fileChannels_;
  int outputCount_;
  bool doublePrecision_;
  ChannelBuffers<float> floatInputs_, floatOutputs_;
  ChannelBuffers<double> doubleInputs_, doubleOutputs_;
  std::vector<double> output_;
};

}  // namespace host
