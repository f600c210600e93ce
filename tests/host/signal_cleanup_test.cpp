// SPDX-License-Identifier: GPL-3.0-or-later
// A signal that ends zeft-host removes the temporary files still
// registered, and nothing else, and the process ends by that signal.
#include "host/signal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>

#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;

TEST(SignalCleanupTest, RemovesWhatIsRegisteredAndEndsByTheSignal) {
  ScratchFolder folder;
  for (const char* name : {"held.tmp", "forgotten.tmp", "unregistered.tmp"}) {
    std::ofstream(folder / name) << "partial";
  }
  // Flushes every stdio buffer, so pending output is not written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // In the child, held stays registered. forgotten is registered and then released, which
  // unregisters it without removing its file. unregistered.tmp is never registered.
  if (child == 0) {
    host::InstallSignalCleanup();
    const host::TemporaryFileRegistration held(folder / "held.tmp");
    std::optional<host::TemporaryFileRegistration> forgotten(std::in_place,
                                                             folder / "forgotten.tmp");
    forgotten.reset();
    // The signal ends the child here, so held's destructor never runs and only the installed
    // cleanup can remove held.tmp.
    raise(SIGTERM);
    // _exit skips the test framework's exit handlers in the child.
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Confirms the child ended by a signal rather than by exit.
  ASSERT_TRUE(WIFSIGNALED(status)) << "exited with " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_FALSE(std::filesystem::exists(folder / "held.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "forgotten.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "unregistered.tmp"));
}

}  // namespace
