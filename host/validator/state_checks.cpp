// SPDX-License-Identifier: GPL-3.0-or-later
// The state a host saves and restores: chunks that come back byte for
// byte, broken chunks that must not harm, and saving and restoring while
// the audio thread runs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"
#include "host/validator/threads.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr std::size_t kTruncationsTried = 300;
// Chunks often keep values as 32-bit floats of the plug-in's own units, so a
// restored parameter may differ from the saved one in its last bits.
constexpr float kRestoreTolerance = 1e-5f;

using Chunk = std::vector<std::uint8_t>;

void RestoreChunk(Plugin& plugin, const Chunk& chunk, bool program) {
  // A copy the plug-in may read as it likes, as a host's would be.
  Chunk copy = chunk;
  plugin.Dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(copy.size()),
                  copy.empty() ? nullptr : copy.data());
}

void ChangeEveryParameter(Validation& validation, Plugin& plugin) {
  for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
    plugin.SetParameter(i, static_cast<float>(validation.Uniform()));
  }
}

// Some plug-ins apply a restored state on their next block or idle call, as
// they would in a host.
void LetItSettle(Plugin& plugin, AudioDriver<float>& driver) {
  driver.Run(Music(kRate, 43), kBlock * 2, kBlock);
  plugin.Dispatch(effIdle);
  plugin.Dispatch(effEditIdle);
}

// Save, change every parameter, restore, save again: the same bytes, and
// the same parameter values as before the change.
void CheckRoundTrip(Validation& validation, Plugin& plugin, bool program) {
  const char* kind = program ? "program" : "bank";
  const std::string check = std::string("a ") + kind +
                            " chunk saved, every parameter changed, restored and saved again "
                            "gives the same bytes";
  plugin.Start(kRate, kBlock);
  AudioDriver<float> driver(plugin, kBlock);
  ChangeEveryParameter(validation, plugin);
  LetItSettle(plugin, driver);
  const Chunk saved = plugin.Chunk(program);
  const std::vector<float> before = plugin.ParameterValues();
  if (saved.empty()) {
    validation.report.Fail(check, "effGetChunk gives no bytes");
    return;
  }
  ChangeEveryParameter(validation, plugin);
  LetItSettle(plugin, driver);
  RestoreChunk(plugin, saved, program);
  LetItSettle(plugin, driver);
  const Chunk again = plugin.Chunk(program);
  Findings findings;
  if (again != saved) {
    findings.Add("the second chunk differs (" + std::to_string(again.size()) + " bytes, first " +
                 std::to_string(saved.size()) + ")");
  }
  const std::vector<float> after = plugin.ParameterValues();
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (!(std::abs(after[i] - before[i]) <= kRestoreTolerance)) {
      findings.Add("parameter " + std::to_string(i) + " comes back as " +
                   std::to_string(after[i]) + ", was " + std::to_string(before[i]));
    }
  }
  validation.report.Expect(check, findings, std::to_string(saved.size()) + " bytes");
}

// After a broken chunk the plug-in keeps working, its parameters in 0..1,
// and a good chunk still restores it.
void NoteHealth(Plugin& plugin, AudioDriver<float>& driver, const std::string& what,
                Findings& findings) {
  for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
    const float value = plugin.Parameter(i);
    if (!(value >= 0.0f && value <= 1.0f)) {
      findings.Add(what + ": parameter " + std::to_string(i) + " reads " + std::to_string(value));
      return;
    }
  }
  const OutputScan scan = driver.Run(Music(kRate, 41), kBlock * 2, kBlock);
  if (!scan.Finite()) findings.Add(what + ": " + scan.Describe());
}

void CheckBrokenChunks(Validation& validation, Plugin& plugin) {
  plugin.Start(kRate, kBlock);
  AudioDriver<float> driver(plugin, kBlock);
  const Chunk good = plugin.Chunk(false);
  Findings findings;
  const int randomChunks = validation.Count(500, 100);
  for (int i = 0; i < randomChunks; ++i) {
    const int size = validation.Between(0, static_cast<int>(good.size()) * 2 + 16);
    Chunk chunk(static_cast<std::size_t>(size));
    for (std::uint8_t& byte : chunk) byte = static_cast<std::uint8_t>(validation.Between(0, 255));
    // Half of them start like a good chunk, to get past a first check.
    if (i % 2 == 1) {
      std::copy_n(good.begin(), std::min(chunk.size(), good.size() / 2), chunk.begin());
    }
    RestoreChunk(plugin, chunk, i % 4 == 3);
    NoteHealth(plugin, driver, "random chunk " + std::to_string(i), findings);
  }
  const std::size_t step = std::max<std::size_t>(1, good.size() / kTruncationsTried);
  for (std::size_t size = 0; size < good.size(); size += step) {
    RestoreChunk(plugin, Chunk(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)),
                 false);
    NoteHealth(plugin, driver, "the first " + std::to_string(size) + " bytes", findings);
  }
  RestoreChunk(plugin, good, false);
  if (plugin.Chunk(false) != good) findings.Add("a good chunk no longer restores");
  validation.report.Expect("random and truncated chunks are survived", findings,
                           std::to_string(randomChunks) + " random, " +
                               std::to_string((good.size() + step - 1) / step) + " truncated");
}

// Hosts save on their main thread while audio runs, and some restore then.
void CheckWhileProcessing(Validation& validation, Plugin& plugin) {
  plugin.Start(kRate, kBlock);
  const Chunk first = plugin.Chunk(false);
  ChangeEveryParameter(validation, plugin);
  const Chunk second = plugin.Chunk(false);
  AudioThread audio(plugin, kRate, kBlock);
  const auto rounds = validation.Count(2000, 300);
  for (int i = 0; i < rounds; ++i) {
    RestoreChunk(plugin, i % 2 == 0 ? first : second, false);
    plugin.Chunk(false);
    SleepSeconds(0.0005);
  }
  const OutputScan scan = audio.Stop();
  Findings findings;
  if (!scan.Finite()) findings.Add(scan.Describe());
  RestoreChunk(plugin, first, false);
  if (plugin.Chunk(false) != first) findings.Add("restoring afterwards gives other bytes");
  validation.report.Expect("save and restore while processing runs on another thread", findings,
                           std::to_string(rounds) + " restores during " +
                               std::to_string(audio.blocks()) + " blocks");
}

}  // namespace

void RunStateChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  if (!plugin.HasFlag(effFlagsProgramChunks)) {
    validation.report.Skip("chunks", "the plug-in keeps its state in its parameters");
    return;
  }
  CheckRoundTrip(validation, plugin, false);
  CheckRoundTrip(validation, plugin, true);
  CheckBrokenChunks(validation, plugin);
  CheckWhileProcessing(validation, plugin);
}

}  // namespace host::validator
