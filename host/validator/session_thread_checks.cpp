// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/session_thread_checks.h"

#include <atomic>
#include <barrier>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "host/validator/editor_host.h"
#include "host/validator/rendering.h"
#include "host/validator/session_texts.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr std::uint64_t kMusicSeed = 59;

std::int64_t Frames(double seconds) { return static_cast<std::int64_t>(seconds * kRate); }

// --- Parameters from two threads ------------------------------------------

// A setting left at an older value made a 17 dB difference; instances that
// share their history and values agree to a small fraction of a dB.
constexpr double kLevelToleranceDb = 0.5;
// Every trial starts on fresh instances, playing before the values change.
constexpr int kLeadInBlocks = 2;
// About 0.1 s: long enough for a level, short enough for hundreds of
// trials, since the instances share their history and so their envelopes.
constexpr int kMeasuredBlocks = 10;

struct Move {
  VstInt32 index;
  float value;
};

// One trial: every parameter at its `before` value, then the UI thread's
// change and the audio thread's, made at once.
struct Plan {
  std::vector<float> before;
  Move ui;
  Move audio;
};

// Every ordered pair of parameters in turn, from kLowValue to kHighValue
// and back in turns, the others at their defaults: a stale setting is then
// always the far one.
Plan PlanTrial(const std::vector<float>& defaults, int trial) {
  const auto count = static_cast<VstInt32>(defaults.size());
  const VstInt32 first = trial % count;
  const VstInt32 second = (first + 1 + (trial / count) % (count - 1)) % count;
  const bool rising = trial % 2 == 0;
  const float from = rising ? kLowValue : kHighValue;
  const float to = rising ? kHighValue : kLowValue;
  Plan planned{defaults, {first, to}, {second, to}};
  planned.before[static_cast<std::size_t>(first)] = from;
  planned.before[static_cast<std::size_t>(second)] = from;
  return planned;
}

// A fresh instance at the trial's `before` values, started.
std::unique_ptr<Plugin> Prepare(const std::string& path, const std::vector<float>& values) {
  auto plugin = std::make_unique<Plugin>(path);
  for (std::size_t i = 0; i < values.size(); ++i) {
    plugin->SetParameter(static_cast<VstInt32>(i), values[i]);
  }
  plugin->Start(kRate, kBlock);
  return plugin;
}

// After a trial's block: one more, for plug-ins that apply values at the
// next block, then the stretch whose level is compared.
Rendering PlayOn(AudioDriver<float>& driver, const Signal& music, OutputScan scan) {
  scan.Merge(driver.Process(music, kBlock));
  Rendering measured = Render(driver, music, kBlock * kMeasuredBlocks, kBlock);
  measured.scan.Merge(scan);
  return measured;
}

// Where the two threads meet right before their changes. A barrier wakes
// its waiter tens of microseconds after the last arrival, longer than a
// setter takes, so the threads spin here instead: both running, they leave
// within a fraction of a microsecond of each other. Then one of them, in
// turns, waits a little longer from trial to trial, so that the trials
// try many overlaps of the two setters, not only the one they start in.
class StartingLine {
 public:
  void Cross(int trial, bool ui) {
    const int everyone = 2 * (trial + 1);
    arrived_.fetch_add(1, std::memory_order_acq_rel);
    for (int spins = 0; arrived_.load(std::memory_order_acquire) < everyone; ++spins) {
      // On a busy machine the other thread may be waiting for a processor.
      if (spins > kSpinsBeforeYield) std::this_thread::yield();
    }
    // Not in step with the plans, which alternate by trial too.
    if (ui == ((trial / 2) % 2 == 0)) {
      const int delay = (trial / 4) % kOffsets * kSpinsPerOffset;
      std::atomic<int> spins{0};  // atomic, so that the wait is not optimised away
      while (spins.fetch_add(1, std::memory_order_relaxed) < delay) {
      }
    }
  }

 private:
  static constexpr int kSpinsBeforeYield = 100000;
  // Offsets from none to a few microseconds.
  static constexpr int kOffsets = 64;
  static constexpr int kSpinsPerOffset = 64;
  std::atomic<int> arrived_{0};
};

// What the main thread and the audio thread share. The main thread writes
// `tested`, `trial` and `plan` before the barrier that starts a trial (a
// null `tested` ends the thread), the audio thread `measured` before the
// last barrier of a trial; each barrier makes the writes before it seen by
// the other thread after it.
struct Lockstep {
  std::barrier<> barrier{2};
  StartingLine line;
  Plugin* tested = nullptr;
  int trial = 0;
  Plan plan;
  Rendering measured;
};

