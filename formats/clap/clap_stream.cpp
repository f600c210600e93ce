// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/clap/clap_stream.h"

namespace formats {
namespace {

// What one read asks for.
constexpr std::size_t kReadPiece = 4096;

}  // namespace

// Zero or fewer bytes taken counts as failure, so a stream that stops taking bytes cannot hold the
// loop forever; a count above what was offered would push done past the end.
bool WriteAll(const clap::OutputStream* stream, const std::vector<std::uint8_t>& bytes) {
  if (stream == nullptr || stream->write == nullptr) return false;
  for (std::size_t done = 0; done < bytes.size();) {
    const std::int64_t moved = stream->write(stream, bytes.data() + done, bytes.size() - done);
    if (moved <= 0 || static_cast<std::uint64_t>(moved) > bytes.size() - done) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> ReadAll(const clap::InputStream* stream) {
  if (stream == nullptr || stream->read == nullptr) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (;;) {
    const std::size_t done = bytes.size();
    // Room for a whole piece is made before the read so the host writes straight into the vector;
    // the resize after the read trims the unused tail.
    bytes.resize(done + kReadPiece);
    const std::int64_t moved = stream->read(stream, bytes.data() + done, kReadPiece);
    if (moved < 0 || static_cast<std::uint64_t>(moved) > kReadPiece) return std::nullopt;
    bytes.resize(done + static_cast<std::size_t>(moved));
    if (moved == 0) return bytes;
    // Checked only after a read that moved bytes: sixteen full pieces make exactly 65536 bytes and
    // pass, so a state of that size still loads once the next read reports the end.
    if (bytes.size() > kMaxStateBytes) return std::nullopt;
  }
}

}  // namespace formats
