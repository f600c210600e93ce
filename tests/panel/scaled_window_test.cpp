// SPDX-License-Identifier: GPL-3.0-or-later
// The panel at 1.5x and 2x in a real X11 window on a private Xvfb server,
// scaled as the host says ('PreS'), as the desktop says (Xft.dpi in the
// server's resource database, as `xrdb -merge` leaves it) and as ZEFT_SCALE
// says: the window's size, a pointer drag and a Control press made with
// XTest, and what the window shows. The picture at 2x is written to
// panel_at_2x.png in the working folder, to be looked at.
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "artwork.h"
#include "gui/editor_scale.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/image_codec.h"
#include "panel_plugin.h"
#include "support/scoped_variable.h"
#include "support/x11_host_window.h"

namespace {

// Centres of the Gain and Emphasis knobs, in view units.
constexpr double kGainX = 37 + 57.5, kGainY = 192 + 57.5;
constexpr double kEmphasisX = 184 + 17.5, kEmphasisY = 183 + 17.5;

// The server's resource database (the root window's RESOURCE_MANAGER) holds
// only the given text while the object lives.
class ScopedResources {
 public:
  ScopedResources(Display* display, const std::string& resources) : display_(display) {
    XChangeProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER, XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    XSync(display_, False);
  }
  ~ScopedResources() {
    XDeleteProperty(display_, DefaultRootWindow(display_), XA_RESOURCE_MANAGER);
    XSync(display_, False);
  }
  ScopedResources(const ScopedResources&) = delete;
  ScopedResources& operator=(const ScopedResources&) = delete;

