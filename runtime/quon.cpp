// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/quon.h"

#include <cstring>
#include <utility>
#include <vector>

#include "gui/vest_editor.h"
#include "platform/platform.h"
#include "runtime/transforms.h"

namespace {

constexpr float kChunkMarker = -1000.0f;

}  // namespace

TQuon::TQuon() : clock_(&platform::MilliClock) {
  InitTransformTables();
  ResetDynamicState();
}

TQuon::~TQuon() = default;

void TQuon::ResetDynamicState() noexcept {
  ClearMemory();
  ClearLiterals();
  lastRedrawTime_ = 0;
}

void TQuon::DoOpen() { ResetDynamicState(); }

void TQuon::DoResume() {
  DoInit();
  DoSlider();
}

// Only the first state restore in the object's life initialises this way.
std::int32_t TQuon::DoInitOnce() {
  if (initOnceCounter_ == 0) DoInit();
  return ++initOnceCounter_;
}

void TQuon::DoIdle() {
  const double rate = FrameRate;
  if (!(rate > 0.0)) return;
  const std::int64_t elapsed = clock_() - lastRedrawTime_;
  if (static_cast<double>(elapsed) > 1000.0 / rate) {
    VeST_Redraw(Host());
    lastRedrawTime_ = clock_();
  }
}

std::int32_t TQuon::DoGetChunk(void** out, std::uint8_t) {
  ReopenFile(0, TFileRecord::kWriting);
  double marker = kChunkMarker;
  FileVar(0, marker);
  DoSerialize();
  const std::vector<float>& data = Files[0].Data;
  if (data.size() <= 1) return 0;
  *out = const_cast<float*>(data.data());
  return static_cast<std::int32_t>(data.size() * sizeof(float));
}

std::int32_t TQuon::DoSetChunk(const void* data, std::int32_t size, std::uint8_t) {
  // The host's bytes are copied before file 0 is reopened: a host may hand
  // back the pointer the last save gave it, which points into file 0.
  // A negative count (2 GiB or more from the host) is an empty chunk.
  std::vector<float> values;
  if (size >= 4 && data != nullptr) {
    values.resize(static_cast<std::size_t>(size) / sizeof(float));
    std::memcpy(values.data(), data, values.size() * sizeof(float));
  }
  // Bytes without the marker are not a state of this effect: refused, and
  // the plug-in (file 0 included) stays as it was.
  if (values.empty() || values.front() != kChunkMarker) return 0;
  ReopenFile(0, TFileRecord::kReading);
  Files[0].Data = std::move(values);
  double marker = 0.0;
  FileVar(0, marker);
  DoInitOnce();
  DoSerialize();
  ClampSlidersToRanges();
  SliderChanged();
  return size;
}
