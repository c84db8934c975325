// The patient list's scripts and report query over a small ward: which patients each page
// shows, the columns the windows read, the conditions the search dialogs append, and the
// statements of the list's commands.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "platform/db/query.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace qm::host {
namespace {

using Names = std::set<std::string>;

// Columns the patient list (and the patient search window) read from every list script.
const std::vector<const char*> kListColumns = {
    "VAA01", "VAE44", "VAA04",  "VAA03",  "VAA05",  "ABW01", "VAA10", "BDP02", "ABC02",
    "ABJ01", "IAK05", "IAA01",  "InWard", "InDept", "BCQ04", "VAE11", "ABK02", "VAE19",
    "VAA12", "ACC02", "ABQ02",  "VAA31",  "VAA38",  "AAT02", "ACM02", "VAA15", "VAA34",
    "VAA33", "BDX02", "VAA47",  "VAA75",  "VAE26",  "VAA64", "VAC46", "VAE83", "VAE01",
    "VAA61", "VAA76", "BCK01C", "ABW02",  "VAA73",  "VAA74", "VAA56"};

// Each test gets a fresh in-memory database holding the prepared schema, a ward tree, seven
// patients and eight stays. The expected page sets in the tests follow from this seed.
class PatientScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        // These rows give the ABW02 column a text for sex codes '1' and '2'. The last check of the
        // first test expects patient 1, whose sex is "1", to read the first row's text.
        db.Execute("INSERT INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女')");
        // Row 1 is the top node, with BCK01A -1, and rows 11 to 13 hang under it. Stay puts the
        // ward id into BCK01A and BCK01C and 21 into BCK01B and BCK01D, so InWard and InDept can
        // resolve to these names.
        db.Execute(
            "INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES "
            "(1, -1, '01', '内科系统', 0), (11, 1, '0101', '心内科病区', 2), (12, 1, '0102', "
            "'呼吸科病区', 2), "
            "(13, 1, '0103', '急诊留观病区', 2), (21, -1, '21', '心血管内科', 1)");
        // Patients: registered N days ago; stays: (patient, type, status, ward, days ago admitted,
        // discharged).
        Patient(1, "在院甲", "1", 2, 501);
        Patient(2, "出院乙", "2", 3);
        Patient(3, "门诊丙", "1", 1);
        Patient(4, "留观丁", "2", 0);
        // Registered 30 days ago, this patient falls outside the seven-day registration window. He
        // only shows when a page is listed with an empty condition.
        Patient(5, "老病人", "1", 30);
        Patient(6, "取消戊", "2", 4);
        Patient(7, "再入院", "1", 6);
        Stay(101, 1, 0, 2, 11, 2, false);
        Stay(102, 2, 0, 6, 12, 3, true);
        Stay(103, 3, 0, 0, 11, -3, false);  // a booking does not make an inpatient
        Stay(104, 4, 1, 1, 13, 0, false);
        Stay(105, 5, 0, 3, 11, 29, false);
        Stay(106, 6, 0, 5, 12, 4, false);  // cancelled
        Stay(107, 7, 0, 6, 12, 6, true);
        // Patient 7 has two stays. Stay numbers them by insertion order, so 107 gets VAE19 1 and
        // 108 gets VAE19 2, which the first test expects of the current stay.
        Stay(108, 7, 0, 2, 11, 1, false);
        db.Execute("INSERT INTO VAC1 (VAC01, VAA01, VAC46) VALUES (501, 1, '复诊')");
    }

    // VAA03 is "0000000" followed by the id, so patient 3 gets "00000003", which the search test
    // looks up. A visit of 0 binds a null Variant, leaving VAA07 empty.
    void Patient(int id, const char* name, const char* sex, int days_ago, int visit = 0) {
        db.Execute(
            "INSERT INTO VAA1 (VAA01, VAA03, VAA05, ABW01, ABC02, VAA07, VAA75) VALUES "
            "(:Id, :No, :Name, :Sex, '自费', :Visit, datetime(getdate(), :Ago))",
            {{"Id", Variant(id)},
             {"No", Variant("0000000" + std::to_string(id))},
             {"Name", Variant(name)},
             {"Sex", Variant(sex)},
             {"Visit", visit ? Variant(visit) : Variant()},
             {"Ago", Variant("-" + std::to_string(days_ago) + " days")}});
    }
    // The days offset is negated into the modifier: 2 gives "-2 days" (two days back), while -3
    // gives "3 days", an admission in the future. VAE26 is set to the current time only for a
    // discharged stay and stays null otherwise. The patient and the ward are each bound under two
    // names, one for each place they appear in the statement. The VAE19 subquery counts the
    // patient's earlier stays plus one.
    void Stay(int id, int patient, int type, int status, int ward, int days_ago, bool discharged) {
        db.Execute(
            "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, BCK01A, BCK01B, BCK01C, BCK01D, "
            "VAE11, VAE26) "
            "VALUES (:Id, :P, :Type, :Status, (SELECT count(*) + 1 FROM VAE1 WHERE VAA01 = :P2), "
            ":W, 21, :W2, 21, "
            "datetime(getdate(), :Ago), CASE WHEN :Out = 1 THEN getdate() END)",
            {{"Id", Variant(id)},
             {"P", Variant(patient)},
             {"P2", Variant(patient)},
             {"Type", Variant(type)},
             {"Status", Variant(status)},
             {"W", Variant(ward)},
             {"W2", Variant(ward)},
             {"Ago", Variant(std::to_string(-days_ago) + " days")},
             {"Out", Variant(discharged ? 1 : 0)}});
    }

    // The patient list's registration condition, as the window builds it at creation.
    std::string RegistrationCondition() {
        // Both dates come from the database's own getdate(), so they agree with the clock the seed
        // inserts used.
        std::string today = db.Select("SELECT date(getdate())").rows[0][0].AsText();
        std::string week_ago = db.Select("SELECT date(getdate(), '-7 days')").rows[0][0].AsText();
        // With today as D, the result is " and VAA75 between '<D minus 7> 00:00:00' and '<D>
        // 23:59:59'". This admits the patients registered 0 to 6 days ago and leaves out the one
        // registered 30 days ago.
        return " and VAA75 between '" + week_ago + " 00:00:00" + "'" + " and " + "'" + today +
               " 23:59:59" + "'";
    }

    // The condition is the script's single Format argument, spliced into the script text before
    // the database runs it.
    ResultSet List(int script, const std::string& condition) {
        return db.Select(Format(*ScriptText(db, script), {Variant(condition)}));
    }
    static Names NamesOf(const ResultSet& r) {
        Names out;
        // Names are collected into a set, so row order is ignored and a patient listed twice
        // counts once.
        for (const auto& row : r.rows) out.insert(row[r.FindColumn("VAA05")].AsText());
        return out;
    }

    Connection db{"Database=:memory:"};
};

