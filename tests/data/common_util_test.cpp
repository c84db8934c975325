// Keys and sequences from the database's own tables, abbreviations and money texts from the
// host, split and hexadecimal texts.

#include <gtest/gtest.h>

#include "data/TCommonUtil.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

using testing::DataHost;

// TSA1 holds keys 7 and 12, so the first call on it reads the column's maximum, 12, registers a
// sequence object and hands out 13, while the empty TSB1 starts at 1. Each table and column pair
// gets one row in Core_SequenceObjects, and later calls continue from the stored value.
TEST(CommonUtilSequences, TheFirstValueDefinesTheSequenceAndContinuesAfterTheColumn) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    TCommonUtil util(host.qm);
    host.db->Execute("CREATE TABLE TSA1 (TSA01 INT PRIMARY KEY)");
    host.db->Execute("INSERT INTO TSA1 VALUES (7), (12)");
    host.db->Execute("CREATE TABLE TSB1 (TSB01 INT)");
    std::unique_ptr<Query> q = dm.NewQuery(true);

    EXPECT_EQ(util.NextSequence(*q, "TSA1", "TSA01"), 13);
    // NextSequence leaves the query it was given closed, so the same query can be passed again.
    EXPECT_FALSE(q->Active());
    ResultSet def = host.db->Select(
        "select ID, Code, ObjectName, ColName, Description, MinValue, MaxValue from "
        "Core_SequenceObjects");
    ASSERT_EQ(def.rows.size(), 1u);
    const std::vector<Variant>& row = def.rows[0];
    EXPECT_EQ(row[0].AsInteger(), 1);  // the first key Core_NewID hands out for the table
    EXPECT_EQ(row[1].AsText(), " ");
    EXPECT_EQ(row[2].AsText() + "." + row[3].AsText(), "TSA1.TSA01");
    EXPECT_EQ(row[4].AsText(), " ");
    EXPECT_EQ(row[5].AsInteger(), 1);
    EXPECT_EQ(row[6].AsInteger(), 999999999);
    // The stored value is the last number handed out, 13 here, which is what the next call
    // continues from.
    EXPECT_EQ(
        host.db->Select("select Value from Core_Sequences where ID = 1").rows[0][0].AsInteger(),
        13);

    EXPECT_EQ(util.NextSequence(*q, "TSA1", "TSA01"), 14);
    EXPECT_EQ(util.NextSequence(*q, "TSB1", "TSB01"), 1);  // an empty column starts at 1
    EXPECT_EQ(util.NextSequence(*q, "TSB1", "TSB01"), 2);
    EXPECT_EQ(util.NextSequence(*q, "TSA1", "TSA01"), 15);
    EXPECT_EQ(host.db->Select("select count(*) from Core_SequenceObjects").rows[0][0].AsInteger(),
              2);

    // NewID on the same pair does not continue from the 15 that NextSequence reached; it hands out
    // 13 and then 14.
    EXPECT_EQ(util.NewID(*q, "TSA1", "TSA01"), 13);
    EXPECT_EQ(util.NewID(*q, "TSA1", "TSA01"), 14);
    EXPECT_FALSE(q->Active());
    // An unknown table surfaces as DbError rather than as a default number.
    EXPECT_THROW(util.NextSequence(*q, "NoSuchTable", "ID"), DbError);
}

// Each expectation is tagged with its input, so a failing row names the text it came from.
TEST(CommonUtilHost, AbbreviationsAndMoneyTextsComeFromTheHost) {
    DataHost host;
    TCommonUtil util(host.qm);
    struct Abbr {
        const char* name;
        const char* pinyin;
        const char* wubi;
    } names[] = {{"张三", "ZS", "XD"}, {"单田芳", "STF", "ULA"}, {"王小明", "WXM", "GIJ"}};
    for (const Abbr& a : names) {
        EXPECT_EQ(util.GetIMEAbbr(a.name, kIMEPinyin), a.pinyin) << a.name;
        EXPECT_EQ(util.GetIMEAbbr(a.name, kIMEWubi), a.wubi) << a.name;
    }
    struct Money {
        const char* amount;
        const char* text;
    } amounts[] = {{"1234.56", "壹仟贰佰叁拾肆元伍角陆分"},
                   {"100", "壹佰元整"},
                   {"0.05", "伍分"},
                   {"10.00", "壹拾元整"},
                   {"100010.5", "壹拾万零壹拾元零伍角"},
                   {"-20.3", "负贰拾元零叁角"}};
    for (const Money& m : amounts)
        EXPECT_EQ(util.FormatMoneyText(2, Currency::Parse(m.amount)), m.text) << m.amount;
}

// SplitString keeps empty items: a trailing separator adds an empty last item, an empty text gives
// no items, and a lone separator gives two empty ones.
TEST(CommonUtilTexts, SplitAndHexadecimalTexts) {
    struct Split {
        const char* text;
        std::vector<std::string> items;
    } splits[] = {
        {"a;b;", {"a", "b", ""}},
        {"a;b", {"a", "b"}},
        {"", {}},
        {";", {"", ""}},
        {"张三;;李四", {"张三", "", "李四"}},
    };
    for (const Split& s : splits)
        EXPECT_EQ(TCommonUtil::SplitString(s.text, ';'), s.items) << s.text;

    // TextToHex writes uppercase digits, while HexToText accepts either case, as the lowercase
    // input below shows.
    EXPECT_EQ(TCommonUtil::TextToHex("abc"), "616263");
    EXPECT_EQ(TCommonUtil::HexToText("616263"), "abc");
    EXPECT_EQ(TCommonUtil::TextToHex("中"), "D6D0");  // the Chinese code page's bytes
    EXPECT_EQ(TCommonUtil::HexToText("d6d0"), "中");
    EXPECT_EQ(TCommonUtil::HexToText("61626"), "ab");     // an odd final digit is ignored
    EXPECT_EQ(TCommonUtil::HexToText("6162zz63"), "ab");  // ends before the first non-pair
    // StreamToHex takes raw bytes, so a zero byte is encoded as 00 instead of ending the text.
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F};
    EXPECT_EQ(TCommonUtil::StreamToHex(bytes), "00AB7F");
}

}  // namespace
}  // namespace qm
