// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/quon_samples.h"

#include "plugin/host_services.h"

namespace {

template <typename Sample>
bool BuffersPresent(Sample** inputs, Sample** outputs, int channels) {
  // Null arrays, or any null channel pointer below `channels`, give false. Zero channels with
  // non-null arrays give true.
  if (inputs == nullptr || outputs == nullptr) return false;
  for (int c = 0; c < channels; ++c) {
    if (inputs[c] == nullptr || outputs[c] == nullptr) return false;
  }
  return true;
}

}  // namespace

int CQuonSamples::ChannelCount(std::atomic<int>& fetched) noexcept {
  int channels = fetched.load(std::memory_order_relaxed);
  // A value of -1 means the count has not been fetched yet. The host's count is capped at
  // kChannelCount, so SampleChannels is never indexed past 63.
  if (channels < 0) {
    channels = VeST_GetNumInputs(Host());
    if (channels > kChannelCount) channels = kChannelCount;
    fetched.store(channels, std::memory_order_relaxed);
  }
  return channels;
}

void CQuonSamples::ProcessReplacing(float** inputs, float** outputs,
                                    std::int32_t frames) noexcept {
  // The float and double entries each keep their own cached count and stereo routine.
  RunAudioLoop(inputs, outputs, frames, ChannelCount(floatChannels_), floatFrames_);
}

void CQuonSamples::ProcessDoubleReplacing(double** inputs, double** outputs,
                                          std::int32_t frames) noexcept {
  RunAudioLoop(inputs, outputs, frames, ChannelCount(doubleChannels_), doubleFrames_);
}

template <typename Sample>
void CQuonSamples::RunAudioLoop(Sample** inputs, Sample** outputs, std::int32_t frames,
                                int channels, StereoFrames<Sample> stereoFrames) {
  // Slider changes are applied first, so the block hook sees them. Both run even when there are no
  // frames or the buffers are missing.
  ApplySliderChanges(frames);
  DoBlock();
  if (frames <= 0) return;
  if (!BuffersPresent(inputs, outputs, channels)) return;
  // Only exactly two channels use the replaceable stereo routine; any other count goes frame by
  // frame through RunFrames.
  if (channels == 2) {
    stereoFrames(*this, inputs, outputs, frames);
  } else {
    RunFrames(inputs, outputs, frames, channels);
  }
}

template <typename Sample>
void CQuonSamples::RunFrames(Sample** inputs, Sample** outputs, std::int32_t frames,
                             int channels) {
  for (std::int32_t i = 0; i < frames; ++i) {
    // All inputs of a frame are read before the hook runs, and outputs are written only after it.
    // Aliased buffers therefore still hand the hook the true input. Channels at or above
    // `channels` keep their earlier values.
    for (int c = channels - 1; c >= 0; --c) SampleChannels[c] = inputs[c][i];
    DoSample();
    for (int c = channels - 1; c >= 0; --c) outputs[c][i] = static_cast<Sample>(SampleChannels[c]);
  }
}
