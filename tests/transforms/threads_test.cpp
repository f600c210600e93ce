// SPDX-License-Identifier: GPL-3.0-or-later
// Runtime objects may be made on several threads at once: the tables and the
// shared MDCT setups must then be built once, without a data race (run this
// program under ThreadSanitizer to check the latter).
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "runtime/quon_memory.h"
#include "runtime/transforms.h"

namespace {

constexpr int kThreads = 4;

struct TSeen {
  const TTransformTables* tables = nullptr;
  const TMdctSetup* setup = nullptr;
  std::vector<double> coefficients;
};

}  // namespace

// Nothing in this program touches the tables before the threads start.
TEST(TransformThreadsTest, TablesAndSetupsAreBuiltOnceWhileThreadsRace) {
  std::vector<TSeen> seen(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      InitTransformTables();
      seen[t].tables = &TransformTables();
      seen[t].setup = SharedMdctSetup(1024);
      // Forward transforms of one size at the same time share no work area.
      CQuonMemory memory;
      for (int i = 0; i < 1024; ++i) memory.MemoryAt(i) = (i % 7) - 3.0;
      MemoryMdct(memory, 0, 1024, 0);
      for (int i = 0; i < 512; ++i) seen[t].coefficients.push_back(memory.MemoryRead(i));
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (const TSeen& result : seen) {
    EXPECT_EQ(result.tables, seen[0].tables);
    EXPECT_EQ(result.setup, seen[0].setup);
    EXPECT_EQ(result.coefficients, seen[0].coefficients);
  }
  EXPECT_NE(seen[0].setup, nullptr);
  EXPECT_EQ(seen[0].tables->permutation.size(), 65534u);
}
