// SPDX-License-Identifier: GPL-3.0-or-later
// The threads a host and the panel use, all at once on one instance: audio
// processing, parameter changes, state saves and restores (the first of
// which initialises again while audio runs), and a panel reading the meter
// and recomputing the settings. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "effect_driver.h"
#include "reference/signals.h"

namespace {

namespace ref = zeft::reference;

constexpr int kBlock = 256;
constexpr int kBlocks = 1500;

TEST(Concurrency, AudioParametersStateAndPanelTogether) {
  EffectDriver driver;
  driver.Start(48000.0f, kBlock);
  TQuonEffect& leveler = driver.Leveler();
  const ref::StereoBuffer music = ref::MusicMix(kBlock * kBlocks, 48000);
  std::vector<float> left(music.left.begin(), music.left.end());
  std::vector<float> right(music.right.begin(), music.right.end());
  std::atomic<int> blocksDone{0};
  std::atomic<bool> finished{false};
  double loudest = 0;
  bool finite = true;

  std::thread audio([&] {
    std::vector<float> outLeft(kBlock), outRight(kBlock);
    for (int n = 0; n < kBlocks; ++n) {
      driver.ProcessFloat(left.data() + n * kBlock, right.data() + n * kBlock, outLeft.data(),
                          outRight.data(), kBlock);
      for (int i = 0; i < kBlock; ++i) {
        finite = finite && std::isfinite(outLeft[i]) && std::isfinite(outRight[i]);
        loudest = std::max({loudest, std::fabs(double{outLeft[i]}), std::fabs(double{outRight[i]})});
      }
      ++blocksDone;
    }
    finished = true;
  });
  std::thread parameters([&] {
    for (int n = 0; !finished; ++n) driver.SetParameter(n % 5, static_cast<float>(n % 11) / 10);
  });
  std::thread state([&] {
    while (blocksDone < 10) std::this_thread::yield();
    for (int n = 0; !finished; ++n) {
      const std::vector<float> saved = driver.SaveChunk();
      driver.RestoreChunk({static_cast<float>(n % 10), 5.0f, 3.0f, 7.0f, static_cast<float>(n % 3)});
      if (saved.size() != 65) ADD_FAILURE() << "chunk of " << saved.size() << " values";
    }
  });
  std::thread panel([&] {
    double meter = 0;
    for (int n = 0; !finished; ++n) {
      meter += leveler.state.meterGain + leveler.state.ceiling + leveler.controls.panelGain;
      leveler.SliderValues[2] = 0.05 * (n % 200);
      leveler.ComputeControls();
    }
    EXPECT_TRUE(std::isfinite(meter));
  });
  for (std::thread* thread : {&audio, &parameters, &state, &panel}) thread->join();

  EXPECT_TRUE(finite);
  EXPECT_LT(loudest, 1.0);
  EXPECT_GT(loudest, 0.01);
}

}  // namespace
