// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/stream_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/host_error.h"

namespace host {
namespace {

constexpr std::size_t kCopyBlock = std::size_t{1} << 16;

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

int UnnamedTemporaryFile() {
  std::string name = (std::filesystem::temp_directory_path() / "zeft-host-XXXXXX").string();
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor < 0) {
    throw HostError("cannot make a temporary file in " +
                    std::filesystem::temp_directory_path().string() + ": " + std::strerror(errno));
  }
  unlink(name.c_str());
  return descriptor;
}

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

bool CopyAll(int from, int to) { return lseek(from, 0, SEEK_SET) == 0 && CopyToEnd(from, to); }

std::string StandardInputCopy() {
  // Kept open for the life of the process: every reader opens it anew
  // through /proc, so each reads from the start on its own. A file
  // redirected to standard input needs no copy.
  static const int copy = [] {
    if (isatty(STDIN_FILENO) == 1) {
      throw HostError("standard input is a terminal; pipe or redirect audio into it");
    }
    struct stat status {};
    if (fstat(STDIN_FILENO, &status) == 0 && S_ISREG(status.st_mode)) return STDIN_FILENO;
    const int descriptor = UnnamedTemporaryFile();
    if (!CopyToEnd(STDIN_FILENO, descriptor)) {
      throw HostError(std::string("cannot read standard input: ") + std::strerror(errno));
    }
    return descriptor;
  }();
  return "/proc/self/fd/" + std::to_string(copy);
}

}  // namespace host
