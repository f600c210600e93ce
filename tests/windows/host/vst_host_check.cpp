// SPDX-License-Identifier: GPL-3.0-or-later
// The project's test host: loads a built plug-in as a DAW would and drives
// it, or compares the reports of two builds.
//   vst_host_check run <plugin library> <report>
//   vst_host_check compare <report> <report> <tolerance>
//   vst_host_check editor <plugin library> <panel image> <screenshot> <ready> <go>
//     (Windows)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "checks.h"
#include "daw_session.h"
#include "editor_session.h"
#include "plugin_library.h"
#include "report.h"

namespace {

int Fail(const Checks& checks) {
  for (const std::string& failure : checks.failures()) std::fprintf(stderr, "failed: %s\n", failure.c_str());
  return 1;
}

int Run(const std::string& pluginPath, const std::string& reportPath) {
  const PluginLibrary library(pluginPath);
  if (!library.isOpen()) {
    std::fprintf(stderr, "cannot load %s\n", pluginPath.c_str());
    return 1;
  }
  Report report;
  Checks checks;
  RunHeadlessSession(library, report, checks);
  if (!report.write(reportPath)) {
    std::fprintf(stderr, "cannot write %s\n", reportPath.c_str());
    return 1;
  }
  return checks.passed() ? 0 : Fail(checks);
}

int Compare(const std::string& a, const std::string& b, double tolerance) {
  const Comparison comparison = CompareReports(a, b, tolerance);
  std::printf("largest difference %.3g (tolerance %.3g)\n", comparison.largestDifference, tolerance);
  if (comparison.same) return 0;
  std::fprintf(stderr, "reports differ: %s\n", comparison.firstMismatch.c_str());
  return 1;
}

#ifdef _WIN32
int Editor(const std::string& pluginPath, const EditorSessionFiles& files) {
  const PluginLibrary library(pluginPath);
  if (!library.isOpen()) {
    std::fprintf(stderr, "cannot load %s\n", pluginPath.c_str());
    return 1;
  }
  Checks checks;
  RunEditorSession(library, files, checks);
  return checks.passed() ? 0 : Fail(checks);
}
#endif

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "run" && argc == 4) return Run(argv[2], argv[3]);
  if (command == "compare" && argc == 5) return Compare(argv[2], argv[3], std::atof(argv[4]));
#ifdef _WIN32
  if (command == "editor" && argc == 7) return Editor(argv[2], {argv[3], argv[4], argv[5], argv[6]});
#endif
  std::fprintf(stderr,
               "usage: %s run <plugin> <report>\n"
               "       %s compare <report> <report> <tolerance>\n",
               argv[0], argv[0]);
  return 2;
}
