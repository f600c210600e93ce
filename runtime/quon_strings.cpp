// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/quon_strings.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "runtime/quon_memory.h"

namespace {

template <typename Value>
void AppendFormatted(std::string& out, const std::string& conversion, Value value) {
  // A null buffer with size 0 only measures the length. With length + 1 bytes the terminating NUL
  // fits, and the last resize then drops it. A length of 0, or a negative error, appends nothing.
  const int length = std::snprintf(nullptr, 0, conversion.c_str(), value);
  if (length <= 0) return;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length) + 1);
  std::snprintf(out.data() + start, static_cast<std::size_t>(length) + 1, conversion.c_str(), value);
  out.resize(start + static_cast<std::size_t>(length));
}

// The conversion begins at the '%' at `start` and runs to its first letter;
// npos when the pattern ends first.
std::size_t ConversionEnd(std::string_view pattern, std::size_t start) {
  // For "%-08.3f" the scan stops at 'f'. A length modifier is a letter too, so "%ld" ends at 'l'.
  for (std::size_t i = start + 1; i < pattern.size(); ++i) {
    if (std::isalpha(static_cast<unsigned char>(pattern[i]))) return i;
  }
  return std::string_view::npos;
}

}  // namespace

const std::string& CQuonStrings::StringAt(std::int32_t n) {
  const auto numbered = NumberedStrings.find(n);
  if (numbered != NumberedStrings.end()) return numbered->second;
  // A numbered string takes priority. Otherwise operator[] creates the literal n as an empty
  // string if it is missing.
  return LiteralStrings[n];
}

double CQuonStrings::FormatString(double dest, double format,
                                  std::initializer_list<double> arguments) {
  const std::string pattern = LiteralAt(ToInt(format));
  const double* next = arguments.begin();
  // Arguments beyond the supplied list read as 0.0; surplus arguments are ignored.
  auto takeArgument = [&]() { return next != arguments.end() ? *next++ : 0.0; };
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    const std::size_t end = ConversionEnd(pattern, i);
    // A '%' with no letter after it drops the rest of the pattern: "50%" gives "50".
    if (end == std::string::npos) break;
    const std::string conversion = pattern.substr(i, end - i + 1);
    i = end;
    // A '*' would make printf read an argument that is not there.
    if (conversion.find('*') != std::string::npos) continue;
    switch (pattern[end]) {
      case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'c':
        // Integer conversions, 'c' included, receive ToInt of the argument.
        AppendFormatted(out, conversion, ToInt(takeArgument()));
        break;
      case 'e': case 'E': case 'f': case 'g': case 'G':
        AppendFormatted(out, conversion, takeArgument());
        break;
      case 's':
        // The argument names a literal string; a missing one is created empty.
        AppendFormatted(out, conversion, LiteralAt(ToInt(takeArgument())).c_str());
        break;
      // Any other letter consumes no argument and prints nothing. So "%ld" outputs only the
      // trailing "d".
      default:
        break;
    }
  }
  // The result replaces literal `dest`, and dest is returned unchanged.
  LiteralAt(ToInt(dest)) = out;
  return dest;
}
