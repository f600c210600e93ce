// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host process`: renders an audio file through a plug-in.
#include <cstdio>

#include "host/command.h"
#include "host/command_line.h"
#include "host/file_render.h"
#include "host/level_plot.h"

namespace host {
namespace {

constexpr long kMaxBlockSize = 1 << 16;

struct ProcessRequest : RenderRequest {
  std::string plot;  // where to draw the levels, if anywhere
};

ProcessRequest ParseRequest(const Arguments& arguments) {
  ProcessRequest request;
  std::vector<std::string> files;
  ArgumentReader reader(arguments);
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    if (TakeSetupOption(argument, reader, request)) continue;
    if (argument == "--block") {
      request.blockSize =
          static_cast<int>(ParseInteger(reader.TakeValue(argument), argument, 1, kMaxBlockSize));
    } else if (argument == "--double") {
      request.doublePrecision = true;
    } else if (argument == "--format") {
      request.sampleFormat = SampleFormatByName(reader.TakeValue(argument));
    } else if (argument == "--plot") {
      request.plot = reader.TakeValue(argument);
    } else if (IsOption(argument)) {
      throw HostError("process: unknown option " + argument);
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) throw HostError("process needs an input and an output file");
  request.input = files[0];
  request.output = files[1];
  return request;
}

void PrintReport(const RenderRequest& request, const RenderReport& report) {
  std::printf("%s: %lld frames at %d Hz, %d channels, through %s\n", request.output.c_str(),
              static_cast<long long>(report.frames), report.format.sampleRate,
              report.format.channels, report.effectName.c_str());
  for (const AppliedSetting& setting : report.settings) {
    std::printf("  %s = %s (%.6fn)\n", setting.name.c_str(), setting.display.c_str(),
                static_cast<double>(setting.normalised));
  }
}

PlotTitles PlotTitlesOf(const RenderRequest& request, const RenderReport& report) {
  PlotTitles titles{report.effectName + ": " + request.input + " \u2192 " + request.output, ""};
  for (const AppliedSetting& setting : report.settings) {
    titles.subtitle += (titles.subtitle.empty() ? "" : ", ") + setting.name + " " + setting.display;
  }
  if (titles.subtitle.empty()) titles.subtitle = "default settings";
  return titles;
}

int RunProcess(const Arguments& arguments) {
  const ProcessRequest request = ParseRequest(arguments);
  RenderReport report;
  {
    TerminalProgress progress("rendering");
    report = RenderFile(request, progress);
  }
  PrintReport(request, report);
  if (!request.plot.empty()) {
    WriteLevelPlot(ReadLevelTimeline(request.input, request.output), PlotTitlesOf(request, report),
                   request.plot);
    std::printf("%s: levels and gain reduction over time\n", request.plot.c_str());
  }
  return 0;
}

}  // namespace

const Command kProcessCommand{
    "process",
    "IN OUT [--plugin PLUGIN.so] [--state FILE] [--set NAME=VALUE ...] [--block N] [--double] "
    "[--format F] [--plot PLOT.png]",
    "Renders an audio file through a VST 2.4 plug-in.",
    "Reads IN and writes OUT in any format libsndfile handles (WAV, FLAC, AIFF,\n"
    "...). OUT keeps the input's sample rate and sample format; its file type\n"
    "follows OUT's extension (the input's type when the extension names none).\n"
    "OUT has one channel per plug-in output (two for a stereo plug-in). A mono\n"
    "IN feeds both of the plug-in's first two inputs; inputs beyond two (a side\n"
    "chain) get silence. OUT appears complete or not at all, and never\n"
    "replaces IN.\n"
    "\n"
    "  --plugin PATH    the plug-in (default: the ZEFT.so next to zeft-host)\n"
    "  --state FILE     a state saved by `zeft-host state save` (or a DAW),\n"
    "                   restored after the plug-in is resumed\n"
    "  --set NAME=VALUE a parameter, by name or index, after the plug-in is\n"
    "                   resumed and --state restored; the value as the plug-in\n"
    "                   displays it (Peak=6.5, Mode=Fat 2) or normalised with a\n"
    "                   trailing n (Peak=0.65n); may be repeated\n"
    "  --block N        frames per process call (default 512)\n"
    "  --double         process 64-bit samples (processDoubleReplacing)\n"
    "  --format F       OUT's sample format: pcm16, pcm24, pcm32, float or double\n"
    "  --plot PLOT.png  also draws input level, output level and gain reduction\n"
    "                   over time (RMS over 50 ms windows, in dB); the gain\n"
    "                   reduction is read from the audio, against the moment\n"
    "                   the output was reduced least\n",
    RunProcess,
};

}  // namespace host
