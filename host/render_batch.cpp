// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/render_batch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "host/output_file.h"

namespace host {
namespace {

// Also for outputs not written yet, which no other path can share.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
  return !error && first == second;
}

// Why an output may not be written, or empty. Its own input is CheckRender's.
std::string Conflict(const std::vector<RenderJob>& jobs, std::size_t index) {
  const RenderJob& job = jobs[index];
  for (std::size_t other = 0; other < jobs.size(); ++other) {
    if (other != index && SameFile(job.output, jobs[other].input)) {
      return job.output + " would be written over the input " + jobs[other].input;
    }
    if (other < index && jobs[other].failed.empty() && SameFile(job.output, jobs[other].output)) {
      return job.output + " is also the output of " + jobs[other].input;
    }
  }
  return {};
}

bool Exists(const OutputTarget& target) { return target.kind == OutputKind::kRegularFile; }

void Render(RenderJob& job, const RenderRequest& options, ProgressBoard& board) {
  RenderRequest request = options;
  request.input = job.input;
  request.output = job.output;
  const int line = board.Add(job.input + " -> " + job.output);
  try {
    FileProgress progress(board, line);
    job.report = RenderFile(request, progress);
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
  if (!type.empty()) extension = type[0] == '.' ? type : "." + type;
  const std::filesystem::path name = path.stem().string() + suffix + extension;
  return ((folder.empty() ? path.parent_path() : std::filesystem::path(folder)) / name).string();
}

void PlanJobs(std::vector<RenderJob>& jobs, const RenderRequest& options, int outputChannels,
              bool replace) {
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    RenderJob& job = jobs[i];
    job.failed = Conflict(jobs, i);
    if (!job.failed.empty()) continue;
    RenderRequest request = options;
    request.input = job.input;
    request.output = job.output;
    try {
      CheckRender(request, outputChannels);
      if (!replace && Exists(CheckOutputTarget(job.output))) {
        job.skipped = job.output + " exists (--force replaces it)";
      }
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
    for (std::size_t i = next++; i < planned.size(); i = next++) {
      if (InterruptGuard::Interrupted()) {
        planned[i]->failed = "interrupted before it began";
        continue;
      }
      Render(*planned[i], options, board);
    }
  };
  const auto count =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), planned.size());
  std::vector<std::thread> workers;
  for (std::size_t i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
}

}  // namespace host
