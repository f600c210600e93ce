// SPDX-License-Identifier: GPL-3.0-or-later
// What a host reads before it makes an instance: the factory, the one
// class it offers, and the interfaces an instance answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "formats/vst3/utf16.h"
#include "formats/vst3/vst3_factory.h"
#include "formats/vst3/zeft_class.h"
#include "vst3_host.h"

namespace {

using namespace vst3;

class FactoryTest : public testing::Test {
 protected:
  ~FactoryTest() override { factory->release(); }
  IPluginFactory* factory = formats::TheFactory();
};

TEST_F(FactoryTest, DescribesTheVendorAndOneAudioEffectClass) {
  PFactoryInfo info{};
  ASSERT_EQ(factory->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Halvorn");
  EXPECT_EQ(info.flags & PFactoryInfo::kUnicode, PFactoryInfo::kUnicode);

  ASSERT_EQ(factory->countClasses(), 1);
  PClassInfo cls{};
  ASSERT_EQ(factory->getClassInfo(0, &cls), kResultOk);
  EXPECT_EQ(std::memcmp(cls.cid, formats::kZeftClassId.bytes, 16), 0);
  EXPECT_EQ(cls.cardinality, PClassInfo::kManyInstances);
  EXPECT_STREQ(cls.category, "Audio Module Class");
  EXPECT_STREQ(cls.name, "ZEFT");
  EXPECT_EQ(factory->getClassInfo(1, &cls), kInvalidArgument);
  EXPECT_EQ(factory->getClassInfo(-1, &cls), kInvalidArgument);
}

TEST_F(FactoryTest, TheLaterFactoryVersionsAddSubcategoriesVersionsAndUnicodeNames) {
  auto* factory3 = Query<IPluginFactory3>(factory);
  ASSERT_NE(factory3, nullptr);
  PClassInfo2 info2{};
  ASSERT_EQ(factory3->getClassInfo2(0, &info2), kResultOk);
  EXPECT_STREQ(info2.subCategories, "Fx|Dynamics|Stereo");
  EXPECT_STREQ(info2.vendor, "Halvorn");
  EXPECT_STREQ(info2.version, ZEFT_VERSION);
  EXPECT_STREQ(info2.sdkVersion, "VST 3.7.0");
  EXPECT_EQ(info2.classFlags, 0u);  // component and controller cannot run apart

  PClassInfoW wide{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &wide), kResultOk);
  EXPECT_EQ(Utf8Of(wide.name), "ZEFT");
  EXPECT_EQ(Utf8Of(wide.vendor), "Halvorn");
  EXPECT_EQ(std::memcmp(wide.cid, formats::kZeftClassId.bytes, 16), 0);
  EXPECT_EQ(factory3->getClassInfoUnicode(1, &wide), kInvalidArgument);
  factory3->release();
}

TEST_F(FactoryTest, MakesOnlyItsOwnClassAndOnlyForInterfacesItHas) {
  void* object = reinterpret_cast<void*>(1);
  const Uid other = MakeUid(1, 2, 3, 4);
  EXPECT_EQ(factory->createInstance(other.bytes, IComponent::iid.bytes, &object), kNoInterface);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->createInstance(formats::kZeftClassId.bytes, IPlugView::iid.bytes, &object),
            kNoInterface);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(
      factory->createInstance(formats::kZeftClassId.bytes, IAudioProcessor::iid.bytes, &object),
      kResultOk);
  // The one reference the host holds is the last: releasing it ends the object.
  EXPECT_EQ(static_cast<IAudioProcessor*>(object)->release(), 0u);
}

// One object is component, processor and controller: every interface a
// host asks of it leads back to the same component.
TEST(EffectInterfacesTest, TheComponentIsItsOwnProcessorAndController) {
  Vst3Instance effect;
  const Uid answered[] = {FUnknown::iid, IPluginBase::iid, IComponent::iid,
                          IAudioProcessor::iid, IEditController::iid,
                          IProcessContextRequirements::iid};
  for (const Uid& iid : answered) {
    void* object = nullptr;
    ASSERT_EQ(effect.component->queryInterface(iid.bytes, &object), kResultOk);
    auto* unknown = static_cast<FUnknown*>(object);
    auto* component = Query<IComponent>(unknown);
    EXPECT_EQ(component, effect.component);
    component->release();
    unknown->release();
  }
  for (const Uid& iid : {IPlugView::iid, IBStream::iid, IComponentHandler::iid}) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(effect.component->queryInterface(iid.bytes, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);
  }
  TUID controllerClass;
  EXPECT_NE(effect.component->getControllerClassId(controllerClass), kResultOk);
}

// Hosts initialise and terminate the component and the controller both;
// with one object the second call must leave the first's work alone.
TEST(EffectInterfacesTest, InitialisingAndTerminatingTwiceIsHarmless) {
  Vst3Instance effect;
  effect.controller->setParamNormalized(1, 0.5);
  EXPECT_EQ(effect.controller->initialize(nullptr), kResultOk);
  EXPECT_EQ(effect.controller->getParamNormalized(1), 0.5);
  EXPECT_EQ(effect.controller->terminate(), kResultOk);
  EXPECT_EQ(effect.controller->getParameterCount(), 0);
  EXPECT_EQ(effect.component->setActive(1), kNotInitialized);
  EXPECT_EQ(effect.controller->terminate(), kResultOk);
}

}  // namespace
