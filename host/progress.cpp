// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/progress.h"

#include <unistd.h>

#include <cstdio>

#include "host/host_error.h"

namespace host {
namespace {

constexpr int kBarWidth = 40;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

TerminalProgress::TerminalProgress(std::string label)
    : label_(std::move(label)), terminal_(isatty(STDERR_FILENO) == 1) {
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInterrupt_);
  sigaction(SIGTERM, &action, &previousTerminate_);
}

TerminalProgress::~TerminalProgress() {
  if (terminal_ && shownPercent_ >= 0) std::fputc('\n', stderr);
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGTERM, &previousTerminate_, nullptr);
}

void TerminalProgress::Advance(std::int64_t framesDone, std::int64_t framesTotal) {
  if (interrupted != 0) throw HostError("interrupted; nothing was written");
  if (!terminal_ || framesTotal <= 0) return;
  const int percent = static_cast<int>(100 * framesDone / framesTotal);
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  const int filled = percent * kBarWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, ' ');
  std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(), percent);
  std::fflush(stderr);
}

}  // namespace host
