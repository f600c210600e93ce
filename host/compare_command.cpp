// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host compare`: the levels of a render against its input.
#include <cstdio>
#include <vector>

#include "host/command.h"
#include "host/command_line.h"
#include "host/host_error.h"
#include "host/level_report.h"

namespace host {
namespace {

int RunCompare(const Arguments& arguments) {
  std::vector<std::string> files;
  bool json = false;
  ArgumentReader reader(arguments);
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    // Only the first two operands become files, so a third operand falls through to the error.
    if (reader.TookOperand() && files.size() < 2) {
      files.push_back(argument);
    } else if (argument == "--json" && !reader.TookOperand()) {
      json = true;
    } else {
      throw HostError("compare: unexpected argument " + argument);
    }
  }
  // Exactly an input and an output are required; one file or none is refused here.
  if (files.size() != 2) throw HostError("compare needs an input and an output file");
  const LevelComparison result = CompareLevels(files[0], files[1]);
  // JSON mode prints only the single object, with no table, so the output can be parsed as it is.
  if (json) {
    std::printf("%s\n", LevelsJson(result).c_str());
    return 0;
  }
  // The table comes first, then the gain reduction drawn from the same comparison.
  PrintLevelTable(stdout, result, files[0], files[1]);
  PrintGainReduction(stdout, result);
  return 0;
}

}  // namespace

// The usage, summary and details strings are what `zeft-host compare --help` shows, and run is
// called with the arguments after the name.
const Command kCompareCommand{
    "compare",
    "IN OUT [--json]",
    "Prints the levels and loudness of a render and its input, and the gain reduction.",
    "For IN and OUT: peak and RMS in dBFS over all channels, and integrated\n"
    "loudness (LUFS), loudness range (LU) and true peak (dBTP) as ITU-R BS.1770\n"
    "and EBU R 128 define them (the range from short-term loudness every 100 ms,\n"
    "as EBU Tech 3342 asks). The two files are measured at once, on threads of\n"
    "their own. The gain is the output's RMS over the input's RMS in each 50 ms\n"
    "window whose input is above -50 dBFS. The largest gain reduction is the\n"
    "drop from the window with the most gain to the one with the least: make-up\n"
    "gain cancels out, so it is what the processing took away beyond its\n"
    "least-reduced moment.\n"
    "\n"
    "  --json   prints the figures as one JSON object instead:\n"
    "           {\"input\": {...}, \"output\": {...}, \"largest_gain_reduction_db\": N},\n"
    "           each side with peak_dbfs, rms_dbfs, integrated_lufs,\n"
    "           loudness_range_lu and true_peak_dbtp; null stands for silence\n",
    RunCompare,
};

}  // namespace host
