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

  // One host block: the block hook once, then every frame through the sample
  // hook. Inputs and outputs may be the same buffers.
  void ProcessReplacing(float** inputs, float** outputs, std::int32_t frames) noexcept;
  void ProcessDoubleReplacing(double** inputs, double** outputs, std::int32_t frames) noexcept;

 protected:
  CQuonSamples() = default;
  ~CQuonSamples() = default;

 private:
  template <typename Sample>
  void RunAudioLoop(Sample** inputs, Sample** outputs, std::int32_t frames, int channels);
  template <typename Sample>
  void RunStereoFrames(Sample** inputs, Sample** outputs, std::int32_t frames);
  template <typename Sample>
  void RunFrames(Sample** inputs, Sample** outputs, std::int32_t frames, int channels);
  int ChannelCount(std::atomic<int>& fetched) noexcept;

  // Fetched from the host on the first call of each entry, then kept.
  std::atomic<int> floatChannels_{-1};
  std::atomic<int> doubleChannels_{-1};
};
