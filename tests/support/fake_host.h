// SPDX-License-Identifier: GPL-3.0-or-later
// A host callback for tests: answers the version query, hands out a time
// information record when asked, and records what the plug-in tells it.
#pragma once

#include <cstdint>
#include <vector>

#include "plugin/vst/aeffect.h"

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

class FakeHost {
 public:
  FakeHost();
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  audioMasterCallback callback() const { return &FakeHost::Dispatch; }
  std::vector<HostCall> CallsOf(VstInt32 opcode) const;

  VstIntPtr version = 2400;
  bool hasTimeInfo = true;
  VstTimeInfo timeInfo{};
  VstIntPtr eventsAnswer = 1;
  std::vector<VstMidiEvent> sentMidi;
  std::vector<VstMidiSysexEvent> sentSysEx;
  std::vector<HostCall> calls;

 private:
  static VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                            void* ptr, float opt);
  VstIntPtr Answer(VstInt32 opcode, VstIntPtr value, void* ptr);
};
