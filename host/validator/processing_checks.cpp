// SPDX-License-Identifier: GPL-3.0-or-later
// Processing at every common sample rate and block size, in both
// precisions, in place and out of place, and in blocks shorter than
// announced: the output must stay finite and bounded for bounded input.
#include <algorithm>
#include <cstdio>

#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"

namespace host::validator {
namespace {

constexpr double kRates[] = {8000, 22050, 44100, 48000, 96000, 192000, 384000};
constexpr int kBlockSizes[] = {0, 1, 2, 3, 64, 333, 512, 4096, 8192};
// What a zero-frame block's host announces.
constexpr int kAnnouncedForEmptyBlocks = 512;
constexpr int kEmptyBlocks = 16;
constexpr int kLeastBlocks = 4;
// Input stays within full scale; output beyond +40 dB is a fault.
constexpr double kOutputBound = 100.0;

struct Configuration {
  double rate;
  int block;
  Placement placement;
};

std::string Describe(const Configuration& configuration, const char* precision) {
  char text[96];
  std::snprintf(text, sizeof text, "block %d, %s, %s", configuration.block, precision,
                PlacementName(configuration.placement));
  return text;
}

// A fresh start at the configuration's rate and block size, then music and
// noise in blocks of that size (zero-frame blocks, then ordinary ones, for 0).
template <typename Sample>
OutputScan Play(Plugin& plugin, const Configuration& configuration, double seconds) {
  const int announced = configuration.block == 0 ? kAnnouncedForEmptyBlocks : configuration.block;
  plugin.Start(configuration.rate, announced);
  AudioDriver<Sample> driver(plugin, announced, configuration.placement);
  const Signal music = Music(configuration.rate, 11);
  OutputScan scan;
  if (configuration.block == 0) {
    for (int i = 0; i < kEmptyBlocks; ++i) scan.Merge(driver.Process(music, 0));
  }
  const auto frames =
      std::max<std::int64_t>(static_cast<std::int64_t>(seconds * configuration.rate),
                             std::int64_t{kLeastBlocks} * announced);
  scan.Merge(driver.Run(music, frames, announced));
  return scan;
}

template <typename Sample>
void PlayAndNote(Plugin& plugin, const Configuration& configuration, double seconds,
                 Findings& findings, OutputScan& total) {
  const OutputScan scan = Play<Sample>(plugin, configuration, seconds);
  if (!scan.Finite() || scan.peak > kOutputBound) {
    findings.Add(Describe(configuration, PrecisionName<Sample>()) + ": " + scan.Describe());
  }
  total.Merge(scan);
}

void CheckRate(Validation& validation, Plugin& plugin, double rate) {
  const double seconds = validation.Seconds(0.25, 0.05);
  Findings findings;
  OutputScan total;
  for (const int block : kBlockSizes) {
    for (const Placement placement : {Placement::kOutOfPlace, Placement::kInPlace}) {
      const Configuration configuration{rate, block, placement};
      PlayAndNote<float>(plugin, configuration, seconds, findings, total);
      if (CanProcessDouble(plugin)) {
        PlayAndNote<double>(plugin, configuration, seconds, findings, total);
      }
    }
  }
  char check[128];
  std::snprintf(check, sizeof check,
                "%.0f Hz, blocks of 0 to 8192 frames, %s, in place and out of place", rate,
                CanProcessDouble(plugin) ? "float and double" : "float");
  validation.report.Expect(check, findings, total.Describe());
}

// Hosts announce a block size and then often pass fewer frames.
template <typename Sample>
void PlayShortBlocks(Validation& validation, Plugin& plugin, int announced, Findings& findings) {
  plugin.Start(48000.0, announced);
  AudioDriver<Sample> driver(plugin, announced);
  const Signal music = Music(48000.0, 5);
  OutputScan scan;
  const int blocks = validation.Count(200, 50);
  for (int i = 0; i < blocks; ++i) {
    scan.Merge(driver.Process(music, validation.Between(1, announced)));
  }
  if (!scan.Finite() || scan.peak > kOutputBound) {
    findings.Add("announced " + std::to_string(announced) + ", " + PrecisionName<Sample>() +
                 ": " + scan.Describe());
  }
}

void CheckShortBlocks(Validation& validation, Plugin& plugin) {
  Findings findings;
  for (const int announced : {512, 4096}) {
    PlayShortBlocks<float>(validation, plugin, announced, findings);
    if (CanProcessDouble(plugin)) PlayShortBlocks<double>(validation, plugin, announced, findings);
  }
  validation.report.Expect("blocks of random sizes, shorter than announced", findings);
}

}  // namespace

void RunProcessingChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  for (const double rate : kRates) CheckRate(validation, plugin, rate);
  CheckShortBlocks(validation, plugin);
}

}  // namespace host::validator
