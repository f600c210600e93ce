// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's one diagnostic channel: a line appended to the log file
// (platform::LogFilePath) and a short beep.
#pragma once

#include <cstdint>

// Appends text and a line end, then beeps 2000 Hz for 200 ms. 0 when the
// file cannot be opened (nothing written, no beep); otherwise the beep's
// answer.
std::int32_t LogLine(const char* text) noexcept;

// Points LogLine at another file, which the caller keeps; null points it
// back at the system's place. For tests, which may not write there.
void RedirectLog(const char* path) noexcept;

// The same with the log file at path: one open, write and close per line,
// so instances and processes appending at once keep whole lines.
std::int32_t LogLineTo(const char* path, const char* text) noexcept;
