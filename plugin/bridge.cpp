// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/bridge.h"

#include <memory>

#include "gui/vest_editor.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"
#include "plugin/host_services.h"
#include "plugin/text_copy.h"
#include "runtime/quon.h"

namespace {

constexpr int kEditorWidth = 400;
constexpr int kEditorHeight = 360;

// Each entry below dereferences this unchecked: CVeST's constructor stores the runtime before it
// calls OnCreate, and its destructor clears it only after OnDestroy returns.
TQuon& Runtime(CVeST* host) noexcept { return *VeST_GetRuntime(host); }

// Runs from CVeST's constructor before anything else reaches the runtime. Inputs and outputs both
// take ChannelCount, and chunk programs make the host save state through GetChunk and SetChunk.
// CreatePlugin later checks whether the editor made here exists.
void OnCreate(CVeST* host) noexcept {
  const TQuon& runtime = Runtime(host);
  VeST_SetNumInputs(host, runtime.ChannelCount);
  VeST_SetNumOutputs(host, runtime.ChannelCount);
  VeST_SetUniqueID(host, runtime.UniqueId);
  VeST_CreateEditor(host, kEditorWidth, kEditorHeight);
  VeST_SetProgramsAreChunks(host, true);
}

// Entries that run hooks or code which allocates do so in the guard
// (plugin/guarded.h): one that fails does nothing, or answers 0 or no chunk.

void OnDestroy(CVeST* host) noexcept { delete VeST_GetRuntime(host); }
// Pending slider changes are reset before the open hook runs; CVeST::open has already marked the
// object as not resumed.
void OnOpen(CVeST* host) noexcept {
  Runtime(host).ResetSliderChanges();
  Guarded([&] { Runtime(host).DoOpen(); });
}

// Between resume and suspend the audio thread applies slider changes at the
// start of each block (runtime/slider_change_path.h). A suspend applies what
// no block took, so that nothing waits for the blocks after a later open.
void OnSuspend(CVeST* host) noexcept {
  // Processing goes off first and the suspend hook runs last, so DoSuspend sees the sliders with
  // every pending change applied. CVeST's RestartIfAsked also calls this entry, followed by
  // OnResume.
  Runtime(host).SetProcessing(false);
  Runtime(host).ApplySliderChangesNow();
  Guarded([&] { Runtime(host).DoSuspend(); });
}

// This is OnSuspend's order reversed: the resume hook finishes before processing is marked on, so
// processing is reported only once DoResume is done.
void OnResume(CVeST* host) noexcept {
  Guarded([&] { Runtime(host).DoResume(); });
  Runtime(host).SetProcessing(true);
}
// The editor's idle also applies a change whose block never came (a host
// that stopped processing), so the panel follows the host.
void OnIdle(CVeST* host) noexcept {
  // Applied before DoIdle, so the idle hook sees the slider values the panel will show.
  Runtime(host).ApplySliderChangesIfAudioPaused();
  Guarded([&] { Runtime(host).DoIdle(); });
}
void OnClose(CVeST* host) noexcept { Guarded([&] { Runtime(host).DoClose(); }); }
void OnDraw(CVeST* host, double, double) noexcept { Guarded([&] { Runtime(host).DoGfx(); }); }

void OnMouseDown(CVeST* host, double x, double y, std::int32_t buttons) noexcept {
  Runtime(host).OnMouseDown(x, y, buttons);
}

void OnMouseUp(CVeST* host, double x, double y, std::int32_t buttons) noexcept {
  Runtime(host).OnMouseUp(x, y, buttons);
}

void OnMouseMove(CVeST* host, double x, double y, std::int32_t buttons) noexcept {
  Runtime(host).OnMouseMove(x, y, buttons);
}

// Only where the effect uses the wheel does it reach the runtime; elsewhere
// the host's window gets it.
bool OnMouseWheel(CVeST* host, double x, double y, double notches, std::int32_t buttons) noexcept {
  // A throw from DoWheelTarget counts as no target, so the wheel goes to the host's window; true
  // tells the caller the runtime took it.
  TQuon& runtime = Runtime(host);
  if (!Guarded(false, [&] { return runtime.DoWheelTarget(x, y); })) return false;
  runtime.OnMouseWheel(x, y, notches, buttons);
  return true;
}

void OnEditorClose(CVeST* host) noexcept { Guarded([&] { Runtime(host).DoEditorClose(); }); }

std::int32_t GetVendorVersion(CVeST* host) noexcept { return Runtime(host).VendorVersion; }

// Always true, even when the runtime's string is empty; the getters below copy the same way, each
// bounded by its own length constant.
bool GetVendorString(CVeST* host, char* text) noexcept {
  CopyText(text, Runtime(host).VendorString, kVstMaxVendorStrLen - 1);
  return true;
}

bool GetProductString(CVeST* host, char* text) noexcept {
  CopyText(text, Runtime(host).ProductString, kVstMaxProductStrLen - 1);
  return true;
}

bool GetEffectName(CVeST* host, char* text) noexcept {
  CopyText(text, Runtime(host).EffectName, kVstMaxEffectNameLen - 1);
  return true;
}

bool GetProgramName(CVeST* host, char* text) noexcept {
  CopyText(text, Runtime(host).ProgramName, kVstMaxProgNameLen - 1);
  return true;
}

// A null name is ignored and the current one kept.
void SetProgramName(CVeST* host, const char* text) noexcept {
  if (text != nullptr) Guarded([&] { Runtime(host).ProgramName = text; });
}

bool GetProgramNameIndexed(CVeST*, std::int32_t, std::int32_t, char*) noexcept { return false; }

// Answers in double; CVeST::getParameter narrows it to float for the host, and SetParameter below
// gets the host's float widened.
double GetParameter(CVeST* host, std::int32_t index) noexcept {
  return Runtime(host).GetParameter(index);
}

void SetParameter(CVeST* host, std::int32_t index, double value) noexcept {
  Guarded([&] { Runtime(host).SetParameter(index, value); });
}

void GetParameterName(CVeST* host, std::int32_t index, char* text) noexcept {
  // CVeST clears the first byte of text before calling, so a throw here leaves the host an empty
  // string.
  Guarded([&] { CopyText(text, Runtime(host).GetParameterName(index), kVstMaxParamStrLen); });
}

void GetParameterLabel(CVeST* host, std::int32_t index, char* text) noexcept {
  Guarded([&] { CopyText(text, Runtime(host).GetParameterLabel(index), kVstMaxParamStrLen); });
}

void GetParameterDisplay(CVeST* host, std::int32_t index, char* text) noexcept {
  Guarded([&] { CopyText(text, Runtime(host).GetParameterDisplay(index), kVstMaxParamStrLen); });
}

void ProcessReplacing(CVeST* host, float** inputs, float** outputs, std::int32_t frames) noexcept {
  // CVeST calls this only after RestartIfAsked, so a restart asked for by a rate or block size
  // change is done before this block.
  Runtime(host).ProcessReplacing(inputs, outputs, frames);
}

void ProcessDoubleReplacing(CVeST* host, double** inputs, double** outputs,
                            std::int32_t frames) noexcept {
  Runtime(host).ProcessDoubleReplacing(inputs, outputs, frames);
}

std::int32_t GetChunk(CVeST* host, void** data, std::uint8_t isPreset) noexcept {
  // Answers 0 when the body throws; isPreset arrives as the byte CVeST made from the host's bool.
  return Guarded(0, [&] { return Runtime(host).DoGetChunk(data, isPreset); });
}

std::int32_t SetChunk(CVeST* host, void* data, std::int32_t byteSize,
                      std::uint8_t isPreset) noexcept {
  return Guarded(0, [&] { return Runtime(host).DoSetChunk(data, byteSize, isPreset); });
}

}  // namespace

