// The demo hospital's admission side: consistent with the demo patients and stays, current
// relative to today, and rich enough that every lookup of the registration window finds rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/db/demo_database.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace qm::host {
namespace {

// Uses the demo database of `DemoDatabaseTest`, through its `Count` and `db` members.
class AdmissionDemoTest : public DemoDatabaseTest {};

// The counts depend on the demo data being placed relative to the current date, so they hold on
// any day the test runs.
TEST_F(AdmissionDemoTest, AMonthOfTheWardsIsCurrentAndConsistent) {
    // The last month holds stays of every status and registration type; bookings lie ahead.
    const char* month = "VAE11 >= datetime(getdate(), '-30 days')";
    EXPECT_GE(Count(std::string("SELECT count(*) FROM VAE1 WHERE ") + month), 100);
    // Exactly 7 distinct `VAE44` values and 3 distinct `VAE04` values must occur within the last
    // 30 days.
    EXPECT_EQ(Count(std::string("SELECT count(DISTINCT VAE44) FROM VAE1 WHERE ") + month), 7);
    EXPECT_EQ(Count(std::string("SELECT count(DISTINCT VAE04) FROM VAE1 WHERE ") + month), 3);
    // At least one stay with `VAE44 = 0` must have a `VAE11` later than now.
    EXPECT_GT(Count("SELECT count(*) FROM VAE1 WHERE VAE44 = 0 AND VAE11 > getdate()"), 0);
    // Open `SCF1` rows must exist both for `SCA1` rows without a `VAA01` and for rows with one.
    EXPECT_GT(Count("SELECT count(*) FROM SCF1 WHERE SCF06 = 0 AND VAE01 IS NULL AND SCA01 IN "
                    "(SELECT SCA01 FROM SCA1 WHERE VAA01 IS NULL)"),
              0);
    EXPECT_GT(Count("SELECT count(*) FROM SCF1 WHERE SCF06 = 0 AND VAE01 IS NULL AND SCA01 IN "
                    "(SELECT SCA01 FROM SCA1 WHERE VAA01 IS NOT NULL)"),
              0);

    // Each query counts the rows that break one rule; none may.
    const std::vector<std::string> broken = {
        "SELECT count(*) FROM VAE1 WHERE VAE44 BETWEEN 2 AND 4 AND VAE01 NOT IN (SELECT VAE01 FROM "
        "BCQ1 WHERE VAE01 IS NOT NULL)",
        "SELECT count(*) FROM BCQ1 q JOIN VAE1 e ON e.VAE01 = q.VAE01 WHERE e.BCK01C <> q.BCK01 "
        "OR e.BCQ04B <> q.BCQ04",
        "SELECT count(*) FROM VAE1 WHERE VAE44 <> 5 AND (VBO01 IS NULL OR VBO01 NOT IN (SELECT "
        "VBO01 FROM VBO1 WHERE VBO1.VAE01 = VAE1.VAE01))",
        "SELECT count(*) FROM VBO1 WHERE VBO05 > 0 AND VAE01 IN (SELECT VAE01 FROM VAE1 WHERE "
        "VAE44 IN (0, 1))",
        "SELECT count(*) FROM VAE1 WHERE VAE44 BETWEEN 0 AND 4 AND (BCK01C IS NULL OR BCK01A NOT "
        "IN (SELECT BCK01A FROM BCL1 WHERE BCL1.BCK01B = VAE1.BCK01B))",
        "SELECT count(*) FROM VAE1 WHERE VAE44 BETWEEN 2 AND 6 AND AAG01 NOT IN (SELECT BBY01 FROM "
        "BBY1)",
        "SELECT count(*) FROM VAE1 WHERE BAK01C IS NULL OR BAK05C <> (SELECT BAK05 FROM BAK1 WHERE "
        "BAK01 = VAE1.BAK01C)",
        "SELECT count(*) FROM VAE1 WHERE BCE02C IS NULL OR ABR01 NOT IN (SELECT ABR01 FROM ABR1) "
        "OR ABO01 NOT IN (SELECT ABO01 FROM ABO1) OR ABK02 NOT IN (SELECT ABK02 FROM ABK1)",
        "SELECT count(*) FROM VAE1 WHERE VAE44 = 0 AND SCF01 IS NULL",
        "SELECT count(*) FROM SCF1 f WHERE f.VAE01 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VAE1 "
        "e JOIN SCA1 c ON c.SCA01 = f.SCA01 WHERE e.VAE01 = f.VAE01 AND e.SCF01 = f.SCF01 AND "
        "e.VAA01 = c.VAA01)",
        "SELECT count(*) FROM VAE1 e JOIN BEP1 p ON p.BDP02 = e.BDP02 WHERE e.BEP05 <> p.BEP05",
        "SELECT count(*) FROM BCL1 WHERE BCK01A NOT IN (SELECT BCK01 FROM BCK1 WHERE BCK04 = 2) OR "
        "BCK01B NOT IN (SELECT BCK01 FROM BCK1 WHERE BCK04 = 1)",
        "SELECT count(*) FROM BCK1 WHERE BCK04 = 1 AND BCK01 NOT IN (SELECT BCK01B FROM BCL1)",
        "SELECT count(*) FROM IAR1 r JOIN VAE1 e ON e.VAE01 = r.VAA07 WHERE e.IAA01 <> r.IAA01",
    };
    // Each query counts violations, so every count must be zero. A failure prints the statement
    // that broke.
    for (const std::string& sql : broken) EXPECT_EQ(Count(sql), 0) << sql;
}

TEST_F(AdmissionDemoTest, EveryLookupOfTheRegistrationWindowFindsRows) {
    // `at(0)` throws on an empty result, so a missing demo row fails the test instead of reading
    // past the rows.
    auto first = [](const char* sql) { return db->Select(sql).rows.at(0).at(0); };
    // The latest stay with `VAE44 = 0`, and below it that stay's patient. Both feed scripts that
    // need arguments.
    const Variant stay = first("SELECT max(VAE01) FROM VAE1 WHERE VAE44 = 0");
    const Variant patient = first(
        "SELECT VAA01 FROM VAE1 WHERE VAE01 = (SELECT max(VAE01) FROM "
        "VAE1 WHERE VAE44 = 0)");
    const Variant visit = first("SELECT max(VAC01) FROM VAC1");
    // The lowest `SCF01` with `SCF06 = 0` and no stay. The previous test requires such rows to
    // exist.
    const Variant open = first("SELECT min(SCF01) FROM SCF1 WHERE SCF06 = 0 AND VAE01 IS NULL");
    struct Case {
        int script;
        std::vector<Variant> args;
    };
    // Text arguments are wrapped in `QuotedStr` because `Format` puts them into the SQL as they
    // are. Scripts 623 and 624 are run twice, each time with a different value.
    const std::vector<Case> cases = {
        {591, {}},
        {592, {}},
        {553, {}},
        {630, {}},
        {618, {}},
        {633, {stay}},
        {601, {patient}},
        {7231, {visit}},
        {610, {Variant("ABW01"), Variant("ABW1")}},
        {12037, {Variant(218)}},
        {11903, {open}},
        {11904, {open}},
        {10213, {Variant(1001)}},
        {10222, {Variant(2), stay, Variant(3)}},
        {169, {Variant(201)}},
        {4166, {patient, stay}},
        {2251, {}},
        {2158, {Variant(1)}},
        {2254, {Variant(1), Variant(2)}},
        {1135, {patient}},
        {872, {}},
        {873, {}},
        {15449, {}},
        {621, {Variant(QuotedStr("%"))}},
        {595, {}},
        {43, {}},
        {597, {}},
        {5240, {Variant(QuotedStr("医保病人"))}},
        {575, {Variant(2)}},
        {620, {}},
        {1339, {}},
        {39, {}},
        {626, {}},
        {596, {}},
        {593, {}},
        {594, {}},
        {16864, {}},
        {624, {Variant(QuotedStr("D"))}},
        {624, {Variant(QuotedStr("B"))}},
        {600, {}},
        {623, {Variant(QuotedStr("01"))}},
        {623, {Variant(QuotedStr("02"))}},
        {622, {}},
        {2026, {Variant(101)}},
        {4169, {}},
        {617, {}},
        {207, {}},
        {8040, {Variant(QuotedStr("浙江省")), Variant(1)}},
        {598, {Variant(3)}},
        {2715, {Variant(1)}},
        {5249, {}},
        {10166, {}},
        {16824, {patient}},
        {1258, {Variant(106), Variant(QuotedStr("07"))}},
    };
    for (const Case& c : cases) {
        // Each failure is labelled with its script number.
        SCOPED_TRACE(c.script);
        // `ScriptText` is dereferenced without a check, so each listed script must exist in the
        // demo database.
        EXPECT_FALSE(db->Select(Format(*ScriptText(*db, c.script), c.args)).rows.empty());
    }
}

}  // namespace
}  // namespace qm::host
