// SPDX-License-Identifier: GPL-3.0-or-later
// Where audio meets the effect: the sample channels carry one frame into the
// sample hook and back out, and the audio loop drives the block and sample
// hooks for both sample precisions.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "runtime/quon_sliders.h"

class CQuonSamples : public CQuonSliders {
 public:
  static constexpr int kChannelCount = 64;

  // Between frames and blocks the channels keep what the sample hook left:
  // a block starts with the previous block's last output frame.
  std::array<double, kChannelCount> SampleChannels{};

  virtual void DoBlock() {}
  virtual void DoSample() {}

  // One host block: the slider changes made since the last block, the block
  // hook once, then every frame through the sample hook. Inputs and outputs
  // may be the same buffers.
  void ProcessReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept;
  void ProcessDoubleReplacing(double** inputs, double** outputs, std::int32_t frames) noexcept;

  // Runs the frames of a two-channel block; the default goes through the
  // sample hook's virtual dispatch for every frame.
  template <typename Sample>
  using StereoFrames = void (*)(CQuonSamples& runtime, Sample** inputs, Sample** outputs,
                                std::int32_t frames);

 protected:
  CQuonSamples() = default;
  ~CQuonSamples() = default;

  // An effect may run the two-channel frames itself: the same frames in the
  // same order, with RunStereoFrames and a hook of its own called directly,
  // so that it inlines and the effect may keep its state in locals for the
  // whole block.
  void SetStereoFrames(StereoFrames<float> floats, StereoFrames<double> doubles) noexcept {
    floatFrames_ = floats;
    doubleFrames_ = doubles;
  }

  // Every frame: in to the channels, the sample hook, the channels out.
  template <typename Sample, typename SampleHook>
  static void RunStereoFrames(CQuonSamples& runtime, Sample** inputs, Sample** outputs,
                              std::int32_t frames, SampleHook sampleHook) {
    const Sample* inLeft = inputs[0];
    const Sample* inRight = inputs[1];
    Sample* outLeft = outputs[0];
    Sample* outRight = outputs[1];
    for (std::int32_t i = 0; i < frames; ++i) {
      runtime.SampleChannels[0] = inLeft[i];
      runtime.SampleChannels[1] = inRight[i];
      sampleHook();
      outLeft[i] = static_cast<Sample>(runtime.SampleChannels[0]);
      outRight[i] = static_cast<Sample>(runtime.SampleChannels[1]);
    }
  }

 private:
  template <typename Sample>
  void RunAudioLoop(Sample** inputs, Sample** outputs, std::int32_t frames, int channels,
                    StereoFrames<Sample> stereoFrames);

  template <typename Sample>
  static void DispatchedStereoFrames(CQuonSamples& runtime, Sample** inputs, Sample** outputs,
                                     std::int32_t frames) {
    RunStereoFrames(runtime, inputs, outputs, frames, [&runtime] { runtime.DoSample(); });
  }
  template <typename Sample>
  void RunFrames(Sample** inputs, Sample** outputs, std::int32_t frames, int channels);
  int ChannelCount(std::atomic<int>& fetched) noexcept;

  // Fetched from the host on the first call of each entry, then kept.
  std::atomic<int> floatChannels_{-1};
  std::atomic<int> doubleChannels_{-1};
  StereoFrames<float> floatFrames_ = DispatchedStereoFrames<float>;
  StereoFrames<double> doubleFrames_ = DispatchedStereoFrames<double>;
};
