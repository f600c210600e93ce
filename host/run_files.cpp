// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/run_files.h"

#include <filesystem>

#include "host/host_error.h"
#include "host/output_file.h"

namespace host {

bool SameFile(const std::string& a, const std::string& b) {
  // Standard stream names are compared as text only.
  if (IsStandardStream(a) || IsStandardStream(b)) return a == b;
  std::error_code error;
  // equivalent catches links and hard links to an existing file. If it fails, weakly_canonical
  // compares normalised paths, so an output not yet created still matches. Any error counts as
  // different.
  if (std::filesystem::equivalent(a, b, error)) return true;
  const std::filesystem::path first = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const std::filesystem::path second = std::filesystem::weakly_canonical(b, error);
  return !error && first == second;
}

std::string InputName(const std::string& path) {
  return IsStandardStream(path) ? "standard input" : path;
}

std::string OutputName(const std::string& path) {
  return IsStandardStream(path) ? "standard output" : path;
}

void RunFiles::AddInput(const std::string& path) {
  // An empty path or a standard stream is not recorded as an input.
  if (!path.empty() && !IsStandardStream(path)) inputs_.push_back(path);
}

bool RunFiles::TryAddOutput(const std::string& path, const std::string& owner,
                            const std::string& source) {
  // The job's own input is checked first so that the message names it plainly.
  if (!source.empty() && !IsStandardStream(source) && SameFile(path, source)) {
    throw HostError(path + " is the input file; choose another output");
  }
  for (const std::string& input : inputs_) {
    if (SameFile(path, input)) throw HostError(path + " would be written over the input " + input);
  }
  for (const Output& output : outputs_) {
    if (SameFile(path, output.path)) throw HostError(OutputName(path) + " is also " + output.owner);
  }
  const OutputTarget target = CheckOutputTarget(path);
  // An existing regular file is left unclaimed unless replacing is allowed. A claimed output is
  // kept, so a later claim of the same file throws.
  if (target.kind == OutputKind::kRegularFile && !replace_) return false;
  outputs_.push_back({path, owner});
  return true;
}

void RunFiles::AddOutput(const std::string& path, const std::string& owner,
                         const std::string& source) {
  // Turns the refusal of an existing file into an error.
  if (!TryAddOutput(path, owner, source)) {
    throw HostError(path + " exists; add --force to replace it");
  }
}

}  // namespace host
