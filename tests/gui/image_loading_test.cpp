// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

#include "drawing_effect.h"
#include "gui/drawing_services.h"
#include "gui/image_services.h"
#include "gui/toolkit/bitmap.h"
#include "gui/toolkit/image_codec.h"
#include "runtime/log.h"
#include "runtime/module_path.h"

namespace {

// The three bands of the test strip, and the background the render leaves where nothing is drawn.
constexpr CColor kRed{255, 0, 0, 255};
constexpr CColor kBlue{0, 0, 255, 255};
constexpr CColor kYellow{255, 255, 0, 255};
constexpr CColor kBlack{0, 0, 0, 255};

// Image files beside the test program, where relative image names point.
class ImageLoadingTest : public testing::Test {
 protected:
  // Made once for the whole suite: a 3 by 9 strip of three 3 by 3 frames, red, blue and yellow
  // from the top, written as a PNG under the module directory.
  static void SetUpTestSuite() {
    std::filesystem::create_directories(ModuleDirectory() + "gui_test_images");
    CPixelBuffer strip(3, 9);
    strip.fill({0, 0, 3, 3}, kRed);
    strip.fill({0, 3, 3, 6}, kBlue);
    strip.fill({0, 6, 3, 9}, kYellow);
    ASSERT_TRUE(WritePng(AbsolutePath("gui_test_images/strip.png"), strip));
  }

  // The diagnostic log goes to a file of the test's own: the system's place
  // may not be writable here.
  void SetUp() override {
    // Each test starts with an empty log file, and every logged line goes to it until TearDown
    // turns the redirect off.
    std::remove(logPath_.c_str());
    RedirectLog(logPath_.c_str());
  }
  void TearDown() override { RedirectLog(nullptr); }

  // The lines the log gained while `during` ran.
  std::string LoggedWhile(const std::function<void()>& during) {
    // A log file not yet made has no size; the error code is read as a start of 0 instead of
    // throwing.
    std::error_code none;
    const auto size = std::filesystem::file_size(logPath_, none);
    const auto before = none ? 0 : size;
    during();
    std::ifstream log(logPath_);
    // Skips what was logged before, so only the lines written while `during` ran are returned.
    log.seekg(static_cast<std::streamoff>(before));
    return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
  }

  // Fills cells 40 to 47 for BlitList: source x and y, a 3 by 3 size, destination x and y, then
  // two cells of 99.
  void SetList(double sourceY, double x, double y) {
    const double cells[8] = {0, sourceY, 3, 3, x, y, 99, 99};
    for (int i = 0; i < 8; ++i) p.effect->MemoryAt(40 + i) = cells[i];
  }

  DrawingPlugin p;
  const std::string logPath_ = testing::TempDir() + "zeft_image_loading_log.txt";
};

}  // namespace

TEST_F(ImageLoadingTest, ResourceComesFirstAndNoFileIsRead) {
  // Number 0 names a file that does not exist, yet the image is 400 by 360 and nothing is logged,
  // so a built-in resource for the number is used ahead of any file.
  p.effect->SetString(0, "no_such_folder\\bg.png");
  TImageRecord* record = nullptr;
  const auto logged = LoggedWhile([&] {
    p.effect->draw = [&](DrawingEffect& e) { record = &e.GetImage(0); };
    p.render();
  });
  EXPECT_EQ(record->ImageWidth, 400.0);
  EXPECT_EQ(record->ImageHeight, 360.0);
  EXPECT_EQ(logged, "");
}

TEST_F(ImageLoadingTest, FileBesideTheLibraryComesSecond) {
  // Number 100 has no resource, so the relative name is looked up beside the library and gives the
  // 3 by 9 strip.
  p.effect->SetString(100, "gui_test_images\\strip.png");
  const TImageRecord& record = p.effect->GetImage(100);
  EXPECT_EQ(record.ImageWidth, 3.0);
  EXPECT_EQ(record.ImageHeight, 9.0);
}

TEST_F(ImageLoadingTest, BlitListDrawsAStripFrameAtItsOwnSize) {
  p.effect->SetString(100, "gui_test_images\\strip.png");
  p.effect->draw = [&](DrawingEffect& e) {
    // Source y 3 picks the blue middle frame.
    SetList(3, 20, 30);  // frame 1; the destination size cells say 99
    e.BlitList(100, 40);
  };
  const CPixelBuffer& pixels = p.render();
  // Blue covers 20 to 22 by 30 to 32 and stops at x = 23 and y = 33: three pixels each way, not
  // the 99 of the size cells.
  EXPECT_EQ(pixels.colorAt(20, 30), kBlue);
  EXPECT_EQ(pixels.colorAt(22, 32), kBlue);
  EXPECT_EQ(pixels.colorAt(23, 30), kBlack);
  EXPECT_EQ(pixels.colorAt(20, 33), kBlack);
}

