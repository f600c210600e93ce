// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/file_render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host/audio_file.h"
#include "host/block_processor.h"
#include "host/meter_thread.h"
#include "host/output_file.h"
#include "host/run_files.h"

namespace host {
namespace {

void CheckNotInput(const std::string& input, const std::string& output) {
  RunFiles(true).AddOutput(output, "the output", input);
}

void CheckChannels(const SoundFileReader& reader) {
  const int channels = reader.format().channels;
  if (channels < 1 || channels > kMaxSourceChannels) {
    throw HostError(reader.name() + " has " + std::to_string(channels) +
                    " channels; zeft-host renders mono and stereo files");
  }
}

AudioFormat CheckOutput(const RenderRequest& request, const SoundFileReader& reader,
                        int outputChannels) {
  CheckChannels(reader);
  CheckNotInput(request.input, request.output);
  const AudioFormat format = OutputFormat(
      reader.format(), {request.output, request.type, request.sampleFormat}, outputChannels);
  if (request.quality >= 0.0 && !IsLossy(format.format)) {
    throw HostError("--quality applies to lossy output (Vorbis, Opus, MP3); " + request.output +
                    " is " + DescribeFormat(format.format));
  }
  CheckEncoder(format, request.quality, request.output);
  return format;
}

// Runs the start of the input through the plug-in, unheard, so that it has
// settled on the music by the time the render begins.
void PreRoll(const RenderRequest& request, BlockProcessor& processor) {
  if (request.preRollSeconds <= 0.0) return;
  SoundFileReader reader(request.input);
  const int channels = reader.format().channels;
  auto left =
      static_cast<sf_count_t>(std::llround(request.preRollSeconds * reader.format().sampleRate));
  std::vector<double> block(static_cast<std::size_t>(request.blockSize * channels));
  while (left > 0) {
    const sf_count_t frames =
        reader.Read(block.data(), std::min<sf_count_t>(left, request.blockSize));
    if (frames == 0) break;
    processor.Process(block.data(), static_cast<int>(frames));
    left -= frames;
  }
}

// The length progress is told against, or -1 when the library cannot tell.
std::int64_t ExpectedFrames(const SoundFileReader& reader) {
  return reader.frames() == SF_COUNT_MAX ? -1 : reader.frames();
}

// Reads, processes and writes block by block, measuring the input as read
// and the output as written.
void Stream(int blockSize, SoundFileReader& reader, BlockProcessor& processor,
            SoundFileWriter& writer, RenderProgress& progress, RenderReport& report) {
  const AudioFormat& input = reader.format();
  MeterThread inputMeter(input.sampleRate, input.channels);
  MeterThread outputMeter(input.sampleRate, processor.outputChannels());
  std::vector<double> block(static_cast<std::size_t>(blockSize * input.channels));
  while (const sf_count_t frames = reader.Read(block.data(), blockSize)) {
    inputMeter.Add(block.data(), frames);
    double* rendered = processor.Process(block.data(), static_cast<int>(frames));
    writer.Write(rendered, frames);
    outputMeter.Add(rendered, frames);
    report.frames += frames;
    progress.Advance(report.frames, ExpectedFrames(reader));
  }
  report.levels = Timeline(inputMeter.Finish(), outputMeter.Finish());
}

}  // namespace

AudioFormat CheckRender(const RenderRequest& request, int outputChannels) {
  const SoundFileReader reader(request.input);
  return CheckOutput(request, reader, outputChannels);
}

RenderReport RenderFile(const RenderRequest& request, RenderProgress& progress) {
  SoundFileReader reader(request.input);
  CheckChannels(reader);
  const AudioFormat& input = reader.format();
  Plugin plugin(request.plugin);
  BlockProcessor processor(plugin, input.channels, request.blockSize, request.doublePrecision);
  RenderReport report;
  report.effectName = plugin.EffectName();
  report.format = CheckOutput(request, reader, processor.outputChannels());
  plugin.Start(input.sampleRate, request.blockSize);
  report.settings = ApplySetup(plugin, request);
  PreRoll(request, processor);

  OutputFile output(request.output, ExistingOutput(request.replace));
  SoundFileWriter writer(output.descriptor(), report.format, output.Description(),
                         {request.dither, ResolutionBits(input.format), request.quality});
  report.dithered = writer.dithers();
  for (const std::string& refused : writer.Carry(reader.Metadata())) {
    report.warnings.push_back(request.output + " cannot hold the input's " + refused +
                              "; it was left out");
  }
  Stream(request.blockSize, reader, processor, writer, progress, report);
  if (const std::string shortfall = reader.Shortfall(); !shortfall.empty()) {
    if (request.strict) throw HostError(shortfall + " (--strict)");
    report.warnings.push_back(shortfall + "; rendered what there is");
  }
  writer.Close();
  output.Commit();
  return report;
}

}  // namespace host
