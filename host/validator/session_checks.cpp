// SPDX-License-Identifier: GPL-3.0-or-later
// What DAW sessions do to a plug-in beyond the other groups: a sample rate
// set while it is resumed, values outside 0..1 and NaN followed by a normal
// value, and a state that is not its own; and, with threads
// (session_two_threads.cpp, session_editor_automation.cpp), parameters set
// on two threads at once and automation played to an open editor.
#include "host/validator/session_checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "host/validator/check_groups.h"
#include "host/validator/rendering.h"
#include "host/validator/session_texts.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr std::uint64_t kMusicSeed = 53;

std::int64_t Frames(double seconds) { return static_cast<std::int64_t>(seconds * kRate); }

void SetAll(Plugin& plugin, const std::vector<float>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    plugin.SetParameter(static_cast<VstInt32>(i), values[i]);
  }
}

// --- A sample rate set while resumed --------------------------------------

constexpr double kOpenRate = 44100.0;
constexpr double kSetRate = 48000.0;
constexpr double kRateSeconds = 1.0;
// Two instances of a plug-in that adds noise of its own differ by that
// noise; one that kept the old rate's coefficients differs by far more
// than twice as much.
constexpr double kNoiseAllowanceDb = 3.0;

struct Setting {
  std::string name;
  std::vector<float> values;
};

// The defaults, and every parameter low and high, so that a plug-in whose
// defaults leave the signal alone still shows.
std::vector<Setting> RateSettings(Plugin& plugin) {
  const auto count = static_cast<std::size_t>(plugin.effect().numParams);
  return {{"defaults", plugin.ParameterValues()},
          {"every parameter at " + ValueText(kLowValue), std::vector<float>(count, kLowValue)},
          {"every parameter at " + ValueText(kHighValue), std::vector<float>(count, kHighValue)}};
}

Rendering RenderAtSetRate(const std::string& path, const std::vector<float>& values,
                          bool setWhileResumed) {
  Plugin plugin(path);
  SetAll(plugin, values);
  plugin.Start(setWhileResumed ? kOpenRate : kSetRate, kBlock);
  if (setWhileResumed) plugin.SetSampleRateWhileStarted(kSetRate);
  AudioDriver<float> driver(plugin, kBlock);
  return Render(driver, Music(kSetRate, kMusicSeed),
                static_cast<std::int64_t>(kRateSeconds * kSetRate), kBlock);
}

// "" when the instance whose rate changed renders as a fresh one; `exact`
// tells whether bit for bit was asked, as it is of a deterministic plug-in.
std::string CompareRateChange(const std::string& path, const std::vector<float>& values,
                              bool& exact) {
  const Rendering changed = RenderAtSetRate(path, values, true);
  const Rendering fresh = RenderAtSetRate(path, values, false);
  const Rendering again = RenderAtSetRate(path, values, false);
  if (!changed.scan.Finite()) return changed.scan.Describe();
  exact = BitIdentical(fresh, again);
  if (exact) {
    if (BitIdentical(changed, fresh)) return "";
    return "differs from an instance opened at 48000 Hz, by " +
           DecibelText(DifferenceDb(changed, fresh)) + " of its level";
  }
  const double noise = DifferenceDb(again, fresh);
  const double difference = DifferenceDb(changed, fresh);
  if (difference <= noise + kNoiseAllowanceDb) return "";
  return "differs from an instance opened at 48000 Hz, by " + DecibelText(difference) +
         " of its level; two such instances by " + DecibelText(noise);
}

void CheckRateWhileResumed(Validation& validation) {
  const std::string check = "a sample rate set while resumed takes effect";
  Plugin plugin(validation.options.plugin);
  if (plugin.vst3Module() != nullptr) {
    validation.report.Skip(check,
                           "a VST3 processor is set up only while inactive, so its hosts "
                           "never change a running one's rate");
    return;
  }
  Findings findings;
  bool exact = true;
  for (const Setting& setting : RateSettings(plugin)) {
    bool exactHere = true;
    const std::string problem =
        CompareRateChange(validation.options.plugin, setting.values, exactHere);
    exact = exact && exactHere;
    if (!problem.empty()) findings.Add(setting.name + ": " + problem);
  }
  validation.report.Expect(
      check, findings,
      exact ? "44100 then 48000 Hz while resumed renders bit for bit as opened at 48000 Hz"
            : "within " + DecibelText(kNoiseAllowanceDb) +
                  " of two fresh instances' own difference (the plug-in is not deterministic)");
}

