// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 side of the platform layer, where it differs from Linux.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "platform/platform.h"
#include "runtime/log.h"

namespace fs = std::filesystem;

namespace {

TEST(PlatformWindows, ModulePathIsTheExecutableWithItsDrive) {
  char expected[MAX_PATH] = {};
  // Null asks for the running executable's own path, which ModulePath must match exactly.
  GetModuleFileNameA(nullptr, expected, MAX_PATH);
  const std::string path = platform::ModulePath();
  EXPECT_EQ(path, expected);
  // The second and third characters are ":\" only for a drive-letter path, so a UNC or relative
  // path fails.
  EXPECT_EQ(path.substr(1, 2), ":\\");
}

TEST(PlatformWindows, ImagesAreDataResourcesInUnitedStatesEnglish) {
  // Resource ids 0 to 5 must each exist under type "DATA" with the US English language id.
  for (int id = 0; id < 6; ++id) {
    HRSRC info = FindResourceExA(nullptr, "DATA", MAKEINTRESOURCEA(id),
                                 MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(info, nullptr) << id;
    const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, info)));
    // Comparing addresses, not contents, shows that ResourceData points into the loaded image
    // itself.
    EXPECT_EQ(platform::ResourceData(id).data(), bytes) << id;
    EXPECT_EQ(platform::ResourceData(id).size(), SizeofResource(nullptr, info)) << id;
  }
}

TEST(PlatformWindows, ALoggedLineEndsWithCarriageReturnAndLineFeed) {
  const std::string path = testing::TempDir() + "zeft_windows_log.txt";
  // Removed first, so a file left by an earlier run cannot add to the bytes read back.
  std::remove(path.c_str());
  LogLineTo(path.c_str(), "Unable to load: a.png");
  // Binary mode keeps the "\r\n" as written; text mode would turn it into "\n" before the
  // comparison.
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(bytes, "Unable to load: a.png\r\n");
  // Closed before removal, because Windows will not delete a file this stream still holds open.
  file.close();
  std::remove(path.c_str());
}

class FolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // Clears what a failed earlier run may have left, so the listing holds exactly the expected
    // names.
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "a.txt") << "x";
  }
  void TearDown() override { fs::remove_all(folder); }

  std::set<std::string> listing(const std::string& name) const {
    std::set<std::string> names;
    // A failed listing returns an empty set, which can never equal an expected listing.
    if (!platform::ListDirectory(name, [&](const char* entry) { names.insert(entry); })) return {};
    return names;
  }

  const fs::path folder = fs::path(testing::TempDir()) / "zeft_platform_windows";
};

TEST_F(FolderTest, AFolderListsTheSameWithOrWithoutItsTrailingSeparator) {
  const std::string name = folder.string();
  const std::set<std::string> expected{".", "..", "a.txt", "sub"};
  // The backslash and the forward slash must both be accepted as trailing separators.
  for (const std::string& given : {name, name + "\\", name + "/"}) {
    EXPECT_EQ(listing(given), expected) << given;
  }
}

TEST_F(FolderTest, AMissingOrUnnamedFolderCannotBeListed) {
  // An empty name must fail rather than list the current folder.
  for (const std::string& given : {(folder / "missing").string(), std::string()}) {
    EXPECT_FALSE(platform::ListDirectory(given, [](const char*) {})) << given;
  }
}

TEST_F(FolderTest, OnlyExistingFilesAreRegularEntries) {
  EXPECT_TRUE(platform::IsRegularEntry((folder / "a.txt").string()));
  // A folder exists but is not a regular entry.
  EXPECT_FALSE(platform::IsRegularEntry((folder / "sub").string()));
  EXPECT_FALSE(platform::IsRegularEntry((folder / "missing.txt").string()));
}

}  // namespace
