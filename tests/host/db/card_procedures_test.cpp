// The visit-card procedures as the card dialog calls them: a card is given with its fee bill
// and only a verifier of its password, a number is in use by one card at a time, a return
// takes the card out of use, and whatever is refused leaves every table as it was.

#include "host/db/card_procedures.h"

#include <gtest/gtest.h>

#include <string>

#include "host/db/database.h"
#include "host/db/secret_hash.h"

namespace qm::host {
namespace {

// The batch is sent verbatim, line breaks included, and each of its sixteen placeholders has a
// binding in Give, so a placeholder added here needs a binding there as well.
constexpr const char* kIssueBatch =
    "Exec QMPatient_Card_Entry :CardNo,:CardZh,:Password,:FAB03,:VAA01,\r\n"
    ":VAA07,:BDN01,:BBY01,:BBY25,:BCK01A,:BCK01B,:ACF01,:BCE01,:BCE02,\r\n:BCE03,:AType";
// Despite its name, CardNo here carries the card's record id (VBR01), which is what the return
// test reads from VBR1 and passes in.
constexpr const char* kReturnBatch = "Exec QMPatient_Card_Back :VAA01,:CardNo ";

class CardProceduresTest : public ::testing::Test {
protected:
    // Every test gets a fresh schema. Patients 1 and 2 are active (VAA61 0) and patient 3 is
    // disabled, which the refusal cases rely on. Fee item 101 is the card fee at 5, while item 1
    // exists with another BBY03 kind, yet a card naming it is still refused as an unknown fee
    // item.
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        for (const char* sql : {
                 "INSERT INTO VAA1 (VAA01, VAA05, VAA61, VAA75) VALUES (1, '张三', 0, "
                 "'2024-01-02'), "
                 "(2, '李四', 0, '2024-01-02'), "
                 "(3, '王五', 1, '2024-01-02')",
                 "INSERT INTO BBY1 (BBY01, BBY02, BBY05, BBY03, BBY25) VALUES (1, '01', "
                 "'特级护理', '01', 0), (101, 'K01', '就诊卡工本费', '02', 5)",
             })
            db.Execute(sql);
    }

    // The defaults describe a paid card: 5.00 under fee item 101, cash, no password, for patient
    // 1. Each test overrides only the fields it is about.
    struct Issue {
        std::string number = "6200000001";
        int patient = 1;
        std::string password = "";
        std::string amount = "5.00";
        int fee_item = 101;
        int charge = 0;  // 0 cash, 1 on account
    };
    // The one card number is bound as CardNo, CardZh and FAB03 alike. The operator (51, R001, 陈静)
    // and departments (21) are fixed. The amount goes in as text, so malformed amounts such as
    // "abc" or "1.005" reach the procedure and are judged there.
    void Give(const Issue& c) {
        db.Execute(kIssueBatch, {{"CardNo", Variant(c.number)},
                                 {"CardZh", Variant(c.number)},
                                 {"Password", Variant(c.password)},
                                 {"FAB03", Variant(c.number)},
                                 {"VAA01", Variant(c.patient)},
                                 {"VAA07", Variant(0)},
                                 {"BDN01", Variant("")},
                                 {"BBY01", Variant(c.fee_item)},
                                 {"BBY25", Variant(c.amount)},
                                 {"BCK01A", Variant(21)},
                                 {"BCK01B", Variant(21)},
                                 {"ACF01", Variant(0)},
                                 {"BCE01", Variant(51)},
                                 {"BCE02", Variant("R001")},
                                 {"BCE03", Variant("陈静")},
                                 {"AType", Variant(c.charge)}});
    }
    void Return(int patient, const std::string& record) {
        db.Execute(kReturnBatch, {{"VAA01", Variant(patient)}, {"CardNo", Variant(record)}});
    }
    // An accepted call yields an empty string. Callers then search it for the expected message,
    // find returns npos, and their EXPECT_NE fails. Exceptions other than DbError propagate.
    template <class Call>
    static std::string Refusal(Call&& call) {
        try {
            call();
            return {};
        } catch (const DbError& e) {
            return e.Message();
        }
    }
    // Each cell is followed by '|' and each row by a newline, with NULL shown as '-'. For example,
    // the row (1, NULL) becomes "1|-|\n", and an empty result becomes "".
    std::string Rows(const char* sql) {
        std::string text;
        for (const auto& row : db.Select(sql).rows) {
            for (const Variant& v : row) text += (v.IsNull() ? "-" : v.AsText()) + "|";
            text += "\n";
        }
        return text;
    }
    // A snapshot of cards, bills, bill lines, each patient's card number and the sequences.
    // Including Core_Sequences means even a number drawn and then abandoned by a refused call
    // shows up as a difference.
    std::string Everything() {
        return Rows("SELECT * FROM VBR1 ORDER BY VBR01") + Rows("SELECT * FROM VAI1") +
               Rows("SELECT * FROM VAJ1") + Rows("SELECT VAA01, VAA65 FROM VAA1 ORDER BY VAA01") +
               Rows("SELECT * FROM Core_Sequences ORDER BY ID");
    }

