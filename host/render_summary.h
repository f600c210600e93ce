// SPDX-License-Identifier: GPL-3.0-or-later
// What `process` prints after its renders: for one file, the report of the
// render with the levels of its input and output; for a batch, one row per
// file and a line that sums up.
#pragma once

#include <cstdio>
#include <vector>

#include "host/render_batch.h"

namespace host {

// The settings applied, how the output was written (with dither or not) and
// the levels of input and output.
void PrintReport(std::FILE* out, const RenderRequest& request, const RenderReport& report);

// File, length, peak and loudness in and out, and the largest gain
// reduction of each file; skipped and failed files with the reason.
void PrintTable(const std::vector<RenderJob>& jobs, double seconds, int threads);

}  // namespace host
