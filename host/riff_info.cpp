// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/riff_info.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace host {
namespace {

constexpr char kInfoType[] = "INFO";
constexpr std::size_t kIdBytes = 4;
constexpr std::size_t kHeaderBytes = 8;  // id and size

// What libsndfile 1.2 reads from INFO into its fields and writes back.
constexpr const char* kTextFieldIds[] = {"INAM", "ICOP", "ISFT", "IART", "ICMT",
                                         "ICRD", "IPRD", "ITRK", "IGNR"};

std::uint32_t LittleEndian32(const unsigned char* bytes) {
  // Least significant byte first, so 10 00 00 00 reads as 16. The top byte is cast before shifting
  // into bit 31 of an int.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void AppendLittleEndian32(std::vector<unsigned char>& data, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) data.push_back((value >> shift) & 0xFF);
}

}  // namespace

std::vector<InfoItem> InfoItems(const std::vector<unsigned char>& list) {
  std::vector<InfoItem> items;
  // Fewer than four bytes, or a type other than INFO, yields no items.
  if (list.size() < kIdBytes || std::memcmp(list.data(), kInfoType, kIdBytes) != 0) return items;
  std::size_t at = kIdBytes;
  // The walk goes on while a whole eight-byte header fits.
  while (at + kHeaderBytes <= list.size()) {
    const std::uint32_t size = LittleEndian32(&list[at + kIdBytes]);
    // Subtracting instead of adding cannot overflow, since the loop condition keeps at + 8 within
    // the size.
    if (size > list.size() - at - kHeaderBytes) break;  // cut short: keep what is whole
    const auto* text = reinterpret_cast<const char*>(&list[at + kHeaderBytes]);
    items.push_back({std::string(reinterpret_cast<const char*>(&list[at]), kIdBytes),
                     std::string(text, strnlen(text, size))});
    // An odd size is followed by a pad byte: a size of 5 advances 8 + 5 + 1 = 14.
    at += kHeaderBytes + size + size % 2;
  }
  return items;
}

std::vector<unsigned char> InfoList(const std::vector<InfoItem>& items) {
  std::vector<unsigned char> data(kInfoType, kInfoType + kIdBytes);
  for (const InfoItem& item : items) {
    data.insert(data.end(), item.id.begin(), item.id.end());
    // The size counts the terminating zero: "abc" gives 4 with no pad, and "abcd" gives 5 plus a
    // pad byte.
    const auto size = static_cast<std::uint32_t>(item.text.size() + 1);
    AppendLittleEndian32(data, size);
    data.insert(data.end(), item.text.begin(), item.text.end());
    data.push_back(0);
    if (size % 2 != 0) data.push_back(0);
  }
  return data;
}

bool IsTextField(const std::string& id) {
  // Only an exact match with one of the nine ids counts.
  return std::any_of(std::begin(kTextFieldIds), std::end(kTextFieldIds),
                     [&](const char* field) { return id == field; });
}

}  // namespace host
