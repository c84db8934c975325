/*
 * Checks the UTF-8 string helpers: splitting, counting and cutting by characters instead of bytes,
 * trimming, case rules, and plain search and replace.
 */
#include "platform/text/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm {
namespace {

// Empty text gives no items, yet every delimiter adds one item, so a trailing ; ends the list with
// an empty one.
TEST(Strings, SplitString) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a;b", {"a", "b"}},
        {"a;b;", {"a", "b", ""}},
        {";", {"", ""}},
        {";;a", {"", "", "a"}},
        {"1;0;1;", {"1", "0", "1", ""}},
        {"张三;李四", {"张三", "李四"}},
        // a cut-off multi-byte character must not swallow the delimiter after it
        {"\xE5;x", {"\xE5", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitString(c.text, ';'), c.items);
    }
}

TEST(Strings, CharactersNotBytes) {
    const std::string name = "张三丰abc";
    EXPECT_EQ(CharCount(name), 6u);
    EXPECT_EQ(SubChars(name, 1, 3), "三丰a");
    EXPECT_EQ(SubChars(name, 4), "bc");
    EXPECT_EQ(SubChars(name, 9, 2), "");
    EXPECT_EQ(LeftChars(name, 2), "张三");
    EXPECT_EQ(RightChars(name, 4), "丰abc");
    EXPECT_EQ(RightChars("ab", 5), "ab");
    // The first two characters take three UTF-8 bytes each, so the third one starts at byte 6.
    EXPECT_EQ(CharOffset(name, 2), 6u);
    // malformed bytes count one each and never run past the end
    EXPECT_EQ(CharCount("\x80\x80"), 2u);
    EXPECT_EQ(CharCount("a\xE5\xBC"), 2u);
}

// Only ASCII blanks and line ends are trimmed; the full-width ideographic space counts as text.
TEST(Strings, TrimKeepsTheFullWidthBlank) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("　张三　"), "　张三　");
    EXPECT_EQ(Trim("   "), "");
}

// SameText, CompareText, StartsText and AsciiUpper change ASCII letters only, so ß stays;
// UpperCase, LowerCase and FoldCase follow Unicode, so ß widens to SS and full-width letters
// change case.
TEST(Strings, CaseRules) {
    EXPECT_TRUE(SameText("vaa01", "VAA01"));
    EXPECT_FALSE(SameText("VAA0", "VAA01"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_EQ(CompareText("张a", "张A"), 0);
    EXPECT_TRUE(StartsText("SELECT * from t", "select"));
    EXPECT_EQ(AsciiUpper("straße vaa01"), "STRAßE VAA01");

    EXPECT_EQ(UpperCase("ａｂｃ张三abc"), "ＡＢＣ张三ABC");
    EXPECT_EQ(LowerCase("ÄÖÜ王"), "äöü王");
    EXPECT_EQ(UpperCase("straße"), "STRASSE");
    EXPECT_EQ(FoldCase("Ｗang 王"), FoldCase("ｗANG 王"));
    EXPECT_NE(FoldCase("王"), FoldCase("汪"));
}

// ReplaceAll scans left to right without overlap, so aaa with aa gives ba, and an empty pattern
// changes nothing; Contains is case-sensitive.
TEST(Strings, SearchAndReplace) {
    EXPECT_TRUE(StartsWith("VAA01", "VAA"));
    EXPECT_TRUE(EndsWith("VAA1.xml", ".xml"));
    EXPECT_TRUE(Contains("住院号码", "院号"));
    EXPECT_FALSE(Contains("VAA", "vaa"));
    EXPECT_EQ(ReplaceAll("a'b'c", "'", "''"), "a''b''c");
    EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(ReplaceAll(":VAA01 and :VAA01", ":VAA01", "@Debug_VAA01"),
              "@Debug_VAA01 and @Debug_VAA01");
}

}  // namespace
}  // namespace qm
