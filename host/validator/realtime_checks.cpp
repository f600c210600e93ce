// SPDX-License-Identifier: GPL-3.0-or-later
// The audio thread must not allocate, free or lock: each may wait on
// another thread and make the host miss its deadline. The counting
// allocator sees every call a watched thread makes.
#include <cstdio>
#include <limits>
#include <thread>

#include "host/validator/allocation_watch.h"
#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"
#include "host/validator/threads.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

std::string Counts(const WatchedCounts& counts) {
  char text[128];
  std::snprintf(text, sizeof text, "%llu allocations, %llu frees, %llu locks",
                static_cast<unsigned long long>(counts.allocations),
                static_cast<unsigned long long>(counts.frees),
                static_cast<unsigned long long>(counts.locks));
  return text;
}

void Expect(Validation& validation, const std::string& check, const std::string& calls) {
  const WatchedCounts counts = WatchedTotals();
  if (counts.allocations + counts.frees + counts.locks == 0) {
    validation.report.Pass(check, "none in " + calls);
  } else {
    validation.report.Fail(check, Counts(counts) + " in " + calls + "; the first from:\n" +
                                      FirstWatchedCallSite());
  }
}

// Every kind of input, in blocks of every size up to the announced one,
// with a parameter changed between blocks as automation does.
template <typename Sample>
int PlayWatched(Validation& validation, Plugin& plugin, Placement placement, int blocks) {
  AudioDriver<Sample> driver(plugin, kBlock, placement);
  const Signal inputs[] = {
      Music(kRate, 43),
      Silence(),
      Noise(1.0, 47),
      DenormalRange(sizeof(Sample) == sizeof(double), 53),
      Burst(Music(kRate, 59), std::numeric_limits<double>::quiet_NaN(), 0, 64),
  };
  const VstInt32 parameters = plugin.effect().numParams;
  for (int i = 0; i < blocks; ++i) {
    const int frames = validation.Between(1, kBlock);
    driver.Fill(inputs[(i / 16) % std::size(inputs)], frames);
    {
      AudioThreadWatch watch;
      driver.ProcessFilled(frames);
    }
    driver.Scan(frames);
    if (parameters > 0) {
      plugin.SetParameter(validation.Between(0, parameters - 1),
                          static_cast<float>(validation.Uniform()));
    }
  }
  return blocks;
}

// The audio thread from its first block after resume on, while another
// thread changes parameters and the main thread saves the state.
void CheckProcessing(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  ParameterThread parameters(plugin, validation.random());
  const int blocks = validation.Count(2000, 400);
  int calls = 0;
  ResetWatchedTotals();
  for (const Placement placement : {Placement::kOutOfPlace, Placement::kInPlace}) {
    plugin.Start(kRate, kBlock);
    std::thread audio([&] {
      calls += PlayWatched<float>(validation, plugin, placement, blocks);
      if (CanProcessDouble(plugin)) {
        calls += PlayWatched<double>(validation, plugin, placement, blocks);
      }
    });
    audio.join();
  }
  parameters.Stop();
  Expect(validation, "the audio thread allocates nothing and takes no lock",
         std::to_string(calls) + " process calls");
}

// Many hosts apply automation on the audio thread.
void CheckParameterChanges(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  plugin.Start(kRate, kBlock);
  const VstInt32 count = plugin.effect().numParams;
  const int changes = validation.Count(5000, 1000);
  ResetWatchedTotals();
  std::thread audio([&] {
    for (int i = 0; i < changes && count > 0; ++i) {
      const VstInt32 index = validation.Between(0, count - 1);
      const auto value = static_cast<float>(validation.Uniform());
      AudioThreadWatch watch;
      plugin.SetParameter(index, value);
    }
  });
  audio.join();
  Expect(validation, "setParameter on the audio thread allocates nothing and takes no lock",
         std::to_string(count > 0 ? changes : 0) + " changes");
}

}  // namespace

void RunRealtimeChecks(Validation& validation) {
  if (!AllocatorIsWatched()) {
    validation.report.Skip("the audio thread", "skipped (this build's allocator is not watched)");
    return;
  }
  CheckProcessing(validation);
  CheckParameterChanges(validation);
}

}  // namespace host::validator
