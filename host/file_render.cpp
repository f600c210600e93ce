// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/file_render.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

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

// The input as read and the output as written, each measured on a thread
// of its own while the render goes on.
struct Meters {
  Meters(int sampleRate, int inputChannels, int outputChannels)
      : input(sampleRate, inputChannels), output(sampleRate, outputChannels) {}
  MeterThread input;
  MeterThread output;
};

// Reads, processes and writes block by block, measuring on the way unless
// the request skips it.
void Stream(const RenderRequest& request, SoundFileReader& reader, BlockProcessor& processor,
            SoundFileWriter& writer, RenderProgress& progress, RenderReport& report) {
  const AudioFormat& input = reader.format();
  std::optional<Meters> meters;
  if (request.analysis) {
    meters.emplace(input.sampleRate, input.channels, processor.outputChannels());
  }
  std::vector<double> block(static_cast<std::size_t>(request.blockSize * input.channels));
  while (const sf_count_t frames = reader.Read(block.data(), request.blockSize)) {
    if (meters) meters->input.Add(block.data(), frames);
    double* rendered = processor.Process(block.data(), static_cast<int>(frames));
    writer.Write(rendered, frames);
    if (meters) meters->output.Add(rendered, frames);
    report.frames += frames;
    progress.Advance(report.frames, ExpectedFrames(reader));
  }
  if (meters) {
    report.levels = Timeline(meters->input.Finish(), meters->output.Finish());
    report.analysed = true;
  }
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return text;
}

// What the output holds of the input's metadata goes with it; what it
// cannot hold is named in one note.
void CarryMetadata(const RenderRequest& request, const SoundFileReader& reader,
                   SoundFileWriter& writer, RenderReport& report) {
  const AudioMetadata metadata = reader.Metadata();
  const std::vector<std::string> refused = writer.Carry(metadata);
  if (!refused.empty()) {
    report.warnings.push_back(request.output + " cannot hold the input's " + Listed(refused) +
                              (refused.size() == 1 ? "; it was" : "; they were") + " left out");
  }
  if (const std::string note = UnreadCommentsNote(metadata, reader.name()); !note.empty()) {
    report.warnings.push_back(note);
  }
}

// Samples the output could not hold as the plug-in made them: a warning,
// or with --strict an error that leaves no output.
void ReportFaults(const RenderRequest& request, const SoundFileWriter& writer,
                  RenderReport& report) {
  const SampleFaults faults = writer.faults();
  const bool integer = IntegerBits(report.format.format) != 0;
  std::vector<std::string> found;
  if (faults.nonFinite > 0) {
    found.push_back(std::to_string(faults.nonFinite) + " samples not finite (NaN or infinite)" +
                    (integer ? ", written as 0 or full scale" : ", written as they are"));
  }
  if (faults.clipped > 0) {
    found.push_back(std::to_string(faults.clipped) + " samples beyond full scale, clipped");
  }
  for (const std::string& fault : found) {
    const std::string text = request.output + ": the plug-in's output has " + fault;
    if (request.strict) throw HostError(text + " (--strict)");
    report.warnings.push_back(text);
  }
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
                         {request.dither, request.quality});
  CarryMetadata(request, reader, writer, report);
  Stream(request, reader, processor, writer, progress, report);
  report.dithered = writer.dithered();
  ReportFaults(request, writer, report);
  if (const std::string shortfall = reader.Shortfall(); !shortfall.empty()) {
    if (request.strict) throw HostError(shortfall + " (--strict)");
    report.warnings.push_back(shortfall + "; rendered what there is");
  }
  writer.Close();
  output.Commit();
  return report;
}

}  // namespace host
