// SPDX-License-Identifier: GPL-3.0-or-later
// Paths relative to the plug-in library's folder. Names may use `\` or `/`
// as separators; the result uses the platform's own.
#pragma once

#include <string>

// The folder of the plug-in library, with its trailing separator; empty when
// the library's path has no separator.
std::string ModuleDirectory();

// ModuleDirectory() followed by name, one leading separator of name dropped.
std::string AbsolutePath(const std::string& name);
