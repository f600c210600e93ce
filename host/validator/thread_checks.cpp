// SPDX-License-Identifier: GPL-3.0-or-later
// The three threads of a host at once on one instance, for a few seconds:
// audio processing, parameter changes, and a main thread that idles and
// repaints the editor and saves the state now and then.
#include <memory>

#include "host/validator/check_groups.h"
#include "host/validator/editor_host.h"
#include "host/validator/guarded_text.h"
#include "host/validator/threads.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr double kIdleInterval = 0.01;
constexpr int kIdlesPerSave = 10;

// What the main thread does when there is no editor to show: what a
// host's generic parameter view asks for.
void ShowParameters(Plugin& plugin) {
  for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
    plugin.Parameter(i);
    QueryText(plugin, effGetParamDisplay, i);
  }
}

void SaveState(Plugin& plugin) {
  if (!plugin.HasFlag(effFlagsProgramChunks)) return;
  void* data = nullptr;
  plugin.Dispatch(effGetChunk, 0, 0, &data);
}

}  // namespace

void RunThreadChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  const std::unique_ptr<EditorHost> host =
      plugin.HasFlag(effFlagsHasEditor) ? EditorHost::Connect() : nullptr;
  Findings findings;
  if (host != nullptr) {
    const std::string problem = host->Open(plugin);
    if (!problem.empty()) findings.Add(problem);
  }
  plugin.Start(kRate, kBlock);
  AudioThread audio(plugin, kRate, kBlock);
  ParameterThread parameters(plugin, validation.random());
  const int idles = static_cast<int>(validation.Seconds(5.0, 1.5) / kIdleInterval);
  for (int i = 0; i < idles; ++i) {
    if (host != nullptr) {
      host->IdleAndRepaint(plugin);
    } else {
      ShowParameters(plugin);
      plugin.Dispatch(effEditIdle);
    }
    if (i % kIdlesPerSave == 0) SaveState(plugin);
    SleepSeconds(kIdleInterval);
  }
  parameters.Stop();
  const OutputScan scan = audio.Stop();
  if (host != nullptr) host->Close(plugin);
  if (!scan.Finite()) findings.Add(scan.Describe());
  validation.report.Expect(
      std::string("audio, parameter and ") + (host != nullptr ? "editor" : "main") +
          " threads at once",
      findings,
      std::to_string(audio.blocks()) + " blocks, " + std::to_string(parameters.changes()) +
          " parameter changes, " + std::to_string(idles) + " idles");
}

}  // namespace host::validator
