// The admission list's procedures: which stays each step takes and which it refuses, with what
// the refusal leaves behind, and the serial of new inpatient numbers.

#include <gtest/gtest.h>

#include <string>

#include "host/db/database.h"
#include "host/db/inpatient_numbers.h"
#include "platform/db/query.h"

namespace qm::host {
namespace {

class AdmissionListProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        // Stays 1 booked, 2 registered, 3 registered outpatient observation, 4 discharged,
        // 5 left, 6 in the ward (a bed), 7 registered with fees, 8 registered with deposits.
        for (const char* sql : {
                 "INSERT INTO VAA1 (VAA01, VAA04, VAA05, VAA75) VALUES (1, 'ZY0001', '张三', "
                 "'2024-01-02 08:00:00'), (2, 'ZY0002', '李四', '2024-01-02 08:00:00')",
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, BCQ04B) VALUES (1, 1, 0, 0, NULL), "
                 "(2, 1, 0, 1, NULL), (3, 1, 1, 1, NULL), (4, 1, 0, 4, '3床'), (5, 1, 0, 6, NULL), "
                 "(6, 2, 0, 1, '5床'), (7, 2, 0, 1, NULL), (8, 2, 0, 1, NULL)",
                 "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04) VALUES "
                 "(7, 2, 7, '2024-01-02', 0, 120), (8, 2, 8, '2024-01-02', 500, 0)",
             })
            db.Execute(sql);
    }
    // Runs a statement; answers the refusal's message, empty when it went through.
    std::string Run(const std::string& sql) {
        try {
            db.Execute(sql);
            return {};
        } catch (const DbError& e) {
            return e.Message();
        }
    }
    std::string Stay(int id) {
        ResultSet r =
            db.Select("SELECT VAE04 || '/' || VAE44 FROM VAE1 WHERE VAE01 = " + std::to_string(id));
        return r.rows.at(0).at(0).AsText();
    }

    Connection db{"Database=:memory:"};
};

TEST_F(AdmissionListProceduresTest, StatusStepsTakeTheStaysTheyAreMeantForAndRefuseTheOthers) {
    struct Case {
        const char* statement;
        int stay;
        const char* refusal;  // a part of it; empty: the step goes through
        const char* after;    // VAE04/VAE44 of the stay afterwards
    } cases[] = {
        {"Exec QMPatient_VAE1_Status 1, 2, 1", 2, "不是预约登记", "0/1"},
        {"Exec QMPatient_VAE1_Status 2, 1, 1", 1, "不是病人[2]", "0/0"},
        {"Exec QMPatient_VAE1_Status 1, 1, 2", 1, "", "1/1"},
        {"Exec QMPatient_VAE1_Status 1, 2, 5", 2, "登记类型是住院", "0/1"},
        {"Exec QMPatient_VAE1_Status 1, 3, 5", 3, "", "0/1"},
        {"Exec QMPatient_VAE1_Status 1, 2, 7", 2, "", "2/1"},
        {"Exec QMPatient_VAE1_Status 1, 2, 8", 2, "无效", "2/1"},
        {"Exec QMPatient_VAE1_Sattus 2, 6, 51, '陈静'", 2, "还没有出院", "2/1"},
        {"Exec QMPatient_VAE1_Sattus 4, 6, 51, '陈静'", 4, "", "0/6"},
        {"Exec QMPatient_VAE1_Sattus 4, 4, 51, '陈静'", 4, "", "0/4"},
        {"Exec QMPatient_VAE1_Sattus 5, 5, 51, '陈静'", 5, "无效", "0/6"},
        {"Exec QMPatient_VAE1_Cancel 2, 6, 51", 6, "入科手续", "0/1"},
        {"Exec QMPatient_VAE1_Cancel 2, 7, 51", 7, "费用未结", "0/1"},
        {"Exec QMPatient_VAE1_Cancel 2, 8, 51", 8, "押金未退", "0/1"},
        {"Exec QMPatient_VAE1_Cancel 1, 4, 51", 4, "不能取消入院", "0/4"},
        {"Exec QMPatient_VAE1_Cancel 1, 2, 51", 2, "", "2/5"},
    };
    for (const Case& c : cases) {
        const std::string refusal = Run(c.statement);
        if (*c.refusal)
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.statement << ": " << refusal;
        else
            EXPECT_EQ(refusal, "") << c.statement;
        EXPECT_EQ(Stay(c.stay), c.after) << c.statement;
    }
    // Each step that went through is in the stay's journal, with who did it where given.
    EXPECT_EQ(db.Select("SELECT count(*) FROM QMPatient_StayEvents").rows[0][0].AsInteger(), 6);
    EXPECT_EQ(db.Select("SELECT EmpName FROM QMPatient_StayEvents WHERE Event = 'status' LIMIT 1")
                  .rows[0][0]
                  .AsText(),
              "陈静");
}

TEST_F(AdmissionListProceduresTest, AnOverdueMarkKeepsItsRemarkAndTheSerialSetsTheNextNumber) {
    EXPECT_EQ(Run("Exec QMPatient_VAE1_OverDue 2, '催缴两次', 51, '陈静'"), "");
    EXPECT_EQ(db.Select("SELECT Memo FROM QMPatient_StayEvents WHERE Event = 'overdue'")
                  .rows[0][0]
                  .AsText(),
              "催缴两次");
    EXPECT_NE(Run("Exec QMPatient_VAE1_OverDue 99, '', 51, '陈静'"), "");

    EXPECT_NE(Run("Exec QMPatient_InpatientSerial_Set 0"), "");
    EXPECT_EQ(Run("Exec QMPatient_InpatientSerial_Set 500"), "");
    db.BeginTrans();
    EXPECT_EQ(NewInpatientNumber(db, 8, "ZY"), "ZY000500");
    db.CommitTrans();
}

}  // namespace
}  // namespace qm::host
