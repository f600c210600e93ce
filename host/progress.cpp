// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>


namespace host {
namespace {

// Width of the bar in characters; Bar fills percent * 30 / 100 of them, so 50% gives 15 '#' and 15
// spaces.
constexpr int kBarWidth = 30;
constexpr int kDefaultColumns = 80;
// The carriage return and ANSI erase-line sequence make each redrawn row start blank, so a shorter
// new text leaves no tail of the old one.
constexpr const char* kClearLine = "\r\033[2K";
// ANSI erase to the end of the screen. When a line finishes, the block of live lines gets one row
// shorter, and this wipes the stale row left below it.
constexpr const char* kClearBelow = "\033[J";
// 2^18 = 262144 frames per stretch of an unknown length, about 5.5 s at 48000 Hz.
constexpr std::int64_t kUnknownLengthStep = std::int64_t{1} << 18;

int Columns(std::FILE* terminal) {
  winsize size{};
  // If the ioctl fails or reports a width of zero, 80 columns are assumed.
  if (ioctl(fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kDefaultColumns;
}

// A line wider than the terminal would wrap and throw the redraw off.
std::string Fitted(const std::string& text, int columns) {
  // Keeps at least one column, so 80 columns cut text to 79 bytes and 1 column still keeps one.
  const auto width = static_cast<std::size_t>(std::max(columns - 1, 1));
  return text.size() <= width ? text : text.substr(0, width);
}

std::string Bar(std::int64_t done, std::int64_t total) {
  // A total of zero or less, such as the -1 for an unknown length, shows a frame count like
  // "[12345 frames]" instead of a bar.
  if (total <= 0) return "[" + std::to_string(done) + " frames]";
  // Clamped to 100 so a count past the total never overfills. For example, 1500 of 2000 gives 75%,
  // and 75 * 30 / 100 truncates to 22 filled.
  const int percent = static_cast<int>(std::min<std::int64_t>(100, 100 * done / total));
  const int filled = percent * kBarWidth / 100;
  return "[" + std::string(static_cast<std::size_t>(filled), '#') +
         std::string(static_cast<std::size_t>(kBarWidth - filled), ' ') + "] " +
         std::to_string(percent) + "%";
}

}  // namespace

ProgressBoard::ProgressBoard(std::FILE* terminal) : terminal_(terminal) {}

ProgressBoard::~ProgressBoard() {
  const std::lock_guard lock(mutex_);
  // Dropping the live lines before the redraw moves the cursor back over them and clears below, so
  // unfinished lines vanish rather than stay stale.
  live_.clear();
  Redraw("");
}

std::FILE* ProgressBoard::Terminal() { return isatty(STDERR_FILENO) == 1 ? stderr : nullptr; }

int ProgressBoard::Add(const std::string& label) {
  const std::lock_guard lock(mutex_);
  // Ids come from a counter and are never reused, so a finished id passed to Show or Finish
  // matches nothing. The state stays empty until the first Show.
  live_.push_back({nextId_, label, ""});
  Redraw("");
  return nextId_++;
}

void ProgressBoard::Show(int line, std::int64_t framesDone, std::int64_t framesTotal) {
  const std::lock_guard lock(mutex_);
  for (Line& live : live_) {
    if (live.id == line) live.state = Bar(framesDone, framesTotal);
  }
  Redraw("");
}

void ProgressBoard::Finish(int line, const std::string& text) {
  const std::lock_guard lock(mutex_);
  const auto finished =
      std::find_if(live_.begin(), live_.end(), [&](const Line& live) { return live.id == line; });
  // An unknown or already finished id returns without a redraw.
  if (finished == live_.end()) return;
  const std::string label = finished->label;
  live_.erase(finished);
  // The finished text takes the row where the live block began, so it stays above the remaining
  // live lines.
  Redraw(label + " " + text);
}

void ProgressBoard::Print(const std::string& message) {
  const std::lock_guard lock(mutex_);
  if (terminal_ == nullptr) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return;
  }
  Redraw(message);
}

// Goes back to the first live line, writes `above` (if any) there for good,
// then every live line again; one write, so the screen never shows half.
void ProgressBoard::Redraw(const std::string& above) {
  if (terminal_ == nullptr) return;
  const int columns = Columns(terminal_);
  std::string screen;
  // Moves up one row per live line drawn last time. drawn_ must match what is on screen, which is
  // why only this method sets it.
  for (int i = 0; i < drawn_; ++i) screen += "\033[1A";
  screen += "\r";
  if (!above.empty()) screen += kClearLine + Fitted(above, columns) + "\n";
  for (const Line& live : live_) {
    screen += kClearLine + Fitted(live.label + " " + live.state, columns) + "\n";
  }
  screen += kClearBelow;
  drawn_ = static_cast<int>(live_.size());
  std::fputs(screen.c_str(), terminal_);
  std::fflush(terminal_);
}

void FileProgress::Advance(std::int64_t framesDone, std::int64_t framesTotal) {
  // A new percent, or for an unknown length every few seconds of audio.
  const std::int64_t shown =
      framesTotal > 0 ? 100 * framesDone / framesTotal : framesDone / kUnknownLengthStep;
  // shown_ starts at -1, so the first call always draws. After that, a redraw and the board's lock
  // happen only when the percent or stretch changes: 1000 and 1010 of 3000 both give 33.
  if (shown == shown_) return;
  shown_ = shown;
  board_.Show(line_, framesDone, framesTotal);
}

}  // namespace host