void PlayTested(Lockstep& lockstep, const Signal& music) {
  AudioDriver<float> driver(*lockstep.tested, kBlock);
  driver.Run(music, kBlock * kLeadInBlocks, kBlock);
  lockstep.line.Cross(lockstep.trial, false);
  lockstep.tested->SetParameter(lockstep.plan.audio.index, lockstep.plan.audio.value);
  const OutputScan block = driver.Process(music, kBlock);
  lockstep.barrier.arrive_and_wait();  // both are set
  lockstep.measured = PlayOn(driver, music, block);
}

void RunAudioThread(Lockstep& lockstep) {
  const Signal music = Music(kRate, kMusicSeed);
  for (;;) {
    lockstep.barrier.arrive_and_wait();  // a trial is ready
    if (lockstep.tested == nullptr) return;
    PlayTested(lockstep, music);
    lockstep.barrier.arrive_and_wait();  // measured
  }
}

// A fresh instance given what the tested one's controls said after the
// trial, all on one thread: the UI thread's value before the trial's block
// or, when `uiLate`, after it, the two orders a sound plug-in may take.
Rendering PlayMirror(const std::string& path, const Plan& plan, const std::vector<float>& controls,
                     bool uiLate) {
  const std::unique_ptr<Plugin> mirror = Prepare(path, plan.before);
  AudioDriver<float> driver(*mirror, kBlock);
  const Signal music = Music(kRate, kMusicSeed);
  driver.Run(music, kBlock * kLeadInBlocks, kBlock);
  const auto set = [&](bool ui) {
    for (std::size_t i = 0; i < controls.size(); ++i) {
      const auto index = static_cast<VstInt32>(i);
      if ((index == plan.ui.index) == ui && controls[i] != plan.before[i]) {
        mirror->SetParameter(index, controls[i]);
      }
    }
  };
  set(false);
  if (!uiLate) set(true);
  const OutputScan block = driver.Process(music, kBlock);
  if (uiLate) set(true);
  return PlayOn(driver, music, block);
}

// The levels of fresh instances given a trial's values on one thread. A
// plan comes back every n(n-1) trials, and a sound plug-in's controls then
// say the same, so each level is rendered once. The main thread's.
class MirrorLevels {
 public:
  MirrorLevels(std::string path, std::size_t parameters)
      : path_(std::move(path)), period_(static_cast<int>(parameters * (parameters - 1))) {}

  double Level(int trial, const Plan& planned, const std::vector<float>& controls, bool uiLate) {
    Entry& entry = entries_[{trial % period_, uiLate}];
    if (!entry.level || entry.controls != controls) {
      entry = {controls, LevelDb(PlayMirror(path_, planned, controls, uiLate))};
    }
    return *entry.level;
  }

 private:
  struct Entry {
    std::vector<float> controls;
    std::optional<double> level;
  };
  std::string path_;
  int period_;
  std::map<std::pair<int, bool>, Entry> entries_;
};

std::string MoveText(Plugin& plugin, const Move& move) {
  return ParameterText(plugin, move.index) + " to " + ValueText(move.value);
}

// "" when the tested instance sounds as a mirror of it does, in either order.
std::string Disagreement(Plugin& tested, int trial, const Plan& planned,
                         const std::vector<float>& controls, const Rendering& measured,
                         MirrorLevels& mirrors) {
  const std::string what = MoveText(tested, planned.ui) + " on the UI thread, " +
                           MoveText(tested, planned.audio) + " on the audio thread: ";
  if (!measured.scan.Finite()) return what + measured.scan.Describe();
  const double level = LevelDb(measured);
  const double onTime = mirrors.Level(trial, planned, controls, false);
  if (std::abs(level - onTime) <= kLevelToleranceDb) return "";
  const double late = mirrors.Level(trial, planned, controls, true);
  if (level >= std::min(onTime, late) - kLevelToleranceDb &&
      level <= std::max(onTime, late) + kLevelToleranceDb) {
    return "";
  }
  const double gap =
      std::abs(level - onTime) < std::abs(level - late) ? level - onTime : level - late;
  return what + "the level is " + DecibelText(gap) +
         " off a fresh instance given its parameters' values on one thread";
}

}  // namespace

