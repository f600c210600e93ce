// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/render_batch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>


namespace host {
namespace {

// Each job gets its own copy of the shared options and its own board line. Any exception is
// caught, kept in job.failed and reported, so one failing file never stops the worker thread or
// the other jobs.
void Render(RenderJob& job, const RenderRequest& options, ProgressBoard& board) {
  RenderRequest request = options;
  request.input = job.input;
  request.output = job.output;
  const int line = board.Add(job.input + " -> " + job.output);
  try {
    FileProgress progress(board, line);
    job.report = RenderFile(request, progress);
    // Finishing before printing puts the warnings below the "done" line.
    board.Finish(line, "done");
    for (const std::string& warning : job.report.warnings) {
      board.Print("zeft-host: warning: " + warning);
    }
  } catch (const std::exception& error) {
    job.failed = error.what();
    board.Finish(line, "FAILED");
    board.Print("zeft-host: " + job.failed);
  }
}

}  // namespace

std::string BatchOutput(const std::string& input, const std::string& folder,
                        const std::string& suffix, const std::string& type) {
  const std::filesystem::path path(input);
  std::string extension = path.extension().string();
  // A type given with or without its dot works: "flac" and ".flac" both give ".flac".
  if (!type.empty()) extension = type[0] == '.' ? type : "." + type;
  const std::filesystem::path name = path.stem().string() + suffix + extension;
  // For example, input "a/song.wav" with no folder, suffix "-x" and type "flac" gives
  // "a/song-x.flac".
  return ((folder.empty() ? path.parent_path() : std::filesystem::path(folder)) / name).string();
}

void PlanJobs(std::vector<RenderJob>& jobs, const RenderRequest& options, int outputChannels,
              RunFiles& files) {
  // All inputs are registered before any output is claimed, so an output that would overwrite a
  // later job's input is caught as well.
  for (const RenderJob& job : jobs) files.AddInput(job.input);
  for (RenderJob& job : jobs) {
    RenderRequest request = options;
    request.input = job.input;
    request.output = job.output;
    try {
      // A refusal that throws lands in failed, and false marks the job skipped. Either way,
      // CheckRender does not run for that job.
      if (!files.TryAddOutput(job.output, "the output of " + InputName(job.input), job.input)) {
        job.skipped = job.output + " exists (--force replaces it)";
        continue;
      }
      CheckRender(request, outputChannels);
    } catch (const std::exception& error) {
      job.failed = error.what();
    }
  }
}

void RunJobs(std::vector<RenderJob>& jobs, const RenderRequest& options, int threads,
             ProgressBoard& board) {
  std::vector<RenderJob*> planned;
  for (RenderJob& job : jobs) {
    if (job.Rendered()) planned.push_back(&job);
  }
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // The atomic post-increment hands each index to exactly one thread. A thread stops once its
    // index runs past the end.
    for (std::size_t i = next++; i < planned.size(); i = next++) {
      Render(*planned[i], options, board);
    }
  };
  // The count is at least one thread and at most one per planned job. The calling thread is one of
  // them, so only count - 1 threads are started; with no planned jobs, work returns at once.
  const auto count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), planned.size());
  std::vector<std::thread> workers;
  for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

}  // namespace host
