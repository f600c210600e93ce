// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio_metadata.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/riff_info.h"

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


// Chunks of text that libsndfile has no field for, kept whole: iXML, XMP
// and EBU Core's XML.
constexpr const char* kWholeChunks[] = {"iXML", "_PMX", "axml"};
constexpr char kList[] = "LIST";

// The container family whose chunks mean the same: RIFF (WAV, WAVEX,
// RF64), AIFF, or 0 where libsndfile keeps no chunks.
int ChunkFamily(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
      return SF_FORMAT_WAV;
    case SF_FORMAT_AIFF:
      return SF_FORMAT_AIFF;
    default:
      return 0;
  }
}

int FormatOf(SNDFILE* file) {
  SF_INFO info{};
  sf_command(file, SFC_GET_CURRENT_SF_INFO, &info, sizeof info);
  return info.format;
}

// The data of every chunk with the id, in the file's order.
std::vector<std::vector<unsigned char>> ChunksOf(SNDFILE* file, const char* id) {
  std::vector<std::vector<unsigned char>> chunks;
  SF_CHUNK_INFO wanted{};
  std::snprintf(wanted.id, sizeof wanted.id, "%s", id);
  wanted.id_size = static_cast<unsigned>(std::strlen(id));
  for (SF_CHUNK_ITERATOR* it = sf_get_chunk_iterator(file, &wanted); it != nullptr;
       it = sf_next_chunk_iterator(it)) {
    SF_CHUNK_INFO info{};
    if (sf_get_chunk_size(it, &info) != SF_ERR_NO_ERROR) continue;
    std::vector<unsigned char> data(info.datalen);
    info.data = data.data();
    if (sf_get_chunk_data(it, &info) == SF_ERR_NO_ERROR) chunks.push_back(std::move(data));
  }
  return chunks;
}

// LIST chunks: of INFO, the items libsndfile does not read itself, as one
// chunk; any other type (the labels of cue markers) whole.
void ReadLists(SNDFILE* file, std::vector<RawChunk>& chunks) {
  std::vector<InfoItem> extra;
  for (std::vector<unsigned char>& list : ChunksOf(file, kList)) {
    const std::vector<InfoItem> items = InfoItems(list);
    if (items.empty() && list.size() >= 4 && std::memcmp(list.data(), "INFO", 4) != 0) {
      chunks.push_back({kList, "LIST " + std::string(list.begin(), list.begin() + 4), list});
    }
    for (const InfoItem& item : items) {
      if (!IsTextField(item.id)) extra.push_back(item);
    }
  }
  if (extra.empty()) return;
  std::string names;
  for (const InfoItem& item : extra) names += (names.empty() ? "INFO " : ", INFO ") + item.id;
  chunks.push_back({kList, names, InfoList(extra)});
}

std::vector<RawChunk> ReadChunks(SNDFILE* file) {
  std::vector<RawChunk> chunks;
  for (const char* id : kWholeChunks) {
    for (std::vector<unsigned char>& data : ChunksOf(file, id)) {
      chunks.push_back({id, id, std::move(data)});
    }
  }
  ReadLists(file, chunks);
  return chunks;
}

std::vector<unsigned char> ReadCues(SNDFILE* file) {
  const auto cues = std::make_unique<SF_CUES>();
  if (sf_command(file, SFC_GET_CUE, cues.get(), sizeof(SF_CUES)) != SF_TRUE ||
      cues->cue_count == 0) {
    return {};
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(cues.get());
  return {bytes, bytes + sizeof(SF_CUES)};
}

bool WriteChunk(SNDFILE* file, const RawChunk& chunk) {
  SF_CHUNK_INFO info{};
  std::snprintf(info.id, sizeof info.id, "%s", chunk.id.c_str());
  info.id_size = static_cast<unsigned>(chunk.id.size());
  info.datalen = static_cast<unsigned>(chunk.data.size());
  info.data = const_cast<unsigned char*>(chunk.data.data());
  return sf_set_chunk(file, &info) == SF_ERR_NO_ERROR;
}

// Fields libsndfile 1.2 takes for these containers without an error but
// never writes into them.
struct Unwritten {
  int family;
  int type;
};
constexpr Unwritten kUnwrittenFields[] = {
    {SF_FORMAT_WAV, SF_STR_LICENSE},       {SF_FORMAT_AIFF, SF_STR_DATE},
    {SF_FORMAT_AIFF, SF_STR_ALBUM},        {SF_FORMAT_AIFF, SF_STR_LICENSE},
    {SF_FORMAT_AIFF, SF_STR_TRACKNUMBER},  {SF_FORMAT_AIFF, SF_STR_GENRE},
};

bool Holds(int family, const TextField& field, SNDFILE* file) {
  for (const Unwritten& unwritten : kUnwrittenFields) {
    if (unwritten.family == family && unwritten.type == field.type) return false;
  }
  return sf_set_string(file, field.type, field.text.c_str()) == 0;
}

// Only RIFF and AIFF files get the cue markers libsndfile accepts for any.
bool HoldsCues(int family, SNDFILE* file, const std::vector<unsigned char>& cues) {
  return family != 0 && sf_command(file, SFC_SET_CUE, const_cast<unsigned char*>(cues.data()),
                                   static_cast<int>(cues.size())) == SF_TRUE;
}

bool IsCommentContainer(int format) {
  const int type = format & SF_FORMAT_TYPEMASK;
  return type == SF_FORMAT_FLAC || type == SF_FORMAT_OGG;
}

}  // namespace

std::string UnreadCommentsNote(const AudioMetadata& metadata, const std::string& name) {
  if (!metadata.unreadComments) return {};
  return "libsndfile reads only the title, artist, album, date, genre, track number, comment, "
         "copyright, license and software of " +
         name + "'s comments; any others (ISRC, COMPOSER, ALBUMARTIST, names of its own) were "
         "not carried";
}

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
  const int format = FormatOf(file);
  metadata.cues = ReadCues(file);
  metadata.chunkFamily = ChunkFamily(format);
  if (metadata.chunkFamily != 0) metadata.chunks = ReadChunks(file);
  // Only a file with comments can have some libsndfile did not read.
  metadata.unreadComments = IsCommentContainer(format) && !metadata.texts.empty();
  return metadata;
}

std::vector<std::string> WriteMetadata(SNDFILE* file, const AudioMetadata& metadata) {
  std::vector<std::string> refused;
  const int family = ChunkFamily(FormatOf(file));
  for (const TextField& field : metadata.texts) {
    if (!Holds(family, field, file)) refused.push_back(NameOf(field.type));
  }
  if (metadata.broadcast.size() == sizeof(BroadcastInfo)) {
    BroadcastInfo info{};
    std::memcpy(&info, metadata.broadcast.data(), sizeof info);
    if (sf_command(file, SFC_SET_BROADCAST_INFO, &info, sizeof info) != SF_TRUE) {
      refused.push_back("bext");
    }
  }
  if (!metadata.cues.empty() && !HoldsCues(family, file, metadata.cues)) {
    refused.push_back("cue markers");
  }
  for (const RawChunk& chunk : metadata.chunks) {
    if (family != metadata.chunkFamily || !WriteChunk(file, chunk)) refused.push_back(chunk.name);
  }
  return refused;
}

}  // namespace host
