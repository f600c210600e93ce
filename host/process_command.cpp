// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host process`: renders audio files through a plug-in, one input to
// one output, or a batch of inputs into a folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "host/block_processor.h"
#include "host/command.h"
#include "host/command_line.h"
#include "host/level_plot.h"
#include "host/level_report.h"
#include "host/output_file.h"
#include "host/render_batch.h"
#include "host/render_summary.h"
#include "host/run_files.h"

namespace host {
namespace {

// These are the upper bounds for --block, --jobs and --pre-roll.
constexpr long kMaxBlockSize = 1 << 16;
constexpr long kMaxJobs = 1024;
constexpr double kMaxPreRollSeconds = 3600.0;
// The rate the settings are checked at before the inputs' own rates apply.
constexpr double kCheckRate = 48000.0;

// One request is parsed from the whole command line; RenderRequest carries the options every
// render shares.
struct ProcessRequest {
  RenderRequest render;  // what every file shares; input and output unset
  std::vector<std::string> files;
  bool batch = false;  // every file named is an input
  std::string outputFolder;
  std::string suffix;
  int jobs = 0;  // 0: one per core
  bool json = false;
  std::string plot;  // where to draw the levels, if anywhere
};

// This returns false for an argument it does not own, so the caller can try others. --quality must
// lie between 0 and 1, and --dither accepts only tpdf or none.
bool TakeFormatOption(const std::string& argument, ArgumentReader& reader, RenderRequest& render) {
  if (argument == "--format") {
    render.sampleFormat = SampleFormatByName(reader.TakeValue(argument));
  } else if (argument == "--type") {
    render.type = reader.TakeValue(argument);
  } else if (argument == "--quality") {
    render.quality = ParseNumber(reader.TakeValue(argument), argument, 0.0, 1.0);
  } else if (argument == "--dither") {
    const std::string value = reader.TakeValue(argument);
    if (value != "tpdf" && value != "none") {
      throw HostError("--dither: '" + value + "' is neither tpdf nor none");
    }
    // "none" sets dither to false, so only tpdf turns it on.
    render.dither = value == "tpdf";
  } else {
    return false;
  }
  return true;
}

// The setup options (--plugin, --state, --set) are tried first, then the format ones, then the
// render's own. The RenderRequest is passed where a PluginSetup is taken.
bool TakeRenderOption(const std::string& argument, ArgumentReader& reader, RenderRequest& render) {
  if (TakeSetupOption(argument, reader, render) || TakeFormatOption(argument, reader, render)) {
    return true;
  }
  if (argument == "--block") {
    // The block size must lie between 1 and 65536 frames.
    render.blockSize =
        static_cast<int>(ParseInteger(reader.TakeValue(argument), argument, 1, kMaxBlockSize));
  } else if (argument == "--double") {
    render.doublePrecision = true;
  } else if (argument == "--pre-roll") {
    render.preRollSeconds =
        ParseNumber(reader.TakeValue(argument), argument, 0.0, kMaxPreRollSeconds);
  } else if (argument == "--strict") {
    render.strict = true;
  } else if (argument == "--no-analysis") {
    render.analysis = false;
  } else {
    return false;
  }
  return true;
}

// The checks run after all arguments are read, so option order never matters. A conflict with
// --no-analysis is reported first, then batch rules, then the single render's need for exactly IN
// and OUT.
void CheckFiles(const ProcessRequest& request) {
  if (!request.render.analysis && (request.json || !request.plot.empty())) {
    throw HostError(std::string("process: ") + (request.json ? "--json" : "--plot") +
                    " shows the levels, which --no-analysis leaves unmeasured");
  }
  if (request.batch) {
    if (request.files.empty()) throw HostError("process needs at least one input file");
    // A batch of regular files cannot include "-"; it is counted as a whole argument only.
    if (std::count(request.files.begin(), request.files.end(), "-") > 0) {
      throw HostError("process: standard input (-) cannot be part of a batch");
    }
    if (request.json) throw HostError("process: --json reports one render; give IN and OUT");
    if (!request.plot.empty()) throw HostError("process: --plot draws one render; give IN and OUT");
    return;
  }
  // A third file without a batch option is most likely meant as a batch, so the error names the
  // options that make one.
  if (request.files.size() > 2) {
    throw HostError("process: unexpected argument " + request.files[2] +
                    " (to render several files, add --output-dir DIR or --suffix TEXT)");
  }
  if (request.files.size() < 2) {
    throw HostError("process needs an input and an output file, or inputs and --output-dir DIR");
  }
}

// Arguments are taken one at a time. Those the reader reports as operands become files, and every
// other argument must be a known option. --output-dir and --suffix switch to batch mode wherever
// they appear.
ProcessRequest ParseRequest(const Arguments& arguments) {
  ProcessRequest request;
  ArgumentReader reader(arguments);
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    if (reader.TookOperand()) {
      request.files.push_back(argument);
    } else if (TakeRenderOption(argument, reader, request.render)) {
      // The render option has already consumed its value.
      continue;
    } else if (argument == "--plot") {
      request.plot = reader.TakeValue(argument);
    } else if (argument == "--output-dir") {
      request.outputFolder = reader.TakeValue(argument);
      request.batch = true;
    } else if (argument == "--suffix") {
      request.suffix = reader.TakeValue(argument);
      request.batch = true;
    } else if (argument == "--force") {
      request.render.replace = true;
    } else if (argument == "--jobs") {
      request.jobs =
          static_cast<int>(ParseInteger(reader.TakeValue(argument), argument, 1, kMaxJobs));
    } else if (argument == "--json") {
      request.json = true;
    } else {
      throw HostError("process: unknown option " + argument);
    }
  }
  CheckFiles(request);
  return request;
}

// Opens the plug-in once and applies the state and settings, so that a
// mistake in them stops the run before any file is written; tells the
// notes of the settings once. Returns the plug-in's output count.
int CheckSetup(const RenderRequest& render) {
  // The check instance is local, so it is destroyed, and by the header stopped and closed, when
  // this returns, before any render opens its own.
  Plugin plugin(render.plugin);
  const BlockProcessor processor(plugin, kMaxSourceChannels, render.blockSize,
                                 render.doublePrecision);
  // The inputs' rates are not known yet, so the plug-in starts at 48 kHz just to prove that the
  // state and settings apply.
  plugin.Start(kCheckRate, render.blockSize);
  PrintNotes(ApplySetup(plugin, render));
  return processor.outputChannels();
}

// The files every render reads besides its own input.
RunFiles FilesOf(const ProcessRequest& request) {
  // The state file is read by every render, so it is registered once as an input for all of them.
  RunFiles files(request.render.replace);
  files.AddInput(request.render.state);
  return files;
}

// The title reads "Name: IN → OUT". Settings Peak/6.5 and Mode/Fat 2 give the subtitle "Peak 6.5,
// Mode Fat 2", and no settings give "default settings".
PlotTitles PlotTitlesOf(const RenderRequest& request, const RenderReport& report) {
  PlotTitles titles{report.effectName + ": " + request.input + " \u2192 " + request.output, ""};
  for (const AppliedSetting& setting : report.settings) {
    // The separator goes before every setting but the first.
    titles.subtitle += (titles.subtitle.empty() ? "" : ", ") + setting.name + " " + setting.display;
  }
  if (titles.subtitle.empty()) titles.subtitle = "default settings";
  return titles;
}

// A single render is planned as a one-job batch. A skip or a planning failure then becomes a
// thrown error rather than a table row.
int RunOne(const ProcessRequest& request, int outputChannels) {
  std::vector<RenderJob> jobs{RenderJob(request.files[0], request.files[1])};
  RunFiles files = FilesOf(request);
  PlanJobs(jobs, request.render, outputChannels, files);
  const RenderJob& job = jobs[0];
  // Planning marks the job skipped when OUT exists and --force was not given.
  if (!job.skipped.empty()) throw HostError(job.output + " exists; add --force to replace it");
  if (!job.failed.empty()) throw HostError(job.failed);
  // The plot path is registered with the run's files only when a plot is asked for.
  if (!request.plot.empty()) files.AddOutput(request.plot, "the plot");
  // A copy carries the planned paths, while the shared request keeps input and output unset.
  RenderRequest rendered = request.render;
  rendered.input = job.input;
  rendered.output = job.output;
  RenderReport report;
  {
    ProgressBoard board(ProgressBoard::Terminal());
    const int line = board.Add(job.input + " -> " + job.output);
    FileProgress progress(board, line);
    report = RenderFile(rendered, progress);
    board.Finish(line, "done");
  }
  for (const std::string& warning : report.warnings) {
    std::fprintf(stderr, "zeft-host: warning: %s\n", warning.c_str());
  }
  // The stream is chosen from the output path: when OUT is "-", standard output carries the audio,
  // so the usage text sends messages to standard error.
  std::FILE* out = ReportStream(job.output);
  if (request.json) {
    // --json replaces the text report with a single object.
    std::fprintf(out, "%s\n", LevelsJson(Compare(report.levels)).c_str());
  } else {
    PrintReport(out, rendered, report);
  }
  if (!request.plot.empty()) {
    // The plot follows the same replace rule as OUT, taken from --force.
    WriteLevelPlot(report.levels, PlotTitlesOf(rendered, report), request.plot,
                   ExistingOutput(request.render.replace));
    // The plot's line is left out with --json so that the output stays one JSON object.
    if (!request.json) {
      std::fprintf(out, "%s: levels and gain reduction over time\n", request.plot.c_str());
    }
  }
  return 0;
}

int RunBatch(const ProcessRequest& request, int outputChannels) {
  if (!request.outputFolder.empty()) {
    std::error_code error;
    // create_directories makes missing parents too, and an existing folder is not an error.
    std::filesystem::create_directories(request.outputFolder, error);
    if (error) throw HostError("cannot make " + request.outputFolder + ": " + error.message());
  }
  std::vector<RenderJob> jobs;
  for (const std::string& input : request.files) {
    // Each input's output name comes from the folder, the suffix and --type.
    jobs.emplace_back(
        input, BatchOutput(input, request.outputFolder, request.suffix, request.render.type));
  }
  RunFiles files = FilesOf(request);
  PlanJobs(jobs, request.render, outputChannels, files);
  // hardware_concurrency may return 0, so at least one core is assumed.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const auto planned =
      std::count_if(jobs.begin(), jobs.end(), [](const RenderJob& job) { return job.Rendered(); });
  // The thread count is --jobs if given, else the core count, clamped from 1 up to the number of
  // jobs that will render. With 8 cores and 3 planned jobs, 3 threads run; with none planned, 1.
  const int threads = static_cast<int>(
      std::clamp<long>(request.jobs > 0 ? request.jobs : cores, 1, std::max<long>(planned, 1)));
  const auto start = std::chrono::steady_clock::now();
  {
    ProgressBoard board(ProgressBoard::Terminal());
    // Skips and planning failures are printed before any render starts.
    for (const RenderJob& job : jobs) {
      if (!job.skipped.empty()) board.Print("zeft-host: skipped " + job.input + ": " + job.skipped);
      if (!job.failed.empty()) board.Print("zeft-host: " + job.failed);
    }
    RunJobs(jobs, request.render, threads, board);
  }
  // The elapsed time covers the rendering, not the planning.
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  PrintTable(jobs, elapsed.count(), threads);
  // Failures from planning or rendering make the exit status 1; skipped files do not.
  const bool failed = std::any_of(jobs.begin(), jobs.end(),
                                  [](const RenderJob& job) { return !job.failed.empty(); });
  return failed ? 1 : 0;
}

// The setup is checked once before any output is planned, so a bad plug-in, state or setting stops
// the run before anything is written.
int RunProcess(const Arguments& arguments) {
  const ProcessRequest request = ParseRequest(arguments);
  const int outputChannels = CheckSetup(request.render);
  return request.batch ? RunBatch(request, outputChannels) : RunOne(request, outputChannels);
}

}  // namespace

