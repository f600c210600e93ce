// SPDX-License-Identifier: GPL-3.0-or-later
// Events: each starts with a header that gives its size, its frame in the
// block, its namespace and its type. Input lists hold them sorted by
// frame; output lists take what the plug-in pushes.
#pragma once

#include "formats/clap/interface/version.h"

namespace clap {

struct EventHeader {
  std::uint32_t size;  // of the whole event, header included
  std::uint32_t time;  // frame in the block
  std::uint16_t spaceId;
  std::uint16_t type;
  std::uint32_t flags;
};
static_assert(sizeof(EventHeader) == 16);
static_assert(offsetof(EventHeader, time) == 4 && offsetof(EventHeader, spaceId) == 8 &&
              offsetof(EventHeader, type) == 10 && offsetof(EventHeader, flags) == 12);

// The namespace of the event types below; others belong to extensions.
inline constexpr std::uint16_t kCoreEventSpace = 0;

// Event types of the core namespace that ZEFT reads or writes.
inline constexpr std::uint16_t kEventParamValue = 5;
inline constexpr std::uint16_t kEventParamMod = 6;
inline constexpr std::uint16_t kEventParamGestureBegin = 7;
inline constexpr std::uint16_t kEventParamGestureEnd = 8;
inline constexpr std::uint16_t kEventTransport = 9;

// Header flags: a change from a person now, and one the host should not record.
inline constexpr std::uint32_t kEventIsLive = 1u << 0;
inline constexpr std::uint32_t kEventDontRecord = 1u << 1;

// A parameter's plain value from this frame on. The cookie is what
// ParamInfo gave, or null; note, port, channel and key are -1 for all.
struct EventParamValue {
  EventHeader header;
  Id paramId;
  void* cookie;
  std::int32_t noteId;
  std::int16_t portIndex;
  std::int16_t channel;
  std::int16_t key;
  double value;
};
static_assert(sizeof(EventParamValue) == 56);
static_assert(offsetof(EventParamValue, paramId) == 16 && offsetof(EventParamValue, cookie) == 24 &&
              offsetof(EventParamValue, noteId) == 32 && offsetof(EventParamValue, portIndex) == 36 &&
              offsetof(EventParamValue, channel) == 38 && offsetof(EventParamValue, key) == 40 &&
              offsetof(EventParamValue, value) == 48);

// The start or the end of a person's adjustment of a parameter.
struct EventParamGesture {
  EventHeader header;
  Id paramId;
};
static_assert(sizeof(EventParamGesture) == 20 && offsetof(EventParamGesture, paramId) == 16);

struct InputEvents {
  void* context;
  std::uint32_t(CLAP_ABI* size)(const InputEvents* list);
  const EventHeader*(CLAP_ABI* get)(const InputEvents* list, std::uint32_t index);
};
static_assert(sizeof(InputEvents) == 24 && offsetof(InputEvents, size) == 8 &&
              offsetof(InputEvents, get) == 16);

struct OutputEvents {
  void* context;
  // False when the host could not take the event.
  bool(CLAP_ABI* tryPush)(const OutputEvents* list, const EventHeader* event);
};
static_assert(sizeof(OutputEvents) == 16 && offsetof(OutputEvents, tryPush) == 8);

}  // namespace clap
