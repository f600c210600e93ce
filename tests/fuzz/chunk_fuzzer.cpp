// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a state chunk from the host, then processing and saving.
// Bytes that begin with the state's marker are taken, all others refused.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_plugin.h"

namespace {

constexpr float kChunkMarker = -1000.0f;

bool StartsWithTheMarker(const std::uint8_t* data, std::size_t size) {
  float first = 0.0f;
  if (size < sizeof first) return false;
  std::memcpy(&first, data, sizeof first);
  return first == kChunkMarker;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzPlugin plugin;
  std::vector<std::uint8_t> chunk(data, data + size);
  const auto byteSize = static_cast<VstIntPtr>(size);
  const VstIntPtr answer = StartsWithTheMarker(data, size) ? byteSize : 0;
  if (plugin.Dispatch(effSetChunk, static_cast<VstInt32>(size & 1), byteSize, chunk.data(), 0.0f) !=
      answer) {
    std::abort();
  }
  plugin.CheckParametersInRange();
  plugin.ProcessNoise();
  void* saved = nullptr;
  const VstIntPtr savedSize = plugin.Dispatch(effGetChunk, 0, 0, &saved, 0.0f);
  std::vector<float> values(static_cast<std::size_t>(savedSize) / sizeof(float));
  std::memcpy(values.data(), saved, values.size() * sizeof(float));
  for (float value : values) {
    if (!std::isfinite(value)) std::abort();
  }
  return 0;
}
