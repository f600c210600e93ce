// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFT in its formats, made and driven in the test's own process as each
// format's hosts drive it, with the effect inside within reach: the checks
// look at the settings the signal path reads, which no host sees.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "effect/quon_effect.h"
#include "formats/common/zeft_instance.h"
#include "plugin/vst/aeffect.h"

namespace vst3 {
class IComponentHandler;
}
namespace formats {
class Vst3Effect;
}

namespace in_process {

// The effect inside a plug-in made by CreateZeftPlugin.
TQuonEffect& EffectOf(const AEffect* effect);

// Whether the settings the signal path reads are the ones the sliders give:
// computing them again from the sliders, on this one thread, changes none.
testing::AssertionResult ControlsFollowSliders(TQuonEffect& effect);

// Draws the open editor once, as a window system's paint does: one run of
// the drawing section.
void DrawEditor(const AEffect* effect);

// The user's hand on the open editor: the pointer moved, pressed (with the
// toolkit's button and modifier bits) and released at view positions, one
// draw after each, as the panel sees it at its redraws.
void MoveTo(const AEffect* effect, double x, double y);
void PressAt(const AEffect* effect, double x, double y, std::int32_t buttons);
void ReleaseAt(const AEffect* effect, double x, double y);
// A rest over (x, y), a press, and a drag up by `up` pixels in steps of 10.
void DragUp(const AEffect* effect, double x, double y, double up);
// The wheel turned by `notches` (up positive) over (x, y), then one draw.
void WheelAt(const AEffect* effect, double x, double y, double notches);

// The effect's idle timer on a clock that moves only when the test says.
void UseManualClock(const AEffect* effect);
void AdvanceClock(std::int64_t milliseconds);

// A stereo signal of `frames` frames, and one rendered output.
struct Stereo {
  std::vector<float> left, right;
  bool operator==(const Stereo&) const = default;
};
Stereo Music(int frames, int seed = 1);
bool AllFinite(const Stereo& audio);

// A state chunk of ZEFT's layout: the marker, then the five controls.
std::vector<std::uint8_t> ChunkOf(const std::vector<float>& controls);

// VST 2.4, through the descriptor, with a host callback that answers the
// version and records nothing (safe from any thread).
class Vst2 {
 public:
  Vst2();
  ~Vst2();
  Vst2(const Vst2&) = delete;
  Vst2& operator=(const Vst2&) = delete;

  void Start(float rate, int block) const;  // open, rate, block size, resume
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) const;
  void Process(const float* left, const float* right, float* outLeft, float* outRight,
               int frames) const;
  // The whole signal in blocks of `block` frames.
  Stereo Render(const Stereo& in, int block) const;
  std::vector<std::uint8_t> Save() const;
  VstIntPtr Restore(std::vector<std::uint8_t> bytes) const;
  TQuonEffect& Effect() const { return EffectOf(effect); }

  AEffect* effect = nullptr;
};

// A point of VST3 automation: parameter, frame in the block, value.
struct Point {
  int parameter;
  int frame;
  double value;
};

// What a VST3 host's component handler is told.
struct HandlerCall {
  char kind;  // 'b'egin, 'p'erform, 'e'nd
  int parameter;
  double value;
  bool operator==(const HandlerCall&) const = default;
};

// VST3: the one object that is component, processor and controller.
class Vst3 {
 public:
  Vst3();
  ~Vst3();
  Vst3(const Vst3&) = delete;
  Vst3& operator=(const Vst3&) = delete;

  void Start(double rate, int block) const;  // set up, activate, process
  // One block, with automation points (at most 16 a parameter).
  void Process(const float* left, const float* right, float* outLeft, float* outRight,
               int frames, const std::vector<Point>& points = {}) const;
  Stereo Render(const Stereo& in, int block) const;
  void SetParamNormalized(int parameter, double value) const;
  // Stopped and started again, as hosts reset a plug-in.
  void Restart() const;
  std::vector<std::uint8_t> Save() const;
  bool Restore(const std::vector<std::uint8_t>& bytes) const;  // setState answered OK
  formats::ZeftInstance& Instance() const;
  TQuonEffect& Effect() const { return EffectOf(Instance().effect()); }
  // What the host's handler was told, on the thread that told it.
  std::vector<HandlerCall> HandlerCalls() const;

 private:
  class Handler;
  formats::Vst3Effect* effect_;
  Handler* handler_;
};

}  // namespace in_process
