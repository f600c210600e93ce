// SPDX-License-Identifier: GPL-3.0-or-later
// Texts reach the toolkit as UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

// The code points of text. A byte that does not start a well-formed
// sequence stands for itself, so Latin-1 texts still show their letters.
std::u32string DecodeUtf8(std::string_view text);