void CheckParametersFromTwoThreads(Validation& validation) {
  const std::string check =
      "parameters set on the UI and the audio thread at once, then the sound follows the controls";
  const std::string& path = validation.options.plugin;
  // Open throughout, so that the library stays loaded between the trials'
  // fresh instances rather than being loaded again for each.
  Plugin first(path);
  const std::vector<float> defaults = first.ParameterValues();
  if (defaults.size() < 2) {
    validation.report.Skip(check, "the plug-in has fewer than two parameters");
    return;
  }
  MirrorLevels mirrors(path, defaults.size());
  Lockstep lockstep;
  std::thread audio(RunAudioThread, std::ref(lockstep));
  const int trials = validation.Count(1000, 200);
  int done = 0;
  std::string failure;
  for (; done < trials && failure.empty(); ++done) {
    lockstep.trial = done;
    lockstep.plan = PlanTrial(defaults, done);
    const std::unique_ptr<Plugin> tested = Prepare(path, lockstep.plan.before);
    lockstep.tested = tested.get();
    lockstep.barrier.arrive_and_wait();  // a trial is ready
    lockstep.line.Cross(done, true);
    tested->SetParameter(lockstep.plan.ui.index, lockstep.plan.ui.value);
    lockstep.barrier.arrive_and_wait();  // both are set
    const std::vector<float> controls = tested->ParameterValues();
    lockstep.barrier.arrive_and_wait();  // measured
    failure = Disagreement(*tested, done, lockstep.plan, controls, lockstep.measured, mirrors);
  }
  lockstep.tested = nullptr;
  lockstep.barrier.arrive_and_wait();
  audio.join();
  if (!failure.empty()) {
    validation.report.Fail(check, "trial " + std::to_string(done) + ", " + failure);
    return;
  }
  validation.report.Pass(check, std::to_string(trials) + " trials, each level within " +
                                    DecibelText(kLevelToleranceDb) +
                                    " of a fresh instance given its values on one thread");
}

// --- Automation with the editor open ----------------------------------------

// Hosts idle their editors about sixty times a second.
constexpr double kIdleSeconds = 0.016;
// A slow ramp, a step per block, off the steps parameters have: a value an
// editor would show rounded, and must not write back.
constexpr float kRampStep = 0.000957f;

// The audio thread's side: before each block every parameter takes the
// ramp's next value. A tick is the audio of one idle interval, during which
// the main thread idles the editor; the barrier ends it.
void PlayAutomation(Plugin& plugin, std::barrier<>& tick, int ticks, OutputScan& scan) {
  AudioDriver<float> driver(plugin, kBlock);
  const Signal music = Music(kRate, kMusicSeed);
  int block = 0;
  for (int t = 1; t <= ticks; ++t) {
    while (driver.position() < Frames(kIdleSeconds) * t) {
      const float value = kLowValue + kRampStep * static_cast<float>(block++);
      for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) plugin.SetParameter(i, value);
      scan.Merge(driver.Process(music, kBlock));
    }
    tick.arrive_and_wait();
  }
}

std::string EditsText(Plugin& plugin, const ReportedEdits& edits) {
  return std::to_string(edits.values.load()) + " audioMasterAutomate, " +
         std::to_string(edits.begins.load()) + " audioMasterBeginEdit and " +
         std::to_string(edits.ends.load()) + " audioMasterEndEdit, the first for " +
         ParameterText(plugin, edits.firstIndex.load());
}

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
  const int ticks = static_cast<int>(validation.Seconds(3.0, 1.5) / kIdleSeconds);
  std::barrier<> tick(2);
  OutputScan scan;
  std::thread audio(PlayAutomation, std::ref(plugin), std::ref(tick), ticks, std::ref(scan));
  for (int t = 0; t < ticks; ++t) {
    host->IdleAndRepaint(plugin);
    tick.arrive_and_wait();
  }
  audio.join();
  host->Close(plugin);
  Findings findings;
  const ReportedEdits& edits = plugin.edits();
  if (edits.begins + edits.values + edits.ends > 0) findings.Add(EditsText(plugin, edits));
  if (!scan.Finite()) findings.Add(scan.Describe());
  validation.report.Expect(check, findings,
                           std::to_string(ticks) + " idles over " +
                               ValueText(static_cast<float>(scan.frames / kRate)) +
                               " s of automated audio");
}

}  // namespace host::validator