VeSTCallbacks MakeVeSTCallbacks() noexcept {
  // Value-initialised, so any entry not assigned below stays null, and CVeST's Call then gives 0
  // or does nothing for it.
  VeSTCallbacks table{};
  table.OnCreate = OnCreate;
  table.OnDestroy = OnDestroy;
  table.OnOpen = OnOpen;
  table.OnSuspend = OnSuspend;
  table.OnResume = OnResume;
  table.OnIdle = OnIdle;
  table.OnClose = OnClose;
  table.OnDraw = OnDraw;
  table.OnMouseDown = OnMouseDown;
  table.OnMouseUp = OnMouseUp;
  table.OnMouseMove = OnMouseMove;
  table.OnMouseWheel = OnMouseWheel;
  table.OnEditorClose = OnEditorClose;
  table.GetVendorVersion = GetVendorVersion;
  table.GetVendorString = GetVendorString;
  table.GetProductString = GetProductString;
  table.GetEffectName = GetEffectName;
  table.GetProgramName = GetProgramName;
  table.SetProgramName = SetProgramName;
  table.GetProgramNameIndexed = GetProgramNameIndexed;
  table.GetParameter = GetParameter;
  table.SetParameter = SetParameter;
  table.GetParameterName = GetParameterName;
  table.GetParameterLabel = GetParameterLabel;
  table.GetParameterDisplay = GetParameterDisplay;
  table.ProcessReplacing = ProcessReplacing;
  table.ProcessDoubleReplacing = ProcessDoubleReplacing;
  table.GetChunk = GetChunk;
  table.SetChunk = SetChunk;
  return table;
}

AEffect* CreatePlugin(TQuon* effect, audioMasterCallback audioMaster) noexcept {
  // Ownership is taken at once so that every failing return below frees the effect: a null host
  // callback, a host answering 0 to the version query, or a throw from the allocation in Create.
  std::unique_ptr<TQuon> owned(effect);
  if (owned == nullptr) return nullptr;
  return Guarded<AEffect*>(nullptr, [&]() -> AEffect* {
    // The host sees one parameter per slider, and the plug-in object has one program.
    const auto parameters = static_cast<VstInt32>(owned->Sliders.size());
    CVeST* plugin = CVeST::Create(owned.get(), MakeVeSTCallbacks(), audioMaster, 1, parameters);
    if (plugin == nullptr) return nullptr;
    // From here the plug-in object owns the effect: its destructor calls OnDestroy, which deletes
    // the runtime.
    owned.release()->SetHost(plugin);
    // OnCreate makes the editor; a plug-in object without it (memory ran
    // short) is not handed out half made.
    if (plugin->getEditor() == nullptr) {
      // Deleting runs ~CVeST, whose OnDestroy deletes the effect as well, so neither leaks.
      delete plugin;
      return nullptr;
    }
    return plugin->getAeffect();
  });
}
