// SPDX-License-Identifier: GPL-3.0-or-later
// The Ardour test's file tool, on 32-bit float WAV files:
//   render_check frames IN            prints IN's length in frames
//   render_check pad IN OUT SILENCE   writes OUT: SILENCE silent frames, then IN
//   render_check same A B SKIP [N]    whether A (or its first N frames) equals B
//                                     from B's frame SKIP on, sample for sample
//                                     (exit status 0), or where and by how much
//                                     they differ
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Audio {
  SF_INFO info{};
  std::vector<float> samples;  // interleaved
  sf_count_t frames() const { return info.frames; }
};

Audio Read(const char* path) {
  Audio audio;
  SNDFILE* file = sf_open(path, SFM_READ, &audio.info);
  if (file == nullptr) {
    std::fprintf(stderr, "render_check: %s: %s\n", path, sf_strerror(nullptr));
    std::exit(2);
  }
  audio.samples.resize(static_cast<std::size_t>(audio.info.frames * audio.info.channels));
  sf_readf_float(file, audio.samples.data(), audio.info.frames);
  sf_close(file);
  return audio;
}

int Pad(const char* in, const char* out, long silence) {
  Audio audio = Read(in);
  SF_INFO info = audio.info;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(out, SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "render_check: %s: %s\n", out, sf_strerror(nullptr));
    return 2;
  }
  const std::vector<float> zeros(static_cast<std::size_t>(silence * info.channels), 0.0f);
  sf_writef_float(file, zeros.data(), silence);
  sf_writef_float(file, audio.samples.data(), audio.frames());
  sf_close(file);
  return 0;
}

int Same(const char* a, const char* b, long skip, sf_count_t frames) {
  const Audio first = Read(a);
  const Audio second = Read(b);
  if (frames < 0 || frames > first.frames()) frames = first.frames();
  if (first.info.channels != second.info.channels || second.frames() - skip < frames) {
    std::printf("%s and %s differ in channels or length\n", a, b);
    return 1;
  }
  const auto count = static_cast<std::size_t>(frames * first.info.channels);
  const float* other = second.samples.data() + skip * second.info.channels;
  std::size_t differing = 0;
  std::size_t firstDifference = 0;
  double largest = 0.0;
  for (std::size_t i = 0; i < count; ++i) {
    if (first.samples[i] == other[i]) continue;
    if (differing++ == 0) firstDifference = i;
    largest = std::fmax(largest, std::fabs(static_cast<double>(first.samples[i]) - other[i]));
  }
  if (differing == 0) {
    std::printf("%lld frames equal sample for sample\n", static_cast<long long>(frames));
    return 0;
  }
  std::printf("%zu samples differ, the first in frame %zu, by up to %g\n", differing,
              firstDifference / static_cast<std::size_t>(first.info.channels), largest);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "frames" && argc == 3) {
    std::printf("%lld\n", static_cast<long long>(Read(argv[2]).frames()));
    return 0;
  }
  if (command == "pad" && argc == 5) return Pad(argv[2], argv[3], std::atol(argv[4]));
  if (command == "same" && (argc == 5 || argc == 6)) {
    return Same(argv[2], argv[3], std::atol(argv[4]), argc == 6 ? std::atol(argv[5]) : -1);
  }
  std::fprintf(stderr, "usage: render_check frames IN | pad IN OUT SILENCE | same A B SKIP [N]\n");
  return 2;
}
