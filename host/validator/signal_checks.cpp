// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs that break careless DSP: silence, full-scale noise, DC, a sine near
// the top of the band, denormal-range values, and bursts of NaN and
// infinity, after which a healthy plug-in recovers.
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kOutputBound = 100.0;  // +40 dB over full-scale input
constexpr std::int64_t kBurstStart = 24000;
constexpr std::int64_t kBurstFrames = 64;
// How long a plug-in may take to give finite output again after a burst.
constexpr double kRecoverySeconds = 1.0;
constexpr double kAfterBurstSeconds = 2.0;

struct InputCase {
  const char* name;
  Signal (*make)(bool doublePrecision);
};

const InputCase kInputCases[] = {
    {"silence", [](bool) { return Silence(); }},
    {"full-scale noise", [](bool) { return Noise(1.0, 17); }},
    {"DC at +1", [](bool) { return Dc(1.0); }},
    {"DC at -1", [](bool) { return Dc(-1.0); }},
    {"a full-scale 20 kHz sine", [](bool) { return Sine(20000.0, kRate, 1.0); }},
    {"denormal-range input", [](bool doublePrecision) { return DenormalRange(doublePrecision, 23); }},
};

template <typename Sample>
OutputScan PlayInput(Plugin& plugin, const InputCase& input, double seconds) {
  plugin.Start(kRate, kBlock);
  AudioDriver<Sample> driver(plugin, kBlock);
  return driver.Run(input.make(sizeof(Sample) == sizeof(double)),
                    static_cast<std::int64_t>(seconds * kRate), kBlock);
}

void CheckInput(Validation& validation, Plugin& plugin, const InputCase& input) {
  const double seconds = validation.Seconds(1.0, 0.25);
  Findings findings;
  OutputScan total;
  const auto note = [&](const OutputScan& scan, const char* precision) {
    if (!scan.Finite() || scan.peak > kOutputBound) {
      findings.Add(std::string(precision) + ": " + scan.Describe());
    }
    total.Merge(scan);
  };
  note(PlayInput<float>(plugin, input, seconds), "float");
  if (CanProcessDouble(plugin)) note(PlayInput<double>(plugin, input, seconds), "double");
  validation.report.Expect(std::string(input.name) + ": output finite and bounded", findings,
                           total.Describe());
}

// Seconds from the end of the burst to the last block with a NaN or an
// infinity in it; negative when there was none after the burst.
template <typename Sample>
double BadOutputAfterBurst(Plugin& plugin, double value) {
  plugin.Start(kRate, kBlock);
  AudioDriver<Sample> driver(plugin, kBlock);
  const Signal input = Burst(Music(kRate, 29), value, kBurstStart, kBurstFrames);
  const auto total =
      kBurstStart + kBurstFrames + static_cast<std::int64_t>(kAfterBurstSeconds * kRate);
  std::int64_t lastBad = -1;
  while (driver.position() < total) {
    const OutputScan scan = driver.Process(input, kBlock);
    if (!scan.Finite()) lastBad = driver.position();
  }
  return static_cast<double>(lastBad - (kBurstStart + kBurstFrames)) / kRate;
}

void CheckBurst(Validation& validation, Plugin& plugin, const char* name, double value) {
  Findings findings;
  double longest = -1.0;
  const auto note = [&](double seconds, const char* precision) {
    if (seconds > kRecoverySeconds) {
      char text[96];
      std::snprintf(text, sizeof text, "%s: still NaN or infinite %.2f s after the burst",
                    precision, seconds);
      findings.Add(text);
    }
    longest = std::max(longest, seconds);
  };
  note(BadOutputAfterBurst<float>(plugin, value), "float");
  if (CanProcessDouble(plugin)) note(BadOutputAfterBurst<double>(plugin, value), "double");
  char detail[64];
  if (longest <= 0) {
    std::snprintf(detail, sizeof detail, "finite right after it");
  } else {
    std::snprintf(detail, sizeof detail, "finite again within %.0f ms", longest * 1000);
  }
  validation.report.Expect(std::string("a burst of ") + name + " in music: the plug-in recovers",
                           findings, detail);
}

}  // namespace

void RunSignalChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  for (const InputCase& input : kInputCases) CheckInput(validation, plugin, input);
  CheckBurst(validation, plugin, "NaN", std::numeric_limits<double>::quiet_NaN());
  CheckBurst(validation, plugin, "+infinity", std::numeric_limits<double>::infinity());
  CheckBurst(validation, plugin, "-infinity", -std::numeric_limits<double>::infinity());
}

}  // namespace host::validator
