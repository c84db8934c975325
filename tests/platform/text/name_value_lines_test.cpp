#include "platform/text/name_value_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/error.h"

namespace qm {
namespace {

TEST(NameValueLines, AValueIsTheFirstLineOfItsNameInAnyCase) {
    struct Case {
        std::string text, name;
        std::optional<std::string> value;
    } cases[] = {
        {"VAA01=7\r\nVAA07=9", "VAA07", "9"},
        {"vaa07=9", "VAA07", "9"},
        {"A=1\nB=2", "B", "2"},  // a lone LF ends a line too
        {"A=1\r\nA=2", "A", "1"},
        {"A=\r\nB=2", "A", ""},  // present and empty is not absent
        {"B=1", "A", std::nullopt},
        {"", "A", std::nullopt},
        {"A\r\nB=1", "A", std::nullopt},  // a line without "=" carries nothing
        {" A=1", "A", std::nullopt},      // names are compared as they stand
        {"$SQL=AB=CD\r\n", "$SQL", "AB=CD"},
        {"A=1\r\n\r\nB=2\r\n", "B", "2"},
        {"TransHISNo=616263\r\nTransId=77", "transhisno", "616263"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.name);
        EXPECT_EQ(FindLineValue(c.text, c.name), c.value);
        EXPECT_EQ(LineValue(c.text, c.name), c.value.value_or(""));
        EXPECT_EQ(HasLine(c.text, c.name), c.value.has_value());
    }
}

TEST(NameValueLines, AllLinesInOrderSplitAtTheirFirstEqualsSign) {
    EXPECT_EQ(ReadLines("A=1\r\nno pair\nB=\r\n=C\r\nD=x=y"),
              (NameValueList{{"A", "1"}, {"B", ""}, {"", "C"}, {"D", "x=y"}}));
    EXPECT_EQ(ReadLines(""), NameValueList{});
}

// Every written line ends with CR LF, the last one too: the printer gets its variables that way,
// and a reply followed by further lines (the report query reads its reply with the request's
// lines after it) still reads line by line.
TEST(NameValueLines, WrittenLinesEndWithCrLfAndReadBackAsWritten) {
    const NameValueList lines = {
        {"VAE01", "12"}, {"BDate", "2024-03-01 00:00:00"}, {"Memo", ""}, {"$SQL", "53=45"}};
    const std::string text = LinesText(lines);
    EXPECT_EQ(text, "VAE01=12\r\nBDate=2024-03-01 00:00:00\r\nMemo=\r\n$SQL=53=45\r\n");
    EXPECT_EQ(ReadLines(text), lines);
    EXPECT_EQ(LineValue(text + "\r\nVAA01=9", "VAA01"), "9");
    EXPECT_EQ(LinesText({}), "");
}

// A line break inside a value or a name would put a line of the writer's choosing into the text
// (a second amount, a second statement); such a list is refused, never written.
TEST(NameValueLines, ALineBreakOrAnEqualsSignThatWouldAddALineIsRefused) {
    const NameValueList refused[] = {
        {{"ErrorMsg", "拒绝\r\nTransAmountOk=999"}}, {{"Ward", "3\nAtype=1"}}, {{"Ward", "3\r"}},
        {{"BCK01", "1"}, {"Atype=1\r\nX", "2"}},     {{"Atype=1", "2"}},
    };
    for (const NameValueList& lines : refused) {
        SCOPED_TRACE(lines.back().first + "=" + lines.back().second);
        EXPECT_THROW(LinesText(lines), Error);
    }
    try {
        LinesText({{"Memo", "a\nb"}});
        ADD_FAILURE() << "a value with a line break was written";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "[Memo]的值不能含有换行.");
    }
}

TEST(NameValueLines, SettingALineReplacesTheFirstOfItsNameOrAppendsOne) {
    NameValueList lines = {{"VAE01", "7"}, {"BDate", "2024-03-01"}, {"vae01", "8"}};
    SetLine(lines, "vae01", "12");
    SetLine(lines, "EDate", "2024-03-02");
    EXPECT_EQ(
        lines,
        (NameValueList{
            {"vae01", "12"}, {"BDate", "2024-03-01"}, {"vae01", "8"}, {"EDate", "2024-03-02"}}));
}

}  // namespace
}  // namespace qm
