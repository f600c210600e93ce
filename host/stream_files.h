// SPDX-License-Identifier: GPL-3.0-or-later
// Streams through temporary files. libsndfile reads and writes most formats
// only with seeks, which a pipe or a device cannot take, so zeft-host reads
// an input that is not a regular file (standard input, a FIFO, a process
// substitution's /dev/fd/N, a character device) from a copy of it, and
// writes a stream from a finished file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// $TMPDIR, or /tmp when it is unset or empty.
std::string TemporaryFolder();

// A temporary file in TemporaryFolder(), open for reading and writing, that
// is gone once closed whatever happens. Throws HostError.
int UnnamedTemporaryFile();

// Writes all the bytes, through interruptions; false with errno set.
bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t count);

// Copies a file from its start to the end of its data; false with errno set.
bool CopyAll(int from, int to);

// A path to open for reading `path` ("-": standard input) as often as
// needed: the path itself when it is a regular file (or a folder, for the
// caller to refuse), else a copy of everything the stream delivers, made on
// the first call for that path, which waits for its end. Each open of the
// copy reads from the start. Safe from several threads. Throws HostError,
// also for a terminal.
std::string ReadablePath(const std::string& path);

}  // namespace host
