// SPDX-License-Identifier: GPL-3.0-or-later
// One block: its audio buffers, its events in and out, and what the
// plug-in answers.
#pragma once

#include "formats/clap/interface/events.h"

namespace clap {

// One port's channels, 32-bit or 64-bit (the other pointer is null). Bit c
// of the constant mask says every sample of channel c equals its first.
struct AudioBuffer {
  float** data32;
  double** data64;
  std::uint32_t channelCount;
  std::uint32_t latency;
  std::uint64_t constantMask;
};
static_assert(sizeof(AudioBuffer) == 32);
static_assert(offsetof(AudioBuffer, data64) == 8 && offsetof(AudioBuffer, channelCount) == 16 &&
              offsetof(AudioBuffer, latency) == 20 && offsetof(AudioBuffer, constantMask) == 24);

struct EventTransport;  // read by no part of ZEFT yet

struct Process {
  std::int64_t steadyTime;  // frames since an arbitrary start, or -1
  std::uint32_t framesCount;
  const EventTransport* transport;  // null when the host has none
  const AudioBuffer* audioInputs;
  AudioBuffer* audioOutputs;
  std::uint32_t audioInputsCount;
  std::uint32_t audioOutputsCount;
  const InputEvents* inEvents;
  const OutputEvents* outEvents;
};
static_assert(sizeof(Process) == 64);
static_assert(offsetof(Process, framesCount) == 8 && offsetof(Process, transport) == 16 &&
              offsetof(Process, audioInputs) == 24 && offsetof(Process, audioOutputs) == 32 &&
              offsetof(Process, audioInputsCount) == 40 &&
              offsetof(Process, audioOutputsCount) == 44 && offsetof(Process, inEvents) == 48 &&
              offsetof(Process, outEvents) == 56);

// What process() answers.
using ProcessStatus = std::int32_t;
inline constexpr ProcessStatus kProcessError = 0;
inline constexpr ProcessStatus kProcessContinue = 1;
inline constexpr ProcessStatus kProcessContinueIfNotQuiet = 2;
inline constexpr ProcessStatus kProcessTail = 3;
inline constexpr ProcessStatus kProcessSleep = 4;

}  // namespace clap
