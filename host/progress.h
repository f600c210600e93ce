// SPDX-License-Identifier: GPL-3.0-or-later
// Progress of renders, told after every block, and the lines that show it.
// An observer may throw to abandon a render; its output is then not written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class RenderProgress {
 public:
  virtual ~RenderProgress() = default;
  // `framesTotal` is -1 when the length is not known.
  virtual void Advance(std::int64_t framesDone, std::int64_t framesTotal) = 0;
};

// One line per file on standard error when it is a terminal: the files
// being rendered update in place below those that have finished. Safe to
// use from several threads.
class ProgressBoard {
 public:
  explicit ProgressBoard(std::FILE* terminal);  // nullptr shows nothing
  ~ProgressBoard();
  ProgressBoard(const ProgressBoard&) = delete;
  ProgressBoard& operator=(const ProgressBoard&) = delete;

  // Standard error when it is a terminal, else nothing.
  static std::FILE* Terminal();

  int Add(const std::string& label);
  void Show(int line, std::int64_t framesDone, std::int64_t framesTotal);
  // The line's last text, kept above the lines still rendering.
  void Finish(int line, const std::string& text);
  // A message on standard error that leaves the lines whole.
  void Print(const std::string& message);

 private:
  struct Line {
    int id;
    std::string label;
    std::string state;
  };
  void Redraw(const std::string& above);

  std::FILE* terminal_;
  std::mutex mutex_;
  std::vector<Line> live_;
  int nextId_ = 0;
  int drawn_ = 0;  // live lines on the screen
};

// The progress of one file as a line on a board.
class FileProgress final : public RenderProgress {
 public:
  FileProgress(ProgressBoard& board, int line) : board_(board), line_(line) {}
  void Advance(std::int64_t framesDone, std::int64_t framesTotal) override;

 private:
  ProgressBoard& board_;
  int line_;
  std::int64_t shown_ = -1;  // the percent, or the stretch of an unknown length, last shown
};

}  // namespace host
