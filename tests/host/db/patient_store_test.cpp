// The patient store through the edit window's literal batch: creating and updating patients,
// the member-card rules, and records refused without writing anything.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/db/database.h"
#include "host/db/record_document.h"
#include "platform/db/query.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace qm::host {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Writes the text as an XML attribute value. The four characters &, <, " and ' become entities, so
// "O'Neil" gives "O&apos;Neil". '>' passes unchanged, which XML allows inside an attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The record document as the edit window builds it: Root / VAA / Ie, then VAC01 and VAE01.
std::string PatientXml(const Fields& fields) {
    // Attributes appear in the order given, and VAC01 and VAE01 are always appended as "0". A
    // field list naming either would therefore produce a duplicate attribute.
    std::string xml = "<Root><VAA><Ie";
    for (const auto& [name, value] : fields) xml += " " + name + "=\"" + Escaped(value) + "\"";
    return xml + " VAC01=\"0\" VAE01=\"0\"/></VAA></Root>";
}

// Tests fill this by position: xml, id, vip, amount, state. Trailing members left out stay 0, and
// an id of 0 is what the tests use to create a patient.
struct StoreCall {
    std::string xml;
    int id = 0;
    int vip = 0;
    double amount = 0;
    int state = 0;
};

class PatientStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
    }

    // Runs the four-line statement of the edit window and answers the selected VAA01.
    int Store(const StoreCall& c) {
        // The id is written into the batch text while the other values are bound. lBCE01 is fixed
        // at 7, which the creation test reads back as BCE01A. The procedure sets @Id through its
        // out parameter, and the last line selects it as the single VAA01 field read below.
        Query q(&db);
        q.SetSQL(
            "Declare @Id integer \r\nset @id =" + std::to_string(c.id) +
            "\r\nExec QMPatient_VAA1_Update :XML,@Id out  ,:State, :lVip, :lVBM04, :lBCE01 \r\n"
            "Select @Id As VAA01");
        q.ParamByName("XML").SetValue(c.xml);
        q.ParamByName("State").SetValue(c.state);
        q.ParamByName("lVip").SetValue(c.vip);
        q.ParamByName("lVBM04").SetValue(c.amount);
        q.ParamByName("lBCE01").SetValue(7);
        q.Open();
        return q.FieldByName("VAA01").AsInteger();
    }
    // Creation uses id 0 with no card flag, no amount and state 0.
    int Create(const Fields& fields) { return Store({PatientXml(fields)}); }

    // rows.at(0) throws std::out_of_range when no patient has the id, so a missing row fails the
    // test instead of reading garbage.
    Variant Value(int id, const char* column) {
        return db
            .Select(std::string("SELECT ") + column + " FROM VAA1 WHERE VAA01 = :Id",
                    {{"Id", Variant(id)}})
            .rows.at(0)
            .at(0);
    }
    // Everything the store may touch, as text, to show that a refused record wrote nothing.
    std::string Snapshot() {
        // Besides the patients, this takes in the key and sequence tables. A refused record that
        // still drew a new id or advanced a number therefore shows as a difference.
        std::string out;
        for (const char* sql :
             {"SELECT * FROM VAA1 ORDER BY VAA01", "SELECT * FROM Core_NewIDs ORDER BY 1, 2",
              "SELECT * FROM Core_Sequences ORDER BY 1",
              "SELECT * FROM Core_SequenceObjects ORDER BY 1"})
            for (const auto& row : db.Select(sql).rows) {
                for (const Variant& v : row) out += v.AsText() + "|";
                out += "\n";
            }
        return out;
    }

    Connection db{"Database=:memory:"};
};

