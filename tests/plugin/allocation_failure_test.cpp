// SPDX-License-Identifier: GPL-3.0-or-later
// Any allocation a host call makes may fail. This program replaces the
// allocator, counts the allocations of one round of host calls (creation,
// open, resume, processing, parameter texts, state save and restore, the
// editor's size asked, the editor opened in a host's window, idled and
// redrawn, suspend), then plays
// the round once
// for every one of them with just that allocation failing. Each time the
// process must go on, a normal round on the same instance must then give
// what a fresh instance gives, and closing the instance must leave no
// allocation behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <type_traits>
#include <vector>

#include "gui/editor_snapshot.h"
#include "plugin/vst/aeffect.h"
#include "plugin/zeft_plugin.h"

#if defined(_WIN32)
#include <windows.h>

// Stands in for the host's window; its thread's messages reach the editor
// through the loop a host runs.
class HostWindow {
 public:
  HostWindow()
      : window_(CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 360,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr)) {}
  ~HostWindow() { DestroyWindow(window_); }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  void* handle() const { return window_; }
  void DeliverMessages() const {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }

 private:
  HWND window_;
};
#else
#include "support/x11_host_window.h"

// Stands in for the host's window; the editor reads its own events when idled.
class HostWindow {
 public:
  void* handle() const { return window_.handle(); }
  void DeliverMessages() const {}

 private:
  X11HostWindow window_{400, 360, 0};
};
#endif

namespace {

// What the allocator does: counts the allocations made inside calls into
// the plug-in while armed, fails the one numbered failAt, and keeps the
// number of blocks outstanding.
struct Allocations {
  bool armed = false;
  bool inCall = false;
  long seen = 0;
  long failAt = 0;  // 0: none fails
  long outstanding = 0;

  void Arm(long failing) {
    armed = true;
    seen = 0;
    failAt = failing;
  }
};
Allocations allocations;

void* Allocate(std::size_t size) noexcept {
  if (allocations.armed && allocations.inCall && ++allocations.seen == allocations.failAt) {
    return nullptr;
  }
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory != nullptr) ++allocations.outstanding;
  return memory;
}

void Release(void* memory) noexcept {
  if (memory == nullptr) return;
  --allocations.outstanding;
  std::free(memory);
}