 private:
  Display* display_;
};

class ScaledWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(host_.display(), nullptr) << "no X server (run through with_xvfb.sh)";
    RememberDesktopScale(0.0);  // as in a process where no editor has opened
  }
  void TearDown() override { p_.Dispatch(effEditClose); }

  std::pair<int, int> rect() const {
    ERect* rect = nullptr;
    p_.Dispatch(effEditGetRect, 0, 0, &rect);
    return {rect->right - rect->left, rect->bottom - rect->top};
  }
  Window editorWindow() const { return WindowOf(p_.Editor().getFrame()->getSystemWindow()); }
  std::pair<int, int> windowSize() const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(host_.display(), editorWindow(), &attributes);
    return {attributes.width, attributes.height};
  }
  bool idleUntil(const std::function<bool()>& done) {
    return IdleUntil([&] { p_.Dispatch(effEditIdle); }, done);
  }
  // The editor resizes on a connection of its own, which the server may
  // serve after this test's: the size is awaited, not read once.
  bool windowBecomes(std::pair<int, int> size) {
    return idleUntil([&] { return windowSize() == size; });
  }
  // The pointer at a view position, in the window's pixels at the scale.
  void pointerTo(double x, double y, double scale) {
    host_.MovePointer(static_cast<int>(std::lround(x * scale)),
                      static_cast<int>(std::lround(y * scale)));
  }

  // Rests on the Gain knob, presses, moves up by `pixels` in steps the panel
  // sees one by one, and releases.
  void dragGainUp(int pixels, double scale) {
    const TLevelerPanel& panel = p_.Leveler().panel;
    const TKnobState& gain = panel.knobs[0];
    pointerTo(kGainX, kGainY, scale);
    ASSERT_TRUE(idleUntil([&] { return gain.hover == 1; }));
    host_.Button(1, true);
    ASSERT_TRUE(idleUntil([&] { return gain.dragging == 1; }));
    const int startY = static_cast<int>(std::lround(kGainY * scale));
    for (int step = 1; step <= 4; ++step) {
      const int y = startY - pixels * step / 4;
      host_.MovePointer(static_cast<int>(std::lround(kGainX * scale)), y);
      ASSERT_TRUE(idleUntil([&] { return panel.pointerY == y / scale; })) << "y " << y;
    }
    host_.Button(1, false);
    ASSERT_TRUE(idleUntil([&] { return gain.dragging == 0; }));
  }

  // Opens the editor, checks its size, drags Gain up by two (40 view
  // units) and resets Emphasis with Control.
  void openAndUse(double scale) {
    const std::pair<int, int> size = Pixels(scale);
    ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_.handle()), 1);
    ASSERT_EQ(rect(), size);
    ASSERT_TRUE(windowBecomes(size)) << windowSize().first << " x " << windowSize().second;
    p_.SetParameter(1, 0.3f);
    p_.SetParameter(3, 0.3f);
    dragGainUp(static_cast<int>(std::lround(40 * scale)), scale);
    EXPECT_NEAR(p_.GetParameter(1), 0.5f, 1e-6f);

    const TKnobState& emphasis = p_.Leveler().panel.knobs[3];
    pointerTo(kEmphasisX, kEmphasisY, scale);
    ASSERT_TRUE(idleUntil([&] { return emphasis.hover == 1; }));
    const KeyCode control = XKeysymToKeycode(host_.display(), XK_Control_L);
    XTestFakeKeyEvent(host_.display(), control, True, CurrentTime);
    host_.Button(1, true);
    ASSERT_TRUE(idleUntil([&] { return p_.GetParameter(3) == 1.0f; }));
    host_.Button(1, false);
    XTestFakeKeyEvent(host_.display(), control, False, CurrentTime);
    XSync(host_.display(), False);
    EXPECT_TRUE(p_.host.CallsOf(audioMasterAutomate).empty());
  }

  // What the editor's window shows, as opaque pixels.
  CPixelBuffer screenshot() const {
    const auto [width, height] = windowSize();
    XImage* image = XGetImage(host_.display(), editorWindow(), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    CPixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long rgb = XGetPixel(image, x, y);
        std::uint8_t* p = pixels.pixel(x, y);
        p[0] = static_cast<std::uint8_t>(rgb >> 16);
        p[1] = static_cast<std::uint8_t>(rgb >> 8);
        p[2] = static_cast<std::uint8_t>(rgb);
        p[3] = 255;
      }
    }
    XDestroyImage(image);
    return pixels;
  }

  static std::pair<int, int> Pixels(double scale) {
    return {static_cast<int>(std::lround(400 * scale)), static_cast<int>(std::lround(360 * scale))};
  }

  X11HostWindow host_{1000, 760, 0};
  ScopedVariable noGdkScale_{"GDK_SCALE", nullptr};
  ScopedVariable noUserScale_{kScaleVariable, nullptr};
  PanelPlugin p_{true, false};
};

// Share of the area's pixels whose 2 x 2 square is not one colour: the
// detail a picture enlarged from 1x cannot have.
double FineDetail(const CPixelBuffer& image, const CRect& area) {
  int fine = 0, squares = 0;
  for (int y = static_cast<int>(area.top); y < static_cast<int>(area.bottom); y += 2) {
    for (int x = static_cast<int>(area.left); x < static_cast<int>(area.right); x += 2) {
      const CColor c = image.colorAt(x, y);
      fine += !(image.colorAt(x + 1, y) == c && image.colorAt(x, y + 1) == c &&
                image.colorAt(x + 1, y + 1) == c);
      ++squares;
    }
  }
  return static_cast<double>(fine) / squares;
}

TEST_F(ScaledWindowTest, TheHostSaysTwoTimes) {
  ASSERT_EQ(p_.AskScale(2.0f), 1);
  EXPECT_EQ(rect(), Pixels(2.0));
  openAndUse(2.0);
  ASSERT_TRUE(idleUntil([&] { return ShowsImage(screenshot(), "bg.png", {0, 40, 80, 150}, 2.0); }));
  const CPixelBuffer shown = screenshot();
  WritePng("panel_at_2x.png", shown);
  EXPECT_TRUE(ShowsImage(shown, "bg.png", {320, 40, 400, 180}, 2.0));
  EXPECT_GT(FineDetail(shown, {0, 80, 160, 300}), 0.3);
  EXPECT_TRUE(p_.host.CallsOf(audioMasterSizeWindow).empty());  // the rectangle said it
}

