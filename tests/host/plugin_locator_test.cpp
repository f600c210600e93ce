// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_locator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "host/host_error.h"
#include "host/plugin_host.h"
#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;

// Sets an environment variable for one test.
class Environment {
 public:
  // Saves any current value and then overwrites it.
  Environment(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~Environment() {
    // An empty saved value is treated as unset, so the variable is removed again.
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

// Members are initialised in declaration order, so folder_ exists before the Environments that
// name paths inside it. The folders themselves are created in the constructor body.
class PluginLocatorTest : public testing::Test {
 protected:
  PluginLocatorTest() {
    for (const char* folder : {"first", "second", "home/.vst", "home/.lxvst", "home/.vst3"}) {
      std::filesystem::create_directories(folder_ / folder);
    }
  }
  void Place(const std::string& path) {
    std::filesystem::copy_file(host_test::kTestPlugin, folder_ / path);
  }

  ScratchFolder folder_;
  // Pointing HOME into the scratch folder makes ~/.vst, ~/.lxvst and ~/.vst3 resolve inside it.
  Environment home_{"HOME", folder_ / "home"};
  // A colon-separated list, searched in this order.
  Environment vstPath_{"VST_PATH", folder_ / "first" + ":" + folder_ / "second"};
  Environment vst3Path_{"VST3_PATH", folder_ / "second"};
};

TEST_F(PluginLocatorTest, SearchesTheFoldersInOrder) {
  const std::vector<std::string> folders = host::PluginFolders();
  const std::vector<std::string> expected = {
      folder_ / "first",    folder_ / "second", folder_ / "home/.vst",  folder_ / "home/.lxvst",
      "/usr/local/lib/vst", "/usr/lib/vst",     "/usr/local/lib/lxvst", "/usr/lib/lxvst"};
  // The extra first entry is only checked to hold host_test. After it come VST_PATH in order, the
  // home folders, and then the system folders. The .vst3 folder is not in this list.
  ASSERT_EQ(folders.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(folders.begin() + 1, folders.end()), expected);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folders[0]) / "host_test"));
}

TEST_F(PluginLocatorTest, FindsANameWithOrWithoutItsSuffixInTheFirstFolderThatHasIt) {
  Place("second/gain.so");
  Place("home/.lxvst/gain.so");
  Place("home/.vst/other.so");
  // second comes before home/.lxvst in the search order, so its copy wins. A name without a suffix
  // gets .so added, and constructing a Plugin goes through the same lookup.
  EXPECT_EQ(host::LocatePlugin("gain.so"), folder_ / "second/gain.so");
  EXPECT_EQ(host::LocatePlugin("gain"), folder_ / "second/gain.so");
  EXPECT_EQ(host::LocatePlugin("other"), folder_ / "home/.vst/other.so");
  EXPECT_EQ(host::Plugin("gain").path(), folder_ / "second/gain.so");
}

// A VST3 module is found as a bundle folder or a file, in its own folders.
TEST_F(PluginLocatorTest, FindsAVst3ModuleInTheVst3Folders) {
  const std::vector<std::string> folders = host::Vst3Folders();
  const std::vector<std::string> expected = {folder_ / "second", folder_ / "home/.vst3",
                                             "/usr/local/lib/vst3", "/usr/lib/vst3"};
  ASSERT_EQ(folders.size(), expected.size() + 1);
  EXPECT_EQ(std::vector<std::string>(folders.begin() + 1, folders.end()), expected);

  std::filesystem::create_directories(folder_ / "home/.vst3/Bundle.vst3/Contents");
  // "first" is not on VST3_PATH, so this file is never found. The bundle folder under home/.vst3
  // is taken instead.
  Place("first/Bundle.vst3");  // not a VST3 folder
  Place("second/Binary.vst3");
  EXPECT_EQ(host::LocatePlugin("Bundle.vst3"), folder_ / "home/.vst3/Bundle.vst3");
  EXPECT_EQ(host::LocatePlugin("Binary.vst3"), folder_ / "second/Binary.vst3");
  EXPECT_THROW(host::LocatePlugin("Missing.vst3"), host::HostError);
}

TEST_F(PluginLocatorTest, TakesAPathWithASlashAsItIs) {
  // A name with a slash is not searched for and comes back unchanged, even when nothing exists
  // there.
  EXPECT_EQ(host::LocatePlugin("./gain.so"), "./gain.so");
  EXPECT_EQ(host::LocatePlugin("/no/such.so"), "/no/such.so");
}

TEST_F(PluginLocatorTest, SaysWhereItLookedAndHowToLoadFromHere) {
  const std::filesystem::path here = std::filesystem::current_path();
  // Makes the scratch folder current and puts here.so in it, to show the current folder is not
  // searched.
  std::filesystem::current_path(folder_.path());
  Place("here.so");
  try {
    host::LocatePlugin("here.so");
    // ADD_FAILURE lets the test carry on, so the current folder is still restored at the end.
    ADD_FAILURE() << "found here.so in the current folder";
  } catch (const host::HostError& error) {
    EXPECT_EQ(std::string(error.what()),
              "no plug-in here.so beside zeft-host, in $VST_PATH, ~/.vst, ~/.lxvst, "
              "/usr/local/lib/vst, /usr/lib/vst, /usr/local/lib/lxvst or /usr/lib/lxvst (to "
              "load the one in this folder, write ./here.so)");
  }
  std::filesystem::current_path(here);
}

}  // namespace
