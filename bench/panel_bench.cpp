// SPDX-License-Identifier: GPL-3.0-or-later
// One full redraw of ZEFT's editor, off screen: the frame paints its view,
// which runs the panel's drawing section (panel, needle, readout, four
// knobs, lamp, button, build label), with the options page closed and open,
// at 1x and at the 1.5x and 2x of screens of high density; and the first
// draw of an editor at each scale, when its artwork is decoded, with the
// memory the process then holds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>

#include "effect/quon_effect.h"
#include "gui/editor_scale.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/image_cache.h"
#include "gui/vest_editor.h"
#include "plugin/cvest.h"
#include "plugin/host_services.h"
#include "plugin/zeft_plugin.h"

namespace {

VstIntPtr QuietHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  return opcode == audioMasterVersion ? 2400 : 0;
}

class OpenEditor {
 public:
  explicit OpenEditor(float scale) : effect_(CreateZeftPlugin(QuietHost)) {
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, nullptr, 48000.0f);
    Dispatch(effMainsChanged, 1);
    effect_->dispatcher(effect_, effVendorSpecific, kScaleRequestIndex, kScaleRequestValue, nullptr,
                        scale);
    Dispatch(effEditOpen);
    // Gain reduction and a working ceiling, so the needle, the readout and
    // the lamp all draw something.
    Leveler().state.meterGain = 0.5;
    Leveler().state.ceiling = 2;
  }
  ~OpenEditor() {
    Dispatch(effEditClose);
    Dispatch(effClose);
  }
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;

  TQuonEffect& Leveler() const {
    return *static_cast<TQuonEffect*>(VeST_GetRuntime(Plugin()));
  }
  const CPixelBuffer& Redraw() const {
    return static_cast<CVeSTEditor*>(Plugin()->getEditor())->getFrame()->render();
  }

 private:
  CVeST* Plugin() const { return static_cast<CVeST*>(effect_->object); }
  void Dispatch(VstInt32 opcode, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0) const {
    effect_->dispatcher(effect_, opcode, 0, value, ptr, opt);
  }

  AEffect* effect_;
};

void Redraw(benchmark::State& state, bool optionsOpen, float scale) {
  OpenEditor editor(scale);
  editor.Leveler().panel.optionsOpen = optionsOpen ? 1 : 0;
  editor.Redraw();  // images are decoded on the first draw only
  for (auto _ : state) benchmark::DoNotOptimize(editor.Redraw().data());
}

// The process's resident memory in megabytes.
double ResidentMegabytes() {
  long size = 0, pages = 0;  // statm: total pages, then resident pages
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &size, &pages) != 2) pages = 0;
    std::fclose(statm);
  }
  return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

// What a user waits for when the editor opens at a scale: the plug-in's
// editor opened and drawn once, its artwork decoded. Counters: the pictures
// every editor of the process shares, and the process's resident memory,
// with the editor open. Run one scale per process for a clean resident
// figure (--benchmark_filter=FirstDraw/At2x).
void FirstDraw(benchmark::State& state, float scale) {
  for (auto _ : state) {
    OpenEditor editor(scale);
    benchmark::DoNotOptimize(editor.Redraw().data());
    state.PauseTiming();
    state.counters["images_MB"] = static_cast<double>(SharedImageBytes()) / 1e6;
    state.counters["resident_MB"] = ResidentMegabytes();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(FirstDraw, At1x, 1.0f)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FirstDraw, At1_5x, 1.5f)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(FirstDraw, At2x, 2.0f)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_CAPTURE(Redraw, OptionsClosed, false, 1.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Redraw, OptionsOpen, true, 1.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Redraw, OptionsClosedAt1_5x, false, 1.5f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Redraw, OptionsOpenAt1_5x, true, 1.5f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Redraw, OptionsClosedAt2x, false, 2.0f)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Redraw, OptionsOpenAt2x, true, 2.0f)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
