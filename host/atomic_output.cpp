// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/atomic_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace {

// strerror(errno) describes the failing call only when this runs straight after it.
[[noreturn]] void Fail(const std::string& path) {
  throw HostError("cannot write " + path + ": " + std::strerror(errno));
}

// mkstemp makes the file private; the output gets the usual permissions.
mode_t UsualPermissions() {
  // umask can be read only by setting it, so it is set to 0 and put back.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicOutput::AtomicOutput(const std::string& path) : path_(path) {
  const std::filesystem::path target(path);
  // A bare file name uses the current folder, so the rename stays within that folder.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  // For example, "out/song.wav" gives "out/.song.wav.XXXXXX"; mkstemp rewrites the X's in a
  // writable copy.
  temporaryPath_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(temporaryPath_.begin(), temporaryPath_.end());
  name.push_back('\0');
  descriptor_ = mkstemp(name.data());
  if (descriptor_ < 0) Fail(path);
  temporaryPath_ = name.data();
  fchmod(descriptor_, UsualPermissions());
}

AtomicOutput::~AtomicOutput() {
  if (descriptor_ >= 0) close(descriptor_);
  // Any uncommitted file, including one whose Commit threw, is removed.
  if (!committed_) std::remove(temporaryPath_.c_str());
}

void AtomicOutput::Commit() {
  // Syncing before the rename puts the data on disk before the name changes; the descriptor is set
  // to -1 even on failure, so the destructor does not close it again.
  if (fsync(descriptor_) != 0 || close(descriptor_) != 0) {
    descriptor_ = -1;
    Fail(path_);
  }
  descriptor_ = -1;
  // The rename replaces the target in a single step.
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) Fail(path_);
  committed_ = true;
}

}  // namespace host
