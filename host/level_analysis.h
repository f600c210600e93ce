// SPDX-License-Identifier: GPL-3.0-or-later
// Levels of a render measured from the audio alone: peak and RMS of the
// input and the output, and how far the gain the output got varied over
// 50 ms windows. A host cannot read a plug-in's own meter, so gain
// reduction is worked out from the audio.
#pragma once

#include <string>
#include <vector>

namespace host {

struct Levels {
  double peakDb = 0.0;  // dBFS; -inf for silence
  double rmsDb = 0.0;   // dBFS over every sample of every channel
};

struct LevelComparison {
  Levels input;
  Levels output;
  // Output RMS over input RMS, per 50 ms window with input above -50 dBFS.
  double mostGainDb = 0.0;
  double leastGainDb = 0.0;
  // mostGainDb - leastGainDb: the gain reduction of the most reduced window
  // relative to the least reduced one, with make-up gain cancelled out.
  double largestReductionDb = 0.0;
  double reductionAtSeconds = 0.0;  // start of the most reduced window
  int windows = 0;                  // windows that counted
};

inline constexpr double kLevelWindowSeconds = 0.05;

// One window of a render.
struct LevelWindow {
  double seconds = 0.0;   // where the window starts
  double inputDb = 0.0;   // RMS, dBFS; -inf for silence
  double outputDb = 0.0;
  // A whole window whose input lies above -50 dBFS: only these say anything
  // about the gain the output got.
  bool counted = false;
};

struct LevelTimeline {
  std::vector<LevelWindow> windows;
  Levels input;
  Levels output;
};

// Both read in step; they must share the sample rate. Throw HostError.
LevelTimeline ReadLevelTimeline(const std::string& input, const std::string& output);
LevelComparison CompareLevels(const std::string& input, const std::string& output);

}  // namespace host
