// The hospital-scale database of the benchmarks, made small: the rows hang together, the host's
// keys and numbers go on after the generated ones, the same seed makes the same file, and the
// lists and searches that must stay fast at a hospital's volumes reach their rows by index.

#include "host/db/tools/hospital_database.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/db/database.h"
#include "host/db/inpatient_numbers.h"
#include "host/db/record_numbers.h"
#include "platform/text/format.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;

constexpr HospitalScale kSmall{3000, 6000, 15000, 11};

std::string Padded(const std::string& prefix, int64_t n, size_t digits) {
    std::string text = std::to_string(n);
    return prefix + std::string(digits > text.size() ? digits - text.size() : 0, '0') + text;
}

class HospitalDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new fs::path(fs::temp_directory_path() /
                           ("qm_hospital_test_" + std::to_string(getpid())));
        fs::remove_all(*dir);
        fs::create_directories(*dir);
        MakeHospitalDatabase(Path("a.sqlite"), kSmall);
        db = OpenHostDatabase(Path("a.sqlite")).release();
    }
    static void TearDownTestSuite() {
        delete db;
        fs::remove_all(*dir);
        delete dir;
    }
    static std::string Path(const char* name) { return (*dir / name).string(); }
    static int64_t Number(const std::string& sql) {
        return db->Select(sql).rows.at(0).at(0).AsInt64();
    }
    // The plan's lines that read a table or an index from end to end.
    static std::string Scans(const std::string& sql) {
        std::string scans;
        for (const auto& row : db->Select("EXPLAIN QUERY PLAN " + sql).rows) {
            const std::string detail = row.at(3).AsText();
            if (detail.rfind("SCAN ", 0) == 0) scans += "[" + detail + "] ";
        }
        return scans;
    }
    static inline fs::path* dir = nullptr;
    static inline Connection* db = nullptr;
};

TEST_F(HospitalDatabaseTest, TheRowsHangTogether) {
    EXPECT_EQ(Number("SELECT count(*) FROM VAA1"), kSmall.patients);
    EXPECT_EQ(Number("SELECT count(*) FROM VAE1"), kSmall.stays);
    EXPECT_EQ(Number("SELECT count(*) FROM VBL1"), kSmall.deposits);
    // Every stay is of a patient registered before it was booked or admitted, in a ward that
    // exists, and numbered among the patient's stays in order.
    EXPECT_EQ(Number("SELECT count(*) FROM VAE1 e LEFT JOIN VAA1 a ON a.VAA01 = e.VAA01 "
                     "LEFT JOIN BCK1 w ON w.BCK01 = e.BCK01C AND w.BCK04 = 2 "
                     "WHERE a.VAA01 IS NULL OR w.BCK01 IS NULL OR a.VAA75 > e.VAE11"),
              0);
    EXPECT_EQ(Number("SELECT count(*) FROM VAE1 e WHERE VAE19 <> (SELECT count(*) FROM VAE1 s "
                     "WHERE s.VAA01 = e.VAA01 AND s.VAE01 <= e.VAE01)"),
              0);
    // Only the stays that left have a discharge time.
    EXPECT_EQ(Number("SELECT count(*) FROM VAE1 WHERE (VAE44 = 6) <> (VAE26 IS NOT NULL)"), 0);
    // A patient with a stay has an inpatient number, and no two share one.
    EXPECT_EQ(Number("SELECT count(*) FROM VAA1 a WHERE VAA04 IS NULL AND EXISTS (SELECT 1 FROM "
                     "VAE1 e WHERE e.VAA01 = a.VAA01)"),
              0);
    EXPECT_EQ(Number("SELECT count(VAA04) - count(DISTINCT VAA04) FROM VAA1"), 0);
    // Deposits belong to stays that are neither booked nor cancelled, the stay's account holds
    // their sum, and a refund gives back an earlier deposit of the same stay.
    EXPECT_EQ(Number("SELECT count(*) FROM VBL1 l JOIN VAE1 e ON e.VAE01 = l.VAA07 "
                     "WHERE e.VAA01 <> l.VAA01 OR e.VAE44 IN (0, 5)"),
              0);
    EXPECT_EQ(Number("SELECT count(*) FROM VBO1 o WHERE abs(o.VBO03 - (SELECT ifnull(sum(VBL13), "
                     "0) FROM VBL1 l WHERE l.VAA01 = o.VAA01 AND l.VAA07 = o.VAE01)) > 0.001"),
              0);
    EXPECT_EQ(Number("SELECT count(*) FROM VBL1 r LEFT JOIN VBL1 d ON d.VBL01 = r.VBL01A "
                     "WHERE r.VBL05 = 1 AND (d.VBL01 IS NULL OR d.VAA07 <> r.VAA07 OR "
                     "d.VBL13 <> -r.VBL13 OR d.VBL18 > r.VBL18)"),
              0);
}

