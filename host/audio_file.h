// SPDX-License-Identifier: GPL-3.0-or-later
// Audio files through libsndfile: WAV, FLAC, AIFF and every other format it
// reads and writes. Samples are interleaved and full scale is 1.0.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/audio_format.h"
#include "host/audio_metadata.h"
#include "host/sample_quantiser.h"

namespace host {

class SoundFileReader {
 public:
  // "-" reads standard input. Throws HostError for a missing or unreadable
  // file.
  explicit SoundFileReader(const std::string& path);
  ~SoundFileReader();
  SoundFileReader(const SoundFileReader&) = delete;
  SoundFileReader& operator=(const SoundFileReader&) = delete;

  const std::string& name() const { return name_; }
  const AudioFormat& format() const { return format_; }
  // What the library makes of the file's length, for progress; may be a
  // guess, or SF_COUNT_MAX when it cannot tell.
  sf_count_t frames() const { return frames_; }
  AudioMetadata Metadata() const { return ReadMetadata(file_); }

  // Up to `frames` frames; fewer only where the audio ends. A damaged file
  // ends where the library can read no further: the reason is kept and
  // reading stops there.
  sf_count_t Read(float* interleaved, sf_count_t frames);
  sf_count_t Read(double* interleaved, sf_count_t frames);

  // After reading to the end: why the file holds less audio than its header
  // declares ("48000 frames expected, 28672 read ..."), or empty when it is
  // whole or its header declares no length.
  std::string Shortfall() const;

 private:
  sf_count_t Counted(sf_count_t read);

  std::string name_;
  SNDFILE* file_ = nullptr;
  AudioFormat format_;
  sf_count_t frames_ = 0;
  sf_count_t declaredFrames_ = -1;  // -1: the header declares none we trust
  sf_count_t framesRead_ = 0;
  std::string readError_;
};

struct WriteSettings {
  // Dither integer samples of 16 bits or fewer that lie between their steps.
  bool dither = true;
  double quality = -1.0;  // 0 to 1 for lossy codecs; negative keeps the library's
};

class SoundFileWriter {
 public:
  // Writes to an open file descriptor, which stays open. Integer formats of
  // up to 32 bits are rounded to nearest here; values beyond full scale clip.
  SoundFileWriter(int descriptor, const AudioFormat& format, std::string name,
                  const WriteSettings& settings = {});
  ~SoundFileWriter();
  SoundFileWriter(const SoundFileWriter&) = delete;
  SoundFileWriter& operator=(const SoundFileWriter&) = delete;

  // Whether any sample written so far got dither.
  bool dithered() const { return quantiser_.has_value() && quantiser_->dithered(); }
  // Samples written so far that the format could not hold as they were;
  // floating-point formats have no range to clip at.
  SampleFaults faults() const { return quantiser_ ? quantiser_->faults() : floatFaults_; }

  // Carries what the output's format holds; call it before any Write.
  // Returns the names of what it could not hold.
  std::vector<std::string> Carry(const AudioMetadata& metadata) {
    return WriteMetadata(file_, metadata);
  }

  // Integer formats round the samples in place to the values written, so
  // what is measured afterwards is what the file holds.
  void Write(double* interleaved, sf_count_t frames);
  // Completes the file; throws HostError when it could not be written.
  void Close();

 private:
  void Check(sf_count_t written, sf_count_t frames);

  std::string name_;
  SNDFILE* file_ = nullptr;
  int channels_ = 0;
  std::optional<SampleQuantiser> quantiser_;
  std::vector<std::int32_t> integers_;
  SampleFaults floatFaults_;
};

}  // namespace host
