// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing on the audio thread allocates: this program counts every global
// allocation made while a process entry runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "effect_driver.h"
#include "reference/signals.h"

namespace {

// Both counters are atomic so that an allocation on any thread can test the flag and bump the
// count without a data race. The flag is raised only around a process call, so allocations made by
// the test's own setup and by gtest are not counted.
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};

// Every replaced operator new comes here. A zero-byte request is made one byte, so `new` still
// returns a distinct non-null pointer. A failed malloc throws std::bad_alloc, as a throwing
// operator new must.
void* Allocate(std::size_t size) {
  if (counting.load()) ++allocations;
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

// Replacing the global operators routes every plain `new`, including those made inside std::vector
// and other library containers, through Allocate. Every delete form, sized ones included, frees
// with std::free to match the malloc.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

namespace ref = zeft::reference;

// kOpenedOnly never sends a resume, so processing starts straight after the open.
enum class Lifecycle { kOpenedOnly, kResumed };

struct AllocationCase {
  Lifecycle lifecycle;
  bool doublePrecision;
};

class NoAllocation : public testing::TestWithParam<AllocationCase> {
 protected:
  // Plays the whole signal in blocks of 512, counting inside the process
  // entries only; parameter changes come between blocks, as a host's would.
  int AllocationsWhilePlaying(const ref::StereoBuffer& in) {
    // The float and double copies are made before counting starts, so their allocations never
    // count.
    std::vector<float> floatLeft(in.left.begin(), in.left.end());
    std::vector<float> floatRight(in.right.begin(), in.right.end());
    // One buffer of 1024 holds both outputs: left in the first 512 samples, right in the second
    // 512. It is overwritten on every block.
    std::vector<float> floatOut(512 * 2);
    std::vector<double> doubleLeft = in.left, doubleRight = in.right;
    std::vector<double> doubleOut(512 * 2);
    allocations = 0;
    // Only whole blocks play. For example, 240000 frames give 468 blocks (239616 frames), and the
    // last 384 frames are dropped.
    for (int at = 0, n = 0; at + 512 <= in.Frames(); at += 512, ++n) {
      // A change arrives at blocks 25, 75, 125, 175 and so on. At those blocks (n / 50) % 3 * 0.5
      // gives 0, 0.5, 1.0 and 0 again. The call sits outside the counting window.
      if (n % 50 == 25) driver.SetParameter(4, (n / 50) % 3 * 0.5f);
      counting = true;
      if (GetParam().doublePrecision) {
        driver.ProcessDouble(doubleLeft.data() + at, doubleRight.data() + at, doubleOut.data(),
                             doubleOut.data() + 512, 512);
      } else {
        driver.ProcessFloat(floatLeft.data() + at, floatRight.data() + at, floatOut.data(),
                            floatOut.data() + 512, 512);
      }
      counting = false;
    }
    return allocations;
  }

  EffectDriver driver;
};

TEST_P(NoAllocation, WhileProcessing) {
  driver.Open();
  driver.SetSampleRate(48000.0f);
  driver.SetParameter(0, 0.6f);
  driver.SetParameter(1, 0.4f);
  if (GetParam().lifecycle == Lifecycle::kResumed) driver.Resume();
  // From the first block on: silence, bypass, onsets, and the ceiling.
  EXPECT_EQ(AllocationsWhilePlaying(ref::MusicMix(5 * 48000, 48000)), 0);
  // This runs on the same driver, so the second signal starts from the state the first one left.
  EXPECT_EQ(AllocationsWhilePlaying(ref::SilenceThenOnset(2 * 48000, 48000)), 0);
}

// The name generator turns each case into a test name such as "ResumedDouble" or
// "OpenedOnlyFloat".
INSTANTIATE_TEST_SUITE_P(Entries, NoAllocation,
                         testing::Values(AllocationCase{Lifecycle::kResumed, false},
                                         AllocationCase{Lifecycle::kResumed, true},
                                         AllocationCase{Lifecycle::kOpenedOnly, false},
                                         AllocationCase{Lifecycle::kOpenedOnly, true}),
                         [](const testing::TestParamInfo<AllocationCase>& info) {
                           return std::string(info.param.lifecycle == Lifecycle::kResumed
                                                  ? "Resumed"
                                                  : "OpenedOnly") +
                                  (info.param.doublePrecision ? "Double" : "Float");
                         });

// The counter itself works.
TEST(AllocationCounter, SeesAnAllocation) {
  allocations = 0;
  counting = true;
  // `new std::vector<int>` goes through the replaced operator new at least once, for the vector
  // object itself, so the count must reach at least 1.
  auto* probe = new std::vector<int>(10);
  counting = false;
  delete probe;
  EXPECT_GE(allocations.load(), 1);
}

}  // namespace
