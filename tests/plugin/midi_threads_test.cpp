// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI ring between two threads: a host sending events while the effect
// reads them elsewhere (its drawing section, say). Every event read must be
// one the host wrote, whole. Run this program under ThreadSanitizer too: an
// event copied into the ring must be published before its index is.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "plugin/cvest.h"
#include "plugin/host_services.h"
#include "plugin/zeft_plugin.h"
#include "support/fake_host.h"

namespace {

constexpr int kEvents = 20000;
// Fewer than the ring holds, so the writer never overtakes the reader.
constexpr int kBatch = 100;

// Event n carries n in its delta and, split, in its data bytes.
VstMidiEvent Numbered(int n) {
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = n;
  event.midiData[0] = static_cast<char>(0x90);
  event.midiData[1] = static_cast<char>(n & 0x7F);
  event.midiData[2] = static_cast<char>(n >> 7 & 0x7F);
  return event;
}

TEST(MidiRingThreads, EveryEventReadOnAnotherThreadArrivesWholeAndInOrder) {
  FakeHost host;
  AEffect* effect = CreateZeftPlugin(host.callback());
  ASSERT_NE(effect, nullptr);
  CVeST* plugin = static_cast<CVeST*>(effect->object);
  std::atomic<int> read{0};

  std::thread sender([&] {
    std::vector<VstMidiEvent> batch(kBatch);
    std::vector<char> storage(sizeof(VstEvents) + kBatch * sizeof(VstEvent*));
    auto* list = reinterpret_cast<VstEvents*>(storage.data());
    list->numEvents = kBatch;
    for (int first = 0; first < kEvents; first += kBatch) {
      while (first - read.load() > CVeST::kMidiRingSize - 2 * kBatch) std::this_thread::yield();
      for (int i = 0; i < kBatch; ++i) {
        batch[i] = Numbered(first + i);
        list->events[i] = reinterpret_cast<VstEvent*>(&batch[i]);
      }
      effect->dispatcher(effect, effProcessEvents, 0, 0, list, 0.0f);
    }
  });

  int wrong = 0;
  for (int expected = 0; expected < kEvents;) {
    std::int32_t delta = 0, status = 0, low = 0, high = 0;
    if (VeST_ReceiveMidi(plugin, &delta, &status, &low, &high) == 0) {
      std::this_thread::yield();
      continue;
    }
    if (delta != expected || status != 0x90 || low != (expected & 0x7F) ||
        high != (expected >> 7 & 0x7F)) {
      ++wrong;
    }
    read = ++expected;
  }
  sender.join();
  EXPECT_EQ(wrong, 0);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
