// Storing a front page: the record spread over patient, stay and front page, child sections
// replacing the stay's rows, sections left out kept, and what is refused with nothing written.

#include <gtest/gtest.h>

#include <string>

#include "host/db/database.h"
#include "platform/db/query.h"

namespace qm::host {
namespace {

// The batch the front-page window sends.
constexpr const char* kStoreBatch =
    "Declare @VAE01 int,@VAA01 int \r\n"
    "Exec QMPatient_MedCase_INSERT :Xml,@VAA01 out,@VAE01 out,:EmpId,:EmpCode,:EmpName,:UpVAE26 "
    "\r\nSelect @VAE01 as DiagId,@VAA01 as PatId";

// Each test gets its own seeded database: one patient (VAA01 1) with one stay (VAE01 5, status 6,
// admitted 2024-03-01 09:00, discharged 2024-03-10 10:00), one dictionary code of each of the
// kinds D, Y and B, one operation code, and one RAB1 and one RAA1 row for stay 5.
class FrontPageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        // Stay 5 starts with one RAB1 row and one RAA1 row. The counts after a store therefore
        // show whether a section replaced its rows or left them alone.
        for (const char* sql : {
                 "INSERT INTO BAK1 (BAK01, BAK02, BAK05, BAK06) VALUES (1, 'I21.9', "
                 "'急性心肌梗死', 'D'), (2, 'W19', '跌倒', 'Y'), (3, 'BNX020', '胸痹心痛病', 'B')",
                 "INSERT INTO BAO1 (BAO01, BAO02, BAO03) VALUES (1, '36.06', "
                 "'冠状动脉药物洗脱支架置入')",
                 "INSERT INTO VAA1 (VAA01, VAA04, VAA05, VAA75) VALUES (1, 'ZY0001', '张三', "
                 "'2024-01-02 08:00:00')",
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE44, VAE11, VAE26) VALUES (5, 1, 6, "
                 "'2024-03-01 09:00:00', '2024-03-10 10:00:00')",
                 "INSERT INTO RAB1 (VAA07, RAB03, BAK02, BAK05) VALUES (5, '2024-03-02', '36.06', "
                 "'冠状动脉药物洗脱支架置入')",
                 "INSERT INTO RAA1 (VAA07, RAA06, BCK03A) VALUES (5, '2024-03-03', '心内科')",
             })
            db.Execute(sql);
    }
    // The at() calls throw when the query returns no row, so an empty result fails the test rather
    // than reading past the end.
    Variant Value(const std::string& sql) { return db.Select(sql).rows.at(0).at(0); }
    int Count(const std::string& sql) { return Value(sql).AsInteger(); }

    // Stores a document of the record's attributes and the given child sections.
    void Store(const std::string& record, const std::string& children = "", int discharge = 0) {
        // The record's attributes go into a single VAM1 Item that is always fixed to stay 5. The
        // child sections follow it inside Root. The batch's final select must return stay 5 and
        // its patient 1.
        Query q(&db);
        q.SetSQL(kStoreBatch);
        // The record text is placed raw inside the tag, so callers pass attributes that are
        // already XML-escaped. An empty record gives an Item carrying only VAE01.
        q.ParamByName("Xml").SetValue(
            Variant("<Root><VAM1><Item VAE01=\"5\" " + record + "/></VAM1>" + children + "</Root>"));
        q.ParamByName("EmpId").SetValue(7);
        q.ParamByName("EmpCode").SetValue("0007");
        q.ParamByName("EmpName").SetValue("陈静");
        // With 0, the stay keeps 2024-03-10 10:00:00 even when the document says 2030-01-01. With
        // 1, the document's 2024-03-12 10:00:00 is taken.
        q.ParamByName("UpVAE26").SetValue(discharge);
        // A refused store throws from here as DbError, before the id checks below are reached.
        q.Open();
        EXPECT_EQ(q.FieldByName("DiagId").AsInteger(), 5);
        EXPECT_EQ(q.FieldByName("PatId").AsInteger(), 1);
    }

    // A fresh in-memory database per fixture instance keeps the tests' rows apart.
    Connection db{"Database=:memory:"};
};

