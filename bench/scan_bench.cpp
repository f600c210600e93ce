// SPDX-License-Identifier: GPL-3.0-or-later
// What a DAW's scan of a plug-in costs, in each format, for ZEFT and for a
// peer with an editor (ZamCompX2, Debian's zam-plugins), in one run: load
// the library, make an instance, read its description, parameters and
// texts, ask its editor's size, close it and unload the library. LV2 keeps
// description and parameters in its Turtle, which hosts parse without the
// binary, so its round is the binary's part: load, instantiate, the UI's
// descriptor, clean up, unload. The file cache is warm after the first
// round. Run with repetitions and interleaving (`make bench` does) and read
// the minimum.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "host/plugin_host.h"

namespace {

constexpr const char* kPeerVst2 = "/usr/lib/vst/ZamCompX2-vst.so";
constexpr const char* kPeerVst3 = "/usr/lib/vst3/ZamCompX2.vst3";
constexpr const char* kPeerLv2Plugin = "/usr/lib/lv2/ZamCompX2.lv2/ZamCompX2_dsp.so";
constexpr const char* kPeerLv2Ui = "/usr/lib/lv2/ZamCompX2.lv2/ZamCompX2_ui.so";
constexpr const char* kPeerLv2Uri = "urn:zamaudio:ZamCompX2";

// VST 2.4, and VST3 through zeft-host's VST 2.4 view of it, which reads
// the controller's parameters and asks the view for its size.
void ScanVst(benchmark::State& state, const char* path) {
  if (!std::filesystem::exists(path)) {
    state.SkipWithError("not installed (scripts/install-deps.sh bench)");
    return;
  }
  for (auto _ : state) {
    host::Plugin plugin(path);
    benchmark::DoNotOptimize(plugin.EffectName());
    benchmark::DoNotOptimize(plugin.VendorString());
    benchmark::DoNotOptimize(plugin.ProductString());
    const VstInt32 parameters = plugin.effect().numParams;
    for (VstInt32 i = 0; i < parameters; ++i) {
      for (const VstInt32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
        char text[256] = {};
        plugin.Dispatch(opcode, i, 0, text);
        benchmark::DoNotOptimize(text);
      }
    }
    ERect* rect = nullptr;
    plugin.Dispatch(effEditGetRect, 0, 0, &rect);
    benchmark::DoNotOptimize(rect);
  }
}

class UridMap {
 public:
  const LV2_Feature* feature() const { return &feature_; }
  LV2_URID Map(const char* uri) {
    return ids_.emplace(uri, static_cast<LV2_URID>(ids_.size() + 1)).first->second;
  }

 private:
  static LV2_URID MapEntry(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<UridMap*>(handle)->Map(uri);
  }
  std::map<std::string, LV2_URID> ids_;
  LV2_URID_Map map_{this, &UridMap::MapEntry};
  LV2_Feature feature_{LV2_URID__map, &map_};
};

void* Load(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }

template <typename Entry>
Entry Symbol(void* library, const char* name) {
  return reinterpret_cast<Entry>(dlsym(library, name));
}

// The binary's part of a scan; false when something is missing.
bool ScanLv2Once(const char* pluginBinary, const char* uiBinary, const char* uri, UridMap& map) {
  void* library = Load(pluginBinary);
  if (library == nullptr) return false;
  const auto entry = Symbol<const LV2_Descriptor* (*)(std::uint32_t)>(library, "lv2_descriptor");
  const LV2_Descriptor* descriptor = nullptr;
  for (std::uint32_t i = 0; entry != nullptr && (descriptor = entry(i)) != nullptr; ++i) {
    if (std::strcmp(descriptor->URI, uri) == 0) break;
  }
  bool found = descriptor != nullptr;
  if (found) {
    const std::int32_t block = 512;
    const float rate = 48000.0f;
    const LV2_Options_Option options[] = {
        {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_BUF_SIZE__maxBlockLength), sizeof block,
         map.Map(LV2_ATOM__Int), &block},
        {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_BUF_SIZE__nominalBlockLength), sizeof block,
         map.Map(LV2_ATOM__Int), &block},
        {LV2_OPTIONS_INSTANCE, 0, map.Map(LV2_PARAMETERS__sampleRate), sizeof rate,
         map.Map(LV2_ATOM__Float), &rate},
        {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
    const LV2_Feature* features[] = {map.feature(), &optionsFeature, nullptr};
    LV2_Handle handle = descriptor->instantiate(descriptor, rate, "", features);
    found = handle != nullptr;
    if (found) descriptor->cleanup(handle);
  }
  void* ui = std::strcmp(uiBinary, pluginBinary) == 0 ? library : Load(uiBinary);
  const auto uiEntry = ui == nullptr ? nullptr : Symbol<const LV2UI_Descriptor* (*)(std::uint32_t)>(
                                                     ui, "lv2ui_descriptor");
  found = found && uiEntry != nullptr && uiEntry(0) != nullptr;
  if (ui != nullptr && ui != library) dlclose(ui);
  dlclose(library);
  return found;
}

void ScanLv2(benchmark::State& state, const char* pluginBinary, const char* uiBinary,
             const char* uri) {
  UridMap map;
  for (auto _ : state) {
    if (!ScanLv2Once(pluginBinary, uiBinary, uri, map)) {
      state.SkipWithError("no such LV2 plug-in (scripts/install-deps.sh bench)");
      return;
    }
  }
}

double Fastest(const std::vector<double>& runs) {
  double fastest = runs.empty() ? 0.0 : runs.front();
  for (const double run : runs) fastest = std::min(fastest, run);
  return fastest;
}

void Register() {
  const auto add = [](const char* name, auto&& run) {
    benchmark::RegisterBenchmark(name, run)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20)
        ->Repetitions(5)
        ->ComputeStatistics("min", Fastest);
  };
  add("Scan/ZEFT_vst2", [](benchmark::State& s) { ScanVst(s, ZEFT_VST2_PATH); });
  add("Scan/ZamCompX2_vst2", [](benchmark::State& s) { ScanVst(s, kPeerVst2); });
  add("Scan/ZEFT_vst3", [](benchmark::State& s) { ScanVst(s, ZEFT_VST3_PATH); });
  add("Scan/ZamCompX2_vst3", [](benchmark::State& s) { ScanVst(s, kPeerVst3); });
  add("Scan/ZEFT_lv2",
      [](benchmark::State& s) { ScanLv2(s, ZEFT_LV2_PATH, ZEFT_LV2_PATH, "urn:zeft:ZEFT"); });
  add("Scan/ZamCompX2_lv2",
      [](benchmark::State& s) { ScanLv2(s, kPeerLv2Plugin, kPeerLv2Ui, kPeerLv2Uri); });
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
