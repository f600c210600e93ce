// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor_scale.h"

#include <atomic>
#include <charconv>
#include <cstring>
#include <initializer_list>

#include "gui/toolkit/scale.h"

// std::from_chars accepts neither leading whitespace nor a leading '+', and it must consume the
// whole string. So "1.5" passes, but " 1.5", "+2", "1.5x" and "" all give 0, as does any number
// that UsableScale rejects.
double ScaleFromText(const char* text) noexcept {
  if (text == nullptr) return 0.0;
  const char* end = text + std::strlen(text);
  double scale = 0.0;
  const auto [stop, error] = std::from_chars(text, end, scale);
  return error == std::errc{} && stop == end ? UsableScale(scale) : 0.0;
}

namespace {

// Starts at 0 so that RememberedDesktopScale reports "not read yet" until the first editor opens.
std::atomic<double> rememberedDesktopScale{0.0};

}  // namespace

void RememberDesktopScale(double scale) noexcept {
  rememberedDesktopScale.store(scale, std::memory_order_relaxed);
}

double RememberedDesktopScale() noexcept {
  return rememberedDesktopScale.load(std::memory_order_relaxed);
}

// Takes the first source that yields a positive scale. For example, with host 0, variable "2" and
// desktop 1.25, the answer is 2. If the variable were "abc", it would be 1.25.
double ChosenScale(double host, const char* variable, double desktop) noexcept {
  for (const double answer : {UsableScale(host), ScaleFromText(variable), UsableScale(desktop)}) {
    if (answer > 0.0) return answer;
  }
  return kSmallestScale;
}
