// SPDX-License-Identifier: GPL-3.0-or-later
// Loading, opening and closing: once, many times, and many instances at once.
#include <cstdio>
#include <memory>
#include <vector>

#include "host/validator/allocation_watch.h"
#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 94;  // a second of music per instance
constexpr int kFrames = kBlocks * kBlock;

std::string Identity(Plugin& plugin) {
  const AEffect& effect = plugin.effect();
  char text[256];
  std::snprintf(text, sizeof text, "\"%s\" by \"%s\", %d in, %d out, %d parameters, %d programs",
                plugin.EffectName().c_str(), plugin.VendorString().c_str(), effect.numInputs,
                effect.numOutputs, effect.numParams, effect.numPrograms);
  return text;
}

// Loads and unloads the library each time. The first cycles may leave what
// the dynamic loader keeps for the process (a few KiB, once); the second
// half must leave nothing.
void CheckLoadCycles(Validation& validation) {
  const int cycles = validation.Count(50, 10);
  const int warmUpCycles = cycles / 2;
  std::int64_t afterWarmUp = 0;
  for (int i = 0; i < cycles; ++i) {
    { Plugin plugin(validation.options.plugin); }
    if (i + 1 == warmUpCycles) afterWarmUp = HeapBytesInUse();
  }
  const std::int64_t growth = HeapBytesInUse() - afterWarmUp;
  const std::string check = "load, open, close and unload " + std::to_string(cycles) + " times";
  const std::string detail = "the heap grew by " + std::to_string(growth) +
                             " bytes over the last " + std::to_string(cycles - warmUpCycles);
  if (!AllocatorIsWatched()) {
    validation.report.Pass(check);
  } else if (growth > 0) {
    validation.report.Fail(check, detail);
  } else {
    validation.report.Pass(check, detail);
  }
}

OutputScan PlayMusic(Plugin& plugin) {
  plugin.Start(kRate, kBlock);
  AudioDriver<float> driver(plugin, kBlock);
  return driver.Run(Music(kRate, 1), kFrames, kBlock);
}

// The library stays loaded; only instances come and go.
void CheckInstanceCycles(Validation& validation) {
  const Plugin keepsLoaded(validation.options.plugin);
  const int cycles = validation.Count(50, 10);
  Findings findings;
  for (int i = 0; i < cycles; ++i) {
    Plugin plugin(validation.options.plugin);
    const OutputScan scan = PlayMusic(plugin);
    if (!scan.Finite()) findings.Add("instance " + std::to_string(i + 1) + ": " + scan.Describe());
  }
  validation.report.Expect(
      "open, resume, process, suspend and close " + std::to_string(cycles) + " instances",
      findings);
}

// Instances side by side, processing in turns, must each give what one
// instance alone gives: they share no state.
void CheckInstancesAtOnce(Validation& validation, int count) {
  Plugin alone(validation.options.plugin);
  const OutputScan reference = PlayMusic(alone);
  std::vector<std::unique_ptr<Plugin>> plugins;
  std::vector<std::unique_ptr<AudioDriver<float>>> drivers;
  for (int i = 0; i < count; ++i) {
    plugins.push_back(std::make_unique<Plugin>(validation.options.plugin));
    plugins.back()->Start(kRate, kBlock);
    drivers.push_back(std::make_unique<AudioDriver<float>>(*plugins.back(), kBlock));
  }
  std::vector<OutputScan> scans(static_cast<std::size_t>(count));
  const Signal music = Music(kRate, 1);
  for (int block = 0; block < kBlocks; ++block) {
    for (int i = 0; i < count; ++i) scans[i].Merge(drivers[i]->Process(music, kBlock));
  }
  Findings findings;
  for (int i = 0; i < count; ++i) {
    if (!scans[i].Finite()) {
      findings.Add("instance " + std::to_string(i + 1) + ": " + scans[i].Describe());
    } else if (scans[i].digest != reference.digest) {
      findings.Add("instance " + std::to_string(i + 1) + " differs from an instance alone");
    }
  }
  validation.report.Expect(std::to_string(count) +
                               " instances at once give what one instance alone gives",
                           findings);
}

// Orders hosts use that a plug-in may not expect: resume and suspend twice.
void CheckRepeatedStateChanges(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  plugin.Start(kRate, kBlock);
  plugin.Dispatch(effMainsChanged, 0, 1);
  AudioDriver<float> driver(plugin, kBlock);
  OutputScan scan = driver.Run(Music(kRate, 1), kBlock * 8, kBlock);
  plugin.Dispatch(effMainsChanged, 0, 0);
  plugin.Stop();
  plugin.Start(kRate, kBlock);
  scan.Merge(driver.Run(Music(kRate, 1), kBlock * 8, kBlock));
  Findings findings;
  if (!scan.Finite()) findings.Add(scan.Describe());
  validation.report.Expect("resume twice, suspend twice, resume again", findings);
}

}  // namespace

void RunLoadChecks(Validation& validation) {
  try {
    Plugin plugin(validation.options.plugin);
    validation.report.Pass("the plug-in loads and opens", Identity(plugin));
  } catch (const HostError& error) {
    validation.report.Fail("the plug-in loads and opens", error.what());
  }
}

void RunLifecycleChecks(Validation& validation) {
  CheckLoadCycles(validation);
  CheckInstanceCycles(validation);
  CheckInstancesAtOnce(validation, 2);
  CheckInstancesAtOnce(validation, 10);
  CheckRepeatedStateChanges(validation);
}

}  // namespace host::validator
