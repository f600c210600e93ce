// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered and literal strings, formatting into literals, and paths beside
// the library.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "runtime/module_path.h"
#include "runtime/quon.h"

namespace {

// Shared fixture for the string tests; each test gets a fresh TQuon, so strings set in one test
// never reach another.
class StringsTest : public testing::Test {
 protected:
  // Stores the pattern as literal 10003, has FormatString write into literal 190000, and reads
  // that literal back. Both numbers are fixed, so each call overwrites the previous pattern and
  // result.
  std::string Format(const std::string& pattern, std::initializer_list<double> arguments) {
    runtime.SetLiteral(10003, pattern);
    runtime.FormatString(190000, 10003, arguments);
    return runtime.LiteralAt(190000);
  }
  TQuon runtime;
};

// After SetString on the same number, StringAt returns the numbered string rather than the literal
// set first.
TEST_F(StringsTest, NumberedStringsWinOverLiterals) {
  runtime.SetLiteral(3, "literal");
  EXPECT_EQ(runtime.StringAt(3), "literal");
  runtime.SetString(3, "numbered");
  EXPECT_EQ(runtime.StringAt(3), "numbered");
}

// Reading an unknown number is not free of effects: it inserts one empty literal and no numbered
// string.
TEST_F(StringsTest, UnknownNumbersNameEmptyLiteralsMadeOnUse) {
  EXPECT_EQ(runtime.StringAt(42), "");
  EXPECT_EQ(runtime.LiteralStrings.count(42), 1u);
  EXPECT_EQ(runtime.NumberedStrings.count(42), 0u);
}

struct FormatCase {
  std::string pattern;
  double argument;
  std::string expected;
};

class FormatTest : public StringsTest, public testing::WithParamInterface<FormatCase> {};

TEST_P(FormatTest, ConvertsLikeTheScriptLanguage) {
  // Literal 10005 is what the "%s" case names: its argument 10005 selects this string.
  runtime.SetLiteral(10005, "Arial");
  EXPECT_EQ(Format(GetParam().pattern, {GetParam().argument}), GetParam().expected);
}

// As these cases expect, "%d" rounds 2.99995 to 3, "%s" looks up the literal of the argument's
// number, "%ld" leaves the letter d, and a lone trailing % is dropped. "%*d" and "%n" produce
// empty text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, FormatTest,
    testing::Values(FormatCase{"%.1f", -3.14159, "-3.1"}, FormatCase{"%d", 2.99995, "3"},
                    FormatCase{"%s", 10005, "Arial"}, FormatCase{"%ld", 7, "d"},
                    FormatCase{"gain %5.2f dB", 1.5, "gain  1.50 dB"},
                    FormatCase{"%x", 255, "ff"}, FormatCase{"100%", 1, "100"},
                    FormatCase{"%*d", 3, ""}, FormatCase{"%n", 3, ""}));

TEST_F(StringsTest, ArgumentsAreTakenInOrder) {
  // There are three conversions but only two arguments, so the third formats as 0.
  EXPECT_EQ(Format("%d-%d-%d", {1, 2}), "1-2-0");
}

TEST_F(StringsTest, AMissingPatternFormatsAnEmptyText) {
  runtime.SetLiteral(190000, "old");
  // Pattern 55555 was never set, yet the target is still overwritten, and "old" becomes empty.
  runtime.FormatString(190000, 55555, {1.0});
  EXPECT_EQ(runtime.LiteralAt(190000), "");
}

// DoOpen clears the formatted literal 190000, while numbered string 1 survives it.
TEST_F(StringsTest, OpeningAgainEmptiesLiteralsButKeepsNumberedStrings) {
  runtime.SetString(1, "zeft_gfx\\bg.png");
  Format("%.1f", {2.0});
  runtime.DoOpen();
  EXPECT_EQ(runtime.LiteralAt(190000), "");
  EXPECT_EQ(runtime.StringAt(1), "zeft_gfx\\bg.png");
}

TEST(ModulePath, DirectoryIsTheFolderOfThisBinary) {
  const std::string directory = ModuleDirectory();
  ASSERT_FALSE(directory.empty());
  EXPECT_EQ(directory.back(), platform::kPathSeparator);
  // rfind from position 0 returns 0 only when directory is a prefix of the module path.
  EXPECT_EQ(platform::ModulePath().rfind(directory, 0), 0u);
}

TEST(ModulePath, LeadingSeparatorIsDroppedOnceAndBackslashesSeparate) {
  const std::string directory = ModuleDirectory();
  const std::string sep(1, platform::kPathSeparator);
  EXPECT_EQ(AbsolutePath("\\sub\\a.png"), directory + "sub" + sep + "a.png");
  EXPECT_EQ(AbsolutePath("sub\\a.png"), AbsolutePath("\\sub\\a.png"));
  EXPECT_EQ(AbsolutePath("/sub/a.png"), AbsolutePath("\\sub\\a.png"));
  // Only one leading separator is dropped: with two, the second stays as a separator after the
  // directory.
  EXPECT_EQ(AbsolutePath("\\\\a.png"), directory + sep + "a.png");
}

}  // namespace
