// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds a started plug-in a signal block by block, in either precision, in
// place or out of place, and scans what comes out.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "host/channel_buffers.h"
#include "host/plugin_host.h"
#include "host/validator/test_signals.h"

namespace host::validator {

// What came out of one or more blocks.
struct OutputScan {
  std::int64_t frames = 0;
  std::int64_t nonFinite = 0;        // NaN or infinite samples
  std::int64_t firstNonFinite = -1;  // frame, counted from the driver's start
  double peak = 0.0;
  std::uint64_t digest = 0;  // of the output's bits, in order: equal output, equal digest

  void Merge(const OutputScan& other);
  bool Finite() const { return nonFinite == 0; }
  // "peak 0.50 (-6.0 dBFS)" or where the first NaN or infinity came out.
  std::string Describe() const;
};

// FNV-1a over the bytes, continuing from `digest`.
std::uint64_t DigestSamples(std::uint64_t digest, const void* samples, std::size_t bytes);

enum class Placement { kOutOfPlace, kInPlace };

const char* PlacementName(Placement placement);
bool CanProcessDouble(const Plugin& plugin);

template <typename Sample>
constexpr const char* PrecisionName() {
  return sizeof(Sample) == sizeof(float) ? "float" : "double";
}

template <typename Sample>
class AudioDriver {
 public:
  AudioDriver(Plugin& plugin, int maxFrames, Placement placement = Placement::kOutOfPlace)
      : plugin_(plugin),
        inputCount_(plugin.effect().numInputs),
        outputCount_(plugin.effect().numOutputs),
        inputs_(std::max(inputCount_, 0), std::max(maxFrames, 1)),
        outputs_(std::max(outputCount_, 0), std::max(maxFrames, 1)),
        outputPointers_(static_cast<std::size_t>(std::max(outputCount_, 0))) {
    for (int c = 0; c < outputCount_; ++c) {
      const bool shared = placement == Placement::kInPlace && c < inputCount_;
      outputPointers_[c] = shared ? inputs_.channel(c) : outputs_.channel(c);
    }
  }

  // Makes the next `frames` input frames of `signal` (at most maxFrames), and
  // fills the outputs that are not also inputs with NaN, so that a sample
  // the plug-in does not write shows.
  void Fill(const Signal& signal, int frames) {
    for (int c = 0; c < inputCount_; ++c) {
      Sample* samples = inputs_.channel(c);
      for (int i = 0; i < frames; ++i) samples[i] = static_cast<Sample>(signal(position_ + i, c));
    }
    for (int c = 0; c < outputCount_; ++c) {
      if (c < inputCount_ && outputPointers_[c] == inputs_.channel(c)) continue;
      std::fill_n(outputPointers_[c], frames, std::numeric_limits<Sample>::quiet_NaN());
    }
  }

  // Processes what Fill made; only the plug-in runs here, so it can be timed.
  void ProcessFilled(int frames) {
    plugin_.Process(inputs_.pointers(), outputPointers_.data(), frames);
  }

  OutputScan Scan(int frames) {
    OutputScan scan;
    scan.frames = frames;
    for (int c = 0; c < outputCount_; ++c) {
      const Sample* samples = outputPointers_[c];
      scan.digest = DigestSamples(scan.digest, samples, frames * sizeof(Sample));
      for (int i = 0; i < frames; ++i) {
        const double value = samples[i];
        if (!std::isfinite(value)) {
          if (scan.nonFinite++ == 0 || position_ + i < scan.firstNonFinite) {
            scan.firstNonFinite = position_ + i;
          }
        } else {
          scan.peak = std::max(scan.peak, std::abs(value));
        }
      }
    }
    position_ += frames;
    return scan;
  }

  OutputScan Process(const Signal& signal, int frames) {
    Fill(signal, frames);
    ProcessFilled(frames);
    return Scan(frames);
  }

  // `frames` frames in blocks of `block` (the last may be shorter).
  OutputScan Run(const Signal& signal, std::int64_t frames, int block) {
    OutputScan total;
    for (std::int64_t done = 0; done < frames; done += block) {
      total.Merge(Process(signal, static_cast<int>(std::min<std::int64_t>(block, frames - done))));
    }
    return total;
  }

  std::int64_t position() const { return position_; }
  int outputCount() const { return outputCount_; }
  // What the last block wrote to an output, until the next block.
  const Sample* output(int channel) const { return outputPointers_[channel]; }

 private:
  Plugin& plugin_;
  int inputCount_;
  int outputCount_;
  ChannelBuffers<Sample> inputs_;
  ChannelBuffers<Sample> outputs_;
  std::vector<Sample*> outputPointers_;  // in place: the inputs' own arrays
  std::int64_t position_ = 0;
};

}  // namespace host::validator
