// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio_file.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/host_error.h"

namespace host {
namespace {

// libsndfile's texts end with a full stop; our messages do not.
std::string Reason(SNDFILE* file) {
  std::string reason = sf_strerror(file);
  while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
  return reason;
}

std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The container libsndfile writes for a file name extension, or 0.
int ContainerForExtension(std::string extension) {
  extension = Lowercase(extension);
  if (extension == "aif") extension = "aiff";
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO info{};
    info.format = i;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
    if (info.extension != nullptr && extension == info.extension) return info.format;
  }
  return 0;
}

bool CanWrite(int format, int channels, int sampleRate) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = sampleRate;
  return sf_format_check(&info) == SF_TRUE;
}

struct SampleFormatName {
  const char* name;
  int subtype;
};

constexpr SampleFormatName kSampleFormats[] = {
    {"pcm16", SF_FORMAT_PCM_16}, {"pcm24", SF_FORMAT_PCM_24},  {"pcm32", SF_FORMAT_PCM_32},
    {"float", SF_FORMAT_FLOAT},  {"double", SF_FORMAT_DOUBLE},
};

}  // namespace

SoundFileReader::SoundFileReader(const std::string& path) : path_(path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) throw HostError(path + ": " + std::strerror(errno));
  SF_INFO info{};
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (file_ == nullptr) throw HostError("cannot read " + path + ": " + Reason(nullptr));
  format_ = {info.samplerate, info.channels, info.format};
  frames_ = info.frames;
}

SoundFileReader::~SoundFileReader() { sf_close(file_); }

sf_count_t SoundFileReader::Read(float* interleaved, sf_count_t frames) {
  return Checked(sf_readf_float(file_, interleaved, frames));
}

sf_count_t SoundFileReader::Read(double* interleaved, sf_count_t frames) {
  return Checked(sf_readf_double(file_, interleaved, frames));
}

sf_count_t SoundFileReader::Checked(sf_count_t read) {
  if (sf_error(file_) != SF_ERR_NO_ERROR) {
    throw HostError("cannot read " + path_ + ": " + Reason(file_));
  }
  return read;
}

SoundFileWriter::SoundFileWriter(int descriptor, const AudioFormat& format, std::string name)
    : name_(std::move(name)) {
  SF_INFO info{};
  info.samplerate = format.sampleRate;
  info.channels = format.channels;
  info.format = format.format;
  file_ = sf_open_fd(descriptor, SFM_WRITE, &info, SF_FALSE);
  if (file_ == nullptr) throw HostError("cannot write " + name_ + ": " + Reason(nullptr));
  // Clipping also makes libsndfile scale by the same power of two it
  // divides by when reading, so integer samples pass through unchanged.
  sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

SoundFileWriter::~SoundFileWriter() {
  if (file_ != nullptr) sf_close(file_);
}

void SoundFileWriter::Write(const float* interleaved, sf_count_t frames) {
  Check(sf_writef_float(file_, interleaved, frames), frames);
}

void SoundFileWriter::Write(const double* interleaved, sf_count_t frames) {
  Check(sf_writef_double(file_, interleaved, frames), frames);
}

void SoundFileWriter::Check(sf_count_t written, sf_count_t frames) {
  if (written != frames) throw HostError("cannot write " + name_ + ": " + Reason(file_));
}

void SoundFileWriter::Close() {
  const int error = sf_close(file_);
  file_ = nullptr;
  if (error != 0) throw HostError("cannot write " + name_ + ": " + sf_error_number(error));
}

AudioFormat OutputFormat(const AudioFormat& input, const std::string& outputPath, int sampleFormat,
                         int channels) {
  const std::string extension = std::filesystem::path(outputPath).extension().string();
  const int named = extension.empty() ? 0 : ContainerForExtension(extension.substr(1));
  const int inputContainer = input.format & SF_FORMAT_TYPEMASK;
  const int container = named != 0 ? named : inputContainer;
  const int byteOrder = container == inputContainer ? input.format & SF_FORMAT_ENDMASK : 0;
  AudioFormat output{input.sampleRate, channels, 0};
  if (sampleFormat != 0) {
    output.format = container | sampleFormat | byteOrder;
    if (!CanWrite(output.format, channels, input.sampleRate)) {
      throw HostError(outputPath + ": this file type cannot hold that sample format");
    }
    return output;
  }
  // The input's sample format where the container holds it, else the
  // nearest one it does.
  for (const int subtype : {input.format & SF_FORMAT_SUBMASK, int{SF_FORMAT_PCM_24},
                            int{SF_FORMAT_FLOAT}, int{SF_FORMAT_PCM_16}, int{SF_FORMAT_VORBIS}}) {
    output.format = container | subtype | byteOrder;
    if (CanWrite(output.format, channels, input.sampleRate)) return output;
  }
  throw HostError(outputPath + ": libsndfile cannot write this file type with " +
                  std::to_string(channels) + " channels at " + std::to_string(input.sampleRate) +
                  " Hz");
}

int SampleFormatByName(const std::string& name) {
  std::string names;
  for (const SampleFormatName& entry : kSampleFormats) {
    if (Lowercase(name) == entry.name) return entry.subtype;
    names += (names.empty() ? "" : ", ") + std::string(entry.name);
  }
  throw HostError("unknown sample format '" + name + "' (choose " + names + ")");
}

}  // namespace host
