// SPDX-License-Identifier: GPL-3.0-or-later
// Streams through temporary files. libsndfile reads and writes most formats
// only with seeks, which a pipe or a device cannot take, so zeft-host reads
// standard input from a copy of it and writes a stream from a finished file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// A temporary file, open for reading and writing, that is gone once closed
// whatever happens. Throws HostError.
int UnnamedTemporaryFile();

// Writes all the bytes, through interruptions; false with errno set.
bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t count);

// Copies a file from its start to the end of its data; false with errno set.
bool CopyAll(int from, int to);

// A path that reads everything standard input delivered: unless it is a
// file already, standard input is copied into a temporary file on the first
// call, which waits for its end. Each open of the path reads from the start.
// Throws HostError, also for a terminal.
std::string StandardInputCopy();

}  // namespace host
