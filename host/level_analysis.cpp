// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/level_analysis.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>

#include "host/audio_file.h"
#include "host/host_error.h"

namespace host {
namespace {

// Input windows whose RMS is below this are not counted for gain, because noise at that level says
// little about what the plug-in did.
constexpr double kQuietestWindowDb = -50.0;
constexpr sf_count_t kReadFrames = 4096;

// With no samples the RMS is silence: Decibels(0.0) gives minus infinity rather than dividing by
// zero.
double RmsDb(double sumOfSquares, std::int64_t samples) {
  return samples == 0 ? Decibels(0.0) : Decibels(std::sqrt(sumOfSquares / samples));
}

// Feeds a whole file to a meter.
SignalMeter Measure(SoundFileReader& reader) {
  const AudioFormat& format = reader.format();
  SignalMeter meter(format.sampleRate, format.channels);
  std::vector<double> block(static_cast<std::size_t>(kReadFrames * format.channels));
  // Reads until Read returns 0 frames, which ends the loop.
  while (const sf_count_t frames = reader.Read(block.data(), kReadFrames)) {
    meter.Add(block.data(), frames);
  }
  return meter;
}

}  // namespace

// The window length in frames: at 48000 Hz, 0.05 s is 2400 frames; the max with 1 keeps the length
// above zero at any rate.
SignalMeter::SignalMeter(int sampleRate, int channels)
    : sampleRate_(sampleRate),
      channels_(channels),
      windowFrames_(std::max<std::int64_t>(1, std::llround(sampleRate * kLevelWindowSeconds))),
      loudness_(sampleRate, channels) {}

void SignalMeter::Add(const double* interleaved, std::int64_t frames) {
  loudness_.Add(interleaved, frames);
  for (std::int64_t i = 0; i < frames; ++i) {
    // A new window opens only when a frame arrives and the last one is full. A block that ends
    // exactly on a window boundary therefore leaves no empty window, and framesInLastWindow_
    // always counts the newest window.
    if (windowSums_.empty() || framesInLastWindow_ == windowFrames_) {
      windowSums_.push_back(0.0);
      framesInLastWindow_ = 0;
    }
    double frameSum = 0.0;
    for (int c = 0; c < channels_; ++c) {
      const double x = interleaved[i * channels_ + c];
      frameSum += x * x;
      // A single peak across all channels.
      peak_ = std::max(peak_, std::abs(x));
    }
    windowSums_.back() += frameSum;
    sumOfSquares_ += frameSum;
    ++framesInLastWindow_;
  }
  // Counts samples rather than frames, so the RMS is taken over every sample of every channel.
  samples_ += frames * channels_;
}

Levels SignalMeter::Result() const {
  return {Decibels(peak_), RmsDb(sumOfSquares_, samples_), loudness_.Result()};
}

// Every window but the last holds windowFrames_ frames. 4000 frames at 48 kHz give a whole window
// of 2400 and a last one of 1600, which is marked not whole.
std::vector<SignalMeter::Window> SignalMeter::Windows() const {
  std::vector<Window> windows;
  for (std::size_t i = 0; i < windowSums_.size(); ++i) {
    const bool last = i + 1 == windowSums_.size();
    const std::int64_t frames = last ? framesInLastWindow_ : windowFrames_;
    windows.push_back({RmsDb(windowSums_[i], frames * channels_), frames == windowFrames_});
  }
  return windows;
}

LevelTimeline Timeline(const SignalMeter& input, const SignalMeter& output) {
  const std::vector<SignalMeter::Window> in = input.Windows();
  const std::vector<SignalMeter::Window> out = output.Windows();
  const double silence = -std::numeric_limits<double>::infinity();
  LevelTimeline timeline;
  // Runs over the longer of the two signals; the side that has ended gets minus infinity and is
  // never counted.
  for (std::size_t i = 0; i < std::max(in.size(), out.size()); ++i) {
    LevelWindow window;
    // Window times come from the input's rate and window length: window 3 with 2400 frames at
    // 48000 Hz starts at 0.15 s.
    window.seconds = static_cast<double>(static_cast<std::int64_t>(i) * input.windowFrames()) /
                     input.sampleRate();
    window.inputDb = i < in.size() ? in[i].rmsDb : silence;
    window.outputDb = i < out.size() ? out[i].rmsDb : silence;
    window.counted = i < in.size() && i < out.size() && in[i].whole && out[i].whole &&
                     window.inputDb >= kQuietestWindowDb;
    timeline.windows.push_back(window);
  }
  timeline.input = input.Result();
  timeline.output = output.Result();
  return timeline;
}

LevelComparison Compare(const LevelTimeline& timeline) {
  LevelComparison result;
  result.mostGainDb = -std::numeric_limits<double>::infinity();
  result.leastGainDb = std::numeric_limits<double>::infinity();
  for (const LevelWindow& window : timeline.windows) {
    if (!window.counted) continue;
    const double gain = window.outputDb - window.inputDb;
    ++result.windows;
    result.mostGainDb = std::max(result.mostGainDb, gain);
    // The comparison is strict, so among windows with equal least gain the earliest keeps
    // reductionAtSeconds.
    if (gain < result.leastGainDb) {
      result.leastGainDb = gain;
      result.reductionAtSeconds = window.seconds;
    }
  }
  result.input = timeline.input;
  result.output = timeline.output;
  // With no counted window, mostGainDb and leastGainDb stay at minus and plus infinity, and the
  // reduction is reported as 0.
  result.largestReductionDb = result.windows > 0 ? result.mostGainDb - result.leastGainDb : 0.0;
  return result;
}

LevelTimeline ReadLevelTimeline(const std::string& input, const std::string& output) {
  SoundFileReader in(input);
  SoundFileReader out(output);
  // Windows are lined up by index and timed by the input's rate, so differing rates would put
  // unrelated stretches of audio side by side.
  if (out.format().sampleRate != in.format().sampleRate) {
    throw HostError(input + " and " + output + " have different sample rates");
  }
  // The input is measured on a thread of its own while this one measures
  // the output; the task alone touches `in` and its meter until get()
  // hands the meter back (or rethrows what stopped it).
  std::future<SignalMeter> inputMeter =
      std::async(std::launch::async, [&in] { return Measure(in); });
  // Runs at the same time as the input's task; the two readers are separate objects, so neither
  // thread touches the other's.
  const SignalMeter outputMeter = Measure(out);
  // get() waits for the input's meter and rethrows any exception that stopped it.
  return Timeline(inputMeter.get(), outputMeter);
}

LevelComparison CompareLevels(const std::string& input, const std::string& output) {
  return Compare(ReadLevelTimeline(input, output));
}

}  // namespace host
