// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/stream_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 16;

// Reads in 64 KiB blocks and retries a read interrupted by a signal; returns true only when read
// reports the end (0), and false on a read error (errno from read) or when WriteAll fails.
bool CopyToEnd(int from, int to) {
  std::vector<std::uint8_t> block(kCopyBlock);
  for (;;) {
    const ssize_t count = read(from, block.data(), block.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count == 0;
    if (!WriteAll(to, block.data(), static_cast<std::size_t>(count))) return false;
  }
}

}  // namespace

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// mkostemp replaces the XXXXXX in the string's own buffer, and O_CLOEXEC keeps the descriptor from
// passing to a program run through exec.
int UnnamedTemporaryFile() {
  std::string name = (std::filesystem::path(TemporaryFolder()) / "zeft-host-XXXXXX").string();
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    const char* named = std::getenv("TMPDIR") != nullptr ? " (TMPDIR)" : "";
    throw HostError("cannot make a temporary file in " + TemporaryFolder() + named + ": " +
                    std::strerror(errno));
  }
  // The name is removed at once, so the file lives only as long as its descriptor stays open.
  unlink(name.c_str());
  return descriptor;
}

// A partial write advances the pointer and writes the rest; a write that returns 0 counts as a
// failure, so the loop cannot spin.
bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(descriptor, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

// Rewinds `from` first, so it needs a file that can seek; on a pipe the lseek fails and nothing is
// copied.
bool CopyAll(int from, int to) { return lseek(from, 0, SEEK_SET) == 0 && CopyToEnd(from, to); }

namespace {

// Opening this path opens the file anew with its own offset, which is why every reader of a copy
// starts at the beginning.
std::string DescriptorPath(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }

std::string NameOf(const std::string& path) { return path == "-" ? "standard input" : path; }

// Kept open for the life of the process: every reader opens the copy anew
// through /proc, so each reads from the start on its own.
int CopyStream(int stream, const std::string& path) {
  // Copying a terminal would wait for typed input until end of file.
  if (isatty(stream) == 1) {
    throw HostError(NameOf(path) + " is a terminal; pipe or redirect audio into it");
  }
  const int descriptor = UnnamedTemporaryFile();
  // errno is saved before close, which could change it.
  if (!CopyToEnd(stream, descriptor)) {
    const int error = errno;
    close(descriptor);
    throw HostError("cannot read " + NameOf(path) + ": " + std::strerror(error));
  }
  return descriptor;
}

int CopyOf(const std::string& path) {
  if (path == "-") return CopyStream(STDIN_FILENO, path);
  const int stream = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (stream < 0) throw HostError(path + ": " + std::strerror(errno));
  try {
    const int copy = CopyStream(stream, path);
    close(stream);
    return copy;
  } catch (...) {
    close(stream);
    throw;
  }
}

}  // namespace

std::string ReadablePath(const std::string& path) {
  const int descriptor = path == "-" ? STDIN_FILENO : -1;
  struct stat status {};
  const int found = descriptor >= 0 ? fstat(descriptor, &status) : stat(path.c_str(), &status);
  if (found != 0) throw HostError(NameOf(path) + ": " + std::strerror(errno));
  // A file redirected to standard input needs no copy either.
  if (S_ISREG(status.st_mode)) return descriptor >= 0 ? DescriptorPath(descriptor) : path;
  if (S_ISDIR(status.st_mode)) return path;
  // A stream can be read once: every later open of the path reads the copy.
  static std::mutex mutex;
  static std::map<std::string, int> copies;
  // The lock is held across the copy, so a second caller asking for the same stream waits and then
  // gets the same copy.
  const std::lock_guard lock(mutex);
  const auto known = copies.find(path);
  if (known != copies.end()) return DescriptorPath(known->second);
  // If CopyOf throws, nothing is stored, so a later call tries again.
  const int copy = CopyOf(path);
  copies.emplace(path, copy);
  return DescriptorPath(copy);
}

}  // namespace host
