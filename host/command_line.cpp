// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/command_line.h"

#include <cerrno>
#include <cstdlib>

#include "host/host_error.h"

namespace host {

std::string ArgumentReader::TakeValue(const std::string& option) {
  if (Done()) throw HostError(option + " needs a value");
  return Take();
}

bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

long ParseInteger(const std::string& text, const std::string& what, long minimum, long maximum) {
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text.c_str(), &end, 10);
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
  if (text.empty() || *end != '\0' || !(value == value)) {
    throw HostError(what + ": '" + text + "' is not a number");
  }
  if (value < minimum || value > maximum) {
    throw HostError(what + ": " + text + " is out of range");
  }
  return value;
}

}  // namespace host