TEST_F(PatientStoreTest,
       CreatingGivesKeyNumberAndRegistrationAndUpdatingWritesWhatTheRecordCarries) {
    // The record's VAA03 "999" and VAA61 "1" are not kept. The checks below expect the store's own
    // number and 0.
    int first = Create({{"VAA05", "张三"},
                        {"ABW01", "1"},
                        {"VAA10", "35"},
                        {"AAU01", "Y"},
                        {"VAA12", "1988-07-05"},
                        {"VAA34", "0571-88001234"},
                        {"VAA64", "首诊"},
                        {"VAA61", "1"},
                        {"VAA03", "999"}});
    int second = Create({{"VAA05", "李四"}});
    ASSERT_GT(first, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Value(first, "VAA03"), Variant("00000001"));  // given by the store, not the record
    EXPECT_EQ(Value(second, "VAA03"), Variant("00000002"));
    EXPECT_EQ(Value(first, "VAA61"), Variant(0));
    EXPECT_FALSE(Value(first, "VAA75").IsNull());
    EXPECT_EQ(Value(first, "VAA12").AsText(), "1988-07-05");
    EXPECT_EQ(Value(first, "BCE01A"), Variant(7));

    // The list withdraws the patient; the editor still holds VAA61 = 0 and saves.
    db.Execute(Format(*ScriptText(db, 1301), {Variant(first)}));
    int updated = Store({PatientXml({{"VAA01", std::to_string(first)},
                                     {"VAA05", "张三丰"},
                                     {"VAA61", "0"},
                                     {"VAA03", "00000001"},
                                     {"VAA12", "1988-07-05 00:00:00:000"}}),
                         first});
    EXPECT_EQ(updated, first);
    EXPECT_EQ(Value(first, "VAA05"), Variant("张三丰"));
    EXPECT_EQ(Value(first, "VAA61"), Variant(1));  // withdrawal kept
    EXPECT_TRUE(Value(first, "VAA34").IsNull());   // no attribute: the field was emptied
    EXPECT_TRUE(Value(first, "VAA64").IsNull());
    EXPECT_EQ(Value(first, "BCE01A"), Variant(7));
    // The update wrote to the existing row; the count is still the two created patients.
    EXPECT_EQ(db.Select("SELECT count(*) FROM VAA1").rows[0][0], Variant(2));
}

TEST_F(PatientStoreTest, AQuoteInANameSavesAndSearchesAsItself) {
    const std::string name = "O'Neil '张'";
    // The card flag is 1 with "VIP'1" as the card. Escaped turns both quotes into &apos;, and the
    // store must read them back as plain quotes.
    int id = Store({PatientXml({{"VAA05", name}, {"VAA02", "VIP'1"}}), 0, 1});
    EXPECT_EQ(Value(id, "VAA05"), Variant(name));
    // Script 1759 with id 0 finds the card held by someone, so a quoted card text matches the
    // stored one exactly.
    EXPECT_EQ(db.Select(Format(*ScriptText(db, 1759), {Variant(0), Variant(QuotedStr("VIP'1"))}))
                  .rows.size(),
              1u);

    Query list(&db, false);
    // The name goes through QuotedStr into the list condition. One row comes back only if the
    // stored name keeps its quotes as characters.
    list.SetSQL(Format(*ScriptText(db, 1280), {Variant(" and VAA05=" + QuotedStr(name))}));
    list.Open();
    ASSERT_EQ(list.RecordCount(), 1);
    EXPECT_EQ(list.FieldByName("VAA01"), Variant(id));
    EXPECT_EQ(list.FieldByName("VAA05"), Variant(name));
}

