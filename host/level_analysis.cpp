// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/level_analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/audio_file.h"
#include "host/host_error.h"

namespace host {
namespace {

constexpr double kQuietestWindowDb = -50.0;

double Decibels(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

class LevelMeter {
 public:
  void Add(const double* interleaved, sf_count_t frames, int channels) {
    const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < count; ++i) {
      sumOfSquares_ += interleaved[i] * interleaved[i];
      peak_ = std::max(peak_, std::abs(interleaved[i]));
    }
    samples_ += count;
  }
  double RmsDb() const {
    return samples_ == 0 ? Decibels(0.0) : Decibels(std::sqrt(sumOfSquares_ / samples_));
  }
  Levels Result() const { return {Decibels(peak_), RmsDb()}; }

 private:
  double sumOfSquares_ = 0.0;
  double peak_ = 0.0;
  std::size_t samples_ = 0;
};

// One window of a file, also counted into the whole file's meter.
class WindowedFile {
 public:
  WindowedFile(const std::string& path, sf_count_t windowFrames)
      : reader_(path),
        block_(static_cast<std::size_t>(windowFrames * reader_.format().channels)),
        windowFrames_(windowFrames) {}

  const SoundFileReader& reader() const { return reader_; }
  // Reads the next window; returns its frame count (0 at the end) and its RMS.
  sf_count_t Next(double& rmsDb) {
    const sf_count_t frames = reader_.Read(block_.data(), windowFrames_);
    LevelMeter window;
    window.Add(block_.data(), frames, reader_.format().channels);
    whole_.Add(block_.data(), frames, reader_.format().channels);
    rmsDb = window.RmsDb();
    return frames;
  }
  Levels Result() const { return whole_.Result(); }

 private:
  SoundFileReader reader_;
  std::vector<double> block_;
  sf_count_t windowFrames_;
  LevelMeter whole_;
};

}  // namespace

LevelTimeline ReadLevelTimeline(const std::string& input, const std::string& output) {
  const int rate = SoundFileReader(input).format().sampleRate;
  const auto windowFrames = static_cast<sf_count_t>(rate * kLevelWindowSeconds);
  WindowedFile in(input, windowFrames), out(output, windowFrames);
  if (out.reader().format().sampleRate != rate) {
    throw HostError(input + " and " + output + " have different sample rates");
  }
  LevelTimeline timeline;
  for (sf_count_t start = 0;; start += windowFrames) {
    LevelWindow window;
    window.seconds = static_cast<double>(start) / rate;
    const sf_count_t inFrames = in.Next(window.inputDb);
    const sf_count_t outFrames = out.Next(window.outputDb);
    if (inFrames == 0 && outFrames == 0) break;
    window.counted = inFrames == windowFrames && outFrames == windowFrames &&
                     window.inputDb >= kQuietestWindowDb;
    timeline.windows.push_back(window);
  }
  timeline.input = in.Result();
  timeline.output = out.Result();
  return timeline;
}

LevelComparison CompareLevels(const std::string& input, const std::string& output) {
  const LevelTimeline timeline = ReadLevelTimeline(input, output);
  LevelComparison result;
  result.mostGainDb = -std::numeric_limits<double>::infinity();
  result.leastGainDb = std::numeric_limits<double>::infinity();
  for (const LevelWindow& window : timeline.windows) {
    if (!window.counted) continue;
    const double gain = window.outputDb - window.inputDb;
    ++result.windows;
    result.mostGainDb = std::max(result.mostGainDb, gain);
    if (gain < result.leastGainDb) {
      result.leastGainDb = gain;
      result.reductionAtSeconds = window.seconds;
    }
  }
  result.input = timeline.input;
  result.output = timeline.output;
  result.largestReductionDb = result.windows > 0 ? result.mostGainDb - result.leastGainDb : 0.0;
  return result;
}

}  // namespace host
