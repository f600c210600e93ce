// SPDX-License-Identifier: GPL-3.0-or-later
// The binary interface's own facts that layouts cannot assert: IDs in the
// byte order of the system, and texts in UTF-16.
#include <gtest/gtest.h>

#include <string>

#include "formats/vst3/interface/controller.h"
#include "formats/vst3/interface/view.h"
#include "formats/vst3/utf16.h"

namespace {

using namespace vst3;

std::string Hex(const Uid& uid) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (const char byte : uid.bytes) {
    text += digits[(byte >> 4) & 0xF];
    text += digits[byte & 0xF];
  }
  return text;
}

// Windows lays out the first two words as a COM GUID does; other systems
// write all four words most significant byte first.
TEST(InterfaceIdTest, FollowTheSystemsByteOrder) {
#if defined(_WIN32)
  EXPECT_EQ(Hex(IComponent::iid), "31FF31E8D5F20143928EBBEE25697802");
  EXPECT_EQ(Hex(IPlugView::iid), "0725C35B60D0EA49A6151B522B755B29");
  EXPECT_EQ(Hex(IPlugViewContentScaleSupport::iid), "9096ED65C48A25458AADEF7A72EA703F");
#else
  EXPECT_EQ(Hex(IComponent::iid), "E831FF31F2D54301928EBBEE25697802");
  EXPECT_EQ(Hex(IPlugView::iid), "5BC32507D06049EAA6151B522B755B29");
  EXPECT_EQ(Hex(IPlugViewContentScaleSupport::iid), "65ED96908AC445258AADEF7A72EA703F");
#endif
  EXPECT_EQ(Hex(FUnknown::iid), "0000000000000000C000000000000046");
  EXPECT_TRUE(SameUid(IComponent::iid.bytes, IComponent::iid));
  EXPECT_FALSE(SameUid(IComponent::iid.bytes, IEditController::iid));
  EXPECT_FALSE(SameUid(nullptr, IComponent::iid));
}

TEST(Utf16Test, TextsCrossBothWaysAndAreCutToTheirBuffer) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {{"Fat 1", u"Fat 1"},
                        {"", u""},
                        {"Gain \xC2\xB1 dB", u"Gain \u00B1 dB"},
                        {"\xE2\x82\xAC", u"\u20AC"},
                        {"\xF0\x9F\x8E\x9A", u"\U0001F39A"}};
  for (const Case& c : cases) {
    String128 wide{};
    CopyUtf16(c.utf8, wide);
    EXPECT_EQ(std::u16string(wide), c.utf16);
    EXPECT_EQ(Utf8Of(wide), c.utf8);
  }
  char16_t small[4];
  CopyUtf16("Comp/Lim", small, 4);
  EXPECT_EQ(std::u16string(small), u"Com");
  CopyUtf16("ab\xF0\x9F\x8E\x9A", small, 4);  // the pair would not fit whole
  EXPECT_EQ(std::u16string(small), u"ab");
  CopyUtf16("\xFF" "A", small, 4);  // not UTF-8: the byte stands for itself
  EXPECT_EQ(std::u16string(small), u"\u00FF" u"A");
}

}  // namespace