TEST_F(PatientStoreTest, AMemberCardBelongsToOnePatientAndCarriesItsPrestoredAmount) {
    // The card is given with surrounding spaces; the check below expects it stored trimmed. 500.25
    // must come back as that exact currency value.
    int holder = Store({PatientXml({{"VAA05", "王五"}, {"VAA02", " V001 "}}), 0, 1, 500.25});
    EXPECT_EQ(Value(holder, "VAA02"), Variant("V001"));
    EXPECT_EQ(Value(holder, "VBM04").AsCurrency(), Currency::Parse("500.25"));

    // Script 1759 decides whether a number is taken: not by its own holder, by anyone else.
    auto taken = [&](int id, const std::string& card) {
        return db.Select(Format(*ScriptText(db, 1759), {Variant(id), Variant(QuotedStr(card))}))
            .rows.size();
    };
    EXPECT_EQ(taken(holder, "V001"), 0u);
    EXPECT_EQ(taken(holder + 1, "V001"), 1u);

    // The holder saves again with the same card; without a card the amount stays as it was.
    Store({PatientXml({{"VAA01", std::to_string(holder)}, {"VAA05", "王五"}, {"VAA02", "V001"}}),
           holder, 1, 600});
    EXPECT_EQ(Value(holder, "VBM04").AsCurrency(), Currency::FromInt(600));
    // Flag 0, no card and an amount of 1, both bound and in the record's VBM04. The card is
    // cleared, yet the stored amount stays 600.
    Store({PatientXml({{"VAA01", std::to_string(holder)}, {"VAA05", "王五"}, {"VBM04", "1"}}),
           holder, 0, 1});
    EXPECT_TRUE(Value(holder, "VAA02").IsNull());
    EXPECT_EQ(Value(holder, "VBM04").AsCurrency(), Currency::FromInt(600));
}

TEST_F(PatientStoreTest, ARecordThatWouldLoseDataIsRefusedAndNothingIsWritten) {
    int existing = Store({PatientXml({{"VAA05", "赵六"}, {"VAA02", "V100"}}), 0, 1, 10});
    const std::string id = std::to_string(existing);
    struct Case {
        const char* what;
        StoreCall call;
        const char* message;
    };
    // Each case names a substring of the expected DbError message. The "update with a bad value"
    // case carries text in VAA75, VAA54 and BAQ01, but its expected message names BAQ01.
    const std::vector<Case> cases = {
        {"unknown patient",
         {PatientXml({{"VAA01", "999"}, {"VAA05", "甲"}}), 999},
         "病人ID[999]不存在"},
        {"id differs from the record",
         {PatientXml({{"VAA01", "998"}, {"VAA05", "甲"}}), existing},
         "不一致"},
        {"malformed XML", {"<Root><VAA><Ie VAA05=\"甲\"></VAA></Root>"}, "XML文档格式有误"},
        {"another root", {"<Patient><VAA><Ie VAA05=\"甲\"/></VAA></Patient>"}, "根节点不是Root"},
        {"no patient row", {"<Root><VAA/></Root>"}, "应有一条病人记录，实有0条"},
        {"two patient rows",
         {"<Root><VAA><Ie VAA05=\"甲\"/><Ie VAA05=\"乙\"/></VAA></Root>"},
         "实有2条"},
        {"age is not a number",
         {PatientXml({{"VAA05", "甲"}, {"VAA10", "三十"}})},
         "字段[VAA10]的值[三十]不是有效的整数"},
        {"no such date",
         {PatientXml({{"VAA05", "甲"}, {"VAA12", "1988-02-30"}})},
         "不是有效的日期"},
        {"post code too long",
         {PatientXml({{"VAA05", "甲"}, {"VAA29", "3100001"}})},
         "超过了6个字符"},
        {"field the patient has not",
         {PatientXml({{"VAA05", "甲"}, {"VBL13", "100"}})},
         "[VBL13]不是病人资料的项目"},
        {"blank name", {PatientXml({{"VAA05", "  "}, {"ABW01", "1"}})}, "病人姓名不能为空"},
        {"another operation", {PatientXml({{"VAA05", "甲"}}), 0, 0, 0, 1}, "操作状态[1]无效"},
        {"card flag without card", {PatientXml({{"VAA05", "甲"}}), 0, 1}, "没有VIP卡号"},
        {"card without flag", {PatientXml({{"VAA05", "甲"}, {"VAA02", "V9"}})}, "会员卡标志为0"},
        {"card of another patient",
         {PatientXml({{"VAA05", "甲"}, {"VAA02", "V100"}}), 0, 1},
         "此VIP卡号已经存在，请检查！"},
        {"amount too large",
         {PatientXml({{"VAA05", "甲"}, {"VAA02", "V9"}}), 0, 1, 1000000.01},
         "超出有效范围"},
        {"update with a bad value",
         {PatientXml(
              {{"VAA01", id}, {"VAA05", "改名"}, {"VAA75", "x"}, {"VAA54", "y"}, {"BAQ01", "z"}}),
          existing},
         "字段[BAQ01]的值[z]不是有效的整数"},
    };
    // The snapshot is taken once, after the existing patient is stored. Every case is compared
    // with it, so a write left by one case also shows in the cases after it.
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Store(c.call);
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST(RecordDocument, RowsComeFromTheFirstSectionFound) {
    // The section names are tried in order. "VAA" is absent here, so the rows come from "VAA1".
    // The first row holds RecordID and VAA05, with &apos; read back as a quote.
    std::vector<RecordRow> rows = ReadRecordRows(
        "<?xml version=\"1.0\" encoding=\"GBK\"?><Root><OperInfo UserId=\"1\"/>"
        "<VAA1><Item RecordID=\"1\" VAA05=\"O&apos;Neil\"/><Item RecordID=\"2\"/></VAA1></Root>",
        {"VAA", "VAA1"});
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][1].name, "VAA05");
    EXPECT_EQ(rows[0][1].text, "O'Neil");
    // Attributes "A" and "a" count as the same field and are refused. A row element named Row is
    // refused, while Item above and Ie in the store tests are read.
    EXPECT_THROW(ReadRecordRows("<Root><VAA><Ie A=\"1\" a=\"2\"/></VAA></Root>", {"VAA"}), Error);
    EXPECT_THROW(ReadRecordRows("<Root><VAA><Row/></VAA></Root>", {"VAA"}), Error);
}

