// SPDX-License-Identifier: GPL-3.0-or-later
// Data files: the regular files of a folder, listed as a slider's items.
#pragma once

#include <string>
#include <vector>

// Appends the names of the regular files in folder (an absolute path), in the
// order the system lists them, leaving out names that begin with a dot.
void ListDataFiles(const std::string& folder, std::vector<std::string>& items);
