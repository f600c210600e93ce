// SPDX-License-Identifier: GPL-3.0-or-later
// What a host reads before and right after it makes a plug-in: the entry,
// the factory and its one descriptor, the extensions, the audio ports and
// the latency.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "clap_test_host.h"
#include "formats/clap/clap_descriptor.h"

namespace {

using namespace clap_test;

TEST(ClapEntry, HandsOutThePluginFactoryAlone) {
  const clap::PluginEntry& entry = formats::kClapEntry;
  EXPECT_EQ(entry.clapVersion.major, 1u);
  EXPECT_EQ(entry.clapVersion.minor, 2u);
  ASSERT_TRUE(entry.init("/nowhere/ZEFT.clap"));
  EXPECT_NE(entry.getFactory("clap.plugin-factory"), nullptr);
  for (const char* other : {"clap.plugin-factory.x", "clap.preset-discovery-factory", "", "clap"}) {
    EXPECT_EQ(entry.getFactory(other), nullptr) << other;
  }
  EXPECT_EQ(entry.getFactory(nullptr), nullptr);
  entry.deinit();
}

TEST(ClapFactory, DescribesZeftAsAStereoCompressorEffect) {
  const clap::PluginFactory& factory = FactoryOf(formats::kClapEntry);
  ASSERT_EQ(factory.getPluginCount(&factory), 1u);
  EXPECT_EQ(factory.getPluginDescriptor(&factory, 1), nullptr);
  const clap::PluginDescriptor* d = factory.getPluginDescriptor(&factory, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(clap::IsCompatible(d->clapVersion));
  EXPECT_STREQ(d->id, "org.zeft.leveler");
  EXPECT_STREQ(d->name, "ZEFT");
  EXPECT_STREQ(d->version, ZEFT_VERSION);
  EXPECT_STRNE(d->description, "");
  std::vector<std::string> features;
  for (const char* const* f = d->features; *f != nullptr; ++f) features.emplace_back(*f);
  EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "compressor", "stereo"}));

  // The vendor the VST 2.4 plug-in reports.
  const in_process::Vst2 vst;
  char vendor[256] = {};
  vst.Dispatch(effGetVendorString, 0, 0, vendor);
  EXPECT_STREQ(d->vendor, vendor);
}

// The plug-in a host makes carries the factory's descriptor; any other id,
// even ZEFT's with more after it, and hosts before CLAP 1 get nothing.
TEST(ClapFactory, MakesZeftForItsExactIdAndACompatibleHostOnly) {
  const clap::PluginFactory& factory = FactoryOf(formats::kClapEntry);
  const clap::PluginDescriptor* d = factory.getPluginDescriptor(&factory, 0);
  const clap::Plugin* plugin = factory.createPlugin(&factory, &TestHost(), d->id);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->desc, d);
  plugin->destroy(plugin);  // never initialised

  const std::string id = d->id;
  for (const std::string& other : {id + "x", id + ".stereo", id + " ", id.substr(1), std::string()}) {
    EXPECT_EQ(factory.createPlugin(&factory, &TestHost(), other.c_str()), nullptr) << other;
  }
  EXPECT_EQ(factory.createPlugin(&factory, &TestHost(), nullptr), nullptr);
  EXPECT_EQ(factory.createPlugin(&factory, nullptr, d->id), nullptr);
  clap::Host old = TestHost();
  old.clapVersion = {0, 19, 0};
  EXPECT_EQ(factory.createPlugin(&factory, &old, d->id), nullptr);
}

// The host loop's callbacks for the editor: gui_test.cpp.
TEST(ClapPlugin, OffersPortsParamsStateLatencyAndGuiOnly) {
  const Plugin zeft;
  const clap::Plugin* p = zeft.plugin;
  for (const char* id :
       {"clap.audio-ports", "clap.params", "clap.state", "clap.latency", "clap.gui"}) {
    EXPECT_NE(p->getExtension(p, id), nullptr) << id;
  }
  for (const char* id : {"clap.note-ports", "clap.audio-ports.x", "clap.gui.x", ""}) {
    EXPECT_EQ(p->getExtension(p, id), nullptr) << id;
  }
  EXPECT_EQ(p->getExtension(p, nullptr), nullptr);
}

TEST(ClapPlugin, OneMainStereoInputAndOutputAndNoLatency) {
  const Plugin zeft;
  for (const bool input : {true, false}) {
    ASSERT_EQ(zeft.ports->count(zeft.plugin, input), 1u);
    clap::AudioPortInfo info{};
    ASSERT_TRUE(zeft.ports->get(zeft.plugin, 0, input, &info));
    EXPECT_STREQ(info.name, input ? "Input" : "Output");
    EXPECT_EQ(info.channelCount, 2u);
    EXPECT_STREQ(info.portType, "stereo");
    EXPECT_EQ(info.flags & clap::kAudioPortIsMain, clap::kAudioPortIsMain);
    EXPECT_EQ(info.inPlacePair, clap::kInvalidId);
    EXPECT_FALSE(zeft.ports->get(zeft.plugin, 1, input, &info));
  }
  EXPECT_EQ(zeft.latency->get(zeft.plugin), 0u);
}

// A plug-in made but not initialised, or not activated, refuses what needs
// an instance or a rate instead of failing.
TEST(ClapPlugin, CallsBeforeInitOrActivationAreRefused) {
  const clap::PluginFactory& factory = FactoryOf(formats::kClapEntry);
  const clap::Plugin* bare =
      factory.createPlugin(&factory, &TestHost(), formats::kClapPluginId);
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(bare->activate(bare, 48000, 1, 512));
  const auto* params =
      static_cast<const clap::PluginParams*>(bare->getExtension(bare, clap::kExtParams));
  EXPECT_EQ(params->count(bare), 0u);
  bare->destroy(bare);

  Plugin zeft;
  float silence[16] = {}, out[2][16];
  EXPECT_EQ(zeft.Process(silence, silence, out[0], out[1], 16), clap::kProcessError);
  EXPECT_FALSE(zeft.plugin->startProcessing(zeft.plugin));
  EXPECT_FALSE(zeft.Activate(0.0, 512));
  EXPECT_FALSE(zeft.Activate(48000.0, 0));
  EXPECT_TRUE(zeft.Activate(48000.0, 512));
  EXPECT_FALSE(zeft.plugin->activate(zeft.plugin, 48000.0, 1, 512));  // already active
}

}  // namespace
