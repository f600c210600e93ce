// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "host/host_error.h"
#include "host/stream_files.h"

namespace host {
namespace {

// As many as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// "-" is reported as standard output; every other path is named as the caller gave it.
[[noreturn]] void Fail(const std::string& path, int error) {
  const std::string name = IsStandardStream(path) ? "standard output" : path;
  throw HostError("cannot write " + name + ": " + std::strerror(error));
}

// "out.wav" gives "." and "/tmp/out.wav" gives "/tmp".
std::string FolderOf(const std::string& path) {
  const std::filesystem::path file(path);
  return file.has_parent_path() ? file.parent_path().string() : ".";
}

// /proc/self/fd/N and /dev/fd/N lead to whatever a descriptor holds, often
// something without a path of its own (a pipe); such a path is written
// into, never resolved and replaced.
bool IsDescriptorLink(const std::string& path) {
  return path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0;
}

std::string LinkTarget(const std::string& link) {
  std::vector<char> text(PATH_MAX + 1);
  // readlink does not terminate the text, so only `length` bytes are taken.
  const ssize_t length = readlink(link.c_str(), text.data(), text.size() - 1);
  if (length < 0) Fail(link, errno);
  const std::filesystem::path target(std::string(text.data(), static_cast<std::size_t>(length)));
  // A relative target is taken from the link's folder: link "a/out" leading to "../b.wav" gives
  // "a/../b.wav".
  return target.is_absolute() ? target.string() : (FolderOf(link) / target).string();
}

void CheckAccess(const std::string& node, const std::string& path, int mode) {
  if (access(node.c_str(), mode) != 0) Fail(path, errno);
}

void CheckFolder(const OutputTarget& target) {
  // The temporary file is made, and renamed, in the folder of the resolved file, so that folder
  // needs write and search permission.
  const std::string folder = FolderOf(target.resolved);
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) Fail(target.path, errno);
  if (!S_ISDIR(status.st_mode)) Fail(target.path, ENOTDIR);
  CheckAccess(folder, target.path, W_OK | X_OK);
}

OutputTarget Classify(OutputTarget target, const struct stat& status, bool throughDescriptor) {
  const mode_t mode = status.st_mode;
  if (S_ISDIR(mode)) throw HostError(target.path + " is a folder; give the output file's name");
  // An ordinary file is replaced by a rename, so the file must be writable and its folder must
  // accept a new file.
  if (S_ISREG(mode) && !throughDescriptor) {
    target.kind = OutputKind::kRegularFile;
    CheckAccess(target.resolved, target.path, W_OK);
    CheckFolder(target);
    return target;
  }
  // A regular file reached through a descriptor link is treated like a FIFO or a character device:
  // written into in place.
  if (S_ISREG(mode) || S_ISFIFO(mode) || S_ISCHR(mode)) {
    target.kind = OutputKind::kStream;
    CheckAccess(target.resolved, target.path, W_OK);
    return target;
  }
  const char* what = S_ISBLK(mode) ? "a block device" : S_ISSOCK(mode) ? "a socket" : "not a file";
  throw HostError(target.path + " is " + what +
                  "; zeft-host writes files, FIFOs, character devices and standard output");
}

// The permissions a new file gets: those of the file it replaces, or the
// usual ones (mkstemp makes the file private).
void SetPermissions(int descriptor, const OutputTarget& target) {
  struct stat existing {};
  if (target.kind == OutputKind::kRegularFile && stat(target.resolved.c_str(), &existing) == 0) {
    // Best effort: only root may hand a file to another owner.
    [[maybe_unused]] const int owned = fchown(descriptor, existing.st_uid, existing.st_gid);
    fchmod(descriptor, existing.st_mode & 07777);
    return;
  }
  // umask can only be read by setting it, so it is set to 0 and restored at once. A umask of 022
  // gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(descriptor, 0666 & ~mask);
}

// Without `replace`, a file that appeared at `to` since the checks stays
// (EEXIST). A file system without the no-replace rename gets a hard link,
// which refuses an existing name as well.
bool Rename(const std::string& from, const std::string& to, bool replace) {
  if (replace) return std::rename(from.c_str(), to.c_str()) == 0;
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL or ENOSYS means no no-replace rename is available; any other failure returns false with
  // errno set for the caller.
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) != 0) return false;
  // link fails with EEXIST when the name is taken; once it succeeds the temporary name is removed
  // and the result stays under `to`.
  unlink(from.c_str());
  return true;
}

}  // namespace

bool IsStandardStream(const std::string& path) { return path == "-"; }

std::FILE* ReportStream(const std::string& outputPath) {
  if (IsStandardStream(outputPath)) return stderr;
  // /dev/stdout and the like: the same node as standard output.
  struct stat output {};
  struct stat standardOutput {};
  // Both nodes are compared by device and inode, so /dev/stdout or a path to the same file as
  // standard output sends the report to standard error.
  const bool same =
      stat(outputPath.c_str(), &output) == 0 && fstat(STDOUT_FILENO, &standardOutput) == 0 &&
      output.st_dev == standardOutput.st_dev && output.st_ino == standardOutput.st_ino;
  return same ? stderr : stdout;
}