void* AllocateOrThrow(std::size_t size) {
  void* memory = Allocate(size);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

// The plug-in makes no over-aligned objects; their forms stay the library's.
void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { Release(memory); }
void operator delete[](void* memory) noexcept { Release(memory); }
void operator delete(void* memory, std::size_t) noexcept { Release(memory); }
void operator delete[](void* memory, std::size_t) noexcept { Release(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { Release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { Release(memory); }

namespace {

constexpr int kBlock = 256;

// Answers the version and the transport; allocates nothing.
VstIntPtr Host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  static VstTimeInfo timeInfo{};
  if (opcode == audioMasterVersion) return 2400;
  if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&timeInfo);
  return 0;
}

// A call into the plug-in, the only place where allocations count.
template <typename Call>
auto IntoPlugin(Call call) {
  allocations.inCall = true;
  if constexpr (std::is_void_v<decltype(call())>) {
    call();
    allocations.inCall = false;
  } else {
    auto result = call();
    allocations.inCall = false;
    return result;
  }
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
  return IntoPlugin([&] { return effect->dispatcher(effect, opcode, index, value, ptr, opt); });
}

void SetParameter(AEffect* effect, VstInt32 index, float value) {
  IntoPlugin([&] { effect->setParameter(effect, index, value); });
}

float GetParameter(AEffect* effect, VstInt32 index) {
  return IntoPlugin([&] { return effect->getParameter(effect, index); });
}

// What a round hands back to the host.
struct Outcome {
  std::vector<float> floats;
  std::vector<double> doubles;
  std::vector<std::string> displays;
  std::vector<unsigned char> chunk;
  std::vector<float> restored;
  std::pair<int, int> size;    // the editor's, asked before it opens
  std::uint64_t picture = 0;  // a hash of the editor's pixels

  bool operator==(const Outcome&) const = default;

  bool AudioIsFinite() const {
    for (const float sample : floats) {
      if (!std::isfinite(sample)) return false;
    }
    for (const double sample : doubles) {
      if (!std::isfinite(sample)) return false;
    }
    return true;
  }
};

// Names what differs, for the failure message.
std::string Differences(const Outcome& a, const Outcome& b) {
  std::string what;
  if (a.floats != b.floats) what += " float output;";
  if (a.doubles != b.doubles) what += " double output;";
  if (a.displays != b.displays) what += " parameter texts;";
  if (a.chunk != b.chunk) what += " saved state;";
  if (a.restored != b.restored) what += " restored parameters;";
  if (a.size != b.size) what += " editor size;";
  if (a.picture != b.picture) what += " editor picture;";
  return what;
}

std::uint64_t Hash(const unsigned char* bytes, std::size_t size) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

// Chords with a decay and an onset, loud enough to be levelled.
template <typename Sample>
std::vector<Sample> Signal(int frames, double pitch) {
  std::vector<Sample> samples(static_cast<std::size_t>(frames));
  for (int n = 0; n < frames; ++n) {
    const double t = n / 48000.0;
    samples[n] = static_cast<Sample>(0.6 * std::sin(6.283185307179586 * pitch * t) *
                                     std::exp(-std::fmod(t, 0.01) * 50));
  }
  return samples;
}

template <typename Sample, typename Process>
void Play(AEffect* effect, Process process, int blocks, std::vector<Sample>& out) {
  const std::vector<Sample> left = Signal<Sample>(kBlock * blocks, 220);
  const std::vector<Sample> right = Signal<Sample>(kBlock * blocks, 331);
  std::vector<Sample> outLeft(kBlock), outRight(kBlock);
  for (int b = 0; b < blocks; ++b) {
    Sample* inputs[] = {const_cast<Sample*>(left.data()) + b * kBlock,
                        const_cast<Sample*>(right.data()) + b * kBlock};
    Sample* outputs[] = {outLeft.data(), outRight.data()};
    IntoPlugin([&] { process(effect, inputs, outputs, kBlock); });
    out.insert(out.end(), outLeft.begin(), outLeft.end());
    out.insert(out.end(), outRight.begin(), outRight.end());
  }
}

// Where each part of a round begins, in allocations, when asked for.
std::vector<std::pair<const char*, long>>* parts = nullptr;
void Part(const char* name) {
  if (parts != nullptr) parts->emplace_back(name, allocations.seen);
}

// One round of a host's calls on an instance, made first when there is
// none. Nothing in it depends on what an earlier round on the instance left.
Outcome Round(AEffect*& effect, const HostWindow& host) {
  Outcome outcome;
  Part("creation");
  if (effect == nullptr) effect = IntoPlugin([] { return CreateZeftPlugin(Host); });
  if (effect == nullptr) return outcome;
  Part("open");
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(effect, effSetBlockSize, 0, kBlock);
  const float settings[] = {0.7f, 0.3f, 0.4f, 0.8f, 0.5f};
  for (int i = 0; i < 5; ++i) SetParameter(effect, i, settings[i]);
  Part("resume");
  Dispatch(effect, effMainsChanged, 0, 1);
  Part("processing");
  Play<float>(effect, effect->processReplacing, 6, outcome.floats);
  Play<double>(effect, effect->processDoubleReplacing, 3, outcome.doubles);
  // Silence last: the next open then finds no output in the channels, which
  // would start its detector charged.
  std::vector<float> silence(kBlock);
  float* quiet[] = {silence.data(), silence.data()};
  IntoPlugin([&] { effect->processReplacing(effect, quiet, quiet, kBlock); });
  Part("parameter texts");
  for (int i = 0; i < 5; ++i) {
    char text[kVstMaxParamStrLen + 1] = {};
    Dispatch(effect, effGetParamDisplay, i, 0, text);
    outcome.displays.emplace_back(text);
  }

  // Saved, changed, restored from the plug-in's own pointer, then from a copy.
  Part("state save and restore");
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effect, effGetChunk, 0, 0, &data);
  if (size > 0 && data != nullptr) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    outcome.chunk.assign(bytes, bytes + size);
  }
  SetParameter(effect, 1, 0.9f);
  Dispatch(effect, effSetChunk, 0, size, data);
  SetParameter(effect, 2, 0.1f);
  std::vector<unsigned char> copy = outcome.chunk;
  Dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(copy.size()), copy.data());
  for (int i = 0; i < 5; ++i) outcome.restored.push_back(GetParameter(effect, i));

  // The size a host asks before opening, as a scan does: no connection to
  // the display of the plug-in's own, so Xlib allocates nothing here.
  Part("editor size");
  ERect* rect = nullptr;
  Dispatch(effect, effEditGetRect, 0, 0, &rect);
  if (rect != nullptr) outcome.size = {rect->right - rect->left, rect->bottom - rect->top};
  Part("editor open and redraws");
  // The first draw after the open, read back; then one idle, which paints
  // the window once (more would depend on when the system shows it).
  Dispatch(effect, effEditOpen, 0, 0, host.handle());
  EditorSnapshot snapshot;
  Dispatch(effect, effVendorSpecific, kEditorSnapshotTag, 0, &snapshot);
  if (snapshot.rgba != nullptr) {
    outcome.picture = Hash(snapshot.rgba, static_cast<std::size_t>(snapshot.width) *
                                              static_cast<std::size_t>(snapshot.height) * 4);
  }
  IntoPlugin([&] { host.DeliverMessages(); });
  Dispatch(effect, effEditIdle);
  Part("editor close and suspend");
  Dispatch(effect, effEditClose);
  Dispatch(effect, effMainsChanged, 0, 0);
  Part("end");
  return outcome;
}

