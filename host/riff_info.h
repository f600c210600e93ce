// SPDX-License-Identifier: GPL-3.0-or-later
// The items of a RIFF 'LIST' chunk of type INFO (INAM, ITCH, ...): four
// characters of id, a little-endian size, then text padded to an even size.
// libsndfile reads and writes nine of them as its text fields; the others
// are kept here so that they can travel as a chunk of their own.
#pragma once

#include <string>
#include <vector>

namespace host {

struct InfoItem {
  std::string id;    // four characters
  std::string text;  // without the terminating zero
};

// The items of a LIST chunk's data, or none when it is not of type INFO.
std::vector<InfoItem> InfoItems(const std::vector<unsigned char>& list);

// A LIST chunk's data of type INFO holding `items`.
std::vector<unsigned char> InfoList(const std::vector<InfoItem>& items);

// Whether libsndfile carries the item itself, as one of its text fields.
bool IsTextField(const std::string& id);

}  // namespace host
