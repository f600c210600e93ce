// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_host.h"

#include <cstring>

namespace {

// The callback has no user pointer before the descriptor exists, so the
// test's host is found through this.
FakeHost* current = nullptr;

}  // namespace

// The host built last becomes the one the callback reaches. Any host's destructor clears it, even
// when another host was built later.
FakeHost::FakeHost() { current = this; }

FakeHost::~FakeHost() { current = nullptr; }

// Returns copies of the matching calls, in the order they were recorded.
std::vector<HostCall> FakeHost::CallsOf(VstInt32 opcode) const {
  std::vector<HostCall> matching;
  for (const HostCall& call : calls) {
    if (call.opcode == opcode) matching.push_back(call);
  }
  return matching;
}

VstIntPtr FakeHost::Dispatch(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                             void* ptr, float opt) {
  // With no live host the call is neither recorded nor answered, and 0 comes back. The effect
  // argument is ignored.
  if (current == nullptr) return 0;
  // Every call is recorded before it is answered, including those answered with 0.
  current->calls.push_back({opcode, index, value, opt});
  return current->Answer(opcode, value, ptr);
}

VstIntPtr FakeHost::Answer(VstInt32 opcode, VstIntPtr, void* ptr) {
  switch (opcode) {
    case audioMasterVersion:
      return version;
    case audioMasterGetTime:
      // Hands out a pointer to this host's own record, so a test can change timeInfo between
      // calls.
      return hasTimeInfo ? reinterpret_cast<VstIntPtr>(&timeInfo) : 0;
    case audioMasterProcessEvents: {
      const auto* events = static_cast<const VstEvents*>(ptr);
      // MIDI and SysEx events are copied by value. Other event types are skipped, and eventsAnswer
      // is still returned.
      for (VstInt32 i = 0; i < events->numEvents; ++i) {
        if (events->events[i]->type == kVstMidiType) {
          sentMidi.push_back(*reinterpret_cast<const VstMidiEvent*>(events->events[i]));
        } else if (events->events[i]->type == kVstSysExType) {
          sentSysEx.push_back(*reinterpret_cast<const VstMidiSysexEvent*>(events->events[i]));
        }
      }
      return eventsAnswer;
    }
    case audioMasterGetVendorString:
      // ptr must have room for 5 bytes.
      std::strcpy(static_cast<char*>(ptr), "Fake");
      return 1;
    default:
      return 0;
  }
}
