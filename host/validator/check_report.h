// SPDX-License-Identifier: GPL-3.0-or-later
// How a validation tells what it found: one line per check, "pass", "FAIL"
// or "skip" after the group's name, and the counts behind the closing line.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace host::validator {

// The counts of a whole run. Groups run in child processes, so the tally
// lives in memory the children share with the parent.
struct Tally {
  std::atomic<int> passed{0};
  std::atomic<int> failed{0};
  std::atomic<int> skipped{0};
};

// Problems a check collects before it decides; it passes when there are none.
class Findings {
 public:
  void Add(std::string problem);
  bool empty() const { return problems_.empty(); }
  // The first few problems, and how many more there were.
  std::string Summary() const;

 private:
  std::vector<std::string> problems_;
};

class CheckReport {
 public:
  CheckReport(std::string group, Tally& tally) : group_(std::move(group)), tally_(tally) {}

  void Pass(const std::string& check, const std::string& detail = "");
  void Fail(const std::string& check, const std::string& why);
  void Skip(const std::string& check, const std::string& why);
  // Passes with `detail` when `findings` is empty, fails with them otherwise.
  void Expect(const std::string& check, const Findings& findings, const std::string& detail = "");

 private:
  void Print(const char* verdict, const std::string& check, const std::string& detail);

  std::string group_;
  Tally& tally_;
};

}  // namespace host::validator
