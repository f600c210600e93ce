// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between Linux and Windows, behind one small interface. The
// runtime, the bridge and the editor reach the operating system only here
// (the editor's native window lives in platform/native_window.h).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// Names given to the system may separate folders with either slash.
inline constexpr bool IsPathSeparator(char c) noexcept { return c == '\\' || c == '/'; }

// Full path of the file this code was loaded from: the plug-in library, or
// the executable when the code is linked into one.
std::string ModulePath();

// Milliseconds since the system started: a count that only increases and,
// in 64 bits, never turns over.
std::int64_t MilliClock() noexcept;

// Where the diagnostic log goes: the root of the current drive on Windows,
// of the file system elsewhere.
const char* LogFilePath() noexcept;

// Sounds a tone where the system has a beep service and returns its answer;
// elsewhere nothing sounds and 1 is returned.
int Beep(int hertz, int milliseconds) noexcept;

// The sets of images built into the library: the 1x images the editor's
// code is laid out in, and the same drawn sharper for 1.5x and 2x screens.
enum class ArtworkSet { k1x, k1_5x, k2x };

// Image resource `id` of a set built into the library, or an empty span.
std::span<const unsigned char> ResourceData(int id, ArtworkSet set = ArtworkSet::k1x) noexcept;

// Calls visit with each entry name of folder, in the order the system lists
// them; false when the folder cannot be opened.
bool ListDirectory(const std::string& folder, const std::function<void(const char* name)>& visit);

// True when path names an existing entry that is not a folder.
bool IsRegularEntry(const std::string& path) noexcept;

}  // namespace platform
