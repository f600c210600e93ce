// SPDX-License-Identifier: GPL-3.0-or-later
// Levels of a render measured from the audio alone: peak, RMS and loudness
// of the input and the output, and how far the gain the output got varied
// over 50 ms windows. A host cannot read a plug-in's own meter, so gain
// reduction is worked out from the audio. The meters take the audio as it
// streams past, so a render measures itself on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/loudness_meter.h"

namespace host {

struct Levels {
  double peakDb = 0.0;  // dBFS; -inf for silence
  double rmsDb = 0.0;   // dBFS over every sample of every channel
  Loudness loudness;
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

// The levels of one signal, fed block by block.
class SignalMeter {
 public:
  SignalMeter(int sampleRate, int channels);

  void Add(const double* interleaved, std::int64_t frames);
  Levels Result() const;

  struct Window {
    double rmsDb;
    bool whole;  // not cut short by the end of the signal
  };
  std::vector<Window> Windows() const;
  int sampleRate() const { return sampleRate_; }
  std::int64_t windowFrames() const { return windowFrames_; }

 private:
  int sampleRate_;
  int channels_;
  std::int64_t windowFrames_;
  double peak_ = 0.0;
  double sumOfSquares_ = 0.0;
  std::int64_t samples_ = 0;
  std::vector<double> windowSums_;  // sum of squares of each window
  std::int64_t framesInLastWindow_ = 0;
  LoudnessMeter loudness_;
};

// The windows of an input and its render, which share the sample rate.
LevelTimeline Timeline(const SignalMeter& input, const SignalMeter& output);
LevelComparison Compare(const LevelTimeline& timeline);

// Both read in step; they must share the sample rate. Throw HostError.
LevelTimeline ReadLevelTimeline(const std::string& input, const std::string& output);
LevelComparison CompareLevels(const std::string& input, const std::string& output);

}  // namespace host
