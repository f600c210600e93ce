// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/command_line.h"

#include <cerrno>
#include <cstdlib>

#include "host/host_error.h"

namespace host {

// Only the first "--" is consumed; any later "--" is taken as an ordinary operand.
void ArgumentReader::SkipEndOfOptions() {
  if (!optionsEnded_ && next_ < arguments_.size() && arguments_[next_] == "--") {
    optionsEnded_ = true;
    ++next_;
  }
}

// Requiring more than one character is what makes a lone "-" an operand rather than an option.
bool ArgumentReader::LooksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-';
}

bool ArgumentReader::Done() {
  SkipEndOfOptions();
  return next_ >= arguments_.size();
}

bool ArgumentReader::NextIsOption() {
  return !Done() && !optionsEnded_ && LooksLikeOption(arguments_[next_]);
}

std::string ArgumentReader::Take() {
  SkipEndOfOptions();
  if (next_ >= arguments_.size()) throw HostError("an argument is missing");
  // A word taken after "--" counts as an operand even if it begins with "-".
  operand_ = optionsEnded_ || !LooksLikeOption(arguments_[next_]);
  return arguments_[next_++];
}

// Unlike Take, this neither skips "--" nor checks the form of the value, so "--passes -3" yields
// "-3", which the range check then rejects.
std::string ArgumentReader::TakeValue(const std::string& option) {
  if (next_ >= arguments_.size()) throw HostError(option + " needs a value");
  operand_ = false;
  return arguments_[next_++];
}

long ParseInteger(const std::string& text, const std::string& what, long minimum, long maximum) {
  char* end = nullptr;
  // errno is reset so that an ERANGE seen afterwards comes from this strtol call alone.
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
  // This rejects empty text, trailing characters and overflow. For example, "12x" stops at 'x';
  // leading whitespace is still accepted by strtol.
  if (text.empty() || *end != '\0' || errno != 0) {
    throw HostError(what + ": '" + text + "' is not a whole number");
  }
  if (value < minimum || value > maximum) {
    throw HostError(what + ": " + text + " is out of range (" + std::to_string(minimum) + " to " +
                    std::to_string(maximum) + ")");
  }
  return value;
}

double ParseNumber(const std::string& text, const std::string& what, double minimum,
                   double maximum) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // value == value is false only for NaN, which strtod parses from "nan".
  if (text.empty() || *end != '\0' || !(value == value)) {
    throw HostError(what + ": '" + text + "' is not a number");
  }
  if (value < minimum || value > maximum) {
    throw HostError(what + ": " + text + " is out of range");
  }
  return value;
}

}  // namespace host
