// SPDX-License-Identifier: GPL-3.0-or-later
// What a file says about its audio besides the samples: libsndfile's text
// fields (title, artist, date, ...) and the broadcast extension ('bext':
// description, originator, time reference, coding history), carried from
// an input to its render where the output's format holds them.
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

struct AudioMetadata {
  std::vector<TextField> texts;
  // The broadcast extension as libsndfile gives it (SF_BROADCAST_INFO with
  // a long coding history), or empty.
  std::vector<unsigned char> broadcast;
};

AudioMetadata ReadMetadata(SNDFILE* file);

// Sets what the file's format holds; call it before any audio is written.
// Returns the names of what it could not hold ("title", "bext").
std::vector<std::string> WriteMetadata(SNDFILE* file, const AudioMetadata& metadata);

}  // namespace host
