// SPDX-License-Identifier: GPL-3.0-or-later
// Automation played to an open editor: the audio thread sets every
// parameter before each block while the main thread idles the editor as a
// host does; the user does nothing, so the plug-in must report no edit.
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "host/validator/editor_host.h"
#include "host/validator/session_checks.h"
#include "host/validator/session_texts.h"
#include "host/validator/threads.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr std::uint64_t kMusicSeed = 61;

std::int64_t Frames(double seconds) { return static_cast<std::int64_t>(seconds * kRate); }

// Hosts idle their editors about sixty times a second, by the clock: an
// editor's own timers run by it too, so the ticks keep to it.
constexpr std::chrono::microseconds kIdleInterval{16000};
constexpr double kIdleSeconds = static_cast<double>(kIdleInterval.count()) / 1e6;
// A slow ramp, a step per block, off the steps parameters have: a value an
// editor would show rounded, and must not write back.
constexpr float kRampStep = 0.000957f;

// What the main thread and the audio thread share while automation plays.
// A tick is the audio of one idle interval: the barrier starts it, both
// threads cross the line, the main thread idles the editor while the audio
// thread plays the tick, and the barrier ends it. The main thread stores
// how long its idle took; the audio thread reads it at the next tick to
// start its changes at a point of the idle that moves from tick to tick,
// as a host's blocks fall at any point of its idles.
struct Ticks {
  std::barrier<> barrier{2};
  StartingLine line;
  std::atomic<std::int64_t> idleNanoseconds{0};
};

// The point of the idle at which a tick's changes start, as a fraction:
// the golden ratio's multiples spread the ticks evenly over the idle.
double IdlePhase(int tick) {
  const double golden = 0.6180339887498949;
  return std::fmod(golden * tick, 1.0);
}

// Before each block every parameter takes the ramp's next value.
void PlayAutomation(Plugin& plugin, Ticks& ticks, int count, OutputScan& scan) {
  AudioDriver<float> driver(plugin, kBlock);
  const Signal music = Music(kRate, kMusicSeed);
  int block = 0;
  for (int tick = 0; tick < count; ++tick) {
    ticks.barrier.arrive_and_wait();
    const auto idle = static_cast<double>(ticks.idleNanoseconds.load(std::memory_order_relaxed));
    ticks.line.Cross(tick);
    WaitBusily(std::chrono::nanoseconds(static_cast<std::int64_t>(idle * IdlePhase(tick))));
    while (driver.position() < Frames(kIdleSeconds) * (tick + 1)) {
      const float value = kLowValue + kRampStep * static_cast<float>(block++);
      for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) plugin.SetParameter(i, value);
      scan.Merge(driver.Process(music, kBlock));
    }
    ticks.barrier.arrive_and_wait();
  }
}

void IdleEditor(EditorHost& host, Plugin& plugin, Ticks& ticks, int count) {
  const auto start = std::chrono::steady_clock::now();
  for (int tick = 0; tick < count; ++tick) {
    std::this_thread::sleep_until(start + tick * kIdleInterval);
    ticks.barrier.arrive_and_wait();
    ticks.line.Cross(tick);
    const auto idleStart = std::chrono::steady_clock::now();
    host.IdleAndRepaint(plugin);
    const std::chrono::nanoseconds took = std::chrono::steady_clock::now() - idleStart;
    ticks.idleNanoseconds.store(took.count(), std::memory_order_relaxed);
    ticks.barrier.arrive_and_wait();
  }
}

std::string EditsText(Plugin& plugin, const ReportedEdits& edits) {
  return std::to_string(edits.values.load()) + " audioMasterAutomate, " +
         std::to_string(edits.begins.load()) + " audioMasterBeginEdit and " +
         std::to_string(edits.ends.load()) + " audioMasterEndEdit, the first for " +
         ParameterText(plugin, edits.firstIndex.load());
}

}  // namespace

void CheckAutomationWithEditorOpen(Validation& validation) {
  const std::string check = "automation played to an open editor reports no edits";
  Plugin plugin(validation.options.plugin);
  if (plugin.effect().numParams == 0) {
    validation.report.Skip(check, "the plug-in has no parameters");
    return;
  }
  if (!plugin.HasFlag(effFlagsHasEditor)) {
    validation.report.Skip(check, "the plug-in has no editor");
    return;
  }
  const std::unique_ptr<EditorHost> host = EditorHost::Connect();
  if (host == nullptr) {
    validation.report.Skip(check, "skipped (no display)");
    return;
  }
  plugin.Start(kRate, kBlock);
  const std::string problem = host->Open(plugin);
  if (!problem.empty()) {
    validation.report.Fail(check, problem);
    return;
  }
  const int count = static_cast<int>(validation.Seconds(3.0, 1.5) / kIdleSeconds);
  Ticks ticks;
  OutputScan scan;
  std::thread audio(PlayAutomation, std::ref(plugin), std::ref(ticks), count, std::ref(scan));
  IdleEditor(*host, plugin, ticks, count);
  audio.join();
  host->Close(plugin);
  Findings findings;
  const ReportedEdits& edits = plugin.edits();
  if (edits.begins + edits.values + edits.ends > 0) findings.Add(EditsText(plugin, edits));
  if (!scan.Finite()) findings.Add(scan.Describe());
  validation.report.Expect(check, findings,
                           std::to_string(count) + " idles, one every 16 ms, and " +
                               std::to_string(scan.frames / kBlock) + " automated blocks");
}

}  // namespace host::validator
