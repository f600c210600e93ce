// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace host {

// Each byte is shifted down from the most significant. The backslash is escaped along with
// unprintable bytes, so a printed "\x" always starts an escape; a byte 0x01 appears as \x01.
std::string UniqueIdText(VstInt32 id) {
  std::string text = "'";
  for (int shift = 24; shift >= 0; shift -= 8) {
    const unsigned byte = (static_cast<std::uint32_t>(id) >> shift) & 0xFF;
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      text += static_cast<char>(byte);
    } else {
      // "\xFF" plus its terminator needs 5 bytes, so 8 is enough for every byte.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      text += escaped;
    }
  }
  char number[32];
  std::snprintf(number, sizeof number, "' (0x%08X)", static_cast<std::uint32_t>(id));
  return text + number;
}

// Every row is gathered first so that each column's width is known before printing. The widths
// start at the header words' lengths: Name 4, Label 5, Display 7.
void PrintParameters(Plugin& plugin, std::FILE* out) {
  struct Row {
    std::string name, label, display;
    float value;
  };
  std::vector<Row> rows;
  std::size_t nameWidth = 4, labelWidth = 5, displayWidth = 7;
  for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
    rows.push_back({plugin.ParameterName(i), plugin.ParameterLabel(i), plugin.ParameterDisplay(i),
                    plugin.Parameter(i)});
    nameWidth = std::max(nameWidth, rows.back().name.size());
    labelWidth = std::max(labelWidth, rows.back().label.size());
    displayWidth = std::max(displayWidth, rows.back().display.size());
  }
  // printf's `*` width takes an int, not a size_t.
  const auto width = [](std::size_t w) { return static_cast<int>(w); };
  std::fprintf(out, "  %5s  %-*s  %-*s  %-*s  %s\n", "Index", width(nameWidth), "Name",
               width(labelWidth), "Label", width(displayWidth), "Display", "Value");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    std::fprintf(out, "  %5zu  %-*s  %-*s  %-*s  %.6f\n", i, width(nameWidth), row.name.c_str(),
                 width(labelWidth), row.label.c_str(), width(displayWidth), row.display.c_str(),
                 static_cast<double>(row.value));
  }
}

}  // namespace host
