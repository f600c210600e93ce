// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "runtime/log.h"

TEST(LogTest, EachLineIsAppendedWithItsLineEnd) {
  const std::string path = testing::TempDir() + "zeft_log_test.txt";
  // Removing the file first makes the two appends all it holds.
  std::remove(path.c_str());
  EXPECT_EQ(LogLineTo(path.c_str(), "Unable to load: /a.png"), 1);  // no beep service here
  EXPECT_EQ(LogLineTo(path.c_str(), "Unable to load: /b.png"), 1);
  std::ifstream file(path);
  const std::string text{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(text, "Unable to load: /a.png\nUnable to load: /b.png\n");
  std::remove(path.c_str());
}

TEST(LogTest, AnUnwritableLogIsSkippedSilently) {
  const std::string path = testing::TempDir() + "no_such_folder/zeft_log_test.txt";
  // A folder that does not exist makes the write answer 0, and no file is created.
  EXPECT_EQ(LogLineTo(path.c_str(), "lost"), 0);
  EXPECT_EQ(std::fopen(path.c_str(), "r"), nullptr);
}
