// SPDX-License-Identifier: GPL-3.0-or-later
// The progress lines a terminal shows, read back through a small model of
// the terminal: the escape codes the board uses move the cursor up, clear a
// line and clear what is below.
#include "host/progress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

// Replays output onto a list of rows. ESC [ n A moves the cursor up n rows (1 when n is absent)
// but never above row 0. ESC [ J drops every row below the cursor and, like ESC [ K, empties the
// cursor's row. A newline moves down a row, adding one at the bottom; a carriage return is
// ignored; any other byte is appended to the current row. A final empty row, left by a trailing
// newline, is dropped.
std::vector<std::string> Screen(const std::string& output) {
  std::vector<std::string> lines{""};
  std::size_t row = 0;
  const std::regex escape("^\x1b\\[(\\d*)([AJK])");
  for (std::size_t i = 0; i < output.size();) {
    std::smatch match;
    // The regex is anchored, so only an escape starting at i can match. Eight bytes hold ESC, '[',
    // up to five digits and the letter.
    const std::string rest = output.substr(i, 8);
    if (std::regex_search(rest, match, escape)) {
      const int count = match[1].length() > 0 ? std::stoi(match[1]) : 1;
      if (match[2] == "A") row -= std::min<std::size_t>(row, static_cast<std::size_t>(count));
      if (match[2] == "J") lines.resize(row + 1);
      if (match[2] != "A") lines[row].clear();
      i += static_cast<std::size_t>(match.length(0));
      continue;
    }
    if (output[i] == '\n' && ++row == lines.size()) lines.emplace_back();
    if (output[i] != '\n' && output[i] != '\r') lines[row] += output[i];
    ++i;
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

class TerminalStream {
 public:
  // open_memstream stores the buffer's address and size into data_ and size_. Those members are
  // declared before file_, so their default values are set before this call and cannot overwrite
  // what it stores.
  TerminalStream() : file_(open_memstream(&data_, &size_)) {}
  ~TerminalStream() {
    // The stream is closed before the buffer is freed, since closing may still write into that
    // buffer.
    std::fclose(file_);
    std::free(data_);
  }
  std::FILE* file() const { return file_; }
  std::vector<std::string> Lines() {
    // Flushing first makes data_ and size_ cover everything written so far.
    std::fflush(file_);
    return Screen(std::string(data_, size_));
  }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE* file_;
};

TEST(ProgressBoardTest, KeepsOneLinePerFileWithFinishedOnesAboveTheRest) {
  TerminalStream terminal;
  host::ProgressBoard board(terminal.file());
  const int a = board.Add("a.wav -> out/a.wav");
  const int b = board.Add("b.wav -> out/b.wav");
  board.Show(a, 50, 100);
  board.Show(b, 10, 100);
  // The bar is 30 cells wide: 50% fills 15 cells and 10% fills 3.
  EXPECT_EQ(terminal.Lines(),
            (std::vector<std::string>{
                "a.wav -> out/a.wav [###############               ] 50%",
                "b.wav -> out/b.wav [###                           ] 10%"}));
  // A finished row and a printed line move above the rows still in progress, so a's bar is now
  // drawn last.
  board.Finish(b, "done");
  board.Print("zeft-host: warning: b.wav ends early");
  board.Show(a, 100, 100);
  EXPECT_EQ(terminal.Lines(),
            (std::vector<std::string>{
                "b.wav -> out/b.wav done", "zeft-host: warning: b.wav ends early",
                "a.wav -> out/a.wav [##############################] 100%"}));
  board.Finish(a, "FAILED");
  EXPECT_EQ(terminal.Lines(),
            (std::vector<std::string>{"b.wav -> out/b.wav done",
                                      "zeft-host: warning: b.wav ends early",
                                      "a.wav -> out/a.wav FAILED"}));
}

TEST(ProgressBoardTest, ShowsTheFramesDoneWhenTheLengthIsUnknown) {
  TerminalStream terminal;
  host::ProgressBoard board(terminal.file());
  // A total of -1 shows a frame count in place of the bar.
  board.Show(board.Add("- -> out.wav"), 96000, -1);
  EXPECT_EQ(terminal.Lines(), std::vector<std::string>{"- -> out.wav [96000 frames]"});
}

}  // namespace
