// SPDX-License-Identifier: GPL-3.0-or-later
// Where zeft-host writes a result. What is at the path decides how:
// - nothing, or a regular file: the result is written under a temporary
//   name in the same folder and renamed over the path once complete, so the
//   path holds the whole result or what it held before;
// - a symbolic link: the same at the file the link leads to; the link stays;
// - a FIFO, a character device or standard output ("-"): the complete result
//   is written into it, and it is never replaced. The result is assembled in
//   an unnamed temporary file first, since most audio formats are written
//   with seeks that a stream cannot take.
// Anything else (a folder, a block device, a socket) is refused. Nothing is
// ever renamed over anything but a regular file, and over that only when
// the caller may replace it: a file that appears at the path while the
// result is written is kept otherwise.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "host/signal_cleanup.h"

namespace host {

enum class OutputKind {
  kNewFile,      // nothing there yet
  kRegularFile,  // an existing file, replaced whole
  kStream,       // written into, never replaced
};

struct OutputTarget {
  std::string path;      // as given, for messages
  std::string resolved;  // the file links lead to; for a stream, the node itself
  OutputKind kind = OutputKind::kNewFile;
  bool standardOutput = false;
};

// "-" names standard input or standard output.
bool IsStandardStream(const std::string& path);

// Follows links and checks that the result can be written there, without
// writing anything. Throws HostError naming the path and the reason.
OutputTarget CheckOutputTarget(const std::string& path);

class OutputFile {
 public:
  enum class Existing { kKeep, kReplace };

  // Checks the target and creates the temporary file; throws HostError,
  // also for an existing file to be kept.
  OutputFile(const std::string& path, Existing existing);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The temporary file, open for reading and writing; it can seek.
  int descriptor() const { return descriptor_; }
  const OutputTarget& target() const { return target_; }
  // The output as messages name it, with where a stream's result is
  // assembled, since that is where room may run out.
  std::string Description() const;

  // Makes the result appear at the path; throws HostError. Without it the
  // path keeps what it held.
  void Commit();

 private:
  void CommitFile();
  void CommitStream();

  OutputTarget target_;
  Existing existing_;
  std::string temporaryPath_;  // empty for a stream's unnamed file
  // Held until the temporary file is renamed or removed.
  std::unique_ptr<TemporaryFileRegistration> registration_;
  int descriptor_ = -1;
  bool committed_ = false;
};

// Where a command's report goes: standard output, unless the result itself
// goes there ("-", /dev/stdout).
std::FILE* ReportStream(const std::string& outputPath);

// Writes `bytes` to an output path as OutputFile does; throws HostError.
void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 OutputFile::Existing existing);

// What --force asks of an output.
inline OutputFile::Existing ExistingOutput(bool replace) {
  return replace ? OutputFile::Existing::kReplace : OutputFile::Existing::kKeep;
}

}  // namespace host
