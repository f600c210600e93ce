// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host generate`: writes the synthetic piece used by the demo and the
// benchmark, so renders can be heard and repeated.
#include <cstdio>

#include "host/audio_file.h"
#include "host/command.h"
#include "host/command_line.h"
#include "host/host_error.h"
#include "host/music_signal.h"
#include "host/output_file.h"
#include "host/run_files.h"

namespace host {
namespace {

constexpr long kMaxRate = 768000;
constexpr sf_count_t kChunkFrames = 4096;

// Rounded without dither: the piece is a test signal, the same to the last
// bit every time.
void WriteSignal(const StereoSignal& signal, const std::string& path, int sampleFormat,
                 bool replace) {
  // Serves as the fallback handed to OutputFormat; the command's help gives WAV and 24-bit PCM as
  // what OUT gets when its extension and --format name neither.
  const AudioFormat wav24{signal.sampleRate, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24};
  const AudioFormat format = OutputFormat(wav24, {path, "", sampleFormat}, 2);
  // The writer works on this file's descriptor, and Commit comes only after writer.Close(), so a
  // failure anywhere before then leaves no partial OUT.
  OutputFile output(path, ExistingOutput(replace));
  // The first option is false, which turns dither off and keeps the rounding identical on every
  // run; -1.0 is the same negative quality RenderRequest uses for the library's default.
  SoundFileWriter writer(output.descriptor(), format, path, {false, -1.0});
  std::vector<double> chunk;
  // The last chunk is cut to what is left: 960000 frames (20 s at 48 kHz) make 234 chunks of 4096
  // and a final one of 1536.
  for (std::size_t first = 0; first < signal.left.size(); first += kChunkFrames) {
    const std::size_t frames = std::min<std::size_t>(kChunkFrames, signal.left.size() - first);
    // clear() keeps the capacity, so after the first chunk the buffer is not reallocated.
    chunk.clear();
    // Writes left then right for each frame, the interleaved order the stereo writer takes;
    // `right` is indexed as far as `left`, so the two must be the same length.
    for (std::size_t i = first; i < first + frames; ++i) {
      chunk.push_back(signal.left[i]);
      chunk.push_back(signal.right[i]);
    }
    writer.Write(chunk.data(), static_cast<sf_count_t>(frames));
  }
  writer.Close();
  output.Commit();
}

int RunGenerate(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  std::string path;
  int rate = 48000;
  int sampleFormat = 0;
  bool replace = false;
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    // The first operand becomes OUT; any later operand falls through to the next branch and is an
    // error.
    if (reader.TookOperand() && path.empty()) {
      path = argument;
    } else if (reader.TookOperand()) {
      throw HostError("generate: unexpected argument " + argument);
    } else if (argument == "--rate") {
      // ParseInteger keeps the rate between 8000 and kMaxRate, so the cast to int cannot overflow.
      rate = static_cast<int>(ParseInteger(reader.TakeValue(argument), argument, 8000, kMaxRate));
    } else if (argument == "--format") {
      sampleFormat = SampleFormatByName(reader.TakeValue(argument));
    } else if (argument == "--force") {
      replace = true;
    } else {
      throw HostError("generate: unexpected argument " + argument);
    }
  }
  if (path.empty()) throw HostError("generate needs an output file");
  RunFiles(replace).AddOutput(path, "the signal");
  const StereoSignal signal = GenerateMusic(rate);
  WriteSignal(signal, path, sampleFormat, replace);
  std::fprintf(ReportStream(path), "%s: %zu frames at %d Hz, 2 channels\n", path.c_str(),
               signal.left.size(), rate);
  return 0;
}

}  // namespace

const Command kGenerateCommand{
    "generate",
    "OUT [--rate HZ] [--format F] [--force]",
    "Writes a 20-second synthetic piece of music with strongly varying dynamics.",
    "Drums, bass, a pad and a lead at 120 bpm: a quiet intro and verses, loud\n"
    "choruses and a drum fill, peaking at -1 dBFS; the same every time. The\n"
    "file type follows OUT's extension (WAV when it names none); OUT - writes\n"
    "a WAV file to standard output. Integer samples are rounded to nearest,\n"
    "without dither. OUT appears complete or not at all; an existing OUT is\n"
    "replaced only with --force.\n"
    "\n"
    "  --rate HZ   sample rate (default 48000)\n"
    "  --format F  sample format: pcm16, pcm24 (default), pcm32, float or double\n"
    "  --force     replaces an existing OUT\n",
    RunGenerate,
};

}  // namespace host
