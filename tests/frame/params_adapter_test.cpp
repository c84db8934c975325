/*
 * Checks the parameter list adapter and the conversion of format arguments. Each value set into
 * the list is kept as text, with a kind chosen from its variant type. An index past the end fails
 * and records an error. The entries can serve as typed printf-style arguments. FormatArgToVariant
 * turns format arguments into the variants handed to the host.
 */
#include <gtest/gtest.h>

#include "frame/TQMParamsAdapter.h"

namespace qm {
namespace {

TEST(ParamsAdapterTest, ValuesKeepTheirTextAndAKindFromTheirType) {
    ComPtr<TQMParamsAdapter> list = MakeRef<TQMParamsAdapter>();
    struct Case {
        Variant value;
        int32_t kind;
        const char* text;
    } cases[] = {
        {Variant(int32_t{-12}), kParamInteger, "-12"},
        {Variant(2.5), kParamFloat, "2.5"},
        {Variant(Currency::FromScaled(12345)), kParamFloat, "1.2345"},
        {Variant(int64_t{5000000000}), kParamInt64, "5000000000"},
        {Variant("'B'"), kParamText, "'B'"},
        {Variant(true), kParamText, "True"},
        {Variant(), kParamText, ""},
    };
    // The count is set before any value; the seven cases fill indexes 0 to 6, so the later
    // SetValue(7) is one past the end.
    ASSERT_EQ(list->SetCount(static_cast<int32_t>(std::size(cases))), kOk);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
        ASSERT_EQ(list->SetValue(i, cases[i].value), kOk);
        EXPECT_EQ(list->Items()[i].Kind, cases[i].kind) << i;
        EXPECT_EQ(list->Items()[i].Value, cases[i].text) << i;
        Variant back;
        list->GetValue(i, back);
        // Reading back always gives the stored text as a string variant, not the original type;
        // true, for example, comes back as "True".
        EXPECT_EQ(back, Variant(cases[i].text)) << i;
    }
    EXPECT_EQ(list->SetValue(7, Variant(1)), kFail);
    std::string error;
    list->GetLastError(error);
    EXPECT_EQ(error, "List index out of bounds (7)");
}

TEST(ParamsAdapterTest, FormatTextUsesTheEntriesAsTypedArguments) {
    ComPtr<TQMParamsAdapter> list = MakeRef<TQMParamsAdapter>();
    list->SetCount(3);
    list->SetValue(0, Variant(int32_t{7}));
    list->SetValue(1, Variant("O'Neil"));  // a text stays a text, never a 64-bit integer
    list->SetValue(2, Variant(1.5));
    std::string text = "VAA01=%d;VAA05=%s;Amount=%.2f";
    bool ok = false;
    ASSERT_EQ(list->FormatText(text, ok), kOk);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "VAA01=7;VAA05=O'Neil;Amount=1.50");

    text = "VAA01=%s";
    ASSERT_EQ(list->FormatText(text, ok), kOk);
    // A %s against entry 0, which holds the integer 7, fails through ok rather than the return
    // code. The text is left untouched and an error message is recorded.
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "VAA01=%s");
    std::string error;
    list->GetLastError(error);
    EXPECT_FALSE(error.empty());
}

TEST(ParamsAdapterTest, FormatArgumentsBecomeVariantsForTheHost) {
    DateTime day = DateTime::FromDate(2026, 1, 5);
    struct Case {
        Variant arg, expected;
    } cases[] = {
        {Variant(int32_t{3}), Variant(int32_t{3})},
        {Variant(int64_t{3}), Variant(int64_t{3})},
        {Variant(true), Variant(true)},
        {Variant("'B'"), Variant("'B'")},
        {Variant(day), Variant(day)},
        {Variant(Currency::FromScaled(25000)), Variant("2.5")},
        {Variant(), Variant("")},
        {Variant(ByteString{1, 2}), Variant(ByteString{1, 2})},
    };
    // Currency becomes its decimal text (25000 scaled gives "2.5", as 12345 gave "1.2345" above)
    // and an empty variant becomes an empty string. Integers, booleans, text, dates and byte
    // strings pass through unchanged.
    for (const Case& c : cases) EXPECT_EQ(FormatArgToVariant(c.arg), c.expected);
}

}  // namespace
}  // namespace qm