OutputTarget CheckOutputTarget(const std::string& path) {
  OutputTarget target{path, path};
  if (IsStandardStream(path)) {
    // Audio written to a terminal is refused.
    if (isatty(STDOUT_FILENO) == 1) {
      throw HostError("standard output is a terminal; redirect it or name an output file");
    }
    target.kind = OutputKind::kStream;
    target.standardOutput = true;
    return target;
  }
  if (path.empty()) throw HostError("the output path is empty");
  // Up to kMaxLinks links are followed; a dangling link ends in the ENOENT branch, where a new
  // file is made at its target and the link itself stays.
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status {};
    if (IsDescriptorLink(target.resolved)) {
      // stat, not lstat: the node the descriptor holds is classified, never the link.
      if (stat(target.resolved.c_str(), &status) != 0) Fail(path, errno);
      return Classify(target, status, true);
    }
    if (lstat(target.resolved.c_str(), &status) != 0) {
      if (errno != ENOENT) Fail(path, errno);
      target.kind = OutputKind::kNewFile;
      CheckFolder(target);
      return target;
    }
    if (!S_ISLNK(status.st_mode)) return Classify(target, status, false);
    target.resolved = LinkTarget(target.resolved);
  }
  Fail(path, ELOOP);
}

OutputFile::OutputFile(const std::string& path, Existing existing)
    : target_(CheckOutputTarget(path)), existing_(existing) {
  // An existing file is refused before anything is created unless the caller may replace it.
  if (target_.kind == OutputKind::kRegularFile && existing_ == Existing::kKeep) {
    throw HostError(path + " exists; add --force to replace it");
  }
  if (target_.kind == OutputKind::kStream) {
    descriptor_ = UnnamedTemporaryFile();
    return;
  }
  const std::filesystem::path resolved(target_.resolved);
  // ".NAME.XXXXXX" beside the resolved file keeps the later rename within one folder; mkostemp
  // fills in the X's in place, so `name` must stay writable.
  std::string name = (std::filesystem::path(FolderOf(target_.resolved)) /
                      ("." + resolved.filename().string() + ".XXXXXX"))
                         .string();
  // Held from the file's creation until it is registered and given its permissions, so both steps
  // happen under it together.
  const EndingSignalsHeld held;
  descriptor_ = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor_ < 0) Fail(path, errno);
  temporaryPath_ = name;
  registration_ = std::make_unique<TemporaryFileRegistration>(name);
  SetPermissions(descriptor_, target_);
}

std::string OutputFile::Description() const {
  const std::string name = target_.standardOutput ? "standard output" : target_.path;
  if (target_.kind != OutputKind::kStream) return name;
  return name + " (assembled in " + TemporaryFolder() + ")";
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0) close(descriptor_);
  // A temporary file still present is removed. After a successful commit it has been renamed, so
  // nothing is unlinked.
  if (!committed_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
  registration_.reset();
}

void OutputFile::Commit() {
  if (target_.kind == OutputKind::kStream) {
    CommitStream();
  } else {
    CommitFile();
  }
  // Set only when the commit returns, so a commit that throws leaves the destructor to remove the
  // temporary file; descriptor_ is already -1, so nothing is closed twice.
  committed_ = true;
}

void OutputFile::CommitFile() {
  const bool synced = fsync(descriptor_) == 0;
  // fsync's errno is saved before close can overwrite it; when fsync succeeded, the error reported
  // is close's.
  const int error = errno;
  const bool closed = close(descriptor_) == 0;
  descriptor_ = -1;
  if (!synced || !closed) Fail(target_.path, synced ? errno : error);
  // The rename goes to the resolved path, so a symbolic link at the given path stays and its
  // target is replaced.
  if (!Rename(temporaryPath_, target_.resolved, existing_ == Existing::kReplace)) {
    if (errno == EEXIST) throw HostError(target_.path + " appeared meanwhile; it was kept");
    Fail(target_.path, errno);
  }
  registration_.reset();
}

void OutputFile::CommitStream() {
  const int stream = target_.standardOutput
                         ? STDOUT_FILENO
                         : open(target_.resolved.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (stream < 0) Fail(target_.path, errno);
  // A regular file reached through a descriptor link is written from its start.
  struct stat status {};
  const bool truncate =
      !target_.standardOutput && fstat(stream, &status) == 0 && S_ISREG(status.st_mode);
  // The copy runs only if truncation succeeded; errno is taken at once so the close below cannot
  // replace the first error.
  bool copied = (!truncate || ftruncate(stream, 0) == 0) && CopyAll(descriptor_, stream);
  int error = errno;
  // A failed close counts only if everything before it succeeded, so the earliest error is the one
  // reported.
  if (!target_.standardOutput && close(stream) != 0 && copied) {
    copied = false;
    error = errno;
  }
  if (!copied) Fail(target_.path, error);
}

void WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes,
                 OutputFile::Existing existing) {
  // If the write fails, the exception skips Commit and the destructor removes the temporary file,
  // leaving the path as it was.
  OutputFile output(path, existing);
  if (!WriteAll(output.descriptor(), bytes.data(), bytes.size())) Fail(path, errno);
  output.Commit();
}

}  // namespace host
