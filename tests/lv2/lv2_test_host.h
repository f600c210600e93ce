// SPDX-License-Identifier: GPL-3.0-or-later
// A small LV2 host for tests: loads the built bundle's binary, maps URIs,
// runs the plug-in on buffers of its own, saves and restores its state
// through the state interface, and instantiates the UI in a given parent
// window.
#pragma once

#include <dlfcn.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lv2test {

// Ports 0 and 1 are the inputs and 2 and 3 are the outputs, so the five controls take ports 4 to
// 8.
inline constexpr std::uint32_t kControls = 5;
inline constexpr std::uint32_t kFirstControl = 4;
// This is the single state key that the plug-in saves and the tests look for.
inline constexpr const char* kChunkUri = "urn:zeft:ZEFT#chunk";

class UridMap {
 public:
  UridMap() : feature_{LV2_URID__map, &map_} {}
  // Each new URI gets the map's size plus one, so ids start at 1 and 0 is never handed out; a
  // repeated URI keeps its first id, because emplace does not overwrite (for example "a" gives 1,
  // "b" gives 2, "a" again gives 1).
  LV2_URID Map(const char* uri) {
    auto [entry, added] = ids_.emplace(uri, static_cast<LV2_URID>(ids_.size() + 1));
    return entry->second;
  }
  const LV2_Feature* feature() const { return &feature_; }

 private:
  // The plug-in calls this through map_, whose handle is this UridMap.
  static LV2_URID MapEntry(LV2_URID_Map_Handle handle, const char* uri) {
    return static_cast<UridMap*>(handle)->Map(uri);
  }
  std::map<std::string, LV2_URID> ids_;
  LV2_URID_Map map_{this, &UridMap::MapEntry};
  // The feature points at map_, which in turn points at this object.
  LV2_Feature feature_;
};

// The bundle's binary, loaded once per test program.
class Bundle {
 public:
  // RTLD_NOW resolves every symbol at load time, so a missing symbol fails here with dlerror's
  // text rather than later.
  explicit Bundle(const std::string& binary) : library_(dlopen(binary.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) throw std::runtime_error(dlerror());
    using PluginEntry = const LV2_Descriptor* (*)(std::uint32_t);
    using UiEntry = const LV2UI_Descriptor* (*)(std::uint32_t);
    // Only descriptor index 0 is used, for both the plug-in and its UI.
    plugin = reinterpret_cast<PluginEntry>(dlsym(library_, "lv2_descriptor"))(0);
    ui = reinterpret_cast<UiEntry>(dlsym(library_, "lv2ui_descriptor"))(0);
  }
  // Both descriptors point into the library and become invalid once it is closed.
  ~Bundle() { dlclose(library_); }
  Bundle(const Bundle&) = delete;
  Bundle& operator=(const Bundle&) = delete;

  const LV2_Descriptor* plugin = nullptr;
  const LV2UI_Descriptor* ui = nullptr;

 private:
  void* library_;
};

struct StoredProperty {
  std::uint32_t key = 0;
  std::uint32_t type = 0;
  std::uint32_t flags = 0;
  std::vector<std::uint8_t> value;
};

class Instance {
 public:
  // This is the capacity of each buffer, so frames passed to Run must not exceed it.
  static constexpr std::uint32_t kMaxFrames = 1024;

  Instance(const Bundle& bundle, UridMap& map, double rate = 48000.0)
      : descriptor_(bundle.plugin), map_(map) {
    const LV2_Feature* features[] = {map.feature(), nullptr};
    handle_ = descriptor_->instantiate(descriptor_, rate, "", features);
    if (handle_ == nullptr) throw std::runtime_error("no instance");
    for (std::uint32_t c = 0; c < 2; ++c) {
      descriptor_->connect_port(handle_, c, in[c].data());
      descriptor_->connect_port(handle_, 2 + c, out[c].data());
    }
    for (std::uint32_t i = 0; i < kControls; ++i) {
      descriptor_->connect_port(handle_, kFirstControl + i, &controls[i]);
    }
    // The ports are connected before activate, so run() can be called as soon as construction
    // ends.
    descriptor_->activate(handle_);
  }
  ~Instance() {
    // deactivate comes before cleanup, undoing the steps of the constructor in reverse order.
    descriptor_->deactivate(handle_);
    descriptor_->cleanup(handle_);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  LV2_Handle handle() const { return handle_; }
  // The plug-in reads in and controls and writes out directly; these buffers are members and are
  // not copied.
  void Run(std::uint32_t frames) { descriptor_->run(handle_, frames); }

  std::vector<StoredProperty> Save() {
    std::vector<StoredProperty> stored;
    const LV2_Feature* features[] = {map_.feature(), nullptr};
    // Store appends each property in the order the plug-in saves them, and any failing status
    // throws.
    const LV2_State_Status status = State().save(handle_, &Store, &stored, 0, features);
    if (status != LV2_STATE_SUCCESS) throw std::runtime_error("state save failed");
    return stored;
  }

  LV2_State_Status Restore(const std::vector<StoredProperty>& stored) {
    const LV2_Feature* features[] = {map_.feature(), nullptr};
    // The const_cast is needed only because the state handle is void*; Retrieve only reads the
    // vector.
    return State().restore(handle_, &Retrieve, const_cast<std::vector<StoredProperty>*>(&stored), 0,
                           features);
  }

  std::array<std::array<float, kMaxFrames>, 2> in{};
  std::array<std::array<float, kMaxFrames>, 2> out{};
  // The host's defaults, as the Turtle gives them.
  std::array<float, kControls> controls{0.0f, 0.0f, 5.0f, 10.0f, 1.0f};

 private:
  const LV2_State_Interface& State() const {
    return *static_cast<const LV2_State_Interface*>(descriptor_->extension_data(LV2_STATE__interface));
  }
  // The bytes are copied into the vector, so the saved property no longer depends on the plug-in's
  // buffer.
  static LV2_State_Status Store(LV2_State_Handle handle, std::uint32_t key, const void* value,
                                std::size_t size, std::uint32_t type, std::uint32_t flags) {
    const auto* bytes = static_cast<const std::uint8_t*>(value);
    static_cast<std::vector<StoredProperty>*>(handle)->push_back(
        {key, type, flags, std::vector<std::uint8_t>(bytes, bytes + size)});
    return LV2_STATE_SUCCESS;
  }
  static const void* Retrieve(LV2_State_Handle handle, std::uint32_t key, std::size_t* size,
                              std::uint32_t* type, std::uint32_t* flags) {
    // The first property with a matching key wins; the returned pointer is valid as long as the
    // caller's vector lives.
    for (const StoredProperty& p : *static_cast<const std::vector<StoredProperty>*>(handle)) {
      if (p.key != key) continue;
      *size = p.value.size();
      *type = p.type;
      *flags = p.flags;
      return p.value.data();
    }
    // A missing key returns null, which the plug-in reports as a missing property.
    return nullptr;
  }

  // This descriptor is borrowed from the Bundle, which must outlive the instance, as must map_.
  const LV2_Descriptor* descriptor_;
  UridMap& map_;
  LV2_Handle handle_ = nullptr;
};

}  // namespace lv2test