TEST_F(FrontPageStoreTest, TheRecordGoesToPatientStayAndFrontPageAndChildSectionsReplaceRows) {
    // The attributes land in three tables: VAA66 in the patient row, VAE27 in the stay row, and
    // the diagnosis fields and VAM15 in the front page row.
    Store("VAA66=\"BA001\" VAE27=\"9\" BAK01C=\"1\" BAK05C=\"急性心肌梗死\" ICD10C=\"I21.9\" "
          "VAM15=\"a &lt;b&gt; &quot;c&quot; 'd' &amp;\" VAE26=\"2030-01-01\" InDept=\"心内科\"",
          "<WVAO1><Item VAO11=\"7\" BAK05=\"跌倒\" BAK02=\"W19\" BAK01A=\"2\"/></WVAO1>"
          "<CVAO1><Item BAK05=\"胸痹心痛病\" BAK02=\"BNX020\"/></CVAO1>"
          "<RAB1><Item RAB03=\"2024-03-04\" BAK02=\"36.06\" BAK05=\"冠状动脉药物洗脱支架置入\"/>"
          "<Item RAB03=\"2024-03-05\" BAK05=\"冠状动脉造影\"/></RAB1>");
    EXPECT_EQ(Value("SELECT VAA66 FROM VAA1 WHERE VAA01 = 1"), Variant("BA001"));
    // The attribute arrives as the text "9" and is read back as the integer 9.
    EXPECT_EQ(Value("SELECT VAE27 FROM VAE1 WHERE VAE01 = 5"), Variant(9));
    EXPECT_EQ(Value("SELECT ICD10C || BAK05C || BAK01C FROM VAM1 WHERE VAE01 = 5").AsText(),
              "I21.9急性心肌梗死1");
    // The entities &lt; &gt; &quot; &amp; are stored decoded, and the bare single quote passes
    // unchanged.
    EXPECT_EQ(Value("SELECT VAM15 FROM VAM1 WHERE VAE01 = 5"), Variant("a <b> \"c\" 'd' &"));
    // The discharge time is the stay's unless the user may change it.
    EXPECT_EQ(Value("SELECT VAE26 FROM VAE1 WHERE VAE01 = 5").AsText(), "2024-03-10 10:00:00");
    // WVAO1 items are stored with VAO10 0 and keep the given VAO11 of 7. The CVAO1 item has no
    // VAO11, is stored with VAO10 1, and gets VAO11 3.
    EXPECT_EQ(Count("SELECT count(*) FROM VAO1 WHERE VAA07 = 5 AND VAO10 = 0 AND VAO11 = 7"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM VAO1 WHERE VAA07 = 5 AND VAO10 = 1 AND VAO11 = 3"), 1);
    // Two items leave two rows, not three: the seeded row is gone. The second item has no BAK02
    // and is still accepted.
    EXPECT_EQ(Count("SELECT count(*) FROM RAB1 WHERE VAA07 = 5"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM RAA1 WHERE VAA07 = 5"), 1);  // left out: kept

    // An empty section empties its table.
    Store("", "<RAB1/><RAA1/>");
    // This document has no VAO1 sections, so the two diagnosis rows from the first store remain,
    // while the two empty sections delete their rows.
    EXPECT_EQ(Count("SELECT count(*) FROM RAB1 WHERE VAA07 = 5"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM RAA1 WHERE VAA07 = 5"), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM VAO1 WHERE VAA07 = 5"), 2);
}

// With the right granted, the seeded 2024-03-10 discharge time is replaced.
TEST_F(FrontPageStoreTest, TheDischargeTimeChangesOnlyWithTheRight) {
    Store("VAE26=\"2024-03-12 10:00:00\"", "", 1);
    EXPECT_EQ(Value("SELECT VAE26 FROM VAE1 WHERE VAE01 = 5").AsText(), "2024-03-12 10:00:00");
}

// Every case also sets VAA66 and sends an empty RAA1 section. A partial write would therefore show
// as a non-null VAA66, an emptied RAA1, or a VAM1 row.
TEST_F(FrontPageStoreTest, BadCodesDatesAndNamelessRowsAreRefusedWithNothingWritten) {
    // The dates are chosen to fall outside the stay from 2024-03-01 to 2024-03-10: 2024-02-20 is
    // before admission and 2024-04-01 is after discharge. The 200-character VAM15 exceeds the
    // stated limit of 100.
    const struct {
        // The message only has to occur somewhere in the error text, so a case may give just a
        // prefix, as the W19 case does.
        std::string record, children, message;
    } cases[] = {
        {"ICD10C=\"X99.999\"", "", "诊断编码[X99.999]不在诊断字典中"},
        {"ICD10H=\"I21.9\"", "", "诊断编码[I21.9]不在诊断字典中"},  // not an external cause
        {"", "<WVAO1><Item BAK05=\"跌倒\" BAK02=\"W19\"/></WVAO1>", "诊断编码[W19]"},
        {"", "<RAB1><Item RAB03=\"2024-03-04\" BAK02=\"99.99\" BAK05=\"x\"/></RAB1>",
         "手术编码[99.99]不在手术操作分类中"},
        {"", "<RAB1><Item RAB03=\"2024-02-20\" BAK05=\"x\"/></RAB1>",
         "手术日期[2024-02-20]不在住院期间(2024-03-01至2024-03-10)"},
        {"VAM39=\"2024-04-01\"", "", "死亡时间[2024-04-01]不在住院期间"},
        {"", "<CVAO1><Item BAK05=\"\"/></CVAO1>", "出院诊断不能为空!"},
        {"VAM15=\"" + std::string(200, 'x') + "\"", "", "字段[VAM15]的内容超过了100个字符"},
        {"Nonsense=\"1\"", "", "首页中的[Nonsense]不是首页的项目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // The empty RAA1 section would delete the seeded RAA1 row if the store went through.
            Store("VAA66=\"CHANGED\" " + c.record, "<RAA1/>" + c.children);
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            // Only DbError is caught; any other exception escapes and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(Value("SELECT VAA66 FROM VAA1 WHERE VAA01 = 1").IsNull());
        // Still exactly the one seeded row, so no RAB1 section was applied.
        EXPECT_EQ(Count("SELECT count(*) FROM RAB1"), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM RAA1"), 1);
        EXPECT_EQ(Count("SELECT count(*) FROM VAM1"), 0);
    }
}

}  // namespace
}  // namespace qm::host
