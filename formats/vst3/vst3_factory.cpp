// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/vst3/vst3_factory.h"

#include <cstring>
#include <new>

#include "formats/vst3/utf16.h"
#include "formats/vst3/vst3_effect.h"
#include "formats/vst3/zeft_class.h"

#ifndef ZEFT_VERSION
#error "ZEFT_VERSION is set by the build"
#endif

namespace formats {
namespace {

using namespace vst3;

// Copies as much of text as the field holds, and a terminating zero.
template <std::size_t N>
void Put(char (&field)[N], const char* text) {
  // strnlen looks at no more than N - 1 characters, which leaves room for the zero. A longer text
  // is cut: with N = 64 and a 100-character text, 63 characters are copied and the zero goes at
  // index 63.
  const std::size_t length = strnlen(text, N - 1);
  std::memcpy(field, text, length);
  field[length] = '\0';
}

// The UTF-16 fields hand the conversion to CopyUtf16 with the whole array. Overload resolution
// picks this version or the char version from each field's type, so the same helpers fill the
// narrow and the wide class information.
template <std::size_t N>
void Put(char16_t (&field)[N], const char* text) {
  CopyUtf16(text, field);
}

// What every version of the class information holds.
template <typename Info>
void DescribeClass(Info& info) {
  // Every field is zeroed first, so any field that neither helper sets goes to the host as zero.
  info = Info{};
  std::memcpy(info.cid, kZeftClassId.bytes, sizeof info.cid);
  info.cardinality = PClassInfo::kManyInstances;
  Put(info.category, kVstAudioEffectClass);
  Put(info.name, kZeftClassName);
}

// What the later versions add.
template <typename Info>
void DescribeDetails(Info& info) {
  info.classFlags = 0;  // not distributable: the processor is the controller
  Put(info.subCategories, kZeftSubCategories);
  Put(info.vendor, kZeftVendor);
  Put(info.version, ZEFT_VERSION);
  Put(info.sdkVersion, kInterfaceVersion);
}

class Factory final : public HostObject<IPluginFactory3> {
 public:
  // Hosts that ask for the older factory interfaces get this same object.
  tresult VST3_API queryInterface(const TUID iid, void** object) override {
    if (Alias<IPluginFactory, IPluginFactory3>(iid, object) ||
        Alias<IPluginFactory2, IPluginFactory3>(iid, object)) {
      return kResultOk;
    }
    return ComObject::queryInterface(iid, object);
  }

  tresult VST3_API getFactoryInfo(PFactoryInfo* info) override {
    if (info == nullptr) return kInvalidArgument;
    *info = PFactoryInfo{};
    Put(info->vendor, kZeftVendor);
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
  }

  // There is one class, so index 0 is the only one the getClassInfo calls accept.
  int32 VST3_API countClasses() override { return 1; }

  tresult VST3_API getClassInfo(int32 index, PClassInfo* info) override {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    DescribeClass(*info);
    return kResultOk;
  }

  tresult VST3_API getClassInfo2(int32 index, PClassInfo2* info) override {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    DescribeClass(*info);
    DescribeDetails(*info);
    return kResultOk;
  }

  tresult VST3_API getClassInfoUnicode(int32 index, PClassInfoW* info) override {
    if (index != 0 || info == nullptr) return kInvalidArgument;
    DescribeClass(*info);
    DescribeDetails(*info);
    return kResultOk;
  }

  tresult VST3_API setHostContext(FUnknown*) override { return kResultOk; }

  tresult VST3_API createInstance(FIDString cid, FIDString iid, void** object) override {
    // The out pointer is cleared first, so every failing return leaves the host nothing to use.
    if (object == nullptr) return kInvalidArgument;
    *object = nullptr;
    if (!SameUid(cid, kZeftClassId)) return kNoInterface;
    // With nothrow, a failed allocation returns kOutOfMemory instead of an exception crossing the
    // host's call.
    auto* effect = new (std::nothrow) Vst3Effect;
    if (effect == nullptr) return kOutOfMemory;
    const tresult found = effect->queryInterface(iid, object);
    // If queryInterface refused the iid, nothing holds the effect after this release and it goes.
    effect->release();  // the reference the host asked for is all that is left
    return found;
  }
};

}  // namespace

IPluginFactory* TheFactory() {
  // The static factory lives as long as the module. The addRef gives each caller the reference the
  // header promises.
  static Factory factory;
  factory.addRef();
  return &factory;
}

}  // namespace formats
