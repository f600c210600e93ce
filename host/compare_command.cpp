// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host compare`: the levels of a render against its input.
#include <cstdio>

#include "host/command.h"
#include "host/command_line.h"
#include "host/host_error.h"
#include "host/level_analysis.h"

namespace host {
namespace {

void PrintLevels(const char* what, const std::string& path, const Levels& levels) {
  std::printf("%-7s peak %7.2f dBFS  RMS %7.2f dBFS  %s\n", what, levels.peakDb, levels.rmsDb,
              path.c_str());
}

int RunCompare(const Arguments& arguments) {
  if (arguments.size() != 2) throw HostError("compare needs an input and an output file");
  const LevelComparison result = CompareLevels(arguments[0], arguments[1]);
  PrintLevels("Input", arguments[0], result.input);
  PrintLevels("Output", arguments[1], result.output);
  if (result.windows == 0) {
    std::printf("Gain reduction: no 50 ms window of the input is above -50 dBFS\n");
    return 0;
  }
  std::printf("Gain (output/input RMS per 50 ms window): %+.2f dB to %+.2f dB\n",
              result.leastGainDb, result.mostGainDb);
  std::printf("Largest gain reduction: %.2f dB at %.2f s (relative to the least reduced window)\n",
              result.largestReductionDb, result.reductionAtSeconds);
  return 0;
}

}  // namespace

const Command kCompareCommand{
    "compare",
    "IN OUT",
    "Prints peak and RMS levels of a render and its input, and the gain reduction.",
    "Peak and RMS are in dBFS over all channels. The gain is the output's RMS\n"
    "over the input's RMS in each 50 ms window whose input is above -50 dBFS.\n"
    "The largest gain reduction is the drop from the window with the most gain\n"
    "to the one with the least: make-up gain cancels out, so it is what the\n"
    "processing took away beyond its least-reduced moment.\n",
    RunCompare,
};

}  // namespace host
