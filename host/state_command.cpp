// SPDX-License-Identifier: GPL-3.0-or-later
// `zeft-host state`: saves a plug-in's state to a file and restores it.
#include <cstdio>

#include "host/command.h"
#include "host/command_line.h"
#include "host/output_file.h"
#include "host/plugin_report.h"
#include "host/plugin_setup.h"
#include "host/run_files.h"
#include "host/state_file.h"

namespace host {
namespace {

// Fixed rate and block size: neither saving nor loading processes audio.
constexpr double kSampleRate = 48000.0;
constexpr VstInt32 kBlockSize = 512;

// Only saving takes --state and --set.
struct StateRequest : PluginSetup {
  bool save = false;
  bool replace = false;
  std::string file;
};

// The first argument must name the action, and the single operand is the file. For load, the only
// option allowed is --plugin: the condition below throws for any other option without calling
// TakeSetupOption. For save, every setup option goes to TakeSetupOption, and whatever it does not
// take is an error.
StateRequest ParseRequest(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  // With no arguments at all, the action is empty and fails the check below.
  const std::string action = reader.Done() ? "" : reader.Take();
  if (action != "save" && action != "load") throw HostError("state needs save or load first");
  StateRequest request;
  request.save = action == "save";
  while (!reader.Done()) {
    const std::string argument = reader.Take();
    if (reader.TookOperand()) {
      if (!request.file.empty()) throw HostError("state " + action + ": unexpected argument " + argument);
      request.file = argument;
    } else if (request.save && argument == "--force") {
      request.replace = true;
    } else if (!(request.save || argument == "--plugin") ||
               !TakeSetupOption(argument, reader, request)) {
      throw HostError("state " + action + ": unexpected argument " + argument);
    }
  }
  if (request.file.empty()) throw HostError("state " + action + " needs a file");
  return request;
}

// Describes for the report what SaveState wrote, from the form the name chose and whether the
// plug-in keeps chunks.
const char* Form(const SavedState& saved) {
  switch (saved.form) {
    case StateForm::kProgram:
      return saved.isChunk ? "a VST program preset with the chunk"
                           : "a VST program preset with the parameter values";
    case StateForm::kBank:
      return saved.isChunk ? "a VST bank with the chunk" : "a VST bank with the parameter values";
    case StateForm::kRaw:
      break;
  }
  // The raw form, and any form the switch did not return for, ends here.
  return saved.isChunk ? "the bank chunk" : "the parameter values";
}

// The plug-in is started in both branches. Only saving claims files, because loading writes
// nothing but the report. Both branches end by printing every parameter, so the printed values are
// the ones after the save or the restore.
int RunState(const Arguments& arguments) {
  const StateRequest request = ParseRequest(arguments);
  Plugin plugin(request.plugin);
  plugin.Start(kSampleRate, kBlockSize);
  // On save the stream is chosen for the state file; on load no output file is passed.
  std::FILE* out = ReportStream(request.save ? request.file : "");
  if (request.save) {
    RunFiles files(request.replace);
    files.AddInput(request.state);
    files.AddOutput(request.file, "the state");
    PrintNotes(ApplySetup(plugin, request));
    // SaveState writes under the same replace policy that AddOutput checked.
    const SavedState saved = SaveState(plugin, request.file, ExistingOutput(request.replace));
    std::fprintf(out, "%s: %zu bytes, %s's state as %s\n", request.file.c_str(), saved.bytes,
                 plugin.EffectName().c_str(), Form(saved));
  } else {
    LoadState(plugin, request.file);
    std::fprintf(out, "%s: restored into %s\n", request.file.c_str(), plugin.EffectName().c_str());
  }
  PrintParameters(plugin, out);
  return 0;
}

}  // namespace

// The command's name, usage line, summary, help text and the function that runs it.
const Command kStateCommand{
    "state",
    "save FILE [--plugin PLUGIN] [--state FILE] [--set NAME=VALUE ...] [--force] | load FILE "
    "[--plugin PLUGIN]",
    "Saves a plug-in's state to a file, or restores it and prints the parameters.",
    "`state save` opens and resumes the plug-in, restores --state FILE if given,\n"
    "applies the settings and writes the plug-in's state to FILE, complete or\n"
    "not at all (FILE - writes standard output); an existing FILE is replaced\n"
    "only with --force, and never the --state file. `state load` restores FILE\n"
    "into the plug-in; a file the plug-in would not take, or one cut short, is\n"
    "an error. Both then print every parameter.\n"
    "\n"
    "FILE's name picks its form:\n"
    "  NAME.fxp   a VST program preset, as DAWs exchange them: 'FPCh' with the\n"
    "             plug-in's program chunk, or 'FxCk' with its parameter values\n"
    "  NAME.fxb   a VST bank: 'FBCh' with the bank chunk, or 'FxBk' with the\n"
    "             parameter values of every program\n"
    "  any other  the state as DAWs keep it in their projects: the bank chunk\n"
    "             byte for byte (ZEFT's is 260 bytes), or, for a plug-in that\n"
    "             does not keep its programs as chunks, its parameter values\n"
    "             as little-endian 32-bit floats\n"
    "A preset file is loaded as one whatever its name. Preset files carry the\n"
    "plug-in's unique ID and are refused by any other plug-in. The other form\n"
    "carries no ID: a parameter state is checked by its size, and a chunk for\n"
    "ZEFT by the marker its state begins with.\n"
    "\n"
    "  --plugin PLUGIN  the plug-in: a path, or a name looked for beside\n"
    "                   zeft-host and in the VST folders (default ZEFT.so)\n"
    "  --state FILE     (save) a saved state to start from, in any form\n"
    "  --set NAME=VALUE (save) a parameter, as for `process`; may be repeated\n"
    "  --force          (save) replaces an existing FILE\n",
    RunState,
};

}  // namespace host
