// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 bundle's binary: the plug-in's and the UI's descriptors. Every
// function a host reaches catches everything and gives the neutral answer.
#include <lv2/core/lv2.h>
#include <lv2/ui/ui.h>

#include <cstring>

#include "formats/lv2/lv2_plugin.h"
#include "formats/lv2/lv2_ports.h"
#include "formats/lv2/lv2_state.h"
#include "formats/lv2/lv2_ui.h"
#include "plugin/guarded.h"

namespace formats::lv2 {
namespace {

// The handle is the Lv2Plugin that Instantiate released from its unique_ptr; Cleanup takes it back
// by deleting it.
Lv2Plugin& PluginOf(LV2_Handle handle) { return *static_cast<Lv2Plugin*>(handle); }
Lv2Ui& UiOf(LV2UI_Handle handle) { return *static_cast<Lv2Ui*>(handle); }

// Null both when ZEFT cannot be made and when Create throws; the bundle path goes unused.
LV2_Handle Instantiate(const LV2_Descriptor*, double rate, const char*,
                       const LV2_Feature* const* features) noexcept {
  return Guarded<LV2_Handle>(nullptr,
                             [&] { return Lv2Plugin::Create(rate, features).release(); });
}

// Not wrapped in Guarded, because Lv2Plugin::ConnectPort is noexcept itself.
void ConnectPort(LV2_Handle handle, std::uint32_t port, void* data) noexcept {
  PluginOf(handle).ConnectPort(port, data);
}

// Each activation starts the signal history afresh, while the settings stay.
void Activate(LV2_Handle handle) noexcept {
  Guarded([&] {
    PluginOf(handle).Activate();
  });
}

// Called on the audio thread; control port changes are applied before the block is processed.
void Run(LV2_Handle handle, std::uint32_t frames) noexcept { PluginOf(handle).Run(frames); }

void Deactivate(LV2_Handle handle) noexcept {
  Guarded([&] {
    PluginOf(handle).Deactivate();
  });
}

// Takes back ownership of the Lv2Plugin that Instantiate released.
void Cleanup(LV2_Handle handle) noexcept {
  Guarded([&] {
    delete &PluginOf(handle);
  });
}

// Only the state interface is offered; any other URI gets null.
const void* ExtensionData(const char* uri) noexcept {
  return std::strcmp(uri, LV2_STATE__interface) == 0 ? &kStateInterface : nullptr;
}

// The members follow LV2_Descriptor's order: URI, instantiate, connect_port, activate, run,
// deactivate, cleanup, extension_data.
const LV2_Descriptor kPluginDescriptor = {
    kPluginUri, Instantiate, ConnectPort, Activate, Run, Deactivate, Cleanup, ExtensionData,
};

LV2UI_Handle InstantiateUi(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                           LV2UI_Write_Function write, LV2UI_Controller controller,
                           LV2UI_Widget* widget, const LV2_Feature* const* features) noexcept {
  // A request for any other plug-in's UI is refused before anything is made.
  if (pluginUri == nullptr || std::strcmp(pluginUri, kPluginUri) != 0) return nullptr;
  return Guarded<LV2UI_Handle>(nullptr, [&] {
    // Create receives the host's write function and controller for sending port values, and the
    // widget pointer it must fill.
    return Lv2Ui::Create(write, controller, features, widget).release();
  });
}

void CleanupUi(LV2UI_Handle handle) noexcept {
  Guarded([&] {
    delete &UiOf(handle);
  });
}

void PortEvent(LV2UI_Handle handle, std::uint32_t port, std::uint32_t size, std::uint32_t format,
               const void* buffer) noexcept {
  Guarded([&] {
    UiOf(handle).PortEvent(port, size, format, buffer);
  });
}

// LV2 reads a nonzero idle result as a UI that has closed, so 0 is returned even when Idle throws.
int Idle(LV2UI_Handle handle) noexcept {
  return Guarded(0, [&] {
    UiOf(handle).Idle();
    return 0;
  });
}

const LV2UI_Idle_Interface kIdleInterface = {Idle};

// The UI publishes no option of its own.
std::uint32_t GetUiOptions(LV2UI_Handle, LV2_Options_Option*) noexcept {
  return LV2_OPTIONS_ERR_BAD_KEY;
}

// An exception gives LV2_OPTIONS_ERR_UNKNOWN; otherwise Lv2Ui decides the status.
std::uint32_t SetUiOptions(LV2UI_Handle handle, const LV2_Options_Option* options) noexcept {
  return Guarded<std::uint32_t>(LV2_OPTIONS_ERR_UNKNOWN,
                                [&] { return UiOf(handle).SetOptions(options); });
}

const LV2_Options_Interface kUiOptionsInterface = {GetUiOptions, SetUiOptions};

// Hosts may ask for the idle and options interfaces; any other URI gets null.
const void* UiExtensionData(const char* uri) noexcept {
  if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdleInterface;
  if (std::strcmp(uri, LV2_OPTIONS__interface) == 0) return &kUiOptionsInterface;
  return nullptr;
}

const LV2UI_Descriptor kUiDescriptor = {
    kUiUri, InstantiateUi, CleanupUi, PortEvent, UiExtensionData,
};

}  // namespace
}  // namespace formats::lv2

// The binary holds one plug-in, so index 0 gives its descriptor and any higher index ends the
// host's enumeration with null.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(std::uint32_t index) {
  return index == 0 ? &formats::lv2::kPluginDescriptor : nullptr;
}

// The same applies to the single UI.
extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
  return index == 0 ? &formats::lv2::kUiDescriptor : nullptr;
}
