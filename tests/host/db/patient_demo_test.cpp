// The demo database: its patients, stays and code tables are consistent, and the patient
// windows' scripts find what they need in it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/db/demo_database.h"
#include "platform/text/format.h"

namespace qm::host {
namespace {

// The class adds no members of its own; it uses the shared demo database and Count.
class PatientDemoTest : public DemoDatabaseTest {};

TEST_F(PatientDemoTest, PatientsAndStaysAreManyAndConsistent) {
    EXPECT_GE(Count("SELECT count(*) FROM VAA1"), 250);
    EXPECT_EQ(Count("SELECT count(DISTINCT VAE44) FROM VAE1"), 7);  // every status
    EXPECT_EQ(Count("SELECT count(DISTINCT VAE04) FROM VAE1"), 3);  // every registration type
    // At least one patient has VAA61 set to 1.
    EXPECT_GT(Count("SELECT count(*) FROM VAA1 WHERE VAA61 = 1"), 0);
    EXPECT_GT(Count("SELECT count(*) FROM VAA1 WHERE VAA02 IS NOT NULL"), 0);

    // Each query counts the rows that break one rule; none may.
    const std::vector<std::string> broken = {
        "SELECT count(*) FROM VAA1 WHERE VAA75 > getdate() OR VAA10 < 1 OR AAU01 <> 'Y'",
        "SELECT count(*) FROM VAA1 WHERE VAA03 IS NULL OR length(VAA03) <> 8",
        "SELECT count(*) FROM (SELECT VAA03 FROM VAA1 GROUP BY VAA03 HAVING count(*) > 1)",
        "SELECT count(*) FROM VAE1 e JOIN VAA1 a ON a.VAA01 = e.VAA01 WHERE e.VAE11 < a.VAA75",
        "SELECT count(*) FROM VAE1 WHERE (VAE44 = 6) <> (VAE26 IS NOT NULL) OR VAE26 <= VAE11",
        "SELECT count(*) FROM VAE1 WHERE VAE44 IN (1, 2, 3, 4, 6) AND VAA01 NOT IN (SELECT VAA01 "
        "FROM VAA1 WHERE VAA04 IS NOT NULL)",
        "SELECT count(*) FROM VAE1 WHERE VAE44 BETWEEN 2 AND 4 AND BCQ04B IS NULL",
        "SELECT count(*) FROM VAE1 WHERE BCK01C NOT IN (SELECT BCK01 FROM BCK1 WHERE BCK04 = 2)",
        "SELECT count(*) FROM VAE1 WHERE BCK01B NOT IN (SELECT BCK01 FROM BCK1 WHERE BCK04 = 1)",
        "SELECT count(*) FROM VAA1 WHERE ABW01 NOT IN (SELECT ABW01 FROM ABW1)",
        "SELECT count(*) FROM VAA1 WHERE ABL01 NOT IN (SELECT ABL01 FROM ABL1)",
        "SELECT count(*) FROM VAA1 WHERE ACK01 NOT IN (SELECT ACK01 FROM ACK1)",
        "SELECT count(*) FROM VAA1 WHERE ACC02 NOT IN (SELECT ACC02 FROM ACC1)",
        "SELECT count(*) FROM VAA1 WHERE VAA38 NOT IN (SELECT AAY02 FROM AAY1)",
        "SELECT count(*) FROM VAA1 WHERE ABQ02 NOT IN (SELECT ABQ02 FROM ABQ1)",
        "SELECT count(*) FROM VAA1 WHERE ACM02 NOT IN (SELECT ACM02 FROM ACM1)",
        "SELECT count(*) FROM VAA1 WHERE AAT02 NOT IN (SELECT AAT02 FROM AAT1)",
        "SELECT count(*) FROM VAA1 WHERE BDP02 NOT IN (SELECT BDP02 FROM BDP1)",
        "SELECT count(*) FROM VAA1 WHERE ABC02 NOT IN (SELECT ABC02 FROM ABC1)",
        "SELECT count(*) FROM VAA1 WHERE ABJ01 NOT IN (SELECT ABJ01 FROM ABJ1)",
        "SELECT count(*) FROM VAA1 WHERE BDX02 NOT IN (SELECT BDX02 FROM BDX1)",
        "SELECT count(*) FROM VAA1 WHERE VAA41 NOT IN (SELECT AAZ02 FROM AAZ1)",
        "SELECT count(*) FROM VAA1 WHERE VAA31 NOT IN (SELECT ABU02 FROM ABU1 WHERE ABU03 = 1)",
        "SELECT count(*) FROM VAA1 WHERE BAQ01 NOT IN (SELECT BAQ01 FROM BAQ1)",
        "SELECT count(*) FROM VAA1 WHERE VAA07 IS NOT NULL AND VAA07 NOT IN (SELECT VAC01 FROM "
        "VAC1 WHERE VAC1.VAA01 = VAA1.VAA01)",
        "SELECT count(*) FROM VAA1 WHERE ABBRP IS NULL OR ABBRW IS NULL",
    };
    // Each query is printed on failure, so the broken rule is named. A NULL code is not counted by
    // the NOT IN checks, because NOT IN with a NULL on its left is not true.
    for (const std::string& sql : broken) EXPECT_EQ(Count(sql), 0) << sql;
}

TEST_F(PatientDemoTest, IdentityNumbersCarryBirthDateSexAndAValidCheckDigit) {
    ResultSet r = db->Select("SELECT VAA15, VAA12, ABW01 FROM VAA1 WHERE VAA15 IS NOT NULL");
    ASSERT_GT(r.rows.size(), 200u);
    // The check digit is the weighted sum of the first 17 digits, taken mod 11, used as an index
    // into "10X98765432". For example, a sum of 189 gives 189 % 11 = 2, so the check digit is 'X'.
    static const int weights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    for (const auto& row : r.rows) {
        std::string id = row[0].AsText();
        // The assert stops this test at a wrong length, before the loop indexes up to position 17.
        ASSERT_EQ(id.size(), 18u) << id;
        int sum = 0;
        for (int i = 0; i < 17; ++i) sum += (id[i] - '0') * weights[i];
        EXPECT_EQ(id[17], "10X98765432"[sum % 11]) << id;
        std::string birth = row[1].AsDateTime().DateText();
        // Digits 7 to 14 must equal the birth date as YYYYMMDD, built by dropping the dashes from
        // VAA12's YYYY-MM-DD date text.
        EXPECT_EQ(id.substr(6, 8), birth.substr(0, 4) + birth.substr(5, 2) + birth.substr(8, 2))
            << id;
        // An odd 17th digit must go with ABW01 "1", and an even one with any other code.
        EXPECT_EQ((id[16] - '0') % 2 == 1, row[2] == Variant("1")) << id;
    }
}

TEST_F(PatientDemoTest, TheWindowsScriptsFindTheirRows) {
    struct Script {
        int no;
        std::vector<const char*> columns;
    };
    // Each entry pairs a script number with the columns its result must contain.
    const std::vector<Script> lookups = {
        {590, {"BCK01", "BCK01A", "BCK03"}},
        {592, {"ABW01", "ABW02"}},
        {553, {"ABJ01", "ABJ02"}},
        {591, {"AAU01", "AAU02"}},
        {596, {"ACC02"}},
        {1339, {"ABL01", "ABL02"}},
        {593, {"ACK01", "ACK02"}},
        {43, {"AAY02"}},
        {39, {"ABQ02"}},
        {594, {"ACM02"}},
        {575, {"ABC01", "ABC02"}},
        {597, {"AAZ02"}},
        {599, {"BBP02"}},
        {595, {"AAT02"}},
        {4169, {"BDP02", "BDP07"}},
        {617, {"BDX02"}},
        {207, {"ABU02"}},
        {600, {"BAQ01", "BAQ02", "BAQ03", "BAQ08", "BAQ10", "BAQ11", "BAQ12", "BAQ13"}},
    };
    for (const Script& s : lookups) {
        SCOPED_TRACE(s.no);
        ResultSet r =
            db->Select(*ScriptText(*db, s.no));  // run as the windows run them: unformatted
        EXPECT_FALSE(r.rows.empty());
        // FindColumn must give a non-negative index, so a negative one fails for that column.
        for (const char* column : s.columns) EXPECT_GE(r.FindColumn(column), 0) << column;
    }
    // Every row of script 598, formatted with 3, needs a province and an Area, and ABU09 must
    // start with the province text. rfind(p, 0) == 0 is a prefix test.
    ResultSet areas = db->Select(Format(*ScriptText(*db, 598), {Variant(3)}));
    ASSERT_FALSE(areas.rows.empty());
    int province = areas.FindColumn("province"), area = areas.FindColumn("Area"),
        full = areas.FindColumn("ABU09");
    for (const auto& row : areas.rows) {
        EXPECT_FALSE(row[province].IsNull());
        EXPECT_FALSE(row[area].IsNull());
        EXPECT_EQ(row[full].AsText().rfind(row[province].AsText(), 0), 0u) << row[full].AsText();
    }
    // The ward tree has its root level and wards under it.
    EXPECT_GT(Count("SELECT count(*) FROM BCK1 WHERE BCK04 = 0 AND BCK01A = -1"), 0);

    // Every page of the patient list has patients registered in the last seven days.
    std::string today = db->Select("SELECT date(getdate())").rows[0][0].AsText();
    // Both bounds come from the database's getdate, the same clock that the VAA75 > getdate() rule
    // above is checked against.
    std::string week_ago = db->Select("SELECT date(getdate(), '-7 days')").rows[0][0].AsText();
    // The condition starts with " and", so it is appended to the script's own WHERE. It spans
    // whole days, from 00:00:00 a week ago to 23:59:59 today.
    std::string condition =
        " and VAA75 between '" + week_ago + " 00:00:00' and '" + today + " 23:59:59'";
    // Script 1280 and its four companions are each formatted with the same condition.
    for (int page : {1280, 1276, 1277, 1278, 1279}) {
        SCOPED_TRACE(page);
        EXPECT_FALSE(db->Select(Format(*ScriptText(*db, page), {Variant(condition)})).rows.empty());
    }
}

}  // namespace
}  // namespace qm::host
