// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/host_error.h"
#include "host/output_file.h"
#include "host/stream_files.h"

namespace host {
namespace {

// libsndfile's texts end with a full stop; our messages do not.
std::string Reason(SNDFILE* file) {
  // With a null handle, sf_strerror gives the error of the last failed open; with an open file,
  // that file's own error.
  std::string reason = sf_strerror(file);
  while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
  // The system's own words say enough ("No space left on device").
  for (const std::string prefix : {"Error : ", "System error : "}) {
    // rfind(prefix, 0) == 0 tests whether the text starts with the prefix, so "System error : No
    // space left on device" becomes "No space left on device"; at most one prefix is removed.
    if (reason.rfind(prefix, 0) == 0) return reason.substr(prefix.size());
  }
  return reason;
}

// Builds an unsigned value from count bytes, least significant first: {0x80, 0xBB, 0x00, 0x00}
// with count 4 gives 48000. A count above 8 would shift earlier bytes out.
std::uint64_t LittleEndian(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The same, most significant byte first: {0x00, 0x00, 0xBB, 0x80} gives 48000.
std::uint64_t BigEndian(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

// Returns null when the library has no chunk with this id or cannot report its size; otherwise
// returns the iterator with info.datalen filled in. snprintf keeps the copied id terminated within
// the id field.
SF_CHUNK_ITERATOR* FindChunk(SNDFILE* file, const char* id, SF_CHUNK_INFO& info) {
  SF_CHUNK_INFO wanted{};
  std::snprintf(wanted.id, sizeof wanted.id, "%s", id);
  wanted.id_size = static_cast<unsigned>(std::strlen(id));
  SF_CHUNK_ITERATOR* chunk = sf_get_chunk_iterator(file, &wanted);
  if (chunk == nullptr || sf_get_chunk_size(chunk, &info) != SF_ERR_NO_ERROR) return nullptr;
  return chunk;
}

// The size of one of the file's chunks as the library found it, or 0.
std::uint32_t ChunkSize(SNDFILE* file, const char* id) {
  SF_CHUNK_INFO info{};
  // A missing chunk and an empty one both give 0, and callers treat both as "no declared size".
  return FindChunk(file, id, info) != nullptr ? info.datalen : 0;
}

// The bytes of one of the file's chunks, or none.
std::vector<std::uint8_t> ChunkData(SNDFILE* file, const char* id) {
  SF_CHUNK_INFO info{};
  SF_CHUNK_ITERATOR* chunk = FindChunk(file, id, info);
  if (chunk == nullptr) return {};
  // The buffer is sized from the reported length before the library copies into it through
  // info.data.
  std::vector<std::uint8_t> data(info.datalen);
  info.data = data.data();
  // A failed copy gives an empty vector rather than a partly filled one, so callers fall back to
  // -1.
  if (sf_get_chunk_data(chunk, &info) != SF_ERR_NO_ERROR) return {};
  return data;
}

// Bytes one sample takes in the file for fixed-width codecs. 0 for the rest, which makes
// DeclaredFrames return -1 for WAV and RF64, because their byte count cannot be turned into
// frames.
int BytesPerSample(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ALAW:
    case SF_FORMAT_ULAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// A 'data' size of all ones is the placeholder for a length that was not known when the header was
// written, so it declares nothing.
constexpr std::uint32_t kUnknownRiffSize = 0xFFFFFFFF;
constexpr std::size_t kDs64DataSize = 8;  // offset of the data size in 'ds64'
constexpr std::size_t kCommFrames = 2;    // offset of the frame count in 'COMM'
constexpr std::size_t kCommFramesEnd = kCommFrames + 4;

// The frames the header declares, where libsndfile measures the audio
// itself and so hides a file cut short: WAV, RF64 and AIFF. Elsewhere its
// own count comes from the header (FLAC), except for lossy streams, whose
// counts are estimates. -1 when nothing trustworthy is declared.
sf_count_t DeclaredFrames(SNDFILE* file, const SF_INFO& info) {
  // For 24-bit stereo this is 3 * 2 = 6 bytes a frame.
  const sf_count_t frameBytes = BytesPerSample(info.format) * info.channels;
  switch (info.format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX: {
      const std::uint32_t size = ChunkSize(file, "data");
      if (frameBytes == 0 || size == 0 || size == kUnknownRiffSize) return -1;
      // A 'data' size of 288000 with 6-byte frames declares 48000 frames; integer division drops a
      // partial trailing frame.
      return size / frameBytes;
    }
    case SF_FORMAT_RF64: {
      const std::vector<std::uint8_t> ds64 = ChunkData(file, "ds64");
      // The 64-bit data size is read as 8 little-endian bytes from offset 8, so the chunk must
      // hold at least 16 bytes.
      if (frameBytes == 0 || ds64.size() < kDs64DataSize + 8) return -1;
      return static_cast<sf_count_t>(LittleEndian(&ds64[kDs64DataSize], 8)) / frameBytes;
    }
    case SF_FORMAT_AIFF: {
      const std::vector<std::uint8_t> comm = ChunkData(file, "COMM");
      // AIFF states the frame count directly as 4 big-endian bytes after the 2-byte channel count,
      // so no frame size is needed.
      if (comm.size() < kCommFramesEnd) return -1;
      return static_cast<sf_count_t>(BigEndian(&comm[kCommFrames], 4));
    }
    case SF_FORMAT_OGG:
    case SF_FORMAT_MPEG:
      return -1;
    default:
      // For FLAC and the like the library's own count comes from the header; SF_COUNT_MAX means it
      // could not tell.
      return info.frames == SF_COUNT_MAX ? -1 : info.frames;
  }
}

}  // namespace

// name_ is set first so that every message below, including the stat failures, names the file as
// the user gave it, or "standard input" for "-".
SoundFileReader::SoundFileReader(const std::string& path)
    : name_(IsStandardStream(path) ? "standard input" : path) {
  const std::string opened = ReadablePath(path);
  struct stat status {};
  if (stat(opened.c_str(), &status) != 0) throw HostError(name_ + ": " + std::strerror(errno));
  // A folder is refused here, so the message says why instead of giving the library's less
  // specific reason.
  if (S_ISDIR(status.st_mode)) throw HostError(name_ + " is a folder, not an audio file");
  SF_INFO info{};
  file_ = sf_open(opened.c_str(), SFM_READ, &info);
  // No handle exists yet, so Reason(nullptr) reads the error of this failed open.
  if (file_ == nullptr) throw HostError("cannot read " + name_ + ": " + Reason(nullptr));
  format_ = {info.samplerate, info.channels, info.format};
  // frames_ is only the library's figure, kept for progress; Shortfall compares against
  // declaredFrames_ instead.
  frames_ = info.frames;
  declaredFrames_ = DeclaredFrames(file_, info);
}

// file_ is never null here, because the constructor throws whenever sf_open fails.
SoundFileReader::~SoundFileReader() { sf_close(file_); }

sf_count_t SoundFileReader::Read(float* interleaved, sf_count_t frames) {
  // Once a reason is recorded, every later read returns 0 without calling the library, so callers
  // see the audio end at the damage.
  if (!readError_.empty()) return 0;
  return Counted(sf_readf_float(file_, interleaved, frames));
}

sf_count_t SoundFileReader::Read(double* interleaved, sf_count_t frames) {
  if (!readError_.empty()) return 0;
  return Counted(sf_readf_double(file_, interleaved, frames));
}

// Checks the file's error state after each read. An error before any frame has arrived means the
// file cannot be read at all, so this throws. Otherwise the reason is kept, and the frames that
// did come are counted and returned.
sf_count_t SoundFileReader::Counted(sf_count_t read) {
  if (sf_error(file_) != SF_ERR_NO_ERROR) {
    readError_ = Reason(file_);
    // For example, a failure on the first read with 0 frames throws, while the same failure after
    // 28672 frames only records the reason.
    if (framesRead_ + read == 0) throw HostError("cannot read " + name_ + ": " + readError_);
  }
  framesRead_ += read;
  return read;
}

std::string SoundFileReader::Shortfall() const {
  // A cut is only detectable when the header declares a length; with -1, only a recorded read
  // error produces a message.
  const bool cut = declaredFrames_ >= 0 && framesRead_ < declaredFrames_;
  if (!cut && readError_.empty()) return {};
  std::string text = name_ + " ends early: ";
  // Gives, for example, "take.wav ends early: 48000 frames expected, 28672 read (reason)"; the
  // expected count is left out when none is declared.
  if (declaredFrames_ >= 0) text += std::to_string(declaredFrames_) + " frames expected, ";
  text += std::to_string(framesRead_) + " read";
  if (!readError_.empty()) text += " (" + readError_ + ")";
  return text;
}

SoundFileWriter::SoundFileWriter(int descriptor, const AudioFormat& format, std::string name,
                                 const WriteSettings& settings)
    : name_(IsStandardStream(name) ? "standard output" : std::move(name)),
      channels_(format.channels) {
  SF_INFO info{};
  info.samplerate = format.sampleRate;
  info.channels = format.channels;
  info.format = format.format;
  file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
  if (file_ == nullptr) throw HostError("cannot write " + name_ + ": " + Reason(nullptr));
  // Values beyond full scale clip rather than wrap in the codecs the
  // library converts itself.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // A negative quality sends no compression command, so the library's default level stands.
  if (settings.quality >= 0.0) {
    double level = CompressionLevel(format.format, settings.quality);
    sf_command(file_, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  // IntegerBits is 0 for floating point and for codecs the library converts itself, so those
  // formats get no quantiser and take the double path in Write.
  if (const int bits = IntegerBits(format.format)) {
    // Dither is applied only when it is enabled and the width is at most kMaxDitheredBits: 16-bit
    // output can get it, 24-bit output never does.
    quantiser_.emplace(bits, settings.dither && bits <= kMaxDitheredBits);
  }
}

SoundFileWriter::~SoundFileWriter() {
  // Close sets file_ to null, so the file is not closed twice; without Close, any error from
  // sf_close is lost here.
  if (file_ != nullptr) sf_close(file_);
}

void SoundFileWriter::Write(double* interleaved, sf_count_t frames) {
  // Without a quantiser, samples go to the library as doubles; NaN and infinite values are only
  // counted, since nothing clips them.
  if (!quantiser_) {
    const std::size_t count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
    floatFaults_.nonFinite += std::count_if(interleaved, interleaved + count,
                                            [](double x) { return !std::isfinite(x); });
    Check(sf_writef_double(file_, interleaved, frames), frames);
    return;
  }
  const auto count = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_);
  // integers_ is reused across calls, so it allocates again only when a block is larger than any
  // before it.
  integers_.resize(count);
  quantiser_->Quantise(interleaved, integers_.data(), count);
  Check(sf_writef_int(file_, integers_.data(), frames), frames);
}

void SoundFileWriter::Check(sf_count_t written, sf_count_t frames) {
  // Any short write counts as failure, reported with the file's current error text.
  if (written != frames) throw HostError("cannot write " + name_ + ": " + Reason(file_));
}

void SoundFileWriter::Close() {
  // errno is cleared so that the value read just after sf_close belongs to that call alone.
  errno = 0;
  const int error = sf_close(file_);
  const int systemError = errno;
  // file_ is cleared before any throw, so the destructor will not close the file a second time.
  file_ = nullptr;
  if (error == 0) return;
  // The library names only "System error" when its last write fails.
  const bool system = error == SF_ERR_SYSTEM && systemError != 0;
  throw HostError("cannot write " + name_ + ": " +
                  (system ? std::strerror(systemError) : sf_error_number(error)));
}

}  // namespace host
