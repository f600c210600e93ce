// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime object every effect derives from: the chain of layers, closed
// by the hooks through which the host's lifecycle reaches the effect's
// sections, and the idle timer that paces the editor's redraws.
#pragma once

#include <cstdint>

#include "gui/quon_mouse.h"

class TQuon : public CQuonMouse {
 public:
  // Milliseconds since the system started, in 64 bits: the idle timer must
  // work at any uptime, and a 32-bit count turns negative after 24.9 days.
  using MilliClock = std::int64_t (*)();

  TQuon();
  virtual ~TQuon();
  TQuon(const TQuon&) = delete;
  TQuon& operator=(const TQuon&) = delete;

  virtual void DoOpen();
  virtual void DoClose() {}
  virtual void DoSuspend() {}
  virtual void DoResume();
  virtual void DoInit() {}
  virtual std::int32_t DoInitOnce();
  virtual void DoGfx() {}
  virtual void DoIdle();
  virtual void DoSerialize() {}
  virtual std::int32_t DoSetChunk(const void* data, std::int32_t size, std::uint8_t isPreset);
  virtual std::int32_t DoGetChunk(void** out, std::uint8_t isPreset);
  // Forgets what the signal has left behind, as in a freshly made object;
  // the sliders and settings stay. For hosts of formats whose activation
  // starts a plug-in afresh; a VST 2.4 resume keeps the history. Called
  // while no audio is processed. The base forgets the last frame.
  virtual void DoForgetHistory() { SampleChannels.fill(0.0); }
  // Whether the effect's panel uses the wheel at (x, y), on the editor's
  // thread; where it does not, the host's window gets the wheel.
  virtual bool DoWheelTarget(double, double) { return false; }
  // The editor's window closed, on the editor's thread.
  virtual void DoEditorClose() {}

  // The idle timer's millisecond clock; tests replace it.
  void SetClock(MilliClock clock) noexcept { clock_ = clock; }
  // Now, on the idle timer's clock.
  std::int64_t Now() const noexcept { return clock_(); }

 private:
  void ResetDynamicState() noexcept;

  std::int64_t lastRedrawTime_ = 0;
  std::int32_t initOnceCounter_ = 0;
  MilliClock clock_;
};
