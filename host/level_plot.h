// SPDX-License-Identifier: GPL-3.0-or-later
// A picture of what a render did: input and output level and the gain
// reduction worked out from them, in dB against seconds, written as a PNG.
#pragma once

#include <string>

#include "host/level_analysis.h"
#include "host/output_file.h"

namespace host {

struct PlotTitles {
  std::string title;     // the first line, large
  std::string subtitle;  // a second line, such as the settings
};

// Throws HostError when the picture cannot be written.
void WriteLevelPlot(const LevelTimeline& timeline, const PlotTitles& titles,
                    const std::string& path, OutputFile::Existing existing);

}  // namespace host
