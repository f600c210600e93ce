// SPDX-License-Identifier: GPL-3.0-or-later
// The built ZEFT.clap as a host meets it: loaded with every symbol bound,
// its one entry found by name, and a plug-in made and played through it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "clap_test_host.h"

#ifndef ZEFT_CLAP_MODULE
#error "ZEFT_CLAP_MODULE is set by the build"
#endif

namespace {

using namespace clap_test;

TEST(ClapModule, LoadsAndMakesAPluginThroughClapEntry) {
  void* module = dlopen(ZEFT_CLAP_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  const auto* entry = static_cast<const clap::PluginEntry*>(dlsym(module, "clap_entry"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(clap::IsCompatible(entry->clapVersion));
  // Only the entry is exported.
  EXPECT_EQ(dlsym(module, "VSTPluginMain"), nullptr);
  EXPECT_EQ(dlsym(module, "GetPluginFactory"), nullptr);
  {
    Plugin zeft(*entry);
    ASSERT_NE(zeft.plugin, nullptr);
    EXPECT_STREQ(zeft.plugin->desc->id, "org.zeft.leveler");
    EXPECT_EQ(zeft.params->count(zeft.plugin), 5u);
    ASSERT_TRUE(zeft.Activate(48000.0, 256));
    const in_process::Stereo music = in_process::Music(2048);
    const in_process::Vst2 vst;
    vst.Start(48000.0f, 256);
    EXPECT_TRUE(zeft.Render(music, 256) == vst.Render(music, 256));
  }
  entry->deinit();
  EXPECT_EQ(dlclose(module), 0);
}

}  // namespace
