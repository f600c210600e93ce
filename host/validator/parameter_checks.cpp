// SPDX-License-Identifier: GPL-3.0-or-later
// Parameters as hosts use them: automation changing random values every 32
// frames while processing, values outside 0..1, set and get round trips,
// and display texts across the whole range.
#include <cmath>
#include <cstdio>
#include <limits>

#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"
#include "host/validator/guarded_text.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kAutomationStep = 32;
// getParameter must give back a value it takes as itself within this.
constexpr float kRoundTripTolerance = 1e-6f;

std::string ParameterAt(VstInt32 index, float value) {
  char text[64];
  std::snprintf(text, sizeof text, "parameter %d at %g", index, static_cast<double>(value));
  return text;
}

// Every 32 frames a random parameter takes a random value, on the audio
// thread between blocks, as sample-accurate automation does. Random
// settings may add any gain the plug-in offers, so only finite output is
// asked for.
template <typename Sample>
OutputScan Automate(Validation& validation, Plugin& plugin, double seconds) {
  plugin.Start(kRate, kBlock);
  AudioDriver<Sample> driver(plugin, kBlock);
  const Signal music = Music(kRate, 31);
  const VstInt32 count = plugin.effect().numParams;
  OutputScan scan;
  const auto frames = static_cast<std::int64_t>(seconds * kRate);
  while (driver.position() < frames) {
    if (count > 0) {
      plugin.SetParameter(validation.Between(0, count - 1),
                          static_cast<float>(validation.Uniform()));
    }
    scan.Merge(driver.Process(music, kAutomationStep));
  }
  return scan;
}

void CheckAutomation(Validation& validation, Plugin& plugin) {
  const double seconds = validation.Seconds(4.0, 1.0);
  Findings findings;
  OutputScan total;
  const auto note = [&](const OutputScan& scan, const char* precision) {
    if (!scan.Finite()) findings.Add(std::string(precision) + ": " + scan.Describe());
    total.Merge(scan);
  };
  note(Automate<float>(validation, plugin, seconds), "float");
  if (CanProcessDouble(plugin)) note(Automate<double>(validation, plugin, seconds), "double");
  validation.report.Expect("random values every 32 frames while processing", findings,
                           total.Describe());
}

// Values no host should send, but some do: the plug-in must survive them
// and work normally once the values are sane again. What it makes of them
// meanwhile is its own affair.
void CheckOddValues(Validation& validation, Plugin& plugin) {
  const VstInt32 count = plugin.effect().numParams;
  const float kOdd[] = {-1.0f, 2.0f, -1e30f, 1e30f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()};
  plugin.Start(kRate, kBlock);
  AudioDriver<float> driver(plugin, kBlock);
  const Signal music = Music(kRate, 37);
  Findings findings;
  for (const float value : kOdd) {
    for (VstInt32 index = 0; index < count; ++index) plugin.SetParameter(index, value);
    driver.Run(music, kBlock * 4, kBlock);
    for (VstInt32 index = 0; index < count; ++index) {
      plugin.Parameter(index);
      QueryText(plugin, effGetParamDisplay, index);
      plugin.SetParameter(index, 0.5f);
    }
    const OutputScan scan = driver.Run(music, static_cast<std::int64_t>(kRate), kBlock);
    if (!scan.Finite()) {
      findings.Add("a second after every parameter was at " + std::to_string(value) + ": " +
                   scan.Describe());
    }
  }
  // Indexes past the last parameter: nothing may happen.
  for (const VstInt32 index : {count, count + 1, 1000, -1}) {
    plugin.SetParameter(index, 0.5f);
    plugin.Parameter(index);
    QueryText(plugin, effGetParamName, index);
    QueryText(plugin, effGetParamDisplay, index);
  }
  validation.report.Expect("values outside 0..1, NaN and unknown indexes are survived", findings);
}

// get(set(v)) lies in 0..1, is a value the parameter keeps as itself, and
// does not fall as v rises.
void CheckRoundTrips(Validation& validation, Plugin& plugin) {
  const VstInt32 count = plugin.effect().numParams;
  const int steps = validation.Count(200, 50);
  Findings findings;
  for (VstInt32 index = 0; index < count; ++index) {
    float previous = -1.0f;
    for (int step = 0; step <= steps; ++step) {
      const float value = static_cast<float>(step) / static_cast<float>(steps);
      plugin.SetParameter(index, value);
      const float got = plugin.Parameter(index);
      plugin.SetParameter(index, got);
      const float again = plugin.Parameter(index);
      if (!(got >= 0.0f && got <= 1.0f)) {
        findings.Add(ParameterAt(index, value) + " reads " + std::to_string(got));
      } else if (std::abs(again - got) > kRoundTripTolerance) {
        findings.Add(ParameterAt(index, got) + " reads " + std::to_string(again));
      } else if (got < previous) {
        findings.Add(ParameterAt(index, value) + " reads less than at a lower value");
      }
      previous = got;
    }
  }
  validation.report.Expect("setParameter then getParameter round trips", findings,
                           std::to_string(count) + " parameters, " + std::to_string(steps + 1) +
                               " values each");
}

// Display texts across the range: within the limit, and the same text for
// the same value every time.
void CheckDisplays(Validation& validation, Plugin& plugin) {
  const VstInt32 count = plugin.effect().numParams;
  const int values = validation.Count(500, 100);
  Findings findings;
  for (VstInt32 index = 0; index < count; ++index) {
    for (int i = 0; i < values; ++i) {
      const float value = i == 0 ? 0.0f : i == 1 ? 1.0f : static_cast<float>(validation.Uniform());
      plugin.SetParameter(index, value);
      const GuardedText first = QueryText(plugin, effGetParamDisplay, index);
      const GuardedText second = QueryText(plugin, effGetParamDisplay, index);
      const std::string problem =
          first.Problem(ParameterAt(index, value) + "'s display", kVstMaxParamStrLen);
      if (!problem.empty()) {
        findings.Add(problem);
      } else if (first.text != second.text) {
        findings.Add(ParameterAt(index, value) + " displays \"" + first.text + "\", then \"" +
                     second.text + "\"");
      }
    }
  }
  validation.report.Expect("display texts for many values", findings,
                           std::to_string(values) + " values per parameter");
}

}  // namespace

void RunParameterChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  if (plugin.effect().numParams == 0) {
    validation.report.Skip("parameters", "the plug-in has none");
    return;
  }
  CheckAutomation(validation, plugin);
  CheckOddValues(validation, plugin);
  CheckRoundTrips(validation, plugin);
  CheckDisplays(validation, plugin);
}

}  // namespace host::validator
