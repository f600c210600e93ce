// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's scale: where it comes from, how the host sets it before and
// while the editor is open, and what the host sees of it.
#include "gui/editor_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "drawing_effect.h"
#include "gui/drawing_services.h"
#include "support/scoped_variable.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The host first, then the user's variable, then the desktop.
TEST(EditorScaleTest, TheFirstUsableAnswerWinsAndNoneMeansOne) {
  const struct {
    double host;
    const char* variable;
    double desktop;
    double chosen;
  } kCases[] = {
      {2, "1.25", 1.5, 2}, {0, "1.25", 1.5, 1.25}, {0, nullptr, 1.5, 1.5},
      {0, nullptr, 0, 1},  {kNaN, "2", 0, 2},      {-1, "abc", 0, 1},
      {5, nullptr, 0, 3},  {0, "abc", 0.5, 1},     {0, "abc", 1.75, 1.75},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ChosenScale(c.host, c.variable, c.desktop), c.chosen)
        << c.host << " " << (c.variable ? c.variable : "(unset)") << " " << c.desktop;
  }
}

TEST(EditorScaleTest, TheVariableIsANumberAlone) {
  const struct {
    const char* text;
    double scale;
  } kCases[] = {{"2", 2}, {"1.5", 1.5}, {"10", 3}, {"0.5", 1}, {"0", 0},   {"-2", 0},
                {"", 0},  {"abc", 0},   {"2x", 0}, {" 2", 0},  {"nan", 0}, {nullptr, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(ScaleFromText(c.text), c.scale) << (c.text ? c.text : "(null)");
  }
}

// A plug-in whose host says nothing and whose desktop and user say nothing
// either, whatever the machine running the tests has set.
class HostScaleTest : public testing::Test {
 protected:
  VstIntPtr tellScale(float scale, VstIntPtr value = kScaleRequestValue) {
    return p_.plugin->dispatcher(effVendorSpecific, kScaleRequestIndex, value, nullptr, scale);
  }
  std::pair<int, int> rect() {
    ERect* rect = nullptr;
    p_.plugin->dispatcher(effEditGetRect, 0, 0, &rect, 0.0f);
    return {rect->right - rect->left, rect->bottom - rect->top};
  }
  std::pair<int, int> rendered() {
    const CPixelBuffer& pixels = p_.render();
    return {pixels.width(), pixels.height()};
  }

  ScopedVariable display_{"DISPLAY", nullptr};
  ScopedVariable gdk_{"GDK_SCALE", nullptr};
  ScopedVariable zeft_{kScaleVariable, nullptr};
  DrawingPlugin p_;
};

TEST_F(HostScaleTest, AScaleSaidBeforeOpeningSizesTheRectangleAndTheEditor) {
  EXPECT_EQ(rect(), std::make_pair(400, 360));
  EXPECT_EQ(tellScale(2.0f), 1);
  EXPECT_EQ(rect(), std::make_pair(800, 720));
  EXPECT_EQ(rendered(), std::make_pair(800, 720));
  EXPECT_EQ(p_.editor().getFrame()->getScale(), 2.0);
  std::int32_t width = 0, height = 0;
  EXPECT_EQ(VeST_GetEditorSize(p_.plugin, &width, &height), 1);  // the runtime's units
  EXPECT_EQ(std::make_pair(width, height), std::make_pair(400, 360));
}

// An editor without a window (zeft-host's pictures) asks the host for no
// window size.
TEST_F(HostScaleTest, AScaleSaidWhileOpenResizesTheEditor) {
  rendered();
  EXPECT_EQ(tellScale(1.5f), 1);
  EXPECT_EQ(rect(), std::make_pair(600, 540));
  EXPECT_EQ(rendered(), std::make_pair(600, 540));
  EXPECT_TRUE(p_.host.CallsOf(audioMasterSizeWindow).empty());
}

TEST_F(HostScaleTest, BackAtOneTheEditorDrawsAsItDidBefore) {
  p_.effect->draw = [this](DrawingEffect&) {
    VeST_SetFillColor(p_.plugin, 200, 30, 60, 255);
    VeST_SetDrawMode(p_.plugin, 3);
    VeST_DrawEllipse(p_.plugin, 10.5, 20, 133, 97, 2);
    VeST_SetFontColor(p_.plugin, 255, 255, 255, 255);
    VeST_SetFont(p_.plugin, "Arial", 11, 0);
    VeST_DrawString(p_.plugin, "Build 170206", 15, 335, 120, 350, 0, 0);
  };
  const std::vector<std::uint8_t> before = p_.render().toStraightRgba();
  tellScale(2.0f);
  p_.render();
  tellScale(1.0f);
  EXPECT_EQ(p_.render().toStraightRgba(), before);
}

TEST_F(HostScaleTest, WhatIsNoScaleIsRefusedAndChangesNothing) {
  for (const float refused : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(tellScale(refused), 0) << refused;
  }
  EXPECT_EQ(tellScale(2.0f, 0), 0);  // another vendor's request
  EXPECT_EQ(rect(), std::make_pair(400, 360));
  EXPECT_EQ(tellScale(7.0f), 1);  // taken as the largest scale
  EXPECT_EQ(rect(), std::make_pair(1200, 1080));
}

TEST_F(HostScaleTest, TheVariableAppliesWhenTheHostSaysNothing) {
  ScopedVariable user(kScaleVariable, "1.5");
  EXPECT_EQ(rect(), std::make_pair(600, 540));
  EXPECT_EQ(rendered(), std::make_pair(600, 540));
  p_.dispatch(effEditClose);
  tellScale(2.0f);
  EXPECT_EQ(rect(), std::make_pair(800, 720));
}

}  // namespace