TEST_F(HospitalDatabaseTest, TheHostsKeysAndNumbersGoOnAfterTheGeneratedOnes) {
    db->BeginTrans();
    EXPECT_EQ(NewKey(*db, "VAA1", "VAA01"), kSmall.patients + 1);
    EXPECT_EQ(NewKey(*db, "VAE1", "VAE01"), kSmall.stays + 1);
    EXPECT_EQ(NewOutpatientNumber(*db), Padded("", kSmall.patients + 1, 8));
    const std::string number = NewInpatientNumber(*db, 8, "ZY");
    EXPECT_FALSE(InpatientNumberTaken(*db, number, 0)) << number;
    EXPECT_EQ(number, Padded("ZY", Number("SELECT count(VAA04) FROM VAA1") + 1, 6));
    db->RollbackTrans();
}

TEST_F(HospitalDatabaseTest, TheSameSeedMakesTheSameFileAndOnlyTheFullScaleIsReused) {
    MakeHospitalDatabase(Path("b.sqlite"), kSmall);
    auto again = OpenHostDatabase(Path("b.sqlite"));
    for (const char* sql :
         {"SELECT sum(length(VAA05) + length(VAA15) + length(VAA75) + VAA01 * 7) FROM VAA1",
          "SELECT sum(VAA01 + VAE44 * 3 + BCK01C + length(VAE11)) FROM VAE1",
          "SELECT sum(VBL13 + VAA07 + length(VBL02)) FROM VBL1"})
        EXPECT_EQ(again->Select(sql).rows.at(0).at(0), db->Select(sql).rows.at(0).at(0)) << sql;
    EXPECT_FALSE(HospitalDatabaseIsCurrent(Path("a.sqlite")));
    EXPECT_FALSE(HospitalDatabaseIsCurrent(Path("none.sqlite")));
}

TEST_F(HospitalDatabaseTest, ListsAndSearchesReachTheirRowsByIndex) {
    const std::string week = " and VAA75 between '2024-03-01 00:00:00' and '2024-03-08 23:59:59'";
    EXPECT_EQ(Scans(Format(ScriptText(*db, 1280).value(), {Variant(week)})), "");
    const std::string stays = ScriptText(*db, 642).value();
    EXPECT_EQ(Scans(stays + " where a.BCK01C = 203 and a.VAE44 >= 0 and a.VAE44 <= 6 and "
                            "a.VAE44 <> 5"),
              "");
    EXPECT_EQ(Scans(stays + " where a.BCK01C = 203 and a.VAE44 =0"), "");
    for (const char* condition :
         {"ABBRP Like 'wxm%'", "VAA15 = '330106198903011234'", "VAA04 = 'ZY000123'"})
        EXPECT_EQ(Scans(std::string("SELECT VAA01 FROM VAA1 WHERE VAA61 = 0 AND ") + condition), "")
            << condition;
}

}  // namespace
}  // namespace qm::host
