// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/file_render.h"

#include <filesystem>

#include "host/atomic_output.h"
#include "host/channel_buffers.h"

namespace host {
namespace {

// Equivalence also catches other spellings of the input's path and links.
void CheckOutputPath(const std::string& input, const std::string& output) {
  std::error_code error;
  if (std::filesystem::equivalent(input, output, error)) {
    throw HostError(output + " is the input file; choose another output");
  }
  if (std::filesystem::is_directory(output, error)) {
    throw HostError(output + " is a folder; give the output file's name");
  }
}

void CheckPlugin(const Plugin& plugin, bool doublePrecision) {
  if (plugin.effect().numOutputs < 1) throw HostError(plugin.path() + " has no audio outputs");
  CheckPrecision(plugin, doublePrecision);
}

template <typename Sample>
std::int64_t Stream(SoundFileReader& reader, Plugin& plugin, SoundFileWriter& writer, int blockSize,
                    RenderProgress& progress) {
  const int fileChannels = reader.format().channels;
  const int outputCount = plugin.effect().numOutputs;
  std::vector<Sample> fileBlock(static_cast<std::size_t>(blockSize * fileChannels));
  std::vector<Sample> outputBlock(static_cast<std::size_t>(blockSize * outputCount));
  ChannelBuffers<Sample> inputs(plugin.effect().numInputs, blockSize);
  ChannelBuffers<Sample> outputs(outputCount, blockSize);
  std::int64_t done = 0;
  while (const sf_count_t frames = reader.Read(fileBlock.data(), blockSize)) {
    for (int i = 0; i < frames; ++i)
      RouteFrame(&fileBlock[i * fileChannels], fileChannels, inputs, i);
    plugin.Process(inputs.pointers(), outputs.pointers(), static_cast<VstInt32>(frames));
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < outputCount; ++c)
        outputBlock[i * outputCount + c] = outputs.channel(c)[i];
    }
    writer.Write(outputBlock.data(), frames);
    done += frames;
    progress.Advance(done, reader.frames());
  }
  return done;
}

}  // namespace

RenderReport RenderFile(const RenderRequest& request, RenderProgress& progress) {
  SoundFileReader reader(request.input);
  const int fileChannels = reader.format().channels;
  if (fileChannels < 1 || fileChannels > 2) {
    throw HostError(request.input + " has " + std::to_string(fileChannels) +
                    " channels; zeft-host renders mono and stereo files");
  }
  CheckOutputPath(request.input, request.output);
  Plugin plugin(request.plugin);
  CheckPlugin(plugin, request.doublePrecision);
  RenderReport report;
  report.effectName = plugin.EffectName();
  report.format = OutputFormat(reader.format(), request.output, request.sampleFormat,
                               plugin.effect().numOutputs);
  plugin.Start(reader.format().sampleRate, request.blockSize);
  report.settings = ApplySetup(plugin, request);

  AtomicOutput output(request.output);
  SoundFileWriter writer(output.descriptor(), report.format, request.output);
  report.frames = request.doublePrecision
                      ? Stream<double>(reader, plugin, writer, request.blockSize, progress)
                      : Stream<float>(reader, plugin, writer, request.blockSize, progress);
  writer.Close();
  output.Commit();
  return report;
}

}  // namespace host