TEST(RecordDocument, FieldTextsBecomeColumnValues) {
    struct Case {
        FieldType type;
        int size;
        const char* text;
        Variant expected;
    };
    // An integer text is trimmed, and an empty one gives null. An empty string stays an empty
    // string. A date may come with or without a time, the milliseconds following a third colon. A
    // string's size counts characters, so two Chinese characters fit size 2.
    const std::vector<Case> cases = {
        {FieldType::Integer, 0, " 42 ", Variant(42)},
        {FieldType::Integer, 0, "", Variant()},
        {FieldType::Currency, 0, "12.5", Variant(Currency::Parse("12.5"))},
        {FieldType::Float, 0, "0.25", Variant(0.25)},
        {FieldType::DateTime, 0, "2024-03-08", Variant(DateTime::FromDate(2024, 3, 8))},
        {FieldType::DateTime, 0, "2024-3-8 10:15:00:250",
         Variant(DateTime::FromDateTime(2024, 3, 8, 10, 15, 0, 250))},
        {FieldType::String, 2, "张三", Variant("张三")},  // characters, not bytes
        {FieldType::String, 0, "", Variant("")},
        {FieldType::Boolean, 0, "True", Variant(true)},
    };
    auto column = [](FieldType type, int size) {
        ColumnInfo c;
        c.name = "F";
        c.type = type;
        c.size = size;
        return c;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordFieldValue(column(c.type, c.size), RecordField{"F", c.text}), c.expected);
    }
    // 3000000000 is above 2147483647, the largest 32-bit integer, so it is refused rather than
    // wrapped. Three characters do not fit a size of 2.
    EXPECT_THROW(RecordFieldValue(column(FieldType::Integer, 0), RecordField{"F", "3000000000"}),
                 Error);
    EXPECT_THROW(RecordFieldValue(column(FieldType::String, 2), RecordField{"F", "张三丰"}), Error);
}

}  // namespace
}  // namespace qm::host
