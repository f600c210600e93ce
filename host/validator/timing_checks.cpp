// SPDX-License-Identifier: GPL-3.0-or-later
// Quiet input must not cost more than music: denormal numbers in a
// plug-in's filters can make silence many times dearer, and a host's CPU
// meter then jumps when the music stops. Medians of interleaved rounds and
// a generous margin keep a busy machine from deciding the verdict.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"

namespace host::validator {
namespace {

// The measurement runs at 48 kHz in 512-frame blocks, and each round is 16 blocks per stream.
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocksPerRound = 16;
// The first two rounds run and are timed but not kept, so first-use costs land outside the
// medians.
constexpr int kWarmUpRounds = 2;
// A quiet stream fails when its median exceeds 1.5 times music's median plus 5000 ns. For example,
// music at 20 us per block allows 1.5 × 20000 + 5000 = 35000 ns, which is 35 us.
constexpr double kAllowedRatio = 1.5;
constexpr double kAllowedSlackNs = 5000.0;  // per block

// One instance fed one kind of input for the whole measurement.
template <typename Sample>
class TimedStream {
 public:
  // Each stream owns its own plug-in instance, started at kRate and kBlock. A positive lead-in
  // first plays Music for leadInSeconds × kRate frames, so 1.0 s gives 48000 frames, and the
  // instance reaches the measurement with whatever state the music left behind.
  TimedStream(const std::string& path, Signal input, double leadInSeconds)
      : plugin_(path), input_(std::move(input)) {
    plugin_.Start(kRate, kBlock);
    driver_ = std::make_unique<AudioDriver<Sample>>(plugin_, kBlock);
    if (leadInSeconds > 0) {
      driver_->Run(Music(kRate, 67), static_cast<std::int64_t>(leadInSeconds * kRate), kBlock);
    }
  }

  void Round(bool keep) {
    for (int i = 0; i < kBlocksPerRound; ++i) {
      driver_->Fill(input_, kBlock);
      // Only ProcessFilled is inside the clock. Fill and Scan run outside it, so making the input
      // and scanning the output never count.
      const auto begin = std::chrono::steady_clock::now();
      driver_->ProcessFilled(kBlock);
      const std::chrono::duration<double, std::nano> spent =
          std::chrono::steady_clock::now() - begin;
      driver_->Scan(kBlock);
      if (keep) nanoseconds_.push_back(spent.count());
    }
  }

  // nth_element reorders the samples only partly; with an even count it takes the upper middle.
  // Thirty kept rounds of 16 blocks give 480 samples and index 240. At least one round is always
  // kept, because Count gives 10 or more.
  double Median() {
    std::nth_element(nanoseconds_.begin(), nanoseconds_.begin() + nanoseconds_.size() / 2,
                     nanoseconds_.end());
    return nanoseconds_[nanoseconds_.size() / 2];
  }

 private:
  Plugin plugin_;
  Signal input_;
  std::unique_ptr<AudioDriver<Sample>> driver_;
  std::vector<double> nanoseconds_;
};

template <typename Sample>
void CheckPrecision(Validation& validation) {
  const std::string& path = validation.options.plugin;
  const bool doubleRange = sizeof(Sample) == sizeof(double);
  // All four instances are made and started before any round, so every stream sees the same
  // stretch of machine time.
  TimedStream<Sample> music(path, Music(kRate, 71), 0.0);
  struct Quiet {
    const char* name;
    std::unique_ptr<TimedStream<Sample>> stream;
  };
  Quiet quiet[] = {
      {"silence", std::make_unique<TimedStream<Sample>>(path, Silence(), 0.0)},
      {"silence after music", std::make_unique<TimedStream<Sample>>(path, Silence(), 1.0)},
      {"denormal-range input",
       std::make_unique<TimedStream<Sample>>(path, DenormalRange(doubleRange, 73), 0.0)},
  };
  // A full run has 30 + 2 = 32 rounds; a quick run has 10 + 2 = 12.
  const int rounds = validation.Count(30, 10) + kWarmUpRounds;
  // Rounds interleave, with music first and then each quiet stream. A change in machine load
  // therefore lands on all four streams alike instead of on one stream's whole measurement.
  for (int round = 0; round < rounds; ++round) {
    const bool keep = round >= kWarmUpRounds;
    music.Round(keep);
    for (Quiet& entry : quiet) entry.stream->Round(keep);
  }
  const double musicNs = music.Median();
  Findings findings;
  std::string detail;
  char text[96];
  std::snprintf(text, sizeof text, "music %.1f us", musicNs / 1000);
  detail = text;
  for (Quiet& entry : quiet) {
    const double ns = entry.stream->Median();
    std::snprintf(text, sizeof text, "%s %.1f us", entry.name, ns / 1000);
    detail += std::string(", ") + text;
    // The quiet stream is compared against the music median only, never against the other quiet
    // streams.
    if (ns > kAllowedRatio * musicNs + kAllowedSlackNs) {
      std::snprintf(text, sizeof text, "%s %.1f us per block against music's %.1f us",
                    entry.name, ns / 1000, musicNs / 1000);
      findings.Add(text);
    }
  }
  validation.report.Expect(std::string("silence and denormal-range input cost no more than music, ") +
                               PrecisionName<Sample>(),
                           findings, detail + " (median per 512-frame block)");
}

}  // namespace

// Float is always checked. Double is checked only when a separately made instance reports that it
// can process double.
void RunTimingChecks(Validation& validation) {
  CheckPrecision<float>(validation);
  const Plugin plugin(validation.options.plugin);
  if (CanProcessDouble(plugin)) CheckPrecision<double>(validation);
}

}  // namespace host::validator
