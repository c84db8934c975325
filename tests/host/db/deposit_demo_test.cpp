// The demo hospital's deposits: every account holds the sum of its stay's entries, receipts,
// refunds, settlements and card payments agree with the entries, the deposit list opens on the
// administrator's entries of today, and the guarantees agree with what names them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/host/db/demo_database.h"

namespace qm::host {
namespace {

class DepositDemoTest : public DemoDatabaseTest {};

TEST_F(DepositDemoTest, EntriesAccountsReceiptsAndCardPaymentsAgree) {
    // Each query counts the rows that break one rule; none may.
    const std::vector<std::string> broken = {
        // Accounts hold their stay's entries; every entry belongs to its patient's stay.
        "SELECT count(*) FROM VBO1 o WHERE o.VBO03 <> IfNull((SELECT sum(l.VBL13) FROM VBL1 l "
        "WHERE l.VAA07 = o.VAE01), 0)",
        "SELECT count(*) FROM VBL1 l WHERE NOT EXISTS (SELECT 1 FROM VAE1 e WHERE e.VAE01 = "
        "l.VAA07 AND e.VAA01 = l.VAA01 AND e.VAE44 <> 5)",
        // Methods are known and entries keep their kind.
        "SELECT count(*) FROM VBL1 l WHERE NOT EXISTS (SELECT 1 FROM BBP1 m WHERE m.BBP02 = "
        "l.VBL14 AND m.AAO01 = l.VBL15)",
        // A refunded collection names a refund entry of its stay that pays its amount back, and
        // each refund entry is named by one collection.
        "SELECT count(*) FROM VBL1 l WHERE l.VBL01A > 0 AND NOT EXISTS (SELECT 1 FROM VBL1 r "
        "WHERE r.VBL01 = l.VBL01A AND r.VBL05 = 1 AND r.VBL01A = 0 AND r.VAA07 = l.VAA07 AND "
        "r.VBL13 = -l.VBL13 AND r.VBL18 >= l.VBL18)",
        "SELECT count(*) FROM VBL1 r WHERE r.VBL05 = 1 AND r.VBL01A = 0 AND (SELECT count(*) FROM "
        "VBL1 l WHERE l.VBL01A = r.VBL01) <> 1",
        // Settled entries are those of patients who left hospital.
        "SELECT count(*) FROM VBL1 l JOIN VAE1 e ON e.VAE01 = l.VAA07 WHERE (l.VAK01 > 0) <> "
        "(e.VAE44 = 6)",
        // A printed receipt is a use of its number by the entry's operator for its document; a
        // use for an entry is the entry's receipt.
        "SELECT count(*) FROM VBL1 l WHERE (l.VBL03 IS NULL) <> (l.VBL17 = 0) OR (l.VBL03 IS NOT "
        "NULL AND NOT EXISTS (SELECT 1 FROM FAB1 u JOIN FAA1 b ON b.FAA01 = u.FAA01 WHERE u.FAB03 "
        "= l.VBL03 AND u.VBL01 = l.VBL01 AND u.VBL02 = l.VBL02 AND u.BCE01 = l.BCE01 AND "
        "b.BCE01 = l.BCE01 AND b.AAK01 = 3))",
        "SELECT count(*) FROM FAB1 u WHERE u.VBL01 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VBL1 "
        "l WHERE l.VBL01 = u.VBL01 AND l.VBL03 = u.FAB03)",
        "SELECT count(*) FROM VBL1 WHERE VBL05 = 1 AND VBL01A = 0 AND VBL03 IS NOT NULL",
        // A batch's next number is unused, and the numbers before it are.
        "SELECT count(*) FROM FAA1 b WHERE EXISTS (SELECT 1 FROM FAB1 u WHERE u.FAA01 = b.FAA01 "
        "AND u.FAB03 = b.FAA02 || substr('00000000' || b.FAA05, -b.FAA06))",
        "SELECT count(*) FROM FAA1 b WHERE (SELECT count(*) FROM FAB1 u WHERE u.FAA01 = b.FAA01) "
        "<> b.FAA05 - b.FAA03",
        // Card payments are in the terminal's journal with their amount.
        "SELECT count(*) FROM VBL1 l WHERE l.FAF01 > 0 AND NOT EXISTS (SELECT 1 FROM "
        "Core_PosTransactions p WHERE p.TransId = l.FAF01 AND p.Kind = 1 AND p.Amount = l.VBL13)",
        // Collections come after the admission; the sequence of document numbers goes on after
        // the demo's documents.
        "SELECT count(*) FROM VBL1 l JOIN VAE1 e ON e.VAE01 = l.VAA07 WHERE l.VBL18 < e.VAE11 OR "
        "l.VBL18 > getdate()",
        "SELECT count(*) FROM VBL1 WHERE CAST(substr(VBL02, 9) AS INTEGER) >= (SELECT s.Value + 1 "
        "FROM Core_Sequences s JOIN Core_SequenceObjects o ON o.ID = s.ID WHERE o.ObjectName = "
        "'VBL1' AND o.ColName = 'VBL02')",
    };
    for (const std::string& sql : broken) EXPECT_EQ(Count(sql), 0) << sql;

    // Rich enough for the windows: refunds, settled and unprinted entries, card payments, and
    // the administrator's unsettled entries of today that the deposit list opens on.
    EXPECT_GT(Count("SELECT count(*) FROM VBL1 WHERE VBL05 = 1 AND VBL01A = 0"), 0);
    EXPECT_GT(Count("SELECT count(*) FROM VBL1 WHERE VAK01 > 0"), 0);
    EXPECT_GT(Count("SELECT count(*) FROM VBL1 WHERE VBL05 = 0 AND VBL03 IS NULL"), 0);
    EXPECT_GT(Count("SELECT count(*) FROM VBL1 WHERE FAF01 > 0"), 0);
    EXPECT_GT(Count("SELECT count(*) FROM VBL1 WHERE BCE01 = 1 AND VAK01 = 0 AND VBL18 >= "
                    "date(getdate())"),
              0);
    EXPECT_GE(Count("SELECT count(DISTINCT BCE01) FROM VBL1"), 5);
}

// The demo's guarantees: each belongs to a stay of its patient, the patient's summary names one
// of his guarantors with that guarantee's amount, and the credit changes that named a guarantor
// have his guarantee.
TEST_F(DepositDemoTest, GuaranteesAgreeWithTheSummariesAndTheCreditChanges) {
    const std::vector<std::string> broken = {
        "SELECT count(*) FROM VBN1 n WHERE NOT EXISTS (SELECT 1 FROM VAE1 e WHERE e.VAE01 = "
        "n.VAA07 AND e.VAA01 = n.VAA01)",
        "SELECT count(*) FROM VAA1 p WHERE p.VAA53 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VBN1 "
        "n WHERE n.VAA01 = p.VAA01 AND n.VBN04 = p.VAA53 AND n.VBN05 = p.VAA54)",
        "SELECT count(*) FROM VBW1 w WHERE w.VBW10 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM VBN1 "
        "n WHERE n.VAA07 = w.VAE01 AND n.VBN04 = w.VBW10 AND n.VBN05 = w.VBW15)",
    };
    for (const std::string& sql : broken) EXPECT_EQ(Count(sql), 0) << sql;
    EXPECT_GT(Count("SELECT count(*) FROM VBN1"), 0);
}

}  // namespace
}  // namespace qm::host
