// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/display_width.h"

#include <locale.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace host {
namespace {

// The widths come from UTF-8's character table whatever the user's locale,
// since file names on Linux are UTF-8 in practice.
locale_t Utf8Locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  return locale;
}

}  // namespace

int DisplayWidth(const std::string& text) {
  const auto bytes = static_cast<int>(text.size());
  const locale_t utf8 = Utf8Locale();
  if (utf8 == nullptr) return bytes;
  const locale_t previous = uselocale(utf8);
  std::vector<wchar_t> wide(text.size() + 1);
  std::mbstate_t state{};
  const char* source = text.c_str();
  const std::size_t characters = std::mbsrtowcs(wide.data(), &source, wide.size(), &state);
  const int width = characters == static_cast<std::size_t>(-1)
                        ? -1
                        : wcswidth(wide.data(), characters);
  uselocale(previous);
  return width < 0 ? bytes : width;
}

std::string PadToWidth(const std::string& text, int columns) {
  return text + std::string(static_cast<std::size_t>(std::max(0, columns - DisplayWidth(text))), ' ');
}

}  // namespace host
