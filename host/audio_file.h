// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files through libsndfile: WAV, FLAC, AIFF and every other format it
// reads and writes. Samples are interleaved and full scale is 1.0.
#pragma once

#include <sndfile.h>

#include <string>

namespace host {

struct AudioFormat {
  int sampleRate = 0;
  int channels = 0;
  int format = 0;  // container, sample format and byte order, as SF_FORMAT_* bits
};

class SoundFileReader {
 public:
  // Throws HostError for a missing or unreadable file.
  explicit SoundFileReader(const std::string& path);
  ~SoundFileReader();
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  const AudioFormat& format() const { return format_; }
  sf_count_t frames() const { return frames_; }

  // Up to `frames` frames; fewer only at the end of the file.
  sf_count_t Read(float* interleaved, sf_count_t frames);
  sf_count_t Read(double* interleaved, sf_count_t frames);

 private:
  sf_count_t Checked(sf_count_t read);

  std::string path_;
  SNDFILE* file_ = nullptr;
  AudioFormat format_;
  sf_count_t frames_ = 0;
};

class SoundFileWriter {
 public:
  // Writes to an open file descriptor, which stays open; values beyond full
  // scale are clipped in integer formats.
  SoundFileWriter(int descriptor, const AudioFormat& format, std::string name);
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  void Write(const float* interleaved, sf_count_t frames);
  void Write(const double* interleaved, sf_count_t frames);
  // Completes the file; throws HostError when it could not be written.
  void Close();

 private:
  void Check(sf_count_t written, sf_count_t frames);

  std::string name_;
  SNDFILE* file_ = nullptr;
};

// The format to write for an output path: the container its extension
// names (the input's when it names none), the given sample format or else
// the input's, and the input's byte order when the container is kept.
// `sampleFormat` is an SF_FORMAT_* subtype or 0. Throws HostError when
// libsndfile cannot write that combination.
AudioFormat OutputFormat(const AudioFormat& input, const std::string& outputPath, int sampleFormat,
                         int channels);

// The SF_FORMAT_* subtype for a name such as "pcm24" or "float"; throws.
int SampleFormatByName(const std::string& name);

}  // namespace host
