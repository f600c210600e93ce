// SPDX-License-Identifier: GPL-3.0-or-later
// A session's UI thread sets one parameter while its audio thread sets
// another and plays a block, the two started together, trial after trial;
// then the plug-in must sound as its controls say: as a fresh instance
// given their values on one thread does.
#include <algorithm>
#include <barrier>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "host/validator/rendering.h"
#include "host/validator/session_checks.h"
#include "host/validator/session_texts.h"
#include "host/validator/threads.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr std::uint64_t kMusicSeed = 59;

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
  Move ui{};
  Move audio{};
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

// After the starting line one thread of a trial, in turns, waits from none
// to a few microseconds, so that the trials try many overlaps of the two
// setters; not in step with the plans, which alternate by trial too.
constexpr int kOffsets = 64;
constexpr std::chrono::nanoseconds kOffsetStep{64};

void StaggerSetter(int trial, bool ui) {
  if (ui == ((trial / 2) % 2 == 0)) WaitBusily((trial / 4) % kOffsets * kOffsetStep);
}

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
  lockstep.line.Cross(lockstep.trial);
  StaggerSetter(lockstep.trial, false);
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
    lockstep.line.Cross(done);
    StaggerSetter(done, true);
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

}  // namespace host::validator
