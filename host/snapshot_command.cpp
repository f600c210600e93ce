// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host snapshot`: draws a plug-in's editor off screen into a PNG,
// through the plug-in's own view and drawing code, optionally after
// processing audio so that its meters show it.
#include <stb_image_write.h>

#include <cstdio>
#include <memory>

#include "gui/editor_scale.h"
#include "gui/editor_snapshot.h"
#include "gui/toolkit/scale.h"
#include "host/audio_file.h"
#include "host/block_processor.h"
#include "host/command.h"
#include "host/command_line.h"
#include "host/output_file.h"
#include "host/plugin_setup.h"
#include "host/run_files.h"

namespace host {
namespace {

// Frames per block: the largest block the plug-in is started with, and how many frames Play reads
// and processes at a time.
constexpr int kBlockSize = 512;
// Upper bound that ParseRequest accepts for --draws.
constexpr long kMaxDraws = 100000;

// Besides these fields, the request carries what TakeSetupOption fills from the PluginSetup
// options, such as the plug-in and the --state file.
struct SnapshotRequest : PluginSetup {
  std::string output;
  std::string audio;
  int draws = 60;
  // RunSnapshot asks the plug-in for a scale only when this is not 0.
  double scale = 0.0;  // 0: the plug-in's own choice
  bool replace = false;
};

// Reads the single operand as the output and the options around it. A second operand is an error,
// as is a missing one. Setup options go first to TakeSetupOption, so any option it takes never
// reaches the checks below it.
SnapshotRequest ParseRequest(const Arguments& arguments) {
  SnapshotRequest request;
  ArgumentReader reader(arguments);
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    if (reader.TookOperand()) {
      if (!request.output.empty()) throw HostError("snapshot: unexpected argument " + argument);
      request.output = argument;
    } else if (TakeSetupOption(argument, reader, request)) {
      continue;
    } else if (argument == "--force") {
      request.replace = true;
    } else if (argument == "--audio") {
      request.audio = reader.TakeValue(argument);
    } else if (argument == "--scale") {
      request.scale =
          ParseNumber(reader.TakeValue(argument), argument, kSmallestScale, kLargestScale);
    } else if (argument == "--draws") {
      // ParseInteger has already bounded the value to 1..kMaxDraws, so the narrowing to int is
      // exact.
      request.draws =
          static_cast<int>(ParseInteger(reader.TakeValue(argument), argument, 1, kMaxDraws));
    } else {
      throw HostError("snapshot: unexpected argument " + argument);
    }
  }
  if (request.output.empty()) throw HostError("snapshot needs an output file");
  return request;
}

// Plays the file through the plug-in; the output is not kept.
void Play(Plugin& plugin, SoundFileReader& reader) {
  BlockProcessor processor(plugin, reader.format().channels, kBlockSize, false);
  // One block of interleaved samples: kBlockSize frames of every channel of the file.
  std::vector<double> block(static_cast<std::size_t>(kBlockSize * reader.format().channels));
  // The loop ends when Read returns 0 frames. The last block may be shorter, so only the frames
  // read are processed.
  while (const sf_count_t frames = reader.Read(block.data(), kBlockSize)) {
    processor.Process(block.data(), static_cast<int>(frames));
  }
}

// Output callback for stb's PNG writer: `context` is the byte vector, and each call appends the
// `size` bytes it is handed.
void AppendTo(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                static_cast<std::uint8_t*>(data) + size);
}

// Encodes four 8-bit channels per pixel, rows width * 4 bytes apart. When stb writes nothing, the
// vector stays empty, which RunSnapshot treats as a failure.
std::vector<std::uint8_t> EncodeSnapshot(const EditorSnapshot& snapshot) {
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(AppendTo, &png, snapshot.width, snapshot.height, 4, snapshot.rgba,
                         snapshot.width * 4);
  return png;
}

// Tells the plug-in the scale as hosts tell it for a screen of high density.
void AskScale(Plugin& plugin, double scale) {
  // The scale travels in the float argument of a vendor-specific call; an answer of 0 means the
  // plug-in did not take it.
  const auto answer = plugin.Dispatch(effVendorSpecific, kScaleRequestIndex, kScaleRequestValue,
                                      nullptr, static_cast<float>(scale));
  if (answer == 0) throw HostError(plugin.path() + " does not scale its editor");
}

