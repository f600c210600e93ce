// SPDX-License-Identifier: GPL-3.0-or-later
// File streams, their bytes on disk, and data-file sliders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "runtime/module_path.h"
#include "runtime/quon.h"

namespace fs = std::filesystem;

namespace {

TEST(Files, WritingThenReadingPassesValuesThroughSinglePrecision) {
  TQuon runtime;
  // Values written go into Data as floats.
  runtime.ReopenFile(0, TFileRecord::kWriting);
  for (double value : {0.1, 2.0, -3.5}) runtime.FileVar(0, value);
  EXPECT_EQ(runtime.Files[0].Data.size(), 3u);

  std::vector<float> written = runtime.Files[0].Data;
  runtime.ReopenFile(0, TFileRecord::kReading);
  // Restored after reopening, so the test does not depend on whether ReopenFile keeps Data.
  runtime.Files[0].Data = written;
  double a = 0, b = 0, c = 0, d = 42.0;
  // Reads fill the variables in order; d asks past the end, is left alone, and Position stays at
  // 3.
  for (double* variable : {&a, &b, &c, &d}) runtime.FileVar(0, *variable);
  EXPECT_EQ(a, static_cast<double>(0.1f));
  EXPECT_NE(a, 0.1);
  EXPECT_EQ(c, -3.5);
  EXPECT_EQ(d, 42.0);  // past the end: unchanged
  EXPECT_EQ(runtime.Files[0].Position, 3);
}

TEST(Files, NonFiniteValuesAreNotRead) {
  TQuon runtime;
  runtime.ReopenFile(0, TFileRecord::kReading);
  // NaN and infinity leave their variables unchanged, but each read still advances, so the third
  // read gets 4.0.
  runtime.Files[0].Data = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), 4.0f};
  double first = 1.0, second = 2.0, third = 3.0;
  runtime.FileVar(0, first);
  runtime.FileVar(0, second);
  runtime.FileVar(0, third);
  EXPECT_EQ(first, 1.0);
  EXPECT_EQ(second, 2.0);
  EXPECT_EQ(third, 4.0);
}

TEST(Files, ClosedFilesAndUnknownHandlesDoNothing) {
  TQuon runtime;
  double value = 7.0;
  // File 0 was never opened, and 9 and -1 name no record; reopening 9 adds nothing to file 0.
  runtime.FileVar(0, value);
  runtime.FileVar(9, value);
  runtime.FileVar(-1, value);
  runtime.ReopenFile(9, TFileRecord::kWriting);
  EXPECT_EQ(value, 7.0);
  EXPECT_TRUE(runtime.Files[0].Data.empty());
}

TEST(Files, NamedFileInWritingModeIsStoredAtTeardownOneBytePerValue) {
  const std::string name = "files_test_stored.bin";
  fs::remove(AbsolutePath(name));
  {
    TQuon runtime;
    // A named record at index 1, after the default one at index 0, already in writing mode.
    runtime.Files.push_back(TFileRecord{name, 0, {}, TFileRecord::kWriting});
    // Stored at teardown as the low byte of the rounded integer: 300 gives 44 (300 - 256), -1
    // gives 255, 255.99995 rounds to 256 and wraps to 0, 0.5 gives 0.
    for (double value : {300.2, -1.0, 255.99995, 0.5, 65.0}) runtime.FileVar(1, value);
  }
  std::vector<unsigned char> bytes;
  {
    // Closed before the removal: Windows removes no file that is still open.
    std::ifstream stored(AbsolutePath(name), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(stored), {});
  }
  EXPECT_EQ(bytes, (std::vector<unsigned char>{44, 255, 0, 0, 65}));
  fs::remove(AbsolutePath(name));
}

class DataFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Starts from a fresh folder with a sub folder, two text files and a dot file.
    folder = fs::path(AbsolutePath("files_test_presets"));
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    for (const char* file : {"b.txt", "a.txt", ".hidden"}) std::ofstream(folder / file) << "x";
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

class FolderSliderEffect : public TQuon {
 public:
  explicit FolderSliderEffect(const std::string& folder) {
    // Slider 9 with default 3 and range 1..5 in steps of 1; the last field names the data folder.
    DeclareSlider({9, 3.0, 1.0, 5.0, 1.0, "Preset", "", folder});
  }
};

TEST_F(DataFolder, RegularFilesBecomeItemsInListingOrder) {
  FolderSliderEffect effect("\\files_test_presets");
  std::vector<std::string> listed;
  // The expected order is the directory iterator's, not sorted, and holds only a.txt and b.txt,
  // without the sub folder or .hidden.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "a.txt" || name == "b.txt") listed.push_back(name);
  }
  const TSliderRecord& record = effect.Sliders[0];
  EXPECT_EQ(record.Items, listed);
  // The declared range is replaced by one over the item indexes: two items give 0..1.
  EXPECT_EQ(record.Minimum, 0.0);
  EXPECT_EQ(record.Maximum, 1.0);
  EXPECT_EQ(record.Step, 0.5);
  EXPECT_EQ(record.Default, 0.0);
  EXPECT_EQ(effect.SliderValues[9], 3.0);  // the value is left as declared
  EXPECT_EQ(FolderSliderEffect("files_test_presets").Sliders[0].Items, listed);
}

TEST_F(DataFolder, EmptyOrMissingFoldersOfferNoDataFiles) {
  // Emptied, so the one case finds no files and the other finds no folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const char* name : {"files_test_presets", "files_test_missing"}) {
    FolderSliderEffect effect(name);
    const TSliderRecord& record = effect.Sliders[0];
    // A single placeholder item with range 0..0, shown as the display text.
    EXPECT_EQ(record.Items, std::vector<std::string>{"(No Data Files)"});
    EXPECT_EQ(record.Minimum, 0.0);
    EXPECT_EQ(record.Maximum, 0.0);
    EXPECT_EQ(effect.GetParameterDisplay(0), "(No Data Files)");
  }
}

}  // namespace
