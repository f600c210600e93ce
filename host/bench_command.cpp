// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host bench`: the processing cost of plug-ins on the same music.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "host/channel_buffers.h"
#include "host/command.h"
#include "host/command_line.h"
#include "host/music_signal.h"
#include "host/parameter_settings.h"
#include "host/plugin_locator.h"
#include "host/plugin_setup.h"

namespace host {
namespace {

// Both are fixed for every target so that the figures compare. At 48000 Hz one frame of real time
// is 1e9 / 48000 ≈ 20833 ns, and the RT columns divide that by the measured cost.
constexpr int kRate = 48000;
constexpr int kBlock = 512;
// This is the upper bound accepted for --passes. Each pass renders the whole signal, so the run
// time grows with it.
constexpr long kMaxPasses = 1000;

// A plug-in path and the NAME=VALUE settings that were given after it on the command line.
struct BenchTarget {
  std::string path;
  std::vector<std::string> settings;
};

struct BenchOptions {
  std::vector<BenchTarget> targets;
  int passes = 7;
  bool doublePrecision = false;
};

// Both fields are nanoseconds per frame: the fastest timed pass and the median pass.
struct BenchResult {
  double bestNs;  // per stereo frame
  double medianNs;
};

// Each operand starts a new target, and each --set attaches to the most recent one. For example,
// "--set a=1 X.so --set b=2" gives the default plug-in with a=1, then X.so with b=2.
BenchOptions ParseOptions(const Arguments& arguments) {
  BenchOptions options;
  ArgumentReader reader(arguments);
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    if (reader.TookOperand()) {
      options.targets.push_back({argument, {}});
    } else if (argument == "--passes") {
      options.passes =
          static_cast<int>(ParseInteger(reader.TakeValue(argument), argument, 1, kMaxPasses));
    } else if (argument == "--double") {
      options.doublePrecision = true;
    } else if (argument == "--set") {
      if (options.targets.empty()) options.targets.push_back({kDefaultPlugin, {}});
      options.targets.back().settings.push_back(reader.TakeValue(argument));
    } else {
      throw HostError("bench: unknown option " + argument);
    }
  }
  // With no plug-in named, the default plug-in is benched on its own.
  if (options.targets.empty()) options.targets.push_back({kDefaultPlugin, {}});
  return options;
}

// One pass over the whole signal, block by block; only the process calls
// are inside the timed span.
template <typename Sample>
double TimePass(Plugin& plugin, ChannelBuffers<Sample>& source, std::size_t frames,
                ChannelBuffers<Sample>& outputs) {
  // These pointers are re-aimed into the whole-signal source at each block's offset, so the
  // plug-in reads the signal in place without a copy.
  std::vector<Sample*> inputs(static_cast<std::size_t>(source.channels()));
  const auto begin = std::chrono::steady_clock::now();
  for (std::size_t first = 0; first < frames; first += kBlock) {
    // The last block may be short. For example, 1000 frames run as 512 and then 488.
    const auto count = static_cast<VstInt32>(std::min<std::size_t>(kBlock, frames - first));
    for (int c = 0; c < source.channels(); ++c) inputs[c] = source.channel(c) + first;
    // The same kBlock-sized outputs are overwritten by every block, since only the timing matters.
    plugin.Process(inputs.data(), outputs.pointers(), count);
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - begin;
  return elapsed.count();
}

template <typename Sample>
BenchResult Measure(Plugin& plugin, const StereoSignal& signal, int passes) {
  const std::size_t frames = signal.left.size();
  // The source holds the whole signal planar, with one channel per plug-in input. A one-input
  // plug-in gets the stereo mix, and inputs beyond two get silence.
  ChannelBuffers<Sample> source(plugin.effect().numInputs, static_cast<int>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    const Sample frame[2] = {static_cast<Sample>(signal.left[i]),
                             static_cast<Sample>(signal.right[i])};
    RouteFrame(frame, 2, source, i);
  }
  ChannelBuffers<Sample> outputs(plugin.effect().numOutputs, kBlock);
  TimePass(plugin, source, frames, outputs);  // warms caches and the plug-in's state
  std::vector<double> perFrame;
  for (int pass = 0; pass < passes; ++pass) {
    // Each pass's total time is divided by its frame count, so signals of any length give
    // per-frame figures.
    perFrame.push_back(TimePass(plugin, source, frames, outputs) / static_cast<double>(frames));
  }
  std::sort(perFrame.begin(), perFrame.end());
  const std::size_t middle = perFrame.size() / 2;
  // With 7 passes, middle is 3 and the median is the fourth sorted value. With 4 passes, it is the
  // mean of values 1 and 2.
  const double median =
      perFrame.size() % 2 == 1 ? perFrame[middle] : (perFrame[middle - 1] + perFrame[middle]) / 2;
  // After the sort, the front holds the fastest pass.
  return {perFrame.front(), median};
}

BenchResult Bench(const BenchTarget& target, const BenchOptions& options,
                  const StereoSignal& signal) {
  // Each target gets a fresh plug-in instance, so no state carries over from the previous one.
  Plugin plugin(target.path);
  CheckPrecision(plugin, options.doublePrecision);
  plugin.Start(kRate, kBlock);
  // Settings are applied after Start, and any notes they produce are printed before timing begins.
  PrintNotes(ApplySettings(plugin, target.settings));
  return options.doublePrecision ? Measure<double>(plugin, signal, options.passes)
                                 : Measure<float>(plugin, signal, options.passes);
}

int RunBench(const Arguments& arguments) {
  const BenchOptions options = ParseOptions(arguments);
  const StereoSignal signal = GenerateMusic(kRate);
  const double seconds = static_cast<double>(signal.left.size()) / kRate;
  std::printf("%.0f s of music at %d Hz, block %d, %s samples, %d passes (best and median)\n\n",
              seconds, kRate, kBlock, options.doublePrecision ? "64-bit" : "32-bit",
              options.passes);
  std::printf("%-24s %9s %9s %9s %9s  %s\n", "Plug-in", "best ns", "median ns", "best RT",
              "median RT", "Settings");
  // The real-time factor is this over the cost. For example, 100 ns per frame gives 20833 / 100 ≈
  // 208x.
  const double realTimeNs = 1e9 / kRate;
  for (const BenchTarget& target : options.targets) {
    const BenchResult result = Bench(target, options, signal);
    const std::string name = std::filesystem::path(target.path).filename().string();
    std::string settings;
    for (const std::string& setting : target.settings) settings += setting + " ";
    std::printf("%-24s %9.1f %9.1f %8.0fx %8.0fx  %s\n", name.c_str(), result.bestNs,
                result.medianNs, realTimeNs / result.bestNs, realTimeNs / result.medianNs,
                settings.c_str());
    // The output is flushed so that each row shows as soon as its plug-in is measured.
    std::fflush(stdout);
  }
  std::printf("\nns: per stereo frame; RT: times faster than real time\n");
  return 0;
}

}  // namespace

const Command kBenchCommand{
    "bench",
    "[PLUGIN [--set NAME=VALUE ...]] ... [--passes N] [--double]",
    "Measures the processing cost of plug-ins on the same music.",
    "Renders the 20-second piece of `zeft-host generate` at 48 kHz in blocks of\n"
    "512 through each plug-in in turn, after one untimed pass, and reports the\n"
    "nanoseconds per stereo frame and the real-time factor of the best and the\n"
    "median of the timed passes. Settings after a plug-in apply to it (before\n"
    "any plug-in: to the default). PLUGIN is found as for `info`; it defaults\n"
    "to ZEFT.so.\n"
    "\n"
    "  --set NAME=VALUE  a parameter of the plug-in named before it\n"
    "  --passes N        timed passes per plug-in (default 7)\n"
    "  --double          process 64-bit samples (processDoubleReplacing)\n",
    RunBench,
};

}  // namespace host
