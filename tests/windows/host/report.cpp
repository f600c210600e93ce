// SPDX-License-Identifier: GPL-3.0-or-later
#include "report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace {

// The shortest text that reads back as the same double; non-finite values
// spelled alike on every system.
std::string NumberText(double value) {
  // Handled before snprintf, so the text for these values does not depend on the C library.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[40];
  // Seventeen significant digits are enough for any double to read back unchanged, e.g. 0.1 is
  // written as 0.10000000000000001.
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// True only when strtod used every character, so "1.5x" is text and an empty value is never a
// number. strtod also reads "nan" and "inf", so NumberText's spellings parse back.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

std::vector<std::string> ReadLines(const std::string& path, bool& readable) {
  std::ifstream file(path, std::ios::binary);
  // Only the opening is checked; a file that opens but holds no lines gives an empty vector with
  // readable true.
  readable = file.good();
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) {
    // Drops a trailing '\r', so a report with CRLF line ends reads the same as one with LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Compares the values of two lines of the same key; false when they differ.
bool ValuesAgree(const std::string& a, const std::string& b, double tolerance, double& largest) {
  double x = 0.0, y = 0.0;
  // Unless both sides are numbers, the texts must match exactly.
  if (!ParseNumber(a, x) || !ParseNumber(b, y)) return a == b;
  // NaN never equals itself and fails every comparison, so it agrees only with another NaN.
  if (std::isnan(x) || std::isnan(y)) return std::isnan(x) && std::isnan(y);
  // Caught before subtracting, because inf - inf would give NaN and fail the tolerance test.
  if (x == y) return true;  // also equal infinities
  const double difference = std::fabs(x - y);
  // The largest difference is recorded even when it is within tolerance, e.g. 1.0 against 1.0005
  // with tolerance 0.001 agrees and records 0.0005.
  if (difference > largest) largest = difference;
  return difference <= tolerance;
}

}  // namespace

void Report::add(const std::string& key, const std::string& text) {
  lines_.push_back(key + '\t' + text);
}

void Report::add(const std::string& key, double value) { add(key, NumberText(value)); }

void Report::add(const std::string& key, const std::vector<double>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) add(key + '[' + std::to_string(i) + ']', values[i]);
}

bool Report::write(const std::string& path) const {
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines_) file << line << '\n';
  return static_cast<bool>(file);
}

Comparison CompareReports(const std::string& pathA, const std::string& pathB, double tolerance) {
  Comparison result;
  bool readableA = false, readableB = false;
  const std::vector<std::string> a = ReadLines(pathA, readableA);
  const std::vector<std::string> b = ReadLines(pathB, readableB);
  // An empty first report also counts as unreadable. The message names pathB only when A was read
  // and has lines.
  if (!readableA || !readableB || a.empty()) {
    result.firstMismatch = "cannot read " + (readableA && !a.empty() ? pathB : pathA);
    return result;
  }
  if (a.size() != b.size()) {
    result.firstMismatch = std::to_string(a.size()) + " lines against " + std::to_string(b.size());
    return result;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::size_t tabA = a[i].find('\t'), tabB = b[i].find('\t');
    // If neither line has a tab, both lengths are npos and the whole lines are compared; the npos
    // test below then still flags the pair as a mismatch.
    const bool sameKey = tabA == tabB && a[i].compare(0, tabA, b[i], 0, tabB) == 0;
    if (!sameKey || tabA == std::string::npos ||
        !ValuesAgree(a[i].substr(tabA + 1), b[i].substr(tabB + 1), tolerance,
                     result.largestDifference)) {
      // The loop goes on after a mismatch so that largestDifference covers every line, but only
      // the first mismatch is kept.
      if (result.firstMismatch.empty()) result.firstMismatch = a[i] + "  |  " + b[i];
    }
  }
  result.same = result.firstMismatch.empty();
  return result;
}