    // Each fixture owns its own in-memory database, so tests share no rows.
    Connection db{"Database=:memory:"};
};

TEST_F(CardProceduresTest, AnIssuedCardKeepsAVerifierAndItsFeeBillAndBecomesThePatientsNumber) {
    Give({.password = "8642", .charge = 1});
    EXPECT_EQ(Rows("SELECT VAA65 FROM VAA1 WHERE VAA01 = 1"), "6200000001|\n");
    // Columns are the number, the verifier, the state and the bill. Across these tests the state
    // is 1 for the card in use, 2 for a replaced one and 3 for a returned one.
    const auto card = db.Select("SELECT VBR02, VBR03, VBR04, VAI01 FROM VBR1").rows.at(0);
    EXPECT_EQ(card[0].AsText(), "6200000001");
    EXPECT_EQ(card[2].AsInteger(), 1);
    // The password itself is nowhere, only what proves it.
    EXPECT_EQ(card[1].AsText().find("8642"), std::string::npos);
    // The verifier must accept the password and reject a value one digit off.
    EXPECT_TRUE(SecretMatches(card[1].AsText(), "8642"));
    EXPECT_FALSE(SecretMatches(card[1].AsText(), "8641"));
    // On account: the bill is not settled; its one line is the card fee.
    EXPECT_EQ(Rows("SELECT VAK01, VAA01 FROM VAI1"), "0|1|\n");
    // The bill line joins back to the card through VAI01. It carries fee item 101, and 5.00 reads
    // back as "5".
    EXPECT_EQ(Rows("SELECT VAI01, BBY01, VAJ36 FROM VAJ1"), card[3].AsText() + "|101|5|\n");
}

TEST_F(CardProceduresTest, ANewCardReplacesTheOldAndAFreeOneHasNoBillNorPassword) {
    Give({});
    // A free card: amount zero and fee item 0.
    Give({.number = "6200000002", .amount = "0.00", .fee_item = 0});
    // Neither card had a password, so both verifiers are NULL. The first card becomes state 2 once
    // replaced, and only the paid one has a bill.
    EXPECT_EQ(Rows("SELECT VBR02, VBR03, VBR04, VAI01 IS NULL FROM VBR1 ORDER BY VBR01"),
              "6200000001|-|2|0|\n6200000002|-|1|1|\n");
    EXPECT_EQ(Rows("SELECT VAA65 FROM VAA1 WHERE VAA01 = 1"), "6200000002|\n");
    // Only one bill exists, the first card's, and it is settled because it was paid in cash.
    EXPECT_EQ(Rows("SELECT VAK01 FROM VAI1"), "1|\n");  // the first, paid at the desk
}

TEST_F(CardProceduresTest, RefusedCardsChangeNothing) {
    Give({});
    // Patient 2 now holds 6200000077 as a number without any card row. The third case expects that
    // number to count as in use all the same.
    db.Execute("UPDATE VAA1 SET VAA65 = '6200000077' WHERE VAA01 = 2");
    const std::string before = Everything();
    struct Case {
        Issue issue;
        const char* refusal;
    };
    // Blank means two spaces, so the number is trimmed before the emptiness check. Thirty-one
    // characters is one over the limit. Fee item 0 with the default 5.00 is refused, although item
    // 0 with 0.00 issues a free card.
    const Case cases[] = {
        {{.number = "6200000001", .patient = 2}, "卡号[6200000001]已被使用"},
        {{.number = "6200000001", .patient = 1}, "卡号[6200000001]已被使用"},
        {{.number = "6200000077", .patient = 1}, "卡号[6200000077]已被使用"},
        {{.number = "  "}, "卡号不能为空"},
        {{.number = std::string(31, '1')}, "超过30个字符"},
        {{.number = "6200000003", .patient = 3}, "病人[3]已停用"},
        {{.number = "6200000003", .patient = 9}, "病人[9]不存在"},
        {{.number = "6200000003", .amount = "-1"}, "卡费不能小于0"},
        {{.number = "6200000003", .amount = "1.005"}, "最多只能有两位小数"},
        {{.number = "6200000003", .amount = "abc"}, "不是有效的金额"},
        {{.number = "6200000003", .fee_item = 1}, "收费项目[1]不存在"},
        {{.number = "6200000003", .fee_item = 0}, "收费项目[0]不存在"},
    };
    for (const Case& c : cases) {
        // Every case starts from the same state because refusals write nothing. A case that was
        // wrongly accepted fails both expectations below.
        const std::string refusal = Refusal([&] { Give(c.issue); });
        EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.issue.number << ": " << refusal;
        EXPECT_EQ(Everything(), before) << c.refusal;
    }
}

TEST_F(CardProceduresTest, AReturnedCardLeavesUseAndItsNumberMayBeGivenAgain) {
    Give({});
    // This takes the first character of "N|\n", so it holds only while the single card's id has
    // one digit.
    const std::string record = Rows("SELECT VBR01 FROM VBR1").substr(0, 1);
    const std::string before = Everything();
    // Both refusals must leave the tables exactly as the snapshot shows.
    EXPECT_NE(Refusal([&] { Return(2, record); }).find("不是病人[2]的卡"), std::string::npos);
    EXPECT_NE(Refusal([&] { Return(1, ""); }).find("病人没有可退的卡"), std::string::npos);
    EXPECT_EQ(Everything(), before);

    Return(1, record);
    // A return sets state 3, fills VBR06 and clears the patient's number to NULL.
    EXPECT_EQ(Rows("SELECT VBR04, VBR06 IS NOT NULL FROM VBR1"), "3|1|\n");
    EXPECT_EQ(Rows("SELECT VAA65 FROM VAA1 WHERE VAA01 = 1"), "-|\n");
    EXPECT_NE(Refusal([&] { Return(1, record); }).find("已不在使用中"), std::string::npos);
    // The returned number is free again, now for a different patient.
    Give({.patient = 2});
    EXPECT_EQ(Rows("SELECT VAA65 FROM VAA1 WHERE VAA01 = 2"), "6200000001|\n");
}

}  // namespace
}  // namespace qm::host
