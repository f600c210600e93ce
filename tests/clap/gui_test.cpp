// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.gui" without a window: the window systems offered, an editor
// created and destroyed again and again, its one size at each scale, and
// what it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "clap_gui_host.h"
#include "clap_test_host.h"

namespace {

using namespace clap_test;

#if defined(_WIN32)
// On Windows the editor's own window system is Win32 and X11 is the other one; elsewhere the roles
// swap, so every case below checks one supported system and one refused system.
constexpr const char* kOwnApi = clap::kWindowApiWin32;
constexpr const char* kOtherApi = clap::kWindowApiX11;
#else
constexpr const char* kOwnApi = clap::kWindowApiX11;
constexpr const char* kOtherApi = clap::kWindowApiWin32;
#endif

// Each test gets a fresh plug-in made through the CLAP entry with the GUI host, plus its
// "clap.gui" extension; SetUp stops the test if either is missing.
class ClapGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(zeft_.plugin, nullptr);
    gui_ = static_cast<const clap::PluginGui*>(
        zeft_.plugin->getExtension(zeft_.plugin, clap::kExtGui));
    ASSERT_NE(gui_, nullptr);
  }
  // Expects getSize to succeed; if it fails, {0, 0} comes back and the size comparisons that
  // follow report it.
  std::pair<std::uint32_t, std::uint32_t> Size() const {
    std::uint32_t width = 0, height = 0;
    EXPECT_TRUE(gui_->getSize(zeft_.plugin, &width, &height));
    return {width, height};
  }

  // host_ is declared before zeft_, so it is built first; zeft_'s initialiser uses host_.host(),
  // and swapping the two members would hand the plug-in a host that is not yet built.
  GuiHost host_;
  Plugin zeft_{formats::kClapEntry, host_.host()};
  const clap::PluginGui* gui_ = nullptr;
};

TEST_F(ClapGuiTest, OffersItsOwnWindowSystemEmbeddedOnly) {
  struct Case {
    const char* api;
    bool floating;
    bool supported;
  };
  // Only its own system, embedded, is supported; floating, the other systems and a null api are
  // refused by both isApiSupported and create.
  const Case cases[] = {{kOwnApi, false, true},
                        {kOwnApi, true, false},
                        {kOtherApi, false, false},
                        {clap::kWindowApiWayland, false, false},
                        {clap::kWindowApiCocoa, false, false},
                        {nullptr, false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(gui_->isApiSupported(zeft_.plugin, c.api, c.floating), c.supported)
        << (c.api == nullptr ? "null" : c.api) << (c.floating ? " floating" : " embedded");
    EXPECT_EQ(gui_->create(zeft_.plugin, c.api, c.floating), c.supported);
    // destroy runs after every case, even after a refused create, so each case starts with no
    // editor.
    gui_->destroy(zeft_.plugin);
  }
  const char* api = nullptr;
  bool floating = true;
  ASSERT_TRUE(gui_->getPreferredApi(zeft_.plugin, &api, &floating));
  EXPECT_STREQ(api, kOwnApi);
  EXPECT_FALSE(floating);
}

// Two rounds show that destroy frees the slot: a second create fails while an editor exists, and
// create succeeds again once it is destroyed.
TEST_F(ClapGuiTest, IsCreatedOnceAtATimeAndAgainAfterItsDestruction) {
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(gui_->create(zeft_.plugin, kOwnApi, false)) << "round " << round;
    EXPECT_FALSE(gui_->create(zeft_.plugin, kOwnApi, false)) << "round " << round;
    EXPECT_EQ(Size(), std::make_pair(400u, 360u));
    gui_->destroy(zeft_.plugin);
    std::uint32_t width = 0, height = 0;
    EXPECT_FALSE(gui_->getSize(zeft_.plugin, &width, &height)) << "destroyed, it has no size";
  }
  EXPECT_EQ(host_.registrations(), 0u) << "never in a window, never idled";
}