TEST_F(PatientScriptsTest, EachPageListsItsPatientsWithTheColumnsTheWindowsRead) {
    struct Page {
        int script;
        Names patients;
    };
    // Each set follows from the seeded stays. For example, 1279 holds only patient 4, the one stay
    // with type 1, and 1277 only patient 2, whose current stay is discharged.
    const std::vector<Page> pages = {
        {1280, {"在院甲", "出院乙", "门诊丙", "留观丁", "取消戊", "再入院"}},
        {1276, {"在院甲", "再入院"}},
        {1277, {"出院乙"}},
        {1278, {"门诊丙", "取消戊"}},
        {1279, {"留观丁"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.script);
        ResultSet r = List(page.script, RegistrationCondition());
        // FindColumn answers a negative index for a column the result lacks. A page missing any
        // column the windows read therefore fails here, naming that column.
        for (const char* column : kListColumns) EXPECT_GE(r.FindColumn(column), 0) << column;
        EXPECT_EQ(NamesOf(r), page.patients);
        // Without the condition the patient registered a month ago joins the pages he belongs to.
        Names unlimited = page.patients;
        // Only pages 1280 and 1276 take in the patient outside the window. His stay 105 is
        // undischarged, like those of the other patients on 1276.
        if (page.script == 1280 || page.script == 1276) unlimited.insert("老病人");
        EXPECT_EQ(NamesOf(List(page.script, "")), unlimited);
    }

    // The stay shown is the current one: the readmitted patient's second stay, in ward 11.
    ResultSet in = List(1276, "");
    for (const auto& row : in.rows)
        if (row[in.FindColumn("VAA05")] == Variant("再入院")) {
            // Stay 108 is the readmitted patient's later stay. VAE19 2 is the count computed in
            // Stay, and ward 11 is the ward of that stay, not of stay 107 in ward 12.
            EXPECT_EQ(row[in.FindColumn("VAE01")], Variant(108));
            EXPECT_EQ(row[in.FindColumn("VAE19")], Variant(2));
            EXPECT_EQ(row[in.FindColumn("BCK01C")], Variant(11));
            EXPECT_EQ(row[in.FindColumn("InWard")], Variant("心内科病区"));
        }
    // The appended condition narrows page 1280 to patient 1. VAC46 comes through the visit id 501,
    // and ABW02 through the sex code '1'.
    ResultSet all = List(1280, " and VAA05='在院甲'");
    ASSERT_EQ(all.rows.size(), 1u);
    EXPECT_EQ(all.rows[0][all.FindColumn("VAC46")], Variant("复诊"));
    EXPECT_EQ(all.rows[0][all.FindColumn("ABW02")], Variant("男"));
}

TEST_F(PatientScriptsTest, TheSearchDialogsConditionsNameTheirTablesByAlias) {
    std::string today = db.Select("SELECT date(getdate())").rows[0][0].AsText();
    // This is built the way the search dialog appends its conditions, naming VAA1 and VAE1 columns
    // through the aliases a and b. Each script must resolve both aliases or the query fails. Of
    // the sex-2 patients (2, 4 and 6), only patient 2 has a stay with VAE26 set, so the match is
    // patient 2, on the two pages that hold that patient.
    std::string condition = " and 1=1  and VAA75 between '2000-01-01' and '" + today +
                            " 23:59:59'" + " and a.ABW01=2 and a.ABC02=" + QuotedStr("自费") +
                            " and b.VAE26 between'2000-01-01' and '" + today + " 23:59:59'" +
                            " and VAE11 between'2000-01-01' and '" + today + " 23:59:59'";
    for (int script : {1276, 1277, 1278, 1279, 1280}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(NamesOf(List(script, condition)),
                  script == 1277 || script == 1280 ? Names{"出院乙"} : Names{});
    }
    // QuotedStr quotes the literal for the condition. "00000003" is the number Patient gave
    // patient 3.
    EXPECT_EQ(NamesOf(List(1280, " and VAA03=" + QuotedStr("00000003"))), Names{"门诊丙"});
}

TEST_F(PatientScriptsTest, TheReportQueryListsAPageOfOneWard) {
    ResultSet report =
        db.Select("SELECT ID, SQL FROM Core_ReportQueries WHERE Code = 'QM.S.QueryPatient'");
    ASSERT_EQ(report.rows.size(), 1u);
    std::string today = db.Select("SELECT date(getdate())").rows[0][0].AsText();
    // This is midnight seven days back as a full datetime text, matching how the report's BDate is
    // sent.
    std::string week_ago =
        db.Select("SELECT datetime(date(getdate(), '-7 days'))").rows[0][0].AsText();
    struct Case {
        const char* ward;
        const char* page;
        bool dates;
        Names patients;
    };
    const std::vector<Case> cases = {
        {"11", "1", true, {"在院甲", "再入院"}},
        {"11", "1", false, {"在院甲", "老病人", "再入院"}},  // the filter command sends no dates
        {"12", "1", false, {}},
        {"12", "2", true, {"出院乙"}},
        {"12",
         "0",
         true,
         {"在院甲", "出院乙", "门诊丙", "留观丁", "取消戊", "再入院"}},  // page 0 ignores the ward
        {"-1", "3", true, {"门诊丙", "取消戊"}},
        {"13", "4", true, {"留观丁"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ward) + "/" + c.page);
        // As the report component opens it: every parameter a text from the caller's lines.
        Query q(&db);
        q.SetSQL(report.rows[0][1].AsText());
        q.ParamByName("BCK01").SetValue(c.ward);
        q.ParamByName("Atype").SetValue(c.page);
        q.ParamByName("BDate").SetValue(c.dates ? Variant(week_ago) : Variant());
        q.ParamByName("EDate").SetValue(c.dates ? Variant(today + " 23:59:59") : Variant());
        q.Open();
        // FindField answers nullptr for a missing field, so the report must expose the same
        // columns as the list scripts.
        for (const char* column : kListColumns) EXPECT_NE(q.FindField(column), nullptr) << column;
        EXPECT_EQ(NamesOf(q.Result()), c.patients);
    }
}

TEST_F(PatientScriptsTest, TheListCommandsStatements) {
    auto script = [&](int no, std::vector<Variant> args) {
        return Format(*ScriptText(db, no), args);
    };

    // Admit again: only a patient with a stay not yet ended has rows.
    EXPECT_EQ(db.Select(script(1135, {Variant(1)})).rows.size(), 1u);
    EXPECT_EQ(db.Select(script(1135, {Variant(2)})).rows.size(), 0u);
    EXPECT_EQ(db.Select(script(1135, {Variant(3)})).rows.size(), 1u);  // the booking counts

    // Withdraw: once, with the time of withdrawal; a second run changes nothing.
    EXPECT_EQ(db.Execute(script(1301, {Variant(3)})), 1);
    EXPECT_EQ(db.Execute(script(1301, {Variant(3)})), 0);
    ResultSet p = db.Select("SELECT VAA61, VAA76 FROM VAA1 WHERE VAA01 = 3");
    EXPECT_EQ(p.rows[0][0], Variant(1));
    EXPECT_FALSE(p.rows[0][1].AsText().empty());

    // Take into hospital: the observation stay becomes an inpatient stay in the ward.
    EXPECT_EQ(db.Execute(script(654, {Variant(2), Variant(4)})), 1);
    EXPECT_EQ(NamesOf(List(1279, "")), Names{});
    EXPECT_EQ(NamesOf(List(1276, " and a.VAA01=4")), Names{"留观丁"});

    // The patient record for the editor, and an empty one that only gives the structure.
    db.Execute("INSERT INTO ACK1 (ACK01, ACK02) VALUES ('2', '已婚')");
    // ACK01 '2' matches the ACK1 row just inserted. The checks below show the record script
    // returning VAA02 as VCB04 and VBM04 as VBU14.
    db.Execute("UPDATE VAA1 SET ACK01 = '2', VAA02 = 'V1', VBM04 = 30 WHERE VAA01 = 1");
    ResultSet record = db.Select(script(601, {Variant(1)}));
    ASSERT_EQ(record.rows.size(), 1u);
    for (const char* column :
         {"VAA01", "VAA05", "VAA61", "VAA75", "VAA76", "VBM04", "VAA07", "VAA44"})
        EXPECT_GE(record.FindColumn(column), 0) << column;
    EXPECT_EQ(record.rows[0][record.FindColumn("ACK02")], Variant("已婚"));
    EXPECT_EQ(record.rows[0][record.FindColumn("VCB04")], Variant("V1"));
    EXPECT_EQ(record.rows[0][record.FindColumn("VBU14")].AsCurrency(), Currency::FromInt(30));
    for (const char* column : {"VBL03", "VBL14", "VBL13", "BAQ03B", "BBO02", "VBL11"})
        EXPECT_GE(record.FindColumn(column), 0) << column;
    // Id 0 matches no patient, yet the result must carry the same column count as a real record so
    // the editor can build its fields.
    ResultSet none = db.Select(script(601, {Variant(0)}));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.columns.size(), record.columns.size());
}

}  // namespace
}  // namespace qm::host
