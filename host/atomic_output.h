// SPDX-License-Identifier: GPL-3.0-or-later
// An output file that appears complete or not at all: it is written under a
// temporary name in the same folder and renamed over the target only when
// committed; otherwise the temporary file is removed.
#pragma once

#include <string>

namespace host {

class AtomicOutput {
 public:
  // Creates the temporary file; throws HostError when the folder does not
  // exist or cannot be written.
  explicit AtomicOutput(const std::string& path);
  ~AtomicOutput();
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& temporaryPath() const { return temporaryPath_; }

  // Flushes the file to disk and renames it to the target; throws HostError.
  void Commit();

 private:
  std::string path_;
  std::string temporaryPath_;
  int descriptor_ = -1;
  bool committed_ = false;
};

}  // namespace host
