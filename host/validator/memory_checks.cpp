// SPDX-License-Identifier: GPL-3.0-or-later
// The heap an instance holds without its editor, and what making and
// closing instances leaves behind, by the counting allocator's figures.
#include <cstdio>
#include <memory>

#include "host/validator/allocation_watch.h"
#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr std::int64_t kInstanceLimit = 1 << 20;
constexpr int kCycles = 100;

std::string KiB(std::int64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f KiB", static_cast<double>(bytes) / 1024.0);
  return text;
}

// Opened, resumed and a second of music through it: what a host's instance
// holds once it has played.
std::unique_ptr<Plugin> PlayingInstance(const std::string& path) {
  auto plugin = std::make_unique<Plugin>(path);
  plugin->Start(kRate, kBlock);
  AudioDriver<float> driver(*plugin, kBlock);
  driver.Run(Music(kRate, 61), static_cast<std::int64_t>(kRate), kBlock);
  return plugin;
}

// The first instance's figure includes what the library keeps for the
// whole process (tables, its runtime's pools), which all instances share;
// a second one shows what each instance holds.
void CheckInstanceSize(Validation& validation) {
  const std::int64_t start = HeapBytesInUse();
  const auto first = PlayingInstance(validation.options.plugin);
  const std::int64_t withFirst = HeapBytesInUse();
  const auto second = PlayingInstance(validation.options.plugin);
  const std::int64_t instanceSize = HeapBytesInUse() - withFirst;
  const std::int64_t shared = withFirst - start - instanceSize;
  const std::string check = "an instance without its editor holds at most 1 MiB";
  const std::string detail = KiB(instanceSize) + ", and " + KiB(shared) +
                             " more the library keeps for all instances";
  if (instanceSize > kInstanceLimit) {
    validation.report.Fail(check, detail);
  } else {
    validation.report.Pass(check, detail);
  }
}

void CheckCycles(Validation& validation) {
  const Plugin keepsLoaded(validation.options.plugin);
  PlayingInstance(validation.options.plugin);
  const std::int64_t mark = HeapBytesInUse();
  for (int i = 0; i < kCycles; ++i) PlayingInstance(validation.options.plugin);
  const std::int64_t growth = HeapBytesInUse() - mark;
  const std::string check =
      std::to_string(kCycles) + " instances made and closed in a loop leave no growth";
  const std::string detail = "the heap grew by " + std::to_string(growth) + " bytes";
  if (growth > 0) {
    validation.report.Fail(check, detail);
  } else {
    validation.report.Pass(check, detail);
  }
}

}  // namespace

void RunMemoryChecks(Validation& validation) {
  if (!AllocatorIsWatched()) {
    validation.report.Skip("memory", "skipped (this build's allocator is not watched)");
    return;
  }
  CheckInstanceSize(validation);
  CheckCycles(validation);
}

}  // namespace host::validator
