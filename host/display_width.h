// SPDX-License-Identifier: GPL-3.0-or-later
// How many columns a terminal gives a text, for tables of file names: a
// UTF-8 character takes one column (two for wide ones, such as CJK), not
// one per byte.
#pragma once

#include <string>

namespace host {

// Columns `text` takes; bytes that are not UTF-8 count one column each.
int DisplayWidth(const std::string& text);

// `text` followed by spaces up to `columns` columns.
std::string PadToWidth(const std::string& text, int columns);

}  // namespace host
