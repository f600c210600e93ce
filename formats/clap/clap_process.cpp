// SPDX-License-Identifier: GPL-3.0-or-later
// The audio thread's block: one stereo input and one stereo output, 32-bit
// or 64-bit, and the host's parameter values, each applied at its own
// frame. The block is processed in parts split where events fall: ZEFT's
// output does not depend on how a signal is cut into blocks, so this is
// the sound of the VST 2.4 build given the same values at the same frames.
#include <algorithm>

#include "formats/clap/clap_events.h"
#include "formats/clap/clap_plugin.h"

namespace formats {
namespace {

constexpr std::uint32_t kChannels = 2;

template <typename Sample>
bool HasChannels(Sample* const* channels) {
  return channels != nullptr && channels[0] != nullptr && channels[1] != nullptr;
}

bool IsStereo(const clap::AudioBuffer* buffers, std::uint32_t count) {
  return count >= 1 && buffers != nullptr && buffers[0].channelCount >= kChannels;
}

std::uint32_t EventCount(const clap::InputEvents* events) {
  return events == nullptr || events->size == nullptr || events->get == nullptr
             ? 0
             : events->size(events);
}

}  // namespace

template <typename Sample>
void ClapPlugin::processPart(Sample* const* inputs, Sample* const* outputs, std::uint32_t from,
                             std::uint32_t count) {
  if (count == 0) return;
  const Sample* in[kChannels] = {inputs[0] + from, inputs[1] + from};
  Sample* out[kChannels] = {outputs[0] + from, outputs[1] + from};
  instance_->process(in, out, static_cast<int>(count));
}

// Events come sorted by frame; one at or past the block's end (a host's
// mistake) applies after the block's last frame.
clap::ProcessStatus ClapPlugin::process(const clap::Process& block) {
  if (instance_ == nullptr || !active_) return clap::kProcessError;
  const std::uint32_t frames = block.framesCount;
  const std::uint32_t events = EventCount(block.inEvents);
  tellGestures(block.outEvents);
  if (frames == 0) {
    ApplyEvents(*instance_, block.inEvents);
    return clap::kProcessContinue;
  }
  if (!IsStereo(block.audioInputs, block.audioInputsCount) ||
      !IsStereo(block.audioOutputs, block.audioOutputsCount)) {
    return clap::kProcessError;
  }
  const clap::AudioBuffer& in = block.audioInputs[0];
  clap::AudioBuffer& out = block.audioOutputs[0];
  const bool is32 = HasChannels(in.data32) && HasChannels(out.data32);
  if (!is32 && !(HasChannels(in.data64) && HasChannels(out.data64))) return clap::kProcessError;
  const auto part = [&](std::uint32_t from, std::uint32_t to) {
    if (is32) {
      processPart(in.data32, out.data32, from, to - from);
    } else {
      processPart(in.data64, out.data64, from, to - from);
    }
  };
  std::uint32_t done = 0;
  for (std::uint32_t i = 0; i < events; ++i) {
    const clap::EventHeader* event = block.inEvents->get(block.inEvents, i);
    if (ParamValueOf(event) == nullptr) continue;
    const std::uint32_t at = std::clamp(event->time, done, frames);
    part(done, at);
    done = at;
    ApplyEvent(*instance_, event);
  }
  part(done, frames);
  out.constantMask = 0;
  return clap::kProcessContinue;
}

}  // namespace formats
