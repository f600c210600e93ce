// SPDX-License-Identifier: GPL-3.0-or-later
// What is at an output path decides how it is written: files are replaced
// whole, links are followed and kept, FIFOs and devices are written into
// and stay what they were.
#include "host/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>

#include "host/host_error.h"
#include "host_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using host_test::ScratchFolder;

// kKeep refuses to overwrite a file that exists or that appears before commit. kReplace overwrites
// it.
constexpr auto kKeep = host::OutputFile::Existing::kKeep;
constexpr auto kReplace = host::OutputFile::Existing::kReplace;

// The bytes include a zero, 0xFF and a newline, so a write that stopped at a NUL or altered text
// bytes would not match.
const Bytes kResult = {'R', 'I', 'F', 'F', 0, 1, 2, 3, 0xFF, '\n'};

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Uses lstat, so a symlink reports S_IFLNK and not the type of its target. A failed call is
// reported but still returns the masked mode of the zeroed struct.
mode_t TypeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode & S_IFMT;
}

const std::string kResultText(kResult.begin(), kResult.end());

// Where the path leads, made before the write; what must hold after it.
struct Target {
  const char* what;
  void (*make)(const ScratchFolder& folder);
  const char* written;  // the file that holds the result afterwards
  mode_t pathType;      // what the output path is afterwards
};

// The written field names the regular file the links finally reach, relative to the scratch
// folder. For the dangling link, that file is created by the write itself.
const Target kTargets[] = {
    {"a new file", [](const ScratchFolder&) {}, "out.wav", S_IFREG},
    {"an existing file",
     [](const ScratchFolder& folder) { std::ofstream(folder / "out.wav") << "old"; }, "out.wav",
     S_IFREG},
    {"a link to a file",
     [](const ScratchFolder& folder) {
       std::ofstream(folder / "real.wav") << "old";
       // A symlink's target text is resolved relative to the folder holding the link, so
       // "real.wav" here means folder/real.wav.
       std::filesystem::create_symlink("real.wav", folder / "out.wav");
     },
     "real.wav", S_IFLNK},
    {"a dangling link",
     [](const ScratchFolder& folder) {
       std::filesystem::create_symlink("made.wav", folder / "out.wav");
     },
     "made.wav", S_IFLNK},
    {"a chain of links into another folder",
     [](const ScratchFolder& folder) {
       std::filesystem::create_directory(folder / "sub");
       std::ofstream(folder / "sub/real.wav") << "old";
       // This link sits in sub, so "real.wav" resolves to sub/real.wav. The outer link then
       // reaches it in two hops.
       std::filesystem::create_symlink("real.wav", folder / "sub/inner.wav");
       std::filesystem::create_symlink("sub/inner.wav", folder / "out.wav");
     },
     "sub/real.wav", S_IFLNK},
};

class OutputTargetTest : public testing::TestWithParam<Target> {};

TEST_P(OutputTargetTest, WritesTheFileTheLinksLeadToAndKeepsThePath) {
  ScratchFolder folder;
  GetParam().make(folder);
  host::WriteOutput(folder / "out.wav", kResult, kReplace);
  EXPECT_EQ(Read(folder / GetParam().written), kResultText);
  EXPECT_EQ(TypeOf(folder / "out.wav"), GetParam().pathType);
  // Walks the whole tree, including sub, and fails on any entry whose name starts with a dot left
  // behind by the write.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
  }
}

