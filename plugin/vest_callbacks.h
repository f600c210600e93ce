// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge from the host-facing plug-in object to the runtime: a table of
// plain functions, each taking the plug-in object (the runtime's host
// handle). A null entry is legal: the operation then does nothing or gives 0.
#pragma once

#include <cstdint>

class CVeST;

struct VeSTCallbacks {
  void (*OnCreate)(CVeST* host) noexcept;
  void (*OnDestroy)(CVeST* host) noexcept;
  void (*OnOpen)(CVeST* host) noexcept;
  void (*OnSuspend)(CVeST* host) noexcept;
  void (*OnResume)(CVeST* host) noexcept;
  void (*OnIdle)(CVeST* host) noexcept;
  void (*OnClose)(CVeST* host) noexcept;
  void (*OnDraw)(CVeST* host, double width, double height) noexcept;
  void (*OnMouseDown)(CVeST* host, double x, double y, std::int32_t buttons) noexcept;
  void (*OnMouseUp)(CVeST* host, double x, double y, std::int32_t buttons) noexcept;
  void (*OnMouseMove)(CVeST* host, double x, double y, std::int32_t buttons) noexcept;
  // True when the panel used the wheel at (x, y); `notches` up positive.
  bool (*OnMouseWheel)(CVeST* host, double x, double y, double notches,
                       std::int32_t buttons) noexcept;
  // The editor's window is gone: what the hand left unfinished ends.
  void (*OnEditorClose)(CVeST* host) noexcept;
  void (*OnKeyDown)(CVeST* host, std::int32_t character, std::uint8_t modifier,
                    std::uint8_t virtualKey) noexcept;
  void (*OnKeyUp)(CVeST* host, std::int32_t character, std::uint8_t modifier,
                  std::uint8_t virtualKey) noexcept;
  std::int32_t (*GetVendorVersion)(CVeST* host) noexcept;
  bool (*GetVendorString)(CVeST* host, char* text) noexcept;
  bool (*GetProductString)(CVeST* host, char* text) noexcept;
  bool (*GetEffectName)(CVeST* host, char* text) noexcept;
  bool (*GetProgramName)(CVeST* host, char* text) noexcept;
  void (*SetProgramName)(CVeST* host, const char* text) noexcept;
  bool (*GetProgramNameIndexed)(CVeST* host, std::int32_t category, std::int32_t index,
                                char* text) noexcept;
  double (*GetParameter)(CVeST* host, std::int32_t index) noexcept;
  void (*SetParameter)(CVeST* host, std::int32_t index, double value) noexcept;
  void (*GetParameterName)(CVeST* host, std::int32_t index, char* text) noexcept;
  void (*GetParameterLabel)(CVeST* host, std::int32_t index, char* text) noexcept;
  void (*GetParameterDisplay)(CVeST* host, std::int32_t index, char* text) noexcept;
  void (*ProcessReplacing)(CVeST* host, float** inputs, float** outputs,
                           std::int32_t frames) noexcept;
  void (*ProcessDoubleReplacing)(CVeST* host, double** inputs, double** outputs,
                                 std::int32_t frames) noexcept;
  std::int32_t (*GetChunk)(CVeST* host, void** data, std::uint8_t isPreset) noexcept;
  std::int32_t (*SetChunk)(CVeST* host, void* data, std::int32_t byteSize,
                           std::uint8_t isPreset) noexcept;
};

static_assert(sizeof(VeSTCallbacks) == 31 * sizeof(void*), "the bridge has 31 entries");
