// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_locator.h"

#include <cstdlib>
#include <filesystem>

#include "host/host_error.h"

namespace host {
namespace {

constexpr const char* kSystemFolders[] = {"/usr/local/lib/vst", "/usr/lib/vst",
                                          "/usr/local/lib/lxvst", "/usr/lib/lxvst"};
constexpr const char* kPlugInSuffix = ".so";

std::string ExecutableFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path().string();
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::vector<std::string> PluginFolders() {
  std::vector<std::string> folders{ExecutableFolder()};
  if (const char* list = std::getenv("VST_PATH")) {
    const std::string paths = list;
    for (std::size_t start = 0; start <= paths.size();) {
      const std::size_t colon = std::min(paths.find(':', start), paths.size());
      if (colon > start) folders.push_back(paths.substr(start, colon - start));
      start = colon + 1;
    }
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    folders.push_back(std::string(home) + "/.vst");
    folders.push_back(std::string(home) + "/.lxvst");
  }
  folders.insert(folders.end(), std::begin(kSystemFolders), std::end(kSystemFolders));
  return folders;
}

std::string LocatePlugin(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  if (name.empty()) throw HostError("no plug-in named: give --plugin a file or a name");
  const std::string withSuffix =
      std::filesystem::path(name).extension() == kPlugInSuffix ? name : name + kPlugInSuffix;
  for (const std::string& folder : PluginFolders()) {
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
