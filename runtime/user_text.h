// SPDX-License-Identifier: GPL-3.0-or-later
// Texts as users type them (a parameter's name, an option, a unit): spaces
// around them do not count, and a name is found exactly if it can be, else
// regardless of case. zeft-host and the plug-in formats read them alike.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <string_view>

inline std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The index below count whose name (nameAt(index)) is wanted: an exact match
// first, else the first that differs only in case.
template <typename NameAt>
std::optional<std::size_t> FindNamed(std::size_t count, NameAt nameAt, std::string_view wanted) {
  for (const bool exact : {true, false}) {
    for (std::size_t k = 0; k < count; ++k) {
      const auto name = nameAt(k);
      if (exact ? std::string_view(name) == wanted : SameIgnoringCase(name, wanted)) return k;
    }
  }
  return std::nullopt;
}
