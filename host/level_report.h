// SPDX-License-Identifier: GPL-3.0-or-later
// The levels of a render as zeft-host prints them: a table of peak, RMS,
// loudness, loudness range and true peak for the input and the output and
// the largest gain reduction, or the same figures as one JSON object.
#pragma once

#include <cstdio>
#include <string>

#include "host/level_analysis.h"

namespace host {

void PrintLevelTable(std::FILE* out, const LevelComparison& levels, const std::string& input,
                     const std::string& output);

// "Largest gain reduction: ..." and how it was found.
void PrintGainReduction(std::FILE* out, const LevelComparison& levels);

// {"input": {...}, "output": {...}, "largest_gain_reduction_db": ...}: each
// side with peak_dbfs, rms_dbfs, integrated_lufs, loudness_range_lu and
// true_peak_dbtp. A level of silence (minus infinity) is null, and so is
// the gain reduction when no window was loud enough to tell.
std::string LevelsJson(const LevelComparison& levels);

// A level for a table: "-12.34", or "-inf".
std::string LevelText(double decibels, int decimals = 2);

}  // namespace host