// Opens the editor, then asks for an off-screen drawing `draws` times into the same snapshot, so
// only the last drawing is kept. Any answer other than 1 closes the editor before throwing. On
// success the editor stays open, and RunSnapshot encodes the picture before it closes the editor.
EditorSnapshot DrawEditor(Plugin& plugin, int draws) {
  if (plugin.Dispatch(effEditOpen) == 0) throw HostError(plugin.path() + " did not open its editor");
  EditorSnapshot snapshot;
  for (int i = 0; i < draws; ++i) {
    if (plugin.Dispatch(effVendorSpecific, kEditorSnapshotTag, 0, &snapshot) != 1) {
      plugin.Dispatch(effEditClose);
      throw HostError(plugin.path() + " cannot draw its editor off screen");
    }
  }
  return snapshot;
}

// All paths are claimed before the plug-in is loaded, so a clash between them fails before any
// work is done. AddInput ignores empty paths, so an absent --audio or --state adds nothing. The
// setup is applied after Start, the audio is played after the setup, and the scale is asked for
// after playing and before drawing.
int RunSnapshot(const Arguments& arguments) {
  const SnapshotRequest request = ParseRequest(arguments);
  RunFiles files(request.replace);
  files.AddInput(request.audio);
  files.AddInput(request.state);
  files.AddOutput(request.output, "the picture");
  std::unique_ptr<SoundFileReader> audio;
  if (!request.audio.empty()) audio = std::make_unique<SoundFileReader>(request.audio);
  Plugin plugin(request.plugin);
  if (!plugin.HasFlag(effFlagsHasEditor)) throw HostError(plugin.path() + " has no editor");
  // With no audio the plug-in still needs a rate, so it runs at 48 kHz.
  plugin.Start(audio != nullptr ? audio->format().sampleRate : 48000.0, kBlockSize);
  PrintNotes(ApplySetup(plugin, request));
  if (audio != nullptr) Play(plugin, *audio);
  if (request.scale != 0.0) AskScale(plugin, request.scale);
  const EditorSnapshot snapshot = DrawEditor(plugin, request.draws);
  const std::vector<std::uint8_t> png = EncodeSnapshot(snapshot);
  plugin.Dispatch(effEditClose);
  if (png.empty()) throw HostError("cannot draw " + request.output);
  // The existing-file policy follows --force, as claimed in RunFiles above.
  WriteOutput(request.output, png, ExistingOutput(request.replace));
  // The report goes to the stream ReportStream picks for this output.
  std::fprintf(ReportStream(request.output), "%s: %d x %d editor of %s after %d draws\n",
               request.output.c_str(), snapshot.width, snapshot.height, plugin.EffectName().c_str(),
               request.draws);
  return 0;
}

}  // namespace

// The command's name, usage line, summary, help text and the function that runs it.
const Command kSnapshotCommand{
    "snapshot",
    "OUT.png [--plugin PLUGIN] [--state FILE] [--set NAME=VALUE ...] [--audio IN] [--draws N]\n"
    "             [--scale S] [--force]",
    "Draws ZEFT's editor off screen into a PNG.",
    "Opens the editor without a window and draws it through the plug-in's own\n"
    "view and drawing code, as a host's window would show it. Needs no display.\n"
    "OUT.png appears complete or not at all; an existing one is replaced only\n"
    "with --force.\n"
    "\n"
    "  --plugin PLUGIN  the plug-in: a path, or a name looked for beside\n"
    "                   zeft-host and in the VST folders (default ZEFT.so);\n"
    "                   only ZEFT answers the off-screen drawing request\n"
    "  --state FILE     a saved state, restored before the settings\n"
    "  --set NAME=VALUE a parameter, as for `process`\n"
    "  --audio IN       plays IN through the plug-in first (its output is not\n"
    "                   kept), so the meters show it\n"
    "  --draws N        draws N times before the picture is taken, as the\n"
    "                   editor's redraws would (default 60, two seconds), so\n"
    "                   moving parts such as a needle settle\n"
    "  --scale S        draws the editor S times as large (1 to 3), as a host\n"
    "                   asks for a screen of high density; ZEFT draws 1.5 and 2\n"
    "                   from artwork made for them (default: the plug-in's own\n"
    "                   choice, for ZEFT 1 unless ZEFT_SCALE says otherwise)\n"
    "  --force          replaces an existing OUT.png\n",
    RunSnapshot};

}  // namespace host
