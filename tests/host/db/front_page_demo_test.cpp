// The demo hospital's front pages: the dictionaries hold the common codes, the discharged stays
// carry front pages whose codes are the dictionary's, and every script of the front-page window
// runs on them with the window's arguments.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/format.h"
#include "tests/host/db/demo_database.h"

namespace qm::host {
namespace {

class FrontPageDemoTest : public DemoDatabaseTest {
protected:
    static ResultSet Run(int script, const std::vector<Variant>& args) {
        const std::string text =
            db->Select("SELECT Text FROM Core_Scripts WHERE ScriptNo = " + std::to_string(script))
                .rows.at(0)
                .at(0)
                .AsText();
        return db->Select(Format(text, args));
    }
};

TEST_F(FrontPageDemoTest, DictionariesAndFrontPagesAgree) {
    EXPECT_GE(Count("SELECT count(*) FROM BAK1 WHERE BAK06 = 'D'"), 300);
    EXPECT_GE(Count("SELECT count(*) FROM BAO1"), 200);
    for (const char* kind : {"M", "Y", "B", "Z"})
        EXPECT_GE(Count(std::string("SELECT count(*) FROM BAK1 WHERE BAK06 = '") + kind + "'"), 20);
    EXPECT_EQ(Count("SELECT count(*) FROM (SELECT BAK02 FROM BAK1 GROUP BY BAK02 HAVING count(*) > 1)"), 0);
    EXPECT_GT(Count("SELECT count(*) FROM VAM1 m JOIN VAE1 e ON e.VAE01 = m.VAE01 WHERE e.VAE44 = 6 "
                    "AND m.ICD10C IS NOT NULL"),
              10);
    EXPECT_GT(Count("SELECT count(*) FROM RAB1"), 3);
    // Every code a front page names is in its dictionary, every date within its stay.
    EXPECT_EQ(Count("SELECT count(*) FROM VAM1 m WHERE m.ICD10C IS NOT NULL AND NOT EXISTS "
                    "(SELECT 1 FROM BAK1 k WHERE k.BAK02 = m.ICD10C)"),
              0);
    EXPECT_EQ(Count("SELECT count(*) FROM RAB1 r WHERE NOT EXISTS (SELECT 1 FROM BAO1 o WHERE "
                    "o.BAO02 = r.BAK02) OR NOT EXISTS (SELECT 1 FROM VAE1 e WHERE e.VAE01 = "
                    "r.VAA07 AND date(r.RAB03) BETWEEN date(e.VAE11) AND date(e.VAE26))"),
              0);
    // Some discharged stays are left for the front page to be written.
    EXPECT_GT(Count("SELECT count(*) FROM VAE1 WHERE VAE44 = 6 AND VAE27 IS NULL"), 0);
}

TEST_F(FrontPageDemoTest, TheWindowsScriptsRunWithItsArguments) {
    const int stay = Count("SELECT min(VAA07) FROM RAB1");
    const Variant s(stay);
    ResultSet record = Run(1360, {s});
    ASSERT_EQ(record.rows.size(), 1u);
    EXPECT_GT(Run(1361, {Variant(3), Variant(0), s}).rows.size() + Run(4195, {s}).rows.size(), 0u);
    for (int script : {1364, 1366, 4195, 7999, 8001, 8002, 8003, 8004, 8005, 8008, 8010, 8025})
        EXPECT_NO_THROW(Run(script, {s})) << script;
    for (int script : {592, 597, 591, 630, 1339, 8012, 8013, 593, 1359, 596, 618, 553, 39, 1362,
                       806, 4197, 8006})
        EXPECT_FALSE(Run(script, {}).rows.empty()) << script;
    EXPECT_EQ(Run(8027, {Variant("'Y'")}).rows.size(), 29u);
    EXPECT_FALSE(Run(1757, {Variant("'%高%'"), Variant(1)}).rows.empty());
    EXPECT_FALSE(Run(4196, {Variant("'阑尾%'")}).rows.empty());
    EXPECT_FALSE(Run(1663, {Variant("'01'")}).rows.empty());
    EXPECT_FALSE(Run(814, {Variant("'全身%'")}).rows.empty());
    EXPECT_FALSE(Run(1367, {Variant("'青%'")}).rows.empty());
    EXPECT_FALSE(Run(5238, {Variant("'顺%'")}).rows.empty());
    EXPECT_FALSE(Run(638, {Variant("'肺%'")}).rows.empty());
    EXPECT_FALSE(Run(8026, {Variant("'02'")}).rows.empty());
    EXPECT_FALSE(Run(8000, {Variant("1 = 1")}).rows.empty());
    // The record number of the stay's own patient is no other patient's.
    const std::string number = record.rows[0][2].AsText();
    EXPECT_TRUE(Run(8015, {s, Variant("'" + number + "'")}).rows.empty());
}

}  // namespace
}  // namespace qm::host