void Close(AEffect*& effect) {
  if (effect != nullptr) Dispatch(effect, effClose);
  effect = nullptr;
}

TEST(AllocationFailure, EveryAllocationOfAHostRoundMayFail) {
  const HostWindow host;
  ASSERT_NE(host.handle(), nullptr) << "no host window (on Linux, run through with_xvfb.sh)";
  // The first round in the process also makes what the process keeps.
  AEffect* effect = nullptr;
  const Outcome expected = Round(effect, host);
  ASSERT_NE(effect, nullptr);
  ASSERT_FALSE(expected.chunk.empty());
  ASSERT_NE(expected.picture, 0u);
  {
    const Outcome second = Round(effect, host);
    ASSERT_TRUE(second == expected) << "a second round differs:" << Differences(second, expected);
  }
  Close(effect);

  std::vector<std::pair<const char*, long>> partStarts;
  partStarts.reserve(16);
  const long before = allocations.outstanding;
  {
    parts = &partStarts;
    allocations.Arm(0);
    const Outcome counted = Round(effect, host);
    allocations.armed = false;
    parts = nullptr;
    EXPECT_TRUE(counted == expected) << "a round on a fresh instance differs:"
                                     << Differences(counted, expected);
  }
  const long points = allocations.seen;
  Close(effect);
  ASSERT_EQ(allocations.outstanding, before) << "a normal round leaks";
  ASSERT_GT(points, 0);
  std::printf("%ld allocations in a round:", points);
  for (std::size_t i = 0; i + 1 < partStarts.size(); ++i) {
    std::printf(" %s %ld;", partStarts[i].first, partStarts[i + 1].second - partStarts[i].second);
  }
  std::printf("\n");

  for (long k = 1; k <= points; ++k) {
    const long outstanding = allocations.outstanding;
    allocations.Arm(k);
    const bool finite = Round(effect, host).AudioIsFinite();
    allocations.armed = false;
    EXPECT_GE(allocations.seen, k) << "allocation " << k << " was never made";
    EXPECT_TRUE(finite) << "with allocation " << k << " failing, the output is not finite";
    {
      const Outcome after = Round(effect, host);
      EXPECT_TRUE(after == expected) << "after allocation " << k
                                     << " failed, the next round differs:"
                                     << Differences(after, expected);
    }
    Close(effect);
    EXPECT_EQ(allocations.outstanding, outstanding) << "allocation " << k << " failing leaks";
  }
  std::printf("%ld failure points exercised\n", points);
}

}  // namespace
