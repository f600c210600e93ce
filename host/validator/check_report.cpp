// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/check_report.h"

#include <cstdio>

namespace host::validator {

// Summary spells out this many problems and only counts the rest.
constexpr std::size_t kProblemsShown = 3;

void Findings::Add(std::string problem) { problems_.push_back(std::move(problem)); }

// Problems are joined with "; " and any beyond kProblemsShown are counted. With five problems a to
// e the result is "a; b; c; and 2 more". With no problems it is empty, which is why Expect calls
// Summary only after a non-empty check.
std::string Findings::Summary() const {
  std::string summary;
  for (std::size_t i = 0; i < problems_.size() && i < kProblemsShown; ++i) {
    summary += (i == 0 ? "" : "; ") + problems_[i];
  }
  if (problems_.size() > kProblemsShown) {
    summary += "; and " + std::to_string(problems_.size() - kProblemsShown) + " more";
  }
  return summary;
}

void CheckReport::Pass(const std::string& check, const std::string& detail) {
  // The counter is an atomic in memory shared with the parent process, which reads the totals
  // after every child has ended.
  ++tally_.passed;
  Print("pass", check, detail);
}

void CheckReport::Fail(const std::string& check, const std::string& why) {
  ++tally_.failed;
  Print("FAIL", check, why);
}

void CheckReport::Skip(const std::string& check, const std::string& why) {
  ++tally_.skipped;
  Print("skip", check, why);
}

void CheckReport::Expect(const std::string& check, const Findings& findings,
                         const std::string& detail) {
  if (findings.empty()) {
    Pass(check, detail);
  } else {
    Fail(check, findings.Summary());
  }
}

// Each line is flushed at once: a crash later in the group must not lose it.
void CheckReport::Print(const char* verdict, const std::string& check, const std::string& detail) {
  // The colon is written only when there is a detail, so a bare pass prints as "pass [load] check"
  // and a failure as "FAIL [load] check: why".
  std::printf("%-4s [%s] %s%s%s\n", verdict, group_.c_str(), check.c_str(),
              detail.empty() ? "" : ": ", detail.c_str());
  std::fflush(stdout);
}

}  // namespace host::validator
