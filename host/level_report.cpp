// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/level_report.h"

#include <cmath>

namespace host {
namespace {

// JSON has no infinity or NaN, so non-finite levels are written as null; finite ones get three
// decimals.
std::string JsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string SideJson(const Levels& levels) {
  return "{\"peak_dbfs\": " + JsonNumber(levels.peakDb) +
         ", \"rms_dbfs\": " + JsonNumber(levels.rmsDb) +
         ", \"integrated_lufs\": " + JsonNumber(levels.loudness.integratedLufs) +
         ", \"loudness_range_lu\": " + JsonNumber(levels.loudness.rangeLu) +
         ", \"true_peak_dbtp\": " + JsonNumber(levels.loudness.truePeakDbtp) + "}";
}

void PrintRow(std::FILE* out, const char* what, const Levels& levels, const std::string& path) {
  // Each level takes a right-aligned field of nine characters, the same widths as the header
  // PrintLevelTable prints; loudness and range get one decimal.
  std::fprintf(out, "%-7s %9s %9s %9s %9s %9s  %s\n", what, LevelText(levels.peakDb).c_str(),
               LevelText(levels.rmsDb).c_str(),
               LevelText(levels.loudness.integratedLufs, 1).c_str(),
               LevelText(levels.loudness.rangeLu, 1).c_str(),
               LevelText(levels.loudness.truePeakDbtp).c_str(), path.c_str());
}

}  // namespace

std::string LevelText(double decibels, int decimals) {
  // Only infinities get words; a NaN would be formatted by snprintf as it stands.
  if (std::isinf(decibels)) return decibels < 0 ? "-inf" : "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, decibels);
  return text;
}

void PrintLevelTable(std::FILE* out, const LevelComparison& levels, const std::string& input,
                     const std::string& output) {
  std::fprintf(out, "%-7s %9s %9s %9s %9s %9s\n", "", "peak dBFS", "RMS dBFS", "LUFS", "range LU",
               "peak dBTP");
  PrintRow(out, "Input", levels.input, input);
  PrintRow(out, "Output", levels.output, output);
}

void PrintGainReduction(std::FILE* out, const LevelComparison& levels) {
  // No counted window means there is no gain to report, and the gain fields would hold infinities.
  if (levels.windows == 0) {
    std::fprintf(out, "Gain reduction: no 50 ms window of the input is above -50 dBFS\n");
    return;
  }
  // The least gain comes first, and %+ shows the sign of each gain.
  std::fprintf(out, "Gain (output/input RMS per 50 ms window): %+.2f dB to %+.2f dB\n",
               levels.leastGainDb, levels.mostGainDb);
  std::fprintf(out,
               "Largest gain reduction: %.2f dB at %.2f s (relative to the least reduced window)\n",
               levels.largestReductionDb, levels.reductionAtSeconds);
}

std::string LevelsJson(const LevelComparison& levels) {
  // NaN here becomes null through JsonNumber, instead of the 0 that Compare stores when no window
  // counted.
  const double reduction = levels.windows > 0 ? levels.largestReductionDb : std::nan("");
  return "{\"input\": " + SideJson(levels.input) + ", \"output\": " + SideJson(levels.output) +
         ", \"largest_gain_reduction_db\": " + JsonNumber(reduction) + "}";
}

}  // namespace host
