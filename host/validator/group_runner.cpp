// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/group_runner.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace host::validator {
namespace {

// Shared with the children, which count their checks into it.
class SharedTally {
 public:
  // An anonymous shared mapping stays shared across fork, so each child's increments land in the
  // parent's tally. Placement new constructs the atomics in it.
  SharedTally()
      : memory_(mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                     -1, 0)) {
    if (memory_ == MAP_FAILED) throw std::bad_alloc();
    tally_ = new (memory_) Tally;
  }
  ~SharedTally() {
    // The tally was built with placement new, so it is destroyed explicitly before the memory is
    // unmapped.
    tally_->~Tally();
    munmap(memory_, sizeof(Tally));
  }
  SharedTally(const SharedTally&) = delete;
  SharedTally& operator=(const SharedTally&) = delete;

  Tally& get() { return *tally_; }

 private:
  void* memory_;
  Tally* tally_;
};

std::uint64_t GroupSeed(std::uint64_t seed, std::size_t index) {
  // Using index + 1 means group 0 also differs from the bare seed. Unsigned overflow wraps around,
  // which is well defined.
  return seed + 0x9E3779B97F4A7C15ULL * (index + 1);
}

[[noreturn]] void RunChild(const ValidationOptions& options, const CheckGroup& group,
                           std::size_t index, Tally& tally, unsigned timeoutSeconds) {
  // When the timeout passes, SIGALRM's default action ends the child, and the parent reports that
  // as a hang.
  alarm(timeoutSeconds);
  CheckReport report(group.name, tally);
  Validation validation(options, report, GroupSeed(options.seed, index));
  try {
    group.run(validation);
  } catch (const std::exception& error) {
    // A group that throws still counts one failure, and the child then exits with status 0.
    report.Fail("the group ended early", error.what());
  }
  std::fflush(stdout);
  // exit, not _exit: a sanitizer's leak check runs at exit.
  std::exit(0);
}

// What became of a child that did not end normally, as a failed check.
void ReportAbnormalEnd(const CheckGroup& group, int status, unsigned timeoutSeconds,
                       Tally& tally) {
  CheckReport report(group.name, tally);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
    report.Fail("the group finished", "hung: still running after " +
                                          std::to_string(timeoutSeconds) + " s");
  } else if (WIFSIGNALED(status)) {
    report.Fail("the group finished", std::string("crashed: ") + strsignal(WTERMSIG(status)));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    report.Fail("the group finished",
                "exited with status " + std::to_string(WEXITSTATUS(status)) +
                    " (a sanitizer's report, if any, is above)");
  }
}

void RunGroup(const ValidationOptions& options, const CheckGroup& group, std::size_t index,
              Tally& tally, unsigned timeoutSeconds) {
  // Flushing before fork keeps buffered output from being printed twice, once by each process.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  // RunChild never returns, so only the parent goes on to wait.
  if (child == 0) RunChild(options, group, index, tally, timeoutSeconds);
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child that exited with 0 has reported its checks itself, so the parent adds nothing.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ReportAbnormalEnd(group, status, timeoutSeconds, tally);
  }
}

}  // namespace

RunTotals RunGroups(const ValidationOptions& options, std::span<const CheckGroup> groups,
                    unsigned timeoutSeconds) {
  SharedTally shared;
  Tally& tally = shared.get();
  for (std::size_t index = 0; index < groups.size(); ++index) {
    RunGroup(options, groups[index], index, tally, timeoutSeconds);
    // The failed count includes an abnormal end that the parent reported for group 0.
    if (index == 0 && tally.failed > 0) {
      std::printf("the other groups were not run: the plug-in does not load\n");
      break;
    }
  }
  // The totals are read only after every child has ended.
  return {tally.passed.load(), tally.failed.load(), tally.skipped.load()};
}

}  // namespace host::validator
