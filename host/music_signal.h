// SPDX-License-Identifier: GPL-3.0-or-later
// A synthetic piece of music for demos and benchmarks: drums, bass, a pad
// and a lead at 120 bpm, with a quiet intro and verses and loud choruses,
// so that a leveller has plenty to even out. The same call always gives
// the same samples.
#pragma once

#include <vector>

namespace host {

struct StereoSignal {
  int sampleRate = 0;
  std::vector<double> left;
  std::vector<double> right;
};

// About 20 seconds of the piece at 48 kHz; peaks at -1 dBFS.
StereoSignal GenerateMusic(int sampleRate);

}  // namespace host
