// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/signal_cleanup.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace host {
namespace {

// Enough for the most files a batch renders at once (--jobs), the plot and
// a state. The paths live in fixed storage: a signal handler may neither
// allocate nor follow memory another thread may be freeing.
constexpr int kSlots = 1100;

enum Slot : int { kFree, kWriting, kHeld };

struct Registry {
  std::array<std::atomic<int>, kSlots> states{};
  std::array<std::array<char, PATH_MAX>, kSlots> paths{};
};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

Registry registry;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void Say(const char* text) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
}

// Returns how many files it removed.
int RemoveRegistered() {
  int removed = 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (registry.states[slot].load(std::memory_order_acquire) == kHeld &&
        unlink(registry.paths[slot].data()) == 0) {
      ++removed;
    }
  }
  return removed;
}

// Async-signal-safe throughout. The handler was reset to the default on
// entry (SA_RESETHAND), so the signal raised again ends the process once
// the handler returns; a crash signal ends it when the faulting instruction
// runs again.
void OnEndingSignal(int signal) {
  RemoveRegistered();
  raise(signal);
}

void OnCrash(int signal) {
  const bool removed = RemoveRegistered() > 0;
  Say("zeft-host: crashed, in the plug-in or in zeft-host itself\n");
  if (removed) Say("zeft-host: the unfinished outputs were removed\n");
  raise(signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void InstallSignalCleanup() {
  for (const int signal : kEndingSignals) {
    // A signal the caller chose to ignore (nohup, a shell's background job)
    // stays ignored.
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    Install(signal, OnEndingSignal);
  }
  for (const int signal : kCrashSignals) Install(signal, OnCrash);
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) sigaddset(&ending, signal);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

TemporaryFileRegistration::TemporaryFileRegistration(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (int slot = 0; slot < kSlots; ++slot) {
    int expected = kFree;
    if (!registry.states[slot].compare_exchange_strong(expected, kWriting,
                                                       std::memory_order_acquire)) {
      continue;
    }
    std::memcpy(registry.paths[slot].data(), path.c_str(), path.size() + 1);
    registry.states[slot].store(kHeld, std::memory_order_release);
    slot_ = slot;
    return;
  }
}

TemporaryFileRegistration::~TemporaryFileRegistration() {
  if (slot_ >= 0) registry.states[slot_].store(kFree, std::memory_order_release);
}

}  // namespace host
