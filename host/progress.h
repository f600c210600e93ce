// SPDX-License-Identifier: GPL-3.0-or-later
// Progress of a render, told after every block. An observer may throw to
// abandon the render; the output file is then not written.
#pragma once

#include <csignal>
#include <cstdint>
#include <string>

namespace host {

class RenderProgress {
 public:
  virtual ~RenderProgress() = default;
  virtual void Advance(std::int64_t framesDone, std::int64_t framesTotal) = 0;
};

// A progress bar on stderr when it is a terminal. Ctrl-C or SIGTERM during
// the render abandon it cleanly (HostError "interrupted") instead of
// killing the process with a half-written temporary file behind.
class TerminalProgress final : public RenderProgress {
 public:
  explicit TerminalProgress(std::string label);
  ~TerminalProgress() override;
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

  void Advance(std::int64_t framesDone, std::int64_t framesTotal) override;

 private:
  std::string label_;
  bool terminal_;
  int shownPercent_ = -1;
  struct sigaction previousInterrupt_ {};
  struct sigaction previousTerminate_ {};
};

}  // namespace host
