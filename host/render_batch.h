// SPDX-License-Identifier: GPL-3.0-or-later
// Several files rendered with the same plug-in and settings: where each
// output goes, what is checked before any of them renders, and the renders
// themselves, several at once, each failure kept to its own file.
#pragma once

#include <string>
#include <vector>

#include "host/file_render.h"
#include "host/progress.h"
#include "host/run_files.h"

namespace host {

struct RenderJob {
  RenderJob(std::string in, std::string out) : input(std::move(in)), output(std::move(out)) {}

  std::string input;
  std::string output;
  std::string skipped;  // why it is not rendered although nothing is wrong
  std::string failed;   // why it could not be rendered
  RenderReport report;  // once rendered
  bool Rendered() const { return skipped.empty() && failed.empty(); }
};

// The output of an input in a batch: in `folder` (beside the input when
// empty), named as the input with `suffix` before the extension, and with
// `type` as the extension when given.
std::string BatchOutput(const std::string& input, const std::string& folder,
                        const std::string& suffix, const std::string& type);

// Checks every job before anything renders, and marks those that cannot or
// need not: the jobs' inputs join `files`' inputs, and each output is
// claimed there in turn; one that is an input or another output fails, so
// does what CheckRender refuses; an existing one is skipped unless `files`
// may replace it.
void PlanJobs(std::vector<RenderJob>& jobs, const RenderRequest& options, int outputChannels,
              RunFiles& files);

// Renders the planned jobs, `threads` at a time, each with its own plug-in
// instance and a line on the board. A failure is kept in its job, told on
// the board, and the others go on.
void RunJobs(std::vector<RenderJob>& jobs, const RenderRequest& options, int threads,
             ProgressBoard& board);

}  // namespace host
