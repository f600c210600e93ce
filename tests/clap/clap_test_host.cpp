// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "formats/clap/clap_plugin.h"

namespace clap_test {
namespace {

// Returns whatever the plug-in hands back for id, which is null for an extension it does not
// offer.
template <typename Extension>
const Extension* ExtensionOf(const clap::Plugin* plugin, const char* id) {
  return static_cast<const Extension*>(plugin->getExtension(plugin, id));
}

// The plug-in asks from its editor's thread.
std::atomic<std::size_t> flushRequests{0};

// Rescan and clear do nothing. Only request_flush is counted, in a counter that every plug-in made
// for TestHost() shares. Relaxed ordering is enough because only the count itself is read.
const clap::HostParams hostParams{
    [](const clap::Host*, std::uint32_t) {}, [](const clap::Host*, clap::Id, std::uint32_t) {},
    [](const clap::Host*) { flushRequests.fetch_add(1, std::memory_order_relaxed); }};

// Every id other than the parameters' extension gets null, so plug-ins made for this host see no
// editor, timer or descriptor support.
const void* HostExtension(const clap::Host*, const char* id) {
  return std::strcmp(id, clap::kExtParams) == 0 ? &hostParams : nullptr;
}

}  // namespace

// One host shared by every test, with null host data, so its callbacks cannot reach per-test
// state. That is why flush requests go to a counter at namespace scope.
const clap::Host& TestHost() {
  static const clap::Host host{clap::kVersion,      nullptr,   "ZEFT tests", "ZEFT",
                               "",                  "1",       &HostExtension,
                               [](const clap::Host*) {}, [](const clap::Host*) {},
                               [](const clap::Host*) {}};
  return host;
}

// The counter is never reset, so this is a running total over every plug-in in the process.
std::size_t FlushRequests() { return flushRequests.load(std::memory_order_relaxed); }

namespace {

template <typename Event>
const Event& As(const clap::EventHeader* header) {
  // The caller must already have checked header->type; the header is read as the start of the full
  // event.
  return *reinterpret_cast<const Event*>(header);
}

Pushed PushedOf(const clap::EventHeader* header) {
  // A value event keeps its value. Any other type is read as a gesture event, so its parameter is
  // kept and its value becomes 0.0.
  if (header->type == clap::kEventParamValue) {
    const auto& value = As<clap::EventParamValue>(header);
    return {header->type, value.paramId, value.value};
  }
  return {header->type, As<clap::EventParamGesture>(header).paramId, 0.0};
}

}  // namespace

const clap::PluginFactory& FactoryOf(const clap::PluginEntry& entry) {
  // Initialises the entry with a path that does not exist. A failed init is recorded, and the
  // factory is still fetched.
  EXPECT_TRUE(entry.init("/nowhere/ZEFT.clap"));
  return *static_cast<const clap::PluginFactory*>(entry.getFactory(clap::kPluginFactoryId));
}

// The list's context is this EventList, so both callbacks read events_ at the moment they are
// called, and events added later are still seen. at() throws for an index past the end rather than
// reading beyond it.
EventList::EventList()
    : list_{this,
            [](const clap::InputEvents* l) {
              return static_cast<std::uint32_t>(static_cast<EventList*>(l->context)->events_.size());
            },
            [](const clap::InputEvents* l, std::uint32_t i) -> const clap::EventHeader* {
              return &static_cast<EventList*>(l->context)->events_.at(i).header;
            }} {}

void EventList::Add(clap::Id parameter, std::uint32_t frame, double value, std::uint16_t space) {
  clap::EventParamValue event{};
  // Size, time (the frame within the block), event space, type and no flags.
  event.header = {sizeof event, frame, space, clap::kEventParamValue, 0};
  event.paramId = parameter;
  event.cookie = nullptr;
  event.noteId = -1;
  // -1 in the note, port, channel and key fields means the value applies to all of them, not to
  // one note.
  event.portIndex = event.channel = event.key = -1;
  event.value = value;
  events_.push_back(event);
}

OutputList::OutputList(std::size_t room)
    : room_(room),
      list_{this, [](const clap::OutputEvents* l, const clap::EventHeader* event) {
              auto& self = *static_cast<OutputList*>(l->context);
              // The push is refused once room_ events are held. The default room is the largest
              // size_t, so the list never fills in practice.
              if (self.events.size() == self.room_) return false;
              self.events.push_back(PushedOf(event));
              return true;
            }} {}

MemoryOutput::MemoryOutput(std::size_t piece)
    : piece_(piece),
      stream_{this, [](const clap::OutputStream* s, const void* buffer, std::uint64_t size) {
                auto& self = *static_cast<MemoryOutput*>(s->context);
                ++self.calls;
                // Each write takes at most piece_ bytes and reports how many it took, so a plug-in
                // must loop over partial writes: with piece 4, a 10-byte write returns 4.
                const std::size_t n = std::min<std::uint64_t>(size, self.piece_);
                const auto* bytes = static_cast<const std::uint8_t*>(buffer);
                self.bytes.insert(self.bytes.end(), bytes, bytes + n);
                return static_cast<std::int64_t>(n);
              }} {}

MemoryInput::MemoryInput(std::vector<std::uint8_t> bytes, std::size_t piece)
    : bytes_(std::move(bytes)),
      piece_(piece),
      stream_{this, [](const clap::InputStream* s, void* buffer, std::uint64_t size) {
                auto& self = *static_cast<MemoryInput*>(s->context);
                ++self.calls;
                // Each read gives the least of the request, piece_ and the bytes left. Ten bytes
                // with piece 4 come back as 4, 4 and 2, and then 0 at the end.
                const std::size_t n =
                    std::min<std::uint64_t>({size, self.piece_, self.bytes_.size() - self.read_});
                // An empty state has no bytes to copy from.
                if (n > 0) std::memcpy(buffer, self.bytes_.data() + self.read_, n);
                // read_ advances only by bytes actually copied, so it never passes bytes_.size().
                self.read_ += n;
                return static_cast<std::int64_t>(n);
              }} {}

Plugin::Plugin(const clap::PluginEntry& entry, const clap::Host& host) {
  const clap::PluginFactory& factory = FactoryOf(entry);
  // Always makes the factory's first plug-in descriptor.
  plugin = factory.createPlugin(&factory, &host, factory.getPluginDescriptor(&factory, 0)->id);
  if (plugin == nullptr || !plugin->init(plugin)) {
    ADD_FAILURE() << "the plug-in was not made";
    return;
  }
  // Each pointer is null when the plug-in does not offer that extension.
  params = ExtensionOf<clap::PluginParams>(plugin, clap::kExtParams);
  state = ExtensionOf<clap::PluginState>(plugin, clap::kExtState);
  ports = ExtensionOf<clap::PluginAudioPorts>(plugin, clap::kExtAudioPorts);
  latency = ExtensionOf<clap::PluginLatency>(plugin, clap::kExtLatency);
}

Plugin::~Plugin() {
  if (plugin == nullptr) return;
  // The plug-in is deactivated before it is destroyed.
  plugin->deactivate(plugin);
  plugin->destroy(plugin);
}

bool Plugin::Activate(double rate, std::uint32_t maxFrames) {
  // The minimum block is 1 frame. Processing starts only if activation succeeded.
  return plugin->activate(plugin, rate, 1, maxFrames) && plugin->startProcessing(plugin);
}

void Plugin::Deactivate() {
  // Processing is stopped before deactivating.
  plugin->stopProcessing(plugin);
  plugin->deactivate(plugin);
}

namespace {

template <typename Sample>
clap::ProcessStatus ProcessBlock(const clap::Plugin* plugin, const Sample* left,
                                 const Sample* right, Sample* outLeft, Sample* outRight,
                                 std::uint32_t frames, const clap::InputEvents* events,
                                 const clap::OutputEvents* told) {
  // The CLAP buffer holds non-const pointers, so the inputs are cast, though only read.
  Sample* in[] = {const_cast<Sample*>(left), const_cast<Sample*>(right)};
  Sample* out[] = {outLeft, outRight};
  clap::AudioBuffer input{nullptr, nullptr, 2, 0, 0};
  clap::AudioBuffer output{nullptr, nullptr, 2, 0, 0};
  // The sample width picks the 32-bit or the 64-bit channel pointers, and the other set stays
  // null.
  if constexpr (sizeof(Sample) == sizeof(float)) {
    input.data32 = in;
    output.data32 = out;
  } else {
    input.data64 = in;
    output.data64 = out;
  }
  EventList none;
  OutputList sink;
  // A steady time of -1 and no transport. One input and one output buffer. A missing events list
  // becomes an empty one, and missing output goes to a sink discarded on return.
  const clap::Process block{-1,      frames, nullptr, &input, &output, 1, 1,
                            events == nullptr ? none.list() : events,
                            told == nullptr ? sink.list() : told};
  return plugin->process(plugin, &block);
}

}  // namespace

clap::ProcessStatus Plugin::Process(const float* left, const float* right, float* outLeft,
                                    float* outRight, std::uint32_t frames,
                                    const clap::InputEvents* events,
                                    const clap::OutputEvents* out) const {
  return ProcessBlock(plugin, left, right, outLeft, outRight, frames, events, out);
}

clap::ProcessStatus Plugin::Process(const double* left, const double* right, double* outLeft,
                                    double* outRight, std::uint32_t frames,
                                    const clap::InputEvents* events) const {
  // The 64-bit form takes no output list, so events the plug-in pushes are dropped.
  return ProcessBlock(plugin, left, right, outLeft, outRight, frames, events, nullptr);
}

in_process::Stereo Plugin::Render(const in_process::Stereo& in, int block) const {
  in_process::Stereo out{std::vector<float>(in.left.size()), std::vector<float>(in.right.size())};
  // block must be above zero, or at never advances. The last block takes what is left: 1000 frames
  // in blocks of 256 run as 256, 256, 256 and 232. The right channel is assumed to be as long as
  // the left.
  for (std::size_t at = 0; at < in.left.size(); at += static_cast<std::size_t>(block)) {
    const auto frames = static_cast<std::uint32_t>(std::min<std::size_t>(block, in.left.size() - at));
    EXPECT_EQ(Process(&in.left[at], &in.right[at], &out.left[at], &out.right[at], frames),
              clap::kProcessContinue);
  }
  return out;
}

std::vector<std::uint8_t> Plugin::Save(std::size_t piece) const {
  MemoryOutput out(piece);
  // On refusal, any bytes already written are discarded and the result is empty.
  return state->save(plugin, out.stream()) ? out.bytes : std::vector<std::uint8_t>{};
}

bool Plugin::Load(const std::vector<std::uint8_t>& bytes, std::size_t piece) const {
  MemoryInput in(bytes, piece);
  // piece limits how many bytes each read hands over.
  return state->load(plugin, in.stream());
}

double Plugin::Value(clap::Id parameter) const {
  double value = -1;
  // A refused read is recorded as a failure and -1 is returned.
  EXPECT_TRUE(params->getValue(plugin, parameter, &value));
  return value;
}

std::string Plugin::Text(clap::Id parameter, double value) const {
  char text[256] = {};
  // The buffer starts zeroed.
  return params->valueToText(plugin, parameter, value, text, sizeof text) ? text : "<none>";
}

void Plugin::Flush(const EventList& events, const clap::OutputEvents* out) const {
  OutputList sink;
  // Without out, anything the plug-in pushes during the flush is collected and dropped.
  params->flush(plugin, events.list(), out == nullptr ? sink.list() : out);
}

// Reaches through the CLAP wrapper to its instance, so the plug-in must have been made.
formats::ZeftInstance& Plugin::Instance() const {
  return *formats::ClapPlugin::Of(plugin)->instance();
}

}  // namespace clap_test
