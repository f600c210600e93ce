// SPDX-License-Identifier: GPL-3.0-or-later
// A small CLAP host of the tests' own: a plug-in made through an entry's
// factory and initialised, with its extensions, the event lists and the
// streams hosts hand it, and blocks of 32-bit or 64-bit audio.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "formats/clap/clap_entry.h"
#include "formats/clap/interface/ext/audio_ports.h"
#include "formats/clap/interface/ext/latency.h"
#include "formats/clap/interface/ext/params.h"
#include "formats/clap/interface/ext/state.h"
#include "in_process.h"

namespace clap_test {

// A host of CLAP 1.2 that offers the parameters' extension alone, and
// counts the plug-in's requests to flush.
const clap::Host& TestHost();
std::size_t FlushRequests();

// The factory an entry hands out, after its init().
const clap::PluginFactory& FactoryOf(const clap::PluginEntry& entry);

// Input events: parameter values at frames, in the order added (hosts
// sort them by frame).
class EventList {
 public:
  EventList();
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;
  void Add(clap::Id parameter, std::uint32_t frame, double value,
           std::uint16_t space = clap::kCoreEventSpace);
  const clap::InputEvents* list() const { return &list_; }

 private:
  std::vector<clap::EventParamValue> events_;
  clap::InputEvents list_;
};

// An event a plug-in pushed: its type, parameter and (for a value) value.
struct Pushed {
  std::uint16_t type;
  clap::Id parameter;
  double value;
  bool operator==(const Pushed&) const = default;
};

// What a plug-in pushes to an output list; full after `room` events.
class OutputList {
 public:
  explicit OutputList(std::size_t room = kRoomForAll);
  const clap::OutputEvents* list() const { return &list_; }
  std::vector<Pushed> events;

 private:
  static constexpr std::size_t kRoomForAll = std::numeric_limits<std::size_t>::max();
  std::size_t room_;
  clap::OutputEvents list_;
};

// Streams that move at most `piece` bytes a call.
inline constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
class MemoryOutput {
 public:
  explicit MemoryOutput(std::size_t piece = kWhole);
  const clap::OutputStream* stream() const { return &stream_; }
  std::vector<std::uint8_t> bytes;
  std::size_t calls = 0;

 private:
  std::size_t piece_;
  clap::OutputStream stream_;
};

class MemoryInput {
 public:
  MemoryInput(std::vector<std::uint8_t> bytes, std::size_t piece = kWhole);
  const clap::InputStream* stream() const { return &stream_; }
  std::size_t calls = 0;

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t piece_;
  std::size_t read_ = 0;
  clap::InputStream stream_;
};

// One plug-in made by the entry's factory for a host (TestHost() unless
// told) and initialised.
class Plugin {
 public:
  explicit Plugin(const clap::PluginEntry& entry = formats::kClapEntry,
                  const clap::Host& host = TestHost());
  ~Plugin();  // deactivated, destroyed
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool Activate(double rate, std::uint32_t maxFrames);
  void Deactivate();
  // One block of 32-bit (or 64-bit) samples, with its input events.
  clap::ProcessStatus Process(const float* left, const float* right, float* outLeft,
                              float* outRight, std::uint32_t frames,
                              const clap::InputEvents* events = nullptr,
                              const clap::OutputEvents* out = nullptr) const;
  clap::ProcessStatus Process(const double* left, const double* right, double* outLeft,
                              double* outRight, std::uint32_t frames,
                              const clap::InputEvents* events = nullptr) const;
  in_process::Stereo Render(const in_process::Stereo& in, int block) const;

  std::vector<std::uint8_t> Save(std::size_t piece = kWhole) const;  // empty when refused
  bool Load(const std::vector<std::uint8_t>& bytes, std::size_t piece = kWhole) const;
  double Value(clap::Id parameter) const;
  std::string Text(clap::Id parameter, double value) const;  // "<none>" when refused
  void Flush(const EventList& events, const clap::OutputEvents* out = nullptr) const;
  // The instance inside, for the editor.
  formats::ZeftInstance& Instance() const;

  const clap::Plugin* plugin = nullptr;
  const clap::PluginParams* params = nullptr;
  const clap::PluginState* state = nullptr;
  const clap::PluginAudioPorts* ports = nullptr;
  const clap::PluginLatency* latency = nullptr;
};

}  // namespace clap_test
