// SPDX-License-Identifier: GPL-3.0-or-later
// What every group of checks gets: the options of the run, its report and
// a random generator seeded for the group, so that one seed repeats a run.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "host/validator/check_report.h"

namespace host::validator {

struct ValidationOptions {
  std::string plugin;
  std::uint64_t seed = 0;
  bool quick = false;  // fewer repetitions and shorter runs
};

class Validation {
 public:
  Validation(const ValidationOptions& options, CheckReport& report, std::uint64_t groupSeed)
      : options(options), report(report), random(groupSeed) {}

  // The count or duration for this run: `full` normally, `quick` with --quick.
  int Count(int full, int quick) const { return options.quick ? quick : full; }
  double Seconds(double full, double quick) const { return options.quick ? quick : full; }
  // A value uniformly in [0, 1).
  double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }
  // An integer uniformly in [low, high].
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  const ValidationOptions& options;
  CheckReport& report;
  std::mt19937_64 random;
};

// A group: a name for the report and the function that runs its checks.
struct CheckGroup {
  const char* name;
  const char* summary;
  void (*run)(Validation& validation);
};

}  // namespace host::validator
