// The credit procedures as the alarm-value window calls them: a change is stored on the stay
// and the patient and recorded with who made it and when, a change of nothing writes nothing,
// refused input leaves everything as it was, and the credit a guarantee gives follows the
// patient's class.

#include "host/db/credit_procedures.h"

#include <gtest/gtest.h>

#include <string>

#include "host/db/database.h"

namespace qm::host {
namespace {

// The batch exactly as the window sends it.
constexpr const char* kUpdateBatch =
    "Declare @VBW01 int \r\n"
    "Exec QMpatient_BEP1_Update @VBW01 out,:VAA01, :VAA07 ,:ACF01 ,:BEP05A,:BEP06A,:BEP05B,"
    ":BEP06B,:BCE03 ,:VBW10 , :VBW14 , :BEP07A , :BEP07B\r\n"
    ",:VAA54A , :VAA54B\r\n"
    "select @VBW01 id \r\n";

class CreditProceduresTest : public ::testing::Test {
protected:
    // Stay 10 belongs to 张三 with an alarm value of 500, a credit of 1000 and no BEP07. Patient 2
    // has no stay of his own. Only the operator's name is sent, and the recorded change carries
    // BCE01 51, which this BCE1 row supplies. The BDP1 factors are 1 and 0.5.
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        for (const char* sql : {
                 "INSERT INTO VAA1 (VAA01, VAA04, VAA05, VAA75, VAA53, VAA54) VALUES (1, "
                 "'ZY0001', '张三', '2024-01-02 08:00:00', NULL, 0), (2, 'ZY0002', '李四', "
                 "'2024-01-02 08:00:00', NULL, NULL)",
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE44, BEP05, BEP06, BEP07) VALUES "
                 "(10, 1, 2, 500, 1000, NULL)",
                 "INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07) VALUES (51, 'R001', '陈静', '03')",
                 "INSERT INTO BDP1 (BDP01, BDP02, BDP07, BDP12) VALUES (1, '普通病人', 0, 1), "
                 "(2, '医保病人', 1, 0.5)",
             })
            db.Execute(sql);
    }

    // A change of 张三's stay from its stored values; the test overrides what it changes.
    static NamedValues Change(NamedValues changed) {
        // In each A/B pair, A is the stored value and B the new one, as the recorded row shows
        // (BEP06A 1000, BEP06B 3000). The defaults set A equal to B and both equal to the stored
        // stay, so Change({}) changes nothing.
        NamedValues values = {{"VAA01", Variant(1)},       {"VAA07", Variant(10)},
                              {"ACF01", Variant(2)},       {"BEP05A", Variant(500.0)},
                              {"BEP06A", Variant(1000.0)}, {"BEP05B", Variant(500.0)},
                              {"BEP06B", Variant(1000.0)}, {"BCE03", Variant("陈静")},
                              {"VBW10", Variant("")},      {"VBW14", Variant("")},
                              {"BEP07A", Variant(0.0)},    {"BEP07B", Variant(0.0)},
                              {"VAA54A", Variant(0.0)},    {"VAA54B", Variant(0.0)}};
        // An override replaces the value of an existing name only. A misspelt name is silently
        // ignored rather than added.
        for (auto& [name, value] : changed)
            for (auto& [n, v] : values)
                if (n == name) v = value;
        return values;
    }
    int Update(const NamedValues& values) {
        // The batch ends with "select @VBW01 id", so it is run as a Select and its single cell is
        // the id of the new change record, or 0 when nothing was recorded.
        return db.Select(kUpdateBatch, values).rows.at(0).at(0).AsInteger();
    }
    std::string Refusal(const NamedValues& values) {
        try {
            Update(values);
            return {};
        } catch (const DbError& e) {
            return e.Message();
        }
    }
    std::string Text(const std::string& sql) {
        std::string text;
        for (const auto& row : db.Select(sql).rows) {
            for (const Variant& v : row) text += (v.IsNull() ? std::string("-") : v.AsText()) + "|";
            text += "\n";
        }
        return text;
    }
    // Refusals and no-op changes are judged against this: change records, the stay's limits and
    // the patients' guarantor fields.
    std::string State() {
        return Text("SELECT * FROM VBW1") + Text("SELECT VAE01, BEP05, BEP06, BEP07 FROM VAE1") +
               Text("SELECT VAA01, VAA53, VAA54 FROM VAA1");
    }