TEST_F(ImageLoadingTest, BlitPlacesTheWholeImageAtThePenWithoutMovingIt) {
  p.effect->SetString(100, "gui_test_images\\strip.png");
  p.effect->draw = [&](DrawingEffect& e) {
    // The pen sets the top left corner: red at (7, 8), yellow at the bottom right (9, 16), nothing
    // at x = 10, and the pen is not moved.
    e.PenX = 7;
    e.PenY = 8;
    e.Blit(100);
  };
  const CPixelBuffer& pixels = p.render();
  EXPECT_EQ(pixels.colorAt(7, 8), kRed);
  EXPECT_EQ(pixels.colorAt(9, 16), kYellow);
  EXPECT_EQ(pixels.colorAt(10, 8), kBlack);
  EXPECT_EQ(p.effect->PenX, 7.0);
}

TEST_F(ImageLoadingTest, AMissingImageIsLoggedOnceAndDrawsTheErrorBox) {
  // Number 101 has neither a resource nor a file.
  p.effect->SetString(101, "gui_test_images\\missing.png");
  const auto logged = LoggedWhile([&] {
    p.effect->draw = [&](DrawingEffect& e) {
      VeST_SetFont(p.plugin, "Arial", 11, 0);
      e.PenX = 300;
      e.PenY = 300;
      e.Blit(101);  // sizes 0: an empty box
      // SetList places the box at (10, 10), and the next cells make its size 60 by 30.
      SetList(0, 10, 10);
      const double cells[4] = {0, 0, 60, 30};
      for (int i = 0; i < 4; ++i) e.MemoryAt(40 + i) = cells[i];
      e.BlitList(101, 40);
    };
    // Two renders, yet the log gains one line: the failed load is not tried again.
    p.render();
    p.render();
  });
  const TImageRecord& record = p.effect->ImageTable[101];
  // A failed load still leaves a handle, with width 0; the logged path has its backslash turned
  // into a slash and is made absolute.
  EXPECT_NE(record.ImageHandle, nullptr);
  EXPECT_EQ(record.ImageWidth, 0.0);
  EXPECT_EQ(logged, "Unable to load: " + AbsolutePath("gui_test_images/missing.png") + "\n");
  const CPixelBuffer& pixels = p.render();
  // The box is red from (11, 11) to (69, 39) and stops at x = 70, while the zero-sized Blit at
  // (300, 300) left nothing.
  EXPECT_EQ(pixels.colorAt(11, 11), kRed);
  EXPECT_EQ(pixels.colorAt(69, 39), kRed);
  EXPECT_EQ(pixels.colorAt(70, 39), kBlack);
  EXPECT_EQ(pixels.colorAt(300, 300), kBlack);
  int yellow = 0;
  for (int y = 10; y < 40; ++y) {
    // Counts pixels with strong green inside the box.
    for (int x = 10; x < 70; ++x) yellow += pixels.colorAt(x, y).green > 200;
  }
  EXPECT_GT(yellow, 20);  // "ERROR" in yellow
}

TEST_F(ImageLoadingTest, ANumberWithoutANumberedStringIsNeverLoaded) {
  // SetLiteral, unlike SetString, leaves number 3 without a numbered string, so the table entry
  // stays empty and nothing is logged.
  p.effect->SetLiteral(3, "zeft_gfx\\needles.png");
  const auto logged = LoggedWhile([&] { p.effect->GetImage(3); });
  EXPECT_EQ(p.effect->ImageTable[3].ImageHandle, nullptr);
  EXPECT_EQ(p.effect->ImageTable[3].ImageWidth, 0.0);
  EXPECT_EQ(logged, "");
}

