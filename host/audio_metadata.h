// SPDX-License-Identifier: GPL-3.0-or-later
// What a file says about its audio besides the samples, carried from an
// input to its render where the output's format holds them: libsndfile's
// text fields (title, artist, date, ...), the broadcast extension ('bext':
// description, originator, time reference, coding history), cue markers,
// and the chunks that carry text libsndfile has no field for (iXML, XMP,
// the INFO items beyond its nine, the labels of cue markers).
#pragma once

#include <sndfile.h>

#include <string>
#include <vector>

namespace host {

struct TextField {
  int type;  // SF_STR_*
  std::string text;

  bool operator==(const TextField&) const = default;
};

struct RawChunk {
  std::string id;    // four characters
  std::string name;  // what a note calls it: "iXML", "INFO ITCH"
  std::vector<unsigned char> data;
};

struct AudioMetadata {
  std::vector<TextField> texts;
  // The broadcast extension as libsndfile gives it (SF_BROADCAST_INFO with
  // a long coding history), or empty.
  std::vector<unsigned char> broadcast;
  std::vector<unsigned char> cues;  // SF_CUES as libsndfile gives it, or empty
  // Chunks kept whole, which only a container of the same family holds.
  std::vector<RawChunk> chunks;
  int chunkFamily = 0;  // SF_FORMAT_WAV for RIFF's family, SF_FORMAT_AIFF, or 0
  // A FLAC or Ogg file with comments: libsndfile reads only its own fields
  // of them, so the rest (ISRC, COMPOSER, ...) cannot be carried.
  bool unreadComments = false;
};

// The note for a file whose comments were partly unread, or empty.
std::string UnreadCommentsNote(const AudioMetadata& metadata, const std::string& name);

AudioMetadata ReadMetadata(SNDFILE* file);

// Sets what the file's format holds; call it before any audio is written.
// Returns the names of what it could not hold ("title", "bext", "iXML").
std::vector<std::string> WriteMetadata(SNDFILE* file, const AudioMetadata& metadata);

}  // namespace host
