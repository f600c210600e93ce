// SPDX-License-Identifier: GPL-3.0-or-later
// What the test host requires of the plug-in: each failed requirement is
// kept and printed, and makes the program fail.
#pragma once

#include <string>
#include <vector>

class Checks {
 public:
  void require(bool holds, const std::string& what) {
    if (!holds) failures_.push_back(what);
  }
  bool passed() const { return failures_.empty(); }
  const std::vector<std::string>& failures() const { return failures_; }

 private:
  std::vector<std::string> failures_;
};
