// SPDX-License-Identifier: GPL-3.0-or-later
// Renders an audio file through a plug-in, block by block, into an output
// that appears complete or not at all, measuring both on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/audio_format.h"
#include "host/level_analysis.h"
#include "host/plugin_setup.h"
#include "host/progress.h"

namespace host {

// The plug-in's state and settings are applied after it is resumed.
struct RenderRequest : PluginSetup {
  std::string input;   // "-" reads standard input
  std::string output;  // "-" writes standard output
  int blockSize = 512;
  bool doublePrecision = false;  // processDoubleReplacing instead of processReplacing
  int sampleFormat = 0;          // SF_FORMAT_* subtype of the output; 0 chooses one
  std::string type;              // the output's file type as an extension, over the path's
  double quality = -1.0;         // 0 to 1 for lossy output; negative: the library's default
  bool dither = true;            // TPDF dither where integer output loses resolution
  double preRollSeconds = 0.0;   // input run through the plug-in once, unheard, first
  bool strict = false;           // a damaged input or faulty samples are errors, not warnings
  bool replace = false;          // an existing output file may be replaced (--force)
  bool analysis = true;          // measures the input and the output (--no-analysis skips it)
};

struct RenderReport {
  std::string effectName;
  std::vector<AppliedSetting> settings;
  AudioFormat format;  // of the output
  std::int64_t frames = 0;
  bool dithered = false;
  bool analysed = false;              // whether `levels` holds anything
  LevelTimeline levels;               // the input as read and the output as written
  std::vector<std::string> warnings;  // a damaged input, metadata the output cannot hold
};

// What can be checked before the plug-in runs: the input opens and is mono
// or stereo; the output is not the input, can be written where it goes, and
// in a format the library's encoder takes at the input's rate with
// `outputChannels` channels. Returns that format. Throws HostError.
AudioFormat CheckRender(const RenderRequest& request, int outputChannels);

// The file's one or two channels feed the plug-in's first two inputs (a
// mono file feeds both; a one-input plug-in gets the mix of a stereo file);
// further inputs, such as a side chain, get silence. The output has one
// channel per plug-in output at the input's rate. A file shorter than its
// header says is rendered as far as it goes, with a warning (an error when
// strict). Throws HostError.
RenderReport RenderFile(const RenderRequest& request, RenderProgress& progress);

}  // namespace host