TEST(ImageServicesTest, LoadingAgainDropsTheFirstBitmap) {
  VeSTBitmap* handle = VeST_NewBitmap();
  // Resource 5 is loaded and an extra reference is taken on its bitmap so its count can be
  // watched.
  ASSERT_EQ(VeST_LoadBitmapResource(handle, 5), 1);
  CBitmap* first = handle->bitmap();
  first->remember();
  // Loading "#0" replaces the first bitmap: the handle lets go of it, its count falls to the
  // test's own 1, and the new one is 400 wide.
  EXPECT_EQ(VeST_LoadBitmapResourceName(handle, "#0"), 1);
  EXPECT_EQ(first->getNbReference(), 1);
  EXPECT_EQ(VeST_GetBitmapWidth(handle), 400.0);
  first->forget();
  // Resource 77 fails with 0, and the handle then reports width 0.
  EXPECT_EQ(VeST_LoadBitmapResource(handle, 77), 0);
  EXPECT_EQ(VeST_GetBitmapWidth(handle), 0.0);
  // A name without # and a null file name both fail.
  EXPECT_EQ(VeST_LoadBitmapResourceName(handle, "bg"), 0);
  EXPECT_EQ(VeST_LoadBitmapFile(handle, nullptr), 0);
  EXPECT_EQ(VeST_FreeBitmap(handle), 1);
}

TEST(ImageServicesTest, StoredColourAndFlagOfAFreshResource) {
  VeSTBitmap* handle = VeST_NewBitmap();
  std::int32_t r = 0, g = 0, b = 0, a = 9;
  // With nothing loaded the call answers 0.
  EXPECT_EQ(VeST_GetTransparentColor(handle, &r, &g, &b, &a), 0);
  ASSERT_EQ(VeST_LoadBitmapResource(handle, 5), 1);
  EXPECT_EQ(VeST_GetTransparentColor(handle, &r, &g, &b, &a), 1);
  // A fresh resource stores white with alpha 0 as its transparent colour, and the no-alpha flag
  // starts at 1.
  EXPECT_EQ((std::vector<std::int32_t>{r, g, b, a}), (std::vector<std::int32_t>{255, 255, 255, 0}));
  EXPECT_EQ(VeST_GetNoAlpha(handle), 1);
  // Setting 0x102 succeeds, and the flag reads back as 2.
  EXPECT_EQ(VeST_SetNoAlpha(handle, 0x102), 1);
  EXPECT_EQ(VeST_GetNoAlpha(handle), 2);
  VeST_FreeBitmap(handle);
}

// Every service given a null handle answers 0.
TEST(ImageServicesTest, NullHandlesAnswerZero) {
  std::int32_t r = 0;
  EXPECT_EQ(VeST_FreeBitmap(nullptr), 0);
  EXPECT_EQ(VeST_LoadBitmapResource(nullptr, 0), 0);
  EXPECT_EQ(VeST_LoadBitmapFile(nullptr, "x.png"), 0);
  EXPECT_EQ(VeST_GetBitmapHeight(nullptr), 0.0);
  EXPECT_EQ(VeST_GetTransparentColor(nullptr, &r, &r, &r, &r), 0);
  EXPECT_EQ(VeST_SetTransparentColor(nullptr, 1, 2, 3, 4), 0);
  EXPECT_EQ(VeST_SetNoAlpha(nullptr, 1), 0);
  EXPECT_EQ(VeST_DrawBitmapAlpha(nullptr, nullptr, 0, 0, 1, 1, 0, 0, 9), 0);
}

TEST(SharedImagesTest, TenOpenEditorsHoldOneCopyOfEachImage) {
  std::vector<std::unique_ptr<DrawingPlugin>> plugins;
  // Ten plugins each render images 0 and 5 through their own tables.
  for (int i = 0; i < 10; ++i) {
    auto& p = plugins.emplace_back(std::make_unique<DrawingPlugin>());
    p->effect->SetString(0, "zeft_gfx\\bg.png");
    p->effect->SetString(5, "zeft_gfx\\optbut.png");
    p->effect->draw = [](DrawingEffect& e) {
      e.Blit(0);
      e.Blit(5);
    };
    p->render();
  }
  for (const int n : {0, 5}) {
    const CPixelBuffer* first = plugins[0]->effect->ImageTable[n].ImageHandle->bitmap()->pixels().get();
    for (auto& p : plugins) {
      const auto& pixels = p->effect->ImageTable[n].ImageHandle->bitmap()->pixels();
      EXPECT_EQ(pixels.get(), first);
      // Every record points at the first plugin's pixels, and a count of exactly 10 shows one
      // share per plugin and no other.
      EXPECT_EQ(pixels.use_count(), 10);
    }
  }
}
