// SPDX-License-Identifier: GPL-3.0-or-later
// The reference counting and interface lookup every VST3 object shares.
// A plug-in's objects are deleted when their last reference goes; a host's
// objects (HostObject) are members of the host's own and live as long as
// they do, their count kept only as the interface asks.
#pragma once

#include <atomic>

#include "formats/vst3/interface/base.h"

namespace vst3 {

template <bool kDeleteWhenUnused, typename First, typename... Rest>
class ComObject : public First, public Rest... {
 public:
  tresult VST3_API queryInterface(const TUID iid, void** object) override {
    if (object == nullptr) return kInvalidArgument;
    *object = nullptr;
    if (SameUid(iid, FUnknown::iid)) {
      *object = static_cast<First*>(this);
    } else {
      (Match<First>(iid, object) || ... || Match<Rest>(iid, object));
    }
    if (*object == nullptr) return kNoInterface;
    addRef();
    return kResultOk;
  }
  uint32 VST3_API addRef() override { return ++references_; }
  uint32 VST3_API release() override {
    const uint32 left = --references_;
    if constexpr (kDeleteWhenUnused) {
      if (left == 0) delete this;
    }
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

  // Answers an interface the class derives from through one of its listed
  // interfaces (IPluginBase through IComponent, say).
  template <typename Interface, typename Through>
  bool Alias(const char* iid, void** object) {
    if (object == nullptr || !SameUid(iid, Interface::iid)) return false;
    *object = static_cast<Interface*>(static_cast<Through*>(this));
    addRef();
    return true;
  }

 private:
  template <typename Interface>
  bool Match(const char* iid, void** object) {
    if (!SameUid(iid, Interface::iid)) return false;
    *object = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<uint32> references_{1};
};

template <typename... Interfaces>
using PluginObject = ComObject<true, Interfaces...>;
template <typename... Interfaces>
using HostObject = ComObject<false, Interfaces...>;

}  // namespace vst3