// --- Values outside 0..1 ----------------------------------------------------

constexpr double kOddSeconds = 0.1;
constexpr double kSettleSeconds = 0.25;
// A value that stayed in force (an extreme, a NaN) is many dB off; two
// instances with the same history agree to a small fraction of a dB.
constexpr double kPoisonToleranceDb = 0.5;

const float kOutOfRange[] = {-1.0f, 2.0f, 1e6f, std::numeric_limits<float>::quiet_NaN()};

// One fresh instance playing music with a parameter at one value, then at
// a normal one.
class OddRun {
 public:
  OddRun(const std::string& path, VstInt32 index, float value)
      : plugin_(path), driver_(plugin_, kBlock), index_(index) {
    plugin_.Start(kRate, kBlock);
    plugin_.SetParameter(index, value);
    whileOdd_ = Render(driver_, music_, Frames(kOddSeconds), kBlock).scan;
  }

  // What its control says of the value it was given.
  float Control() { return plugin_.Parameter(index_); }

  // The parameter back at `normal`; what comes out once it has settled.
  Rendering Finish(float normal, double compareSeconds) {
    plugin_.SetParameter(index_, normal);
    const OutputScan settling = Render(driver_, music_, Frames(kSettleSeconds), kBlock).scan;
    Rendering compared = Render(driver_, music_, Frames(compareSeconds), kBlock);
    compared.scan.Merge(settling);
    return compared;
  }

  const OutputScan& whileOdd() const { return whileOdd_; }

 private:
  Plugin plugin_;
  AudioDriver<float> driver_;
  VstInt32 index_;
  Signal music_ = Music(kRate, kMusicSeed);
  OutputScan whileOdd_;
};

// The parameter's default, or the middle when it reads as no value at all.
float NormalValue(Plugin& plugin, VstInt32 index) {
  const float value = plugin.Parameter(index);
  return value >= 0.0f && value <= 1.0f ? value : 0.5f;
}

// What a sound plug-in makes of an odd value, as its control shows it: a
// value in range, or none (the normal one kept) for NaN.
float InRange(float control, float normal) {
  return std::isfinite(control) ? std::clamp(control, 0.0f, 1.0f) : normal;
}

std::string LevelGapText(double level, double expected) {
  const std::string reference = "an instance that had the value in range";
  if (level <= kSilenceDb)
    return "silent, where " + reference + " plays at " + DecibelText(expected) + "FS";
  return DecibelText(level - expected) + " off " + reference;
}

// The odd value against a fresh instance given, for as long, the value the
// tested one's control showed, clamped into range: the same history, so the
// two must sound alike once both are back at the normal value.
void TryOddValue(const std::string& path, Plugin& plugin, VstInt32 index, float odd,
                 double compareSeconds, Findings& findings) {
  const float normal = NormalValue(plugin, index);
  const std::string at = ParameterText(plugin, index) + " at " + ValueText(odd);
  const std::string back = at + ", then back at " + ValueText(normal);
  OddRun tested(path, index, odd);
  OddRun reference(path, index, InRange(tested.Control(), normal));
  if (!tested.whileOdd().Finite()) findings.Add(at + ": " + tested.whileOdd().Describe());
  const Rendering after = tested.Finish(normal, compareSeconds);
  const Rendering expected = reference.Finish(normal, compareSeconds);
  if (!after.scan.Finite()) {
    findings.Add(back + ": " + after.scan.Describe());
  } else if (std::abs(LevelDb(after) - LevelDb(expected)) > kPoisonToleranceDb) {
    findings.Add(back + ": " + LevelGapText(LevelDb(after), LevelDb(expected)));
  }
}

