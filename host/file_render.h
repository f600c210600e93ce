// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an audio file through a plug-in, block by block, into an output
// file that appears complete or not at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/audio_file.h"
#include "host/plugin_setup.h"
#include "host/progress.h"

namespace host {

// The plug-in's state and settings are applied after it is resumed.
struct RenderRequest : PluginSetup {
  std::string input;
  std::string output;
  int blockSize = 512;
  bool doublePrecision = false;  // processDoubleReplacing instead of processReplacing
  int sampleFormat = 0;          // SF_FORMAT_* subtype of the output; 0 keeps the input's
};

struct RenderReport {
  std::string effectName;
  std::vector<AppliedSetting> settings;
  AudioFormat format;  // of the output
  std::int64_t frames = 0;
};

// The file's one or two channels feed the plug-in's first two inputs (a
// mono file feeds both; a one-input plug-in gets the mix of a stereo file);
// further inputs, such as a side chain, get silence. The output has one
// channel per plug-in output at the input's rate. Throws HostError.
RenderReport RenderFile(const RenderRequest& request, RenderProgress& progress);

}  // namespace host