// The command's name, usage, one-line summary, help text and run function.
const Command kProcessCommand{
    "process",
    "IN OUT [OPTIONS] | IN... (--output-dir DIR | --suffix TEXT) [OPTIONS]",
    "Renders audio files through a VST 2.4 plug-in or a VST3 module.",
    "Reads IN and writes OUT in any format libsndfile handles. OUT's type\n"
    "follows its extension (.wav .w64 .rf64 .aiff .aif .caf .flac .ogg .oga\n"
    ".opus .mp3 and the others the installed libsndfile writes; the input's\n"
    "type when OUT has none); an extension it cannot write is an error before\n"
    "anything renders. OUT keeps the input's sample rate and, where its type\n"
    "holds it, the input's sample format; input in a compressed or lossy codec\n"
    "becomes PCM of its resolution. OUT has one channel per plug-in output (two\n"
    "for a stereo plug-in); a mono IN feeds both of the plug-in's first two\n"
    "inputs; inputs beyond two (a side chain) get silence. Text metadata, the\n"
    "broadcast extension (bext), cue markers and, from WAV to WAV, INFO items,\n"
    "iXML and XMP are carried over where OUT's type holds them; one note names\n"
    "what it cannot hold.\n"
    "\n"
    "OUT and the plot appear complete or not at all, never replace an input or\n"
    "each other, and replace an existing file only with --force. A symbolic\n"
    "link is followed and the file it leads to written, the link kept; a FIFO\n"
    "or a character device is written into, never replaced. - as IN reads\n"
    "standard input, as OUT writes standard output (a WAV file unless --type\n"
    "says otherwise); messages then go to standard error only. An IN that is\n"
    "not a regular file (-, a FIFO, /dev/fd/N) is read to its end once, first.\n"
    "A file shorter than its header says is rendered as far as it goes, with a\n"
    "warning.\n"
    "\n"
    "After the render it prints, for IN and OUT, peak and RMS (dBFS),\n"
    "integrated loudness (LUFS), loudness range (LU) and true peak (dBTP), and\n"
    "the largest gain reduction, as `zeft-host compare` does; both are measured\n"
    "on threads of their own while the plug-in runs (--no-analysis skips it).\n"
    "Samples the plug-in leaves NaN or infinite, and samples clipped at the\n"
    "range of an integer OUT, are counted in a warning.\n"
    "\n"
    "With --output-dir or --suffix every file named is an input, rendered to\n"
    "a file of its own name (its type from --type if given): existing outputs\n"
    "are skipped unless --force, an input is never an output, and a failure\n"
    "is reported while the other files go on. A table of the results ends the\n"
    "run; the exit status is 1 if any file failed.\n"
    "\n"
    "  --plugin PLUGIN  the plug-in, VST 2.4 or a VST3 module (NAME.vst3): a\n"
    "                   path, or a name looked for beside zeft-host and in the\n"
    "                   folders `info` lists for its format (default ZEFT.so)\n"
    "  --state FILE     a state saved by `zeft-host state save` (or a DAW),\n"
    "                   restored after the plug-in is resumed; one the plug-in\n"
    "                   would not take is an error and nothing renders\n"
    "  --set NAME=VALUE a parameter, by name or index, after the plug-in is\n"
    "                   resumed and --state restored; the value as the plug-in\n"
    "                   displays it (Peak=6.5, Mode=Fat 2; a number between two\n"
    "                   steps takes the nearer, with a note) or normalised with\n"
    "                   a trailing n (Peak=0.65n); may be repeated\n"
    "  --block N        frames per process call (default 512)\n"
    "  --double         process 64-bit samples (processDoubleReplacing)\n"
    "  --pre-roll SECS  runs the first SECS of the input through the plug-in\n"
    "                   once, unheard, before the render, so that it has\n"
    "                   settled on the music from the first sample (default 0)\n"
    "  --type EXT       OUT's type, as an extension, whatever OUT is called\n"
    "  --format F       OUT's sample format: pcm16, pcm24, pcm32, float or double\n"
    "  --quality Q      for lossy OUT (Vorbis, Opus, MP3): 0 (smallest) to 1\n"
    "                   (best); libsndfile's default otherwise\n"
    "  --dither D       tpdf (default) or none. Integer samples are rounded to\n"
    "                   nearest; those of 16 bits or fewer also get TPDF dither\n"
    "                   where they lie between its steps (any processed audio);\n"
    "                   samples already on a step (a bypass) stay bit for bit\n"
    "  --strict         a damaged input, or output samples that are NaN,\n"
    "                   infinite or clipped, are errors, not warnings: the exit\n"
    "                   status is 1 and OUT is not kept\n"
    "  --no-analysis    measures nothing: the report gives no levels, and\n"
    "                   --json and --plot are refused\n"
    "  --force          replaces existing outputs\n"
    "  --plot PLOT.png  also draws input level, output level and gain reduction\n"
    "                   over time (RMS over 50 ms windows, in dB)\n"
    "  --json           prints the levels as one JSON object instead of the\n"
    "                   report, as `compare --json` does\n"
    "  --output-dir DIR renders every file named into DIR (made if missing)\n"
    "  --suffix TEXT    adds TEXT to each output's name, before its extension;\n"
    "                   without --output-dir the outputs go beside the inputs\n"
    "  --jobs N         files rendered at once (default: one per core)\n",
    RunProcess,
};

}  // namespace host
