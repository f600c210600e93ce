// SPDX-License-Identifier: GPL-3.0-or-later
// How long a user waits for ZEFT's editor: from effEditOpen in a host's X11
// window to the first frame painted (the open and the first idle, which
// paints), in a fresh process where no editor has opened yet, at 1x, 1.5x
// and 2x (the host's 'PreS'); then a second open in the same process. With
// it, the resident memory the first open adds, and what is left of that
// once the editor has closed. The plug-in is loaded from its library as a
// host loads it, so any build of it can be measured:
//   editor_open_bench [PLUGIN.so] [RUNS]
// Each run is a child process; the scales take turns, and the table gives
// the fastest run of each. Needs DISPLAY (tests/gui/with_xvfb.sh).
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/editor_scale.h"
#include "plugin/vst/aeffect.h"
#include "support/x11_host_window.h"

namespace {

constexpr int kDefaultRuns = 5;
constexpr float kScales[] = {1.0f, 1.5f, 2.0f};

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

double ResidentMegabytes() {
  long size = 0, pages = 0;  // statm: total pages, then resident pages
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2) pages = 0;
    std::fclose(statm);
  }
  return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

struct Figures {
  double firstMs = 0;
  double laterMs = 0;
  double grownMb = 0;  // resident memory the first open added
  double keptMb = 0;   // of that, what is still held after the close
};

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

double OpenAndPaintMs(AEffect* effect, const X11HostWindow& host) {
  const auto start = std::chrono::steady_clock::now();
  Dispatch(effect, effEditOpen, 0, 0, host.handle());
  Dispatch(effect, effEditIdle);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One child's measurement; false when the plug-in or the display is missing.
bool Measure(const char* path, float scale, Figures& figures) {
  X11HostWindow host(1200, 1080, 0);
  if (host.display() == nullptr) return false;
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  using Entry = AEffect* (*)(audioMasterCallback);
  const auto entry = reinterpret_cast<Entry>(dlsym(library, "VSTPluginMain"));
  AEffect* effect = entry != nullptr ? entry(QuietHost) : nullptr;
  if (effect == nullptr) return false;
  Dispatch(effect, effOpen);
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(effect, effMainsChanged, 0, 1);
  Dispatch(effect, effVendorSpecific, kScaleRequestIndex, kScaleRequestValue, nullptr, scale);
  ERect* rect = nullptr;
  Dispatch(effect, effEditGetRect, 0, 0, &rect);
  const double before = ResidentMegabytes();
  figures.firstMs = OpenAndPaintMs(effect, host);
  figures.grownMb = ResidentMegabytes() - before;
  Dispatch(effect, effEditClose);
  figures.keptMb = ResidentMegabytes() - before;
  figures.laterMs = OpenAndPaintMs(effect, host);
  Dispatch(effect, effEditClose);
  Dispatch(effect, effClose);
  return true;
}

// Runs Measure in a child process, the figures coming back through a pipe.
bool MeasureInChild(const char* path, float scale, Figures& figures) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Figures measured;
    const bool done = Measure(path, scale, measured);
    const bool written = done && write(channel[1], &measured, sizeof measured) == sizeof measured;
    _exit(written ? 0 : 1);
  }
  close(channel[1]);
  const bool read = child > 0 && ::read(channel[0], &figures, sizeof figures) == sizeof figures;
  close(channel[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : ZEFT_VST2_PATH;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : kDefaultRuns;
  std::vector<Figures> best(std::size(kScales));
  for (int run = 0; run < runs; ++run) {
    for (std::size_t s = 0; s < std::size(kScales); ++s) {
      Figures figures;
      if (!MeasureInChild(path, kScales[s], figures)) {
        std::fprintf(stderr, "no editor opened (%s; DISPLAY set?)\n", path);
        return 1;
      }
      Figures& kept = best[s];
      if (run == 0 || figures.firstMs < kept.firstMs) kept.firstMs = figures.firstMs;
      if (run == 0 || figures.laterMs < kept.laterMs) kept.laterMs = figures.laterMs;
      if (run == 0 || figures.grownMb < kept.grownMb) kept.grownMb = figures.grownMb;
      if (run == 0 || figures.keptMb < kept.keptMb) kept.keptMb = figures.keptMb;
    }
  }
  std::printf("%s, fastest of %d runs\n%-6s %14s %14s %16s %16s\n", path, runs, "scale",
              "first open ms", "later open ms", "first adds MB", "kept closed MB");
  for (std::size_t s = 0; s < std::size(kScales); ++s) {
    std::printf("%-6.1f %14.1f %14.1f %16.1f %16.1f\n", kScales[s], best[s].firstMs,
                best[s].laterMs, best[s].grownMb, best[s].keptMb);
  }
  return 0;
}
