// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio_metadata.h"

#include <cstdint>
#include <cstring>

namespace host {
namespace {

// The broadcast extension with room for a long coding history: libsndfile
// takes 16 KiB in all, the fixed fields included.
constexpr std::size_t kCodingHistoryBytes = 15 * 1024;
using BroadcastInfo = SF_BROADCAST_INFO_VAR(kCodingHistoryBytes);

struct FieldName {
  int type;
  const char* name;
};

constexpr FieldName kFields[] = {
    {SF_STR_TITLE, "title"},
    {SF_STR_COPYRIGHT, "copyright"},
    {SF_STR_SOFTWARE, "software"},
    {SF_STR_ARTIST, "artist"},
    {SF_STR_COMMENT, "comment"},
    {SF_STR_DATE, "date"},
    {SF_STR_ALBUM, "album"},
    {SF_STR_LICENSE, "license"},
    {SF_STR_TRACKNUMBER, "track number"},
    {SF_STR_GENRE, "genre"},
};

const char* NameOf(int type) {
  for (const FieldName& field : kFields) {
    if (field.type == type) return field.name;
  }
  return "text";
}

// The loudness fields (version 2 on) describe the audio they came with; a
// render changes it, so they are marked as not given.
constexpr short kLoudnessVersion = 2;
constexpr std::int16_t kLoudnessNotGiven = 0x7FFF;

void ForgetLoudness(BroadcastInfo& info) {
  info.loudness_value = kLoudnessNotGiven;
  info.loudness_range = kLoudnessNotGiven;
  info.max_true_peak_level = kLoudnessNotGiven;
  info.max_momentary_loudness = kLoudnessNotGiven;
  info.max_shortterm_loudness = kLoudnessNotGiven;
}

}  // namespace

AudioMetadata ReadMetadata(SNDFILE* file) {
  AudioMetadata metadata;
  for (const FieldName& field : kFields) {
    if (const char* text = sf_get_string(file, field.type)) {
      metadata.texts.push_back({field.type, text});
    }
  }
  BroadcastInfo info{};
  if (sf_command(file, SFC_GET_BROADCAST_INFO, &info, sizeof info) == SF_TRUE) {
    if (info.version >= kLoudnessVersion) ForgetLoudness(info);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&info);
    metadata.broadcast.assign(bytes, bytes + sizeof info);
  }
  return metadata;
}

std::vector<std::string> WriteMetadata(SNDFILE* file, const AudioMetadata& metadata) {
  std::vector<std::string> refused;
  for (const TextField& field : metadata.texts) {
    if (sf_set_string(file, field.type, field.text.c_str()) != 0) {
      refused.push_back(NameOf(field.type));
    }
  }
  if (metadata.broadcast.size() == sizeof(BroadcastInfo)) {
    BroadcastInfo info{};
    std::memcpy(&info, metadata.broadcast.data(), sizeof info);
    if (sf_command(file, SFC_SET_BROADCAST_INFO, &info, sizeof info) != SF_TRUE) {
      refused.push_back("bext");
    }
  }
  return refused;
}

}  // namespace host