// One size at each scale, the host's other sizes refused.
TEST_F(ClapGuiTest, HasOneSizeAtEachScale) {
  ASSERT_TRUE(gui_->create(zeft_.plugin, kOwnApi, false));
  EXPECT_FALSE(gui_->canResize(zeft_.plugin));
  clap::GuiResizeHints hints{};
  EXPECT_FALSE(gui_->getResizeHints(zeft_.plugin, &hints));
  std::uint32_t width = 500, height = 500;
  EXPECT_FALSE(gui_->adjustSize(zeft_.plugin, &width, &height));
  // At scale 1 the only size is 400 by 360, and anything else, even one pixel wider, is refused.
  EXPECT_TRUE(gui_->setSize(zeft_.plugin, 400, 360));
  EXPECT_FALSE(gui_->setSize(zeft_.plugin, 401, 360));

  // Scale 2.0 doubles the one size, so 400x360 becomes 800x720, and the old base size is then
  // refused.
  ASSERT_TRUE(gui_->setScale(zeft_.plugin, 2.0));
  EXPECT_EQ(Size(), std::make_pair(800u, 720u));
  EXPECT_TRUE(gui_->setSize(zeft_.plugin, 800, 720));
  EXPECT_FALSE(gui_->setSize(zeft_.plugin, 400, 360));
  EXPECT_EQ(host_.requestedSize, std::make_pair(0u, 0u)) << "not shown: the host is not asked";

  // Zero, negative and NaN scales are refused and leave the scale at 2.0, which the size check
  // after the loop confirms.
  for (const double noScale : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(gui_->setScale(zeft_.plugin, noScale)) << noScale;
  }
  EXPECT_EQ(Size(), std::make_pair(800u, 720u));
  ASSERT_TRUE(gui_->setScale(zeft_.plugin, 1.0));
  EXPECT_EQ(Size(), std::make_pair(400u, 360u));
  gui_->destroy(zeft_.plugin);
}

TEST_F(ClapGuiTest, RefusesWhatAnEmbeddedPanelCannotBe) {
  // none names this system with a null handle, and other names the other system with a nonzero
  // handle; setParent must refuse both, as well as a null window.
  const clap::Window none{kOwnApi, {nullptr}};
  clap::Window other{kOtherApi, {nullptr}};
  other.x11 = 0x1234;
  // Before create, setParent is refused even before the window is looked at.
  EXPECT_FALSE(gui_->setParent(zeft_.plugin, &other)) << "not created";
  ASSERT_TRUE(gui_->create(zeft_.plugin, kOwnApi, false));
  EXPECT_FALSE(gui_->setParent(zeft_.plugin, &other));
  EXPECT_FALSE(gui_->setParent(zeft_.plugin, &none));
  EXPECT_FALSE(gui_->setParent(zeft_.plugin, nullptr));
  EXPECT_FALSE(gui_->setTransient(zeft_.plugin, &other));
  gui_->suggestTitle(zeft_.plugin, "ZEFT on the bus");
  // With no parent set, show and hide both fail, and the host is never asked to register anything.
  EXPECT_FALSE(gui_->show(zeft_.plugin)) << "in no window";
  EXPECT_FALSE(gui_->hide(zeft_.plugin));
  EXPECT_EQ(host_.registrations(), 0u);
  gui_->destroy(zeft_.plugin);
}

// On Linux the host's loop calls the plug-in back for the editor.
TEST_F(ClapGuiTest, OffersTheHostLoopsCallbacksWhereTheEditorNeedsThem) {
  // The POSIX fd and timer extensions are offered only off Windows; on Windows both lookups return
  // null.
  const clap::Plugin* p = zeft_.plugin;
#if defined(_WIN32)
  EXPECT_EQ(p->getExtension(p, clap::kExtPosixFdSupport), nullptr);
  EXPECT_EQ(p->getExtension(p, clap::kExtTimerSupport), nullptr);
#else
  EXPECT_NE(p->getExtension(p, clap::kExtPosixFdSupport), nullptr);
  EXPECT_NE(p->getExtension(p, clap::kExtTimerSupport), nullptr);
#endif
}

}  // namespace
