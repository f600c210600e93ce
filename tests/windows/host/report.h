// SPDX-License-Identifier: GPL-3.0-or-later
// What the test host saw, one "key<TAB>value" line per observation, so the
// Windows and Linux builds can be compared line by line.
#pragma once

#include <string>
#include <vector>

class Report {
 public:
  void add(const std::string& key, const std::string& text);
  void add(const std::string& key, double value);
  void add(const std::string& key, const std::vector<double>& values);

  // Written with "\n" line ends on every system.
  bool write(const std::string& path) const;

 private:
  std::vector<std::string> lines_;
};

struct Comparison {
  bool same = false;
  double largestDifference = 0.0;  // over the lines whose values are both numbers
  std::string firstMismatch;       // the lines that differ, or why the files could not be read
};

// Two reports agree when they have the same keys in the same order, numbers
// within tolerance and every other value equal.
Comparison CompareReports(const std::string& pathA, const std::string& pathB, double tolerance);