    Connection db{"Database=:memory:"};
};

TEST_F(CreditProceduresTest, ARaisedCreditWithAGuarantorIsStoredAndRecordedWithOperatorAndTime) {
    const int id = Update(Change({{"BEP06B", Variant(3000.0)},
                                  {"VBW10", Variant("王大明")},
                                  {"VAA54B", Variant(2000.0)},
                                  {"BEP07B", Variant(20000.0)},
                                  {"VBW14", Variant("家属担保")}}));
    // An ASSERT is used because the id is needed in the queries below.
    ASSERT_GT(id, 0);
    // BEP07 takes BEP07B's 20000, and the unchanged alarm value stays 500.
    EXPECT_EQ(Text("SELECT BEP05, BEP06, BEP07 FROM VAE1 WHERE VAE01 = 10"), "500|3000|20000|\n");
    EXPECT_EQ(Text("SELECT VAA53, VAA54 FROM VAA1 WHERE VAA01 = 1"), "王大明|2000|\n");
    // The record keeps the old and new value of each limit, the operator's id found from his name,
    // the guarantor, VBW15 equal to the new guarantee 2000, the reason, and a time that is set.
    EXPECT_EQ(Text("SELECT VAA01, VAE01, ACF01, BEP06A, BEP06B, BEP05A, BEP05B, BEP07A, BEP07B, "
                   "VAA54A, VAA54B, BCE01, BCE03, VBW10, VBW15, VBW14, VBW08 IS NOT NULL FROM VBW1 "
                   "WHERE VBW01 = " +
                   std::to_string(id)),
              "1|10|2|1000|3000|500|500|0|20000|0|2000|51|陈静|王大明|2000|家属担保|1|\n");
}

TEST_F(CreditProceduresTest, ChangingNothingRecordsNothing) {
    const std::string before = State();
    // No record is written and the returned id is 0.
    EXPECT_EQ(Update(Change({})), 0);
    EXPECT_EQ(State(), before);
}

TEST_F(CreditProceduresTest, RefusedInputWritesNothing) {
    const struct {
        NamedValues values;
        const char* message;
    } cases[] = {
        {Change({{"BEP06B", Variant("一千")}}), "信用额度[一千]不是有效的金额，未能保存。"},
        {Change({{"BEP05B", Variant("5OO")}}), "报警值[5OO]不是有效的金额，未能保存。"},
        {Change({{"VBW10", Variant("王大明")}, {"VAA54B", Variant(-1.0)}}),
         "担保额度不能为负数，未能保存。"},
        {Change({{"VAA07", Variant(99)}, {"BEP06B", Variant(2000.0)}}),
         "入院记录[99]不存在，未能保存。"},
        {Change({{"VAA01", Variant(2)}, {"BEP06B", Variant(2000.0)}}),
         "入院记录[10]不是病人[2]的记录，未能保存。"},
    };
    // A single snapshot serves every case, since each refused case must leave the state untouched.
    const std::string before = State();
    for (const auto& c : cases) {
        EXPECT_NE(Refusal(c.values).find(c.message), std::string::npos) << c.message;
        EXPECT_EQ(State(), before) << c.message;
    }
}

TEST_F(CreditProceduresTest, TheCreditOfAGuaranteeFollowsThePatientsClass) {
    auto credit = [this](const std::string& args) {
        return Text("SELECT dbo.[GetCreditLimit](" + args + ")");
    };
    EXPECT_EQ(credit("0 , 2000 , '普通病人' ,0 , 0"), "2000|\n");
    EXPECT_EQ(credit("0 , 2000 , '医保病人' ,0 , 0"), "1000|\n");
    EXPECT_EQ(credit("0 , 333.33 , '医保病人' ,0 , 0"), "166.67|\n");
    EXPECT_EQ(credit("0 , 2000 , '' ,0 , 0"), "2000|\n") << "a class not listed counts in full";
    EXPECT_THROW(credit("0 , -1 , '普通病人' ,0 , 0"), DbError);
}

}  // namespace
}  // namespace qm::host
