/*
 * Checks QuotedStr, which wraps text in single quotes and doubles each inner one, and
 * NormalizeVersionText, which gives four dot-separated parts padded to four digits.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/sql_text.h"
#include "platform/text/version.h"

namespace qm {
namespace {

TEST(QuotedStr, DoublesInnerQuotes) {
    struct Case {
        const char* text;
        const char* literal;
    } cases[] = {
        {"", "''"},       {"abc", "'abc'"},      {"O'Neil", "'O''Neil'"},
        {"''", "''''''"}, {"张'三", "'张''三'"}, {"%12%' or 1=1 --", "'%12%'' or 1=1 --'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QuotedStr(c.text), c.literal);
    }
}

// A fifth part is dropped, an empty or non-numeric part reads as 0000, a part longer than four
// digits is kept whole, and an overlong number reads as zero.
TEST(VersionText, NormalisesToFourPaddedParts) {
    struct Case {
        const char* text;
        const char* version;
    } cases[] = {
        {"1.2", "0001.0002.0000.0000"},           {"", "0000.0000.0000.0000"},
        {"3.10.7.215", "0003.0010.0007.0215"},    {"2024.1.15.1234.9", "2024.0001.0015.1234"},
        {"12345.x.3", "12345.0000.0003.0000"},    {"1..2", "0001.0000.0002.0000"},
        {"4.99999999999", "0004.0000.0000.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizeVersionText(c.text), c.version);
    }
}

}  // namespace
}  // namespace qm
