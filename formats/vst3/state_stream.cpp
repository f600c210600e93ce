// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/vst3/state_stream.h"

namespace formats {
namespace {

// ZEFT's state is 260 bytes; this leaves room for any later version.
constexpr std::size_t kLargestState = 1 << 20;
constexpr vst3::int32 kReadStep = 4096;

}  // namespace

// Each pass grows the buffer by one step, reads into the new end and trims to what arrived; a
// short read ends the stream. A 260-byte state returns after one read, while one of exactly 4096
// bytes needs a second read of 0.
std::optional<std::vector<std::uint8_t>> ReadState(vst3::IBStream* stream) {
  if (stream == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + kReadStep);
    vst3::int32 read = 0;
    if (stream->read(bytes.data() + at, kReadStep, &read) != vst3::kResultOk || read < 0 ||
        read > kReadStep) {
      return std::nullopt;
    }
    bytes.resize(at + static_cast<std::size_t>(read));
    if (read < kReadStep) return bytes;
    // A full read that leaves more than the limit fails rather than growing on.
    if (bytes.size() > kLargestState) return std::nullopt;
  }
}

// An empty state is refused, and a write that stores fewer bytes than given counts as failure.
bool WriteState(vst3::IBStream* stream, const std::vector<std::uint8_t>& bytes) {
  if (stream == nullptr || bytes.empty()) return false;
  vst3::int32 written = 0;
  auto* data = const_cast<std::uint8_t*>(bytes.data());  // the interface takes no const
  return stream->write(data, static_cast<vst3::int32>(bytes.size()), &written) == vst3::kResultOk &&
         written == static_cast<vst3::int32>(bytes.size());
}

}  // namespace formats
