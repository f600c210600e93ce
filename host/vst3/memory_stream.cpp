// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vst3 {

tresult MemoryStream::read(void* buffer, int32 numBytes, int32* numBytesRead) {
  if (numBytesRead != nullptr) *numBytesRead = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  // A seek may leave the position past the end; min then makes available zero, and the read
  // succeeds with nothing read. For example, 10 bytes at position 8 with 5 asked gives a count of
  // 2.
  const std::size_t available = bytes_.size() - std::min(position_, bytes_.size());
  const std::size_t count = std::min(available, static_cast<std::size_t>(numBytes));
  if (count > 0) std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  if (numBytesRead != nullptr) *numBytesRead = static_cast<int32>(count);
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32 numBytes, int32* numBytesWritten) {
  if (numBytesWritten != nullptr) *numBytesWritten = 0;
  if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
  const std::size_t count = static_cast<std::size_t>(numBytes);
  // Writing past the end grows the buffer to position + count. A gap left by seeking beyond the
  // end is zero-filled: size 10 at position 12 with 4 written gives size 16, with bytes 10 and 11
  // zero.
  if (bytes_.size() < position_ + count) bytes_.resize(position_ + count);
  if (count > 0) std::memcpy(bytes_.data() + position_, buffer, count);
  position_ += count;
  if (numBytesWritten != nullptr) *numBytesWritten = numBytes;
  return kResultOk;
}

tresult MemoryStream::seek(int64 pos, int32 mode, int64* result) {
  int64 base = 0;
  switch (mode) {
    case kIBSeekSet: base = 0; break;
    case kIBSeekCur: base = static_cast<int64>(position_); break;
    case kIBSeekEnd: base = static_cast<int64>(bytes_.size()); break;
    default: return kInvalidArgument;
  }
  // The first test keeps base + pos from overflowing int64, and the second rejects results below
  // zero. Positions past the end are allowed and are handled by read and write.
  if (pos > std::numeric_limits<int64>::max() - base || base + pos < 0) return kInvalidArgument;
  position_ = static_cast<std::size_t>(base + pos);
  if (result != nullptr) *result = static_cast<int64>(position_);
  return kResultOk;
}

tresult MemoryStream::tell(int64* pos) {
  if (pos == nullptr) return kInvalidArgument;
  *pos = static_cast<int64>(position_);
  return kResultOk;
}

}  // namespace vst3