// The size asked before the first editor opens is at 1x: only a window
// reads the desktop, on its own connection. The window then takes 2x and
// asks the host to fit, and later sizes are reported at 2x.
TEST_F(ScaledWindowTest, TheDesktopSaysTwoTimesWithXftDpi) {
  const ScopedResources resources(host_.display(), "Xft.dpi:\t192\n");
  EXPECT_EQ(rect(), Pixels(1.0));
  openAndUse(2.0);
  EXPECT_TRUE(idleUntil([&] { return ShowsImage(screenshot(), "bg.png", {0, 40, 80, 150}, 2.0); }));
  const std::vector<HostCall> resized = p_.host.CallsOf(audioMasterSizeWindow);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(std::make_pair(static_cast<int>(resized[0].index), static_cast<int>(resized[0].value)),
            Pixels(2.0));
  p_.Dispatch(effEditClose);
  EXPECT_EQ(rect(), Pixels(2.0));
}

// The desktop's scale last read is reported before the next open; an open
// that finds the same asks the host for nothing.
TEST_F(ScaledWindowTest, TheDesktopScaleLastReadSizesTheNextEditor) {
  const ScopedResources resources(host_.display(), "Xft.dpi:\t144\n");
  RememberDesktopScale(1.5);
  EXPECT_EQ(rect(), Pixels(1.5));
  openAndUse(1.5);
  EXPECT_TRUE(p_.host.CallsOf(audioMasterSizeWindow).empty());
}

TEST_F(ScaledWindowTest, TheUserSaysOneAndAHalfTimesWithZeftScale) {
  const ScopedVariable user(kScaleVariable, "1.5");
  EXPECT_EQ(rect(), Pixels(1.5));
  openAndUse(1.5);
  EXPECT_TRUE(idleUntil([&] { return ShowsImage(screenshot(), "bg.png", {0, 40, 80, 150}, 1.5); }));
}

// The host's word goes first, the user's ZEFT_SCALE next, the desktop's last.
TEST_F(ScaledWindowTest, TheHostWinsOverTheUserWhoWinsOverTheDesktop) {
  const ScopedResources resources(host_.display(), "Xft.dpi:\t144\n");
  ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_.handle()), 1);
  p_.Dispatch(effEditClose);
  EXPECT_EQ(rect(), std::make_pair(600, 540));
  const ScopedVariable user(kScaleVariable, "1.25");
  EXPECT_EQ(rect(), std::make_pair(500, 450));
  ASSERT_EQ(p_.AskScale(2.0f), 1);
  EXPECT_EQ(rect(), std::make_pair(800, 720));
}

// A host that moves the window to another screen says so while it is open:
// the window takes the new size and the host is asked to fit its own.
TEST_F(ScaledWindowTest, AScaleSaidWhileOpenResizesTheWindow) {
  ASSERT_EQ(p_.Dispatch(effEditOpen, 0, 0, host_.handle()), 1);
  ASSERT_EQ(windowSize(), std::make_pair(400, 360));
  ASSERT_EQ(p_.AskScale(2.0f), 1);
  EXPECT_TRUE(windowBecomes({800, 720})) << windowSize().first << " x " << windowSize().second;
  const std::vector<HostCall> resized = p_.host.CallsOf(audioMasterSizeWindow);
  ASSERT_EQ(resized.size(), 1u);
  EXPECT_EQ(resized[0].index, 800);
  EXPECT_EQ(resized[0].value, 720);
  EXPECT_TRUE(idleUntil([&] { return ShowsImage(screenshot(), "bg.png", {0, 40, 80, 150}, 2.0); }));
  dragGainUp(80, 2.0);
  EXPECT_NEAR(p_.GetParameter(1), 0.2f, 1e-6f);
}

}  // namespace
