// SPDX-License-Identifier: GPL-3.0-or-later
// A byte stream in memory, as hosts hand plug-ins to save and restore
// their state.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/vst3/com_object.h"

namespace vst3 {

class MemoryStream final : public HostObject<IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  tresult VST3_API read(void* buffer, int32 numBytes, int32* numBytesRead) override;
  tresult VST3_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override;
  tresult VST3_API seek(int64 pos, int32 mode, int64* result) override;
  tresult VST3_API tell(int64* pos) override;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void rewind() { position_ = 0; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace vst3