// Cases are named by index because the what strings contain spaces, which are not allowed in gtest
// parameter names.
INSTANTIATE_TEST_SUITE_P(Paths, OutputTargetTest, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(OutputFileTest, KeepsThePermissionsOfTheFileItReplaces) {
  ScratchFolder folder;
  std::ofstream(folder / "out.wav") << "old";
  // A mode unlikely to be a default, so a match afterwards shows it was carried over to the new
  // content. The check masks 07777 to include the special bits.
  chmod((folder / "out.wav").c_str(), 0640);
  host::WriteOutput(folder / "out.wav", kResult, kReplace);
  struct stat status {};
  ASSERT_EQ(stat((folder / "out.wav").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The inner block destroys both OutputFiles before the checks. With no Commit, the existing file
// keeps its old content even though "new" went to the descriptor, and no file appears at the kKeep
// path.
TEST(OutputFileTest, LeavesThePathAsItWasWithoutACommit) {
  ScratchFolder folder;
  std::ofstream(folder / "kept.wav") << "old";
  {
    host::OutputFile kept(folder / "kept.wav", kReplace);
    host::OutputFile fresh(folder / "fresh.wav", kKeep);
    ASSERT_EQ(write(kept.descriptor(), "new", 3), 3);
  }
  EXPECT_EQ(Read(folder / "kept.wav"), "old");
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"kept.wav"});
}

// Without --force an existing file is kept: refused before anything is
// written, and also when it appears while the result is being written.
TEST(OutputFileTest, KeepsAnExistingFileUnlessToldToReplaceIt) {
  ScratchFolder folder;
  const std::string earlier = folder / "earlier.wav";
  std::ofstream(earlier) << "old";
  try {
    // earlier.wav already exists, so the kKeep write must throw before anything reaches it.
    host::WriteOutput(earlier, kResult, kKeep);
    FAIL() << "replaced " << earlier;
  } catch (const host::HostError& error) {
    EXPECT_EQ(std::string(error.what()), earlier + " exists; add --force to replace it");
  }
  const std::string later = folder / "later.wav";
  try {
    // later.wav does not exist when the output is opened. Another writer creates it before Commit,
    // which must then throw and leave that writer's content.
    host::OutputFile output(later, kKeep);
    ASSERT_EQ(write(output.descriptor(), "new", 3), 3);
    std::ofstream(later) << "theirs";
    output.Commit();
    FAIL() << "replaced " << later;
  } catch (const host::HostError& error) {
    EXPECT_EQ(std::string(error.what()), later + " appeared meanwhile; it was kept");
  }
  EXPECT_EQ(Read(earlier), "old");
  EXPECT_EQ(Read(later), "theirs");
  std::vector<std::string> names = folder.Names();
  // Sorted so the check does not depend on the order Names returns. Exactly two names means
  // nothing else was left in the folder.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"earlier.wav", "later.wav"}));
}

TEST(OutputFileTest, WritesIntoAFifoWhichStaysAFifo) {
  ScratchFolder folder;
  const std::string fifo = folder / "out.wav";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the reader must already be
  // running on another thread. launch::async forces that thread, and Read returns at end of file
  // when the writer closes.
  auto reader = std::async(std::launch::async, [&] { return Read(fifo); });
  host::WriteOutput(fifo, kResult, kKeep);
  EXPECT_EQ(reader.get(), kResultText);
  // The path must still be a FIFO, not replaced by a regular file holding the result.
  EXPECT_EQ(TypeOf(fifo), S_IFIFO);
}

// Nodes of the kernel's null and full devices, made here (as root): one
// takes everything, the other refuses it, which shows the result went into
// the device itself and not around it.
struct Device {
  const char* what;
  unsigned minor;
  const char* error;  // empty when the write succeeds
};

class DeviceTest : public testing::TestWithParam<Device> {};

TEST_P(DeviceTest, WritesIntoTheDeviceWhichStaysADevice) {
  ScratchFolder folder;
  const std::string node = folder / "out.wav";
  // On Linux, major 1 holds the memory devices. Minor 3 is the null device, which accepts every
  // write, and minor 7 is the full device, which fails writes with ENOSPC.
  constexpr unsigned kMemoryDevices = 1;
  ASSERT_EQ(mknod(node.c_str(), S_IFCHR | 0600, makedev(kMemoryDevices, GetParam().minor)), 0)
      << "making a device node needs root: " << std::strerror(errno);
  try {
    host::WriteOutput(node, kResult, kKeep);
    // Reaching here means the write succeeded, which is right only for the case whose expected
    // error is empty.
    EXPECT_STREQ(GetParam().error, "");
  } catch (const host::HostError& error) {
    EXPECT_EQ(std::string(error.what()), "cannot write " + node + ": " + GetParam().error);
  }
  EXPECT_EQ(TypeOf(node), S_IFCHR);
  // Only the node itself remains, so nothing was written beside it and renamed over it.
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.wav"});
}

INSTANTIATE_TEST_SUITE_P(Nodes, DeviceTest,
                         testing::Values(Device{"null", 3, ""},
                                         Device{"full", 7, "No space left on device"}),
                         [](const auto& info) { return std::string(info.param.what); });

struct Refusal {
  const char* before;  // the message is before, the path, after
  const char* path;
  const char* after;
};

class RefusedTargetTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedTargetTest, NamesThePathAndWritesNothing) {
  ScratchFolder folder;
  // "loop" links to itself, so resolving it fails with ELOOP. The folder entry makes the path a
  // directory case.
  std::filesystem::create_directory(folder / "folder");
  std::filesystem::create_symlink("loop", folder / "loop");
  const std::string path = folder / GetParam().path;
  try {
    host::OutputFile output(path, kReplace);
    FAIL() << "accepted " << path;
  } catch (const host::HostError& error) {
    EXPECT_EQ(std::string(error.what()), GetParam().before + path + GetParam().after);
  }
  // Only the two entries made above remain, so each refused path created nothing.
  EXPECT_EQ(folder.Names().size(), 2u);
}

// The missing parent "none" gives ENOENT. The folder case has no "cannot write" prefix, and its
// message starts with the path.
INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedTargetTest,
    testing::Values(Refusal{"", "folder", " is a folder; give the output file's name"},
                    Refusal{"cannot write ", "none/out.wav", ": No such file or directory"},
                    Refusal{"cannot write ", "loop", ": Too many levels of symbolic links"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
