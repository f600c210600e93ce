// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_locator.h"

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <span>

#include "host/host_error.h"

namespace host {
namespace {

// The system folders are searched last, in this order, after the executable's folder, $VST_PATH
// and the home folders.
constexpr const char* kSystemFolders[] = {"/usr/local/lib/vst", "/usr/lib/vst",
                                          "/usr/local/lib/lxvst", "/usr/lib/lxvst"};
constexpr const char* kVst3SystemFolders[] = {"/usr/local/lib/vst3", "/usr/lib/vst3"};
constexpr const char* kPlugInSuffix = ".so";
constexpr const char* kVst3Suffix = ".vst3";

// The error_code overload makes a failed read of /proc/self/exe give an empty path instead of
// throwing.
std::string ExecutableFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

// The error_code overload turns an unreadable or missing path into false rather than an exception;
// a link that leads to a regular file counts as one.
bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A VST3 module is a bundle folder or, plainly, its binary.
bool IsEntry(const std::filesystem::path& path) {
  // Any entry that exists qualifies, folder or file; an error while checking reads as absent.
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Beside zeft-host, then the folders of the variable (separated by colons),
// then those under the home folder, then the system's.
std::vector<std::string> Folders(const char* variable, std::initializer_list<const char*> inHome,
                                 std::span<const char* const> system) {
  std::vector<std::string> folders{ExecutableFolder()};
  if (const char* list = std::getenv(variable)) {
    const std::string paths = list;
    // The loop splits on colons and skips empty pieces. For "a::b": "a" is taken at 0..1, the
    // empty piece at 2 is skipped, then "b" runs to the end. `<=` lets the part after the last
    // colon be reached.
    for (std::size_t start = 0; start <= paths.size();) {
      // find gives npos for the last piece; the clamp ends that piece at the string's end.
      const std::size_t colon = std::min(paths.find(':', start), paths.size());
      if (colon > start) folders.push_back(paths.substr(start, colon - start));
      start = colon + 1;
    }
  }
  // An unset or empty HOME adds no home folders, so no path like "/.vst" is searched.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    for (const char* folder : inHome) folders.push_back(std::string(home) + "/" + folder);
  }
  folders.insert(folders.end(), system.begin(), system.end());
  return folders;
}

// The first folder in Vst3Folders order that holds the name wins, whether it holds it as a bundle
// folder or as a file.
std::string LocateVst3Module(const std::string& name) {
  for (const std::string& folder : Vst3Folders()) {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (IsEntry(path)) return path.string();
  }
  std::string hint;
  // The current folder is never searched, so a match there only adds a hint to the error.
  if (IsEntry(name)) hint = " (to load the one in this folder, write ./" + name + ")";
  throw HostError("no VST3 module " + name +
                  " beside zeft-host, in $VST3_PATH, ~/.vst3, /usr/local/lib/vst3 or "
                  "/usr/lib/vst3" +
                  hint);
}

}  // namespace

std::vector<std::string> PluginFolders() {
  return Folders("VST_PATH", {".vst", ".lxvst"}, kSystemFolders);
}

std::vector<std::string> Vst3Folders() {
  return Folders("VST3_PATH", {".vst3"}, kVst3SystemFolders);
}

std::string LocatePlugin(const std::string& name) {
  // A name with a slash is returned as written, without checking that it exists.
  if (name.find('/') != std::string::npos) return name;
  if (name.empty()) throw HostError("no plug-in named: give --plugin a file or a name");
  // A .vst3 name is looked for only in the VST3 folders, never in the VST 2.4 ones.
  if (std::filesystem::path(name).extension() == kVst3Suffix) return LocateVst3Module(name);
  // "Foo" is also tried as "Foo.so"; "Foo.so" is left as it is, so its two candidates are the same
  // name.
  const std::string withSuffix =
      std::filesystem::path(name).extension() == kPlugInSuffix ? name : name + kPlugInSuffix;
  for (const std::string& folder : PluginFolders()) {
    // Both candidates are tried in each folder before the next folder, so an earlier folder wins
    // even when it has only the suffixed form.
    for (const std::string& candidate : {name, withSuffix}) {
      const std::filesystem::path path = std::filesystem::path(folder) / candidate;
      if (IsFile(path)) return path.string();
    }
  }
  std::string hint;
  if (IsFile(name)) hint = " (to load the one in this folder, write ./" + name + ")";
  throw HostError("no plug-in " + name +
                  " beside zeft-host, in $VST_PATH, ~/.vst, ~/.lxvst, /usr/local/lib/vst, "
                  "/usr/lib/vst, /usr/local/lib/lxvst or /usr/lib/lxvst" +
                  hint);
}

}  // namespace host
