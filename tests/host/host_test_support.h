// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures shared by the host's tests: the test plug-ins, a scratch folder,
// small audio files and a render's progress.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/audio_file.h"
#include "host/progress.h"

namespace host_test {

// Built beside the tests (see CMakeLists.txt).
inline const std::string kTestPlugin = ZEFT_TEST_PLUGIN;
inline const std::string kTestPluginWithoutChunks = ZEFT_TEST_PLUGIN_WITHOUT_CHUNKS;
inline const std::string kNullPlugin = ZEFT_NULL_PLUGIN;
inline const std::string kZeftPlugin = ZEFT_PLUGIN;

// A fresh folder, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zeft-host-test-XXXXXX");
    path_ = mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

 private:
  std::filesystem::path path_;
};

struct Sound {
  host::AudioFormat format;
  std::vector<double> samples;  // interleaved
};

// A few thousand frames of two unrelated tones, exactly representable in
// 16-bit PCM so that every format holds them without rounding.
inline Sound TestTones(int channels, int format, int frames = 3000) {
  Sound sound{{44100, channels, format}, {}};
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double x = 0.5 * std::sin(0.01 * i * (c + 1)) + 0.2 * std::sin(0.173 * i);
      sound.samples.push_back(std::round(x * 32768.0) / 32768.0);
    }
  }
  return sound;
}

inline void WriteSound(const std::string& path, const Sound& sound) {
  SF_INFO info{};
  info.samplerate = sound.format.sampleRate;
  info.channels = sound.format.channels;
  info.format = sound.format.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) std::abort();
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);  // scales by 2^15, as reading does
  sf_writef_double(file, sound.samples.data(),
                   static_cast<sf_count_t>(sound.samples.size()) / sound.format.channels);
  sf_close(file);
}

// One second of a 1 kHz sine at half scale, mono at 48 kHz, `gain` applied
// from `from` to `to` seconds, then `silence` seconds of nothing.
inline Sound Sine(double gain = 1.0, double from = 0.0, double to = 0.0, double silence = 0.0) {
  Sound sound{{48000, 1, SF_FORMAT_WAV | SF_FORMAT_FLOAT}, {}};
  for (int i = 0; i < 48000 * (1.0 + silence); ++i) {
    const double t = i / 48000.0;
    const double g = t >= 1.0 ? 0.0 : t >= from && t < to ? gain : 1.0;
    sound.samples.push_back(g * 0.5 * std::sin(2 * M_PI * 1000.0 * i / 48000.0));
  }
  return sound;
}

inline Sound ReadSound(const std::string& path) {
  host::SoundFileReader reader(path);
  Sound sound{
      reader.format(),
      std::vector<double>(static_cast<std::size_t>(reader.frames() * reader.format().channels))};
  reader.Read(sound.samples.data(), reader.frames());
  return sound;
}

class SilentProgress final : public host::RenderProgress {
 public:
  void Advance(std::int64_t, std::int64_t) override {}
};

}  // namespace host_test
