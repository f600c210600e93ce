// SPDX-License-Identifier: GPL-3.0-or-later
// Parameters from two threads at once, as DAWs set them: the host's UI
// thread and its audio thread (automation in the block), the panel drawing
// with the editor open, each forced into lockstep trial after trial. From
// the next block on, the sound must use the values last set, and the panel
// must store nothing the hand did not change. Meant to run under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <barrier>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "in_process.h"

namespace {

using namespace in_process;

constexpr int kTrials = 3000;
constexpr int kBlock = 64;
constexpr int kPeak = 0;
constexpr int kGain = 1;
constexpr int kGainSlider = 2;

// Values on the parameters' steps, different from trial to trial.
float PeakFor(int trial) { return static_cast<float>(trial % 10) / 10.0f; }
float GainFor(int trial) { return static_cast<float>((trial * 7 + 3) % 10) / 10.0f; }

// Runs `ui` and `audio` on two threads that start each trial together,
// then `check` on the audio thread once both are done with the trial.
void Lockstep(const std::function<void(int)>& ui, const std::function<void(int)>& audio,
              const std::function<void(int)>& check) {
  std::barrier start(2);
  std::barrier done(2);
  std::thread other([&] {
    for (int trial = 0; trial < kTrials; ++trial) {
      start.arrive_and_wait();
      ui(trial);
      done.arrive_and_wait();
    }
  });
  for (int trial = 0; trial < kTrials; ++trial) {
    start.arrive_and_wait();
    audio(trial);
    done.arrive_and_wait();
    check(trial);
  }
  other.join();
}

// What the host reads back after setting Gain to GainFor(trial), from an
// instance that no other thread touches.
class GainReadings {
 public:
  GainReadings() {
    const Vst2 reference;
    reference.Start(48000.0f, kBlock);
    for (int k = 0; k < 10; ++k) {
      reference.effect->setParameter(reference.effect, kGain, GainFor(k));
      sliders_[k] = reference.Effect().SliderValues[kGainSlider];
      parameters_[k] = reference.effect->getParameter(reference.effect, kGain);
    }
  }
  // GainFor repeats every 10 trials.
  double Slider(int trial) const { return sliders_[trial % 10]; }
  float Parameter(int trial) const { return parameters_[trial % 10]; }

 private:
  double sliders_[10] = {};
  float parameters_[10] = {};
};

// Counts a failed check of one trial; the first says what failed.
void Count(int& failures, const testing::AssertionResult& check, int trial) {
  if (check) return;
  if (failures++ == 0) ADD_FAILURE() << "trial " << trial << ": " << check.message();
}

struct Block {
  Stereo in = Music(kBlock);
  Stereo out{std::vector<float>(kBlock), std::vector<float>(kBlock)};
};

TEST(ParameterThreads, Vst2HostThreadAndAudioThreadLeaveTheSoundOnItsControls) {
  Vst2 vst;
  vst.Start(48000.0f, kBlock);
  Block block;
  const auto process = [&] {
    vst.Process(block.in.left.data(), block.in.right.data(), block.out.left.data(),
                block.out.right.data(), kBlock);
  };
  int mismatches = 0;
  Lockstep([&](int trial) { vst.effect->setParameter(vst.effect, kPeak, PeakFor(trial)); },
           [&](int trial) {
             vst.effect->setParameter(vst.effect, kGain, GainFor(trial));
             process();
           },
           [&](int trial) {
             process();
             Count(mismatches, ControlsFollowSliders(vst.Effect()), trial);
           });
  EXPECT_EQ(mismatches, 0) << "of " << kTrials << " trials";
}

TEST(ParameterThreads, Vst3ControllerThreadAndBlockPointsLeaveTheSoundOnItsControls) {
  Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  Block block;
  const auto process = [&](const std::vector<Point>& points) {
    vst3.Process(block.in.left.data(), block.in.right.data(), block.out.left.data(),
                 block.out.right.data(), kBlock, points);
  };
  const float peakStep = 0.1f;
  int mismatches = 0;
  Lockstep([&](int trial) { vst3.SetParamNormalized(kPeak, PeakFor(trial)); },
           [&](int trial) { process({{kGain, 0, GainFor(trial)}}); },
           [&](int trial) {
             process({});
             Count(mismatches, ControlsFollowSliders(vst3.Effect()), trial);
             if (std::abs(vst3.Instance().parameter(kPeak) - PeakFor(trial)) > peakStep / 2) {
               ++mismatches;
             }
           });
  EXPECT_EQ(mismatches, 0) << "of " << kTrials << " trials";
}

// The panel draws while automation runs: every value automation sets stays
// set, and the settings follow it.
TEST(ParameterThreads, Vst2EditorDrawingBesideAutomationKeepsEveryValueSet) {
  Vst2 vst;
  vst.Start(48000.0f, kBlock);
  ASSERT_NE(vst.Dispatch(effEditOpen), 0);
  Block block;
  const GainReadings readings;
  int lost = 0;
  Lockstep([&](int) { DrawEditor(vst.effect); },
           [&](int trial) {
             vst.effect->setParameter(vst.effect, kGain, GainFor(trial));
             vst.Process(block.in.left.data(), block.in.right.data(), block.out.left.data(),
                         block.out.right.data(), kBlock);
           },
           [&](int trial) {
             if (vst.Effect().SliderValues[kGainSlider] != readings.Slider(trial)) ++lost;
             Count(lost, ControlsFollowSliders(vst.Effect()), trial);
           });
  EXPECT_EQ(lost, 0) << "of " << kTrials << " trials";
  vst.Dispatch(effEditClose);
}

// The same in VST3, where the panel tells the host what the hand does: the
// host's own automation is never reported back as an edit.
TEST(ParameterThreads, Vst3EditorBesideAutomationReportsNoEditsAndKeepsEveryValue) {
  Vst3 vst3;
  vst3.Start(48000.0, kBlock);
  ASSERT_TRUE(vst3.Instance().openEditor(nullptr));
  Block block;
  const GainReadings readings;
  int lost = 0;
  Lockstep([&](int) {
             DrawEditor(vst3.Instance().effect());
             vst3.Instance().idleEditor();
           },
           [&](int trial) {
             vst3.Process(block.in.left.data(), block.in.right.data(), block.out.left.data(),
                          block.out.right.data(), kBlock, {{kGain, 17, GainFor(trial)}});
           },
           [&](int trial) {
             if (vst3.Instance().parameter(kGain) != readings.Parameter(trial)) ++lost;
             Count(lost, ControlsFollowSliders(vst3.Effect()), trial);
           });
  EXPECT_EQ(lost, 0) << "of " << kTrials << " trials";
  EXPECT_TRUE(vst3.HandlerCalls().empty());
  vst3.Instance().closeEditor();
}

}  // namespace