void CheckOutOfRange(Validation& validation) {
  const std::string check = "values outside 0..1 and NaN, then a normal value, leave no trace";
  Plugin plugin(validation.options.plugin);
  const VstInt32 count = plugin.effect().numParams;
  if (count == 0) {
    validation.report.Skip(check, "the plug-in has no parameters");
    return;
  }
  const double compareSeconds = validation.Seconds(0.5, 0.25);
  Findings findings;
  for (VstInt32 index = 0; index < count; ++index) {
    for (const float odd : kOutOfRange) {
      TryOddValue(validation.options.plugin, plugin, index, odd, compareSeconds, findings);
    }
  }
  validation.report.Expect(
      check, findings,
      std::to_string(count) + " parameters at -1, 2, 1e6 and NaN, each then within " +
          DecibelText(kPoisonToleranceDb) + " of an instance that had the value in range");
}

// --- A state that is not the plug-in's own ---------------------------------

constexpr std::size_t kForeignBytes = 64;
constexpr std::uint64_t kForeignPattern = 0x2545F4914F6CDD1DULL;
constexpr double kForeignSeconds = 0.25;
// Foreign bytes must leave every value as it was, give or take the last
// bits of a float.
constexpr float kUnchangedTolerance = 1e-6f;

// The same bytes in every run: what another plug-in's state might hold.
std::vector<std::uint8_t> ForeignBytes() {
  std::vector<std::uint8_t> bytes(kForeignBytes);
  std::uint64_t state = kForeignPattern;
  for (std::uint8_t& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<std::uint8_t>(state >> 56);
  }
  return bytes;
}

void RestoreForeign(const std::string& path, bool program, Findings& findings) {
  const std::string kind = program ? "as a program chunk" : "as a bank chunk";
  Plugin plugin(path);
  plugin.Start(kRate, kBlock);
  AudioDriver<float> driver(plugin, kBlock);
  // Away from the defaults, so that a plug-in that falls back to them shows.
  SetAll(plugin,
         std::vector<float>(static_cast<std::size_t>(plugin.effect().numParams), kLowValue));
  const Signal music = Music(kRate, kMusicSeed);
  Render(driver, music, kBlock * 4, kBlock);
  const std::vector<float> before = plugin.ParameterValues();
  std::vector<std::uint8_t> bytes = ForeignBytes();
  const VstIntPtr answer = plugin.Dispatch(effSetChunk, program ? 1 : 0,
                                           static_cast<VstIntPtr>(bytes.size()), bytes.data());
  if (answer != 0) {
    findings.Add(kind + ", effSetChunk answers " + std::to_string(answer) +
                 ", as if it had restored them");
  }
  const OutputScan scan = Render(driver, music, Frames(kForeignSeconds), kBlock).scan;
  if (!scan.Finite()) findings.Add(kind + ": " + scan.Describe());
  const std::vector<float> after = plugin.ParameterValues();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!(std::abs(after[i] - before[i]) <= kUnchangedTolerance)) {
      findings.Add(kind + ": " + ParameterText(plugin, static_cast<VstInt32>(i)) + " went from " +
                   ValueText(before[i]) + " to " + ValueText(after[i]));
    }
  }
}

void CheckForeignState(Validation& validation) {
  const std::string check = "64 bytes that are not its state are refused and change nothing";
  Plugin plugin(validation.options.plugin);
  if (!plugin.HasFlag(effFlagsProgramChunks)) {
    validation.report.Skip(check, "the plug-in keeps its state in its parameters");
    return;
  }
  Findings findings;
  for (const bool program : {false, true}) {
    RestoreForeign(validation.options.plugin, program, findings);
  }
  validation.report.Expect(check, findings, "as a bank and as a program chunk");
}

}  // namespace

void RunSessionChecks(Validation& validation) {
  CheckParametersFromTwoThreads(validation);
  CheckAutomationWithEditorOpen(validation);
  CheckRateWhileResumed(validation);
  // Last, since a plug-in may crash or hang on them, which ends the group:
  // foreign bytes, then values out of range, the longest.
  CheckForeignState(validation);
  CheckOutOfRange(validation);
}

}  // namespace host::validator
