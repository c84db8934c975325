// The deposit windows' scripts over a small ward: each runs with the arguments the windows give
// it (and the conditions they append) and answers the columns they read; the lists, lookups and
// receipt checks answer the rows the windows act on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/db/database.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace qm::host {
namespace {

// Each test runs the stored scripts against a fresh in-memory ward seeded in SetUp.
class DepositScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        // Patient 1 holds a member card and has ward stay 10 from visit 31, patient 2 has stay 20,
        // and patient 3 has visit 33 only. Patient 1 also has stays 11 and 12 in other states.
        // There are three accounts and four entries; entry 1 is refunded by entry 3, and entry 4
        // is settled. Payment methods come with their uses, and receipt batches hold the receipts
        // of entries 1, 2 and 4.
        for (
            const char* sql : {
                "INSERT INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女')",
                "INSERT INTO AAU1 (AAU01, AAU02) VALUES ('Y', '岁')",
                "INSERT INTO ABJ1 (ABJ01, ABJ02) VALUES ('1', '城镇职工医保'), ('8', '全自费')",
                "INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES (101, -1, '0101', "
                "'心血管内科', 1), (201, -1, 'B0101', '心内科病区', 2), (301, -1, 'S01', "
                "'住院收费处', 1)",
                // 张三 holds a member card; 李四 none; 王五 only visits the outpatient clinic.
                "INSERT INTO VAA1 (VAA01, VAA02, VAA03, VAA04, VAA05, ABBRP, ABW01, VAA10, AAU01, "
                "ABJ01, VBM04, VAA53, VAA54, VAA55, VAA61, VAA75) VALUES "
                "(1, 'VIP01', '00000001', 'ZY0001', '张三', 'ZS', '1', 40, 'Y', '8', 300, "
                "'张父', 2000, 1, 0, '2024-01-02 08:00:00'), "
                "(2, NULL, '00000002', 'ZY0002', '李四', 'LS', '2', 35, 'Y', '1', NULL, NULL, "
                "NULL, NULL, 0, '2024-01-03 08:00:00'), "
                "(3, NULL, '00000003', NULL, '王五', 'WW', '1', 60, 'Y', '8', NULL, NULL, NULL, "
                "NULL, 0, '2024-01-04 08:00:00')",
                "INSERT INTO VAC1 (VAC01, VAA01, BCK01, VAC11, VAC21, VAC22, VAC23) VALUES "
                "(31, 1, 101, '2024-02-28 09:00:00', '张父', '13900000000', 3000), "
                "(33, 3, 101, '2024-03-01 10:00:00', NULL, NULL, NULL)",
                // 张三: 10 in the ward now (from visit 31), 11 discharged before; 李四: 20
                // registered; 12 a cancelled stay of 张三.
                "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, BCK01C, BCK01D, BCQ04B, ABC02, "
                "BDP02, ABJ01, VBO01, VAC01, VAE11) VALUES "
                "(10, 1, 0, 2, 201, 101, '05', '自费', '普通病人', '8', 10, 31, "
                "'2024-03-01 09:00:00'), "
                "(11, 1, 0, 6, 201, 101, NULL, '自费', '普通病人', '8', 11, NULL, "
                "'2024-01-05 09:00:00'), "
                "(12, 1, 0, 5, 201, 101, NULL, '自费', '普通病人', '8', NULL, NULL, "
                "'2024-03-05 09:00:00'), "
                "(20, 2, 0, 1, 201, 101, NULL, '医保', '医保病人', '1', 20, NULL, "
                "'2024-03-02 10:00:00')",
                "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04) VALUES "
                "(10, 1, 10, '2024-03-01 09:00:00', 1500, 420.5), "
                "(11, 1, 11, '2024-01-05 09:00:00', 0, 0), "
                "(20, 2, 20, '2024-03-02 10:00:00', 800, 0)",
                // Entries: 张三 paid 1000 by card (refunded by entry 3) and 1500 in cash, 李四
                // 800 in cash, settled; operators 7 and 8.
                "INSERT INTO VBL1 (VBL01, VBL02, VBL03, VBL05, VBL01A, VBL13, VBL14, VBL15, VBL17, "
                "VBL18, VBL19, VAA01, VAA07, BCK01, BCE01, BCE02, BCE03, FAF01, VAK01, PARTS) "
                "VALUES "
                "(1, '2024030101', 'YJ0001', 1, 3, 1000, '银行卡', '02', 1, '2024-03-01 10:00:00', "
                "'2024-03-01 10:00:00', 1, 10, 301, 7, 'S07', '陈静', 5, 0, 0), "
                "(2, '2024030202', 'YJ0002', 0, 0, 1500, '现金', '01', 1, '2024-03-02 11:00:00', "
                "'2024-03-02 11:00:00', 1, 10, 301, 7, 'S07', '陈静', 0, 0, 1), "
                "(3, '2024030203', NULL, 1, 0, -1000, '银行卡', '02', 0, '2024-03-02 12:00:00', "
                "'2024-03-02 12:00:00', 1, 10, 301, 8, 'S08', '张敏', 0, 0, 0), "
                "(4, '2024030204', 'YJ0101', 0, 0, 800, '现金', '01', 1, '2024-03-02 15:00:00', "
                "'2024-03-02 15:00:00', 2, 20, 301, 8, 'S08', '张敏', 0, 77, 0)",
                "INSERT INTO Core_PosTransactions (TransId, Kind, Amount, VAA01, VAA07, TransTime) "
                "VALUES (5, 1, 1000, 1, 10, '2024-03-01 10:00:00')",
                // Payment methods: cash and cards for everyone, the member card only for
                // operator 7, transfers not for deposits.
                "INSERT INTO BBP1 (BBP01, BBP02, ISDEF, AAO01, BBP09) VALUES (1, '现金', 1, '01', "
                "0), (2, '支票', 0, '02', 0), (3, '银行卡', 0, '02', 1), (4, '会员卡', 0, '05', "
                "0), (5, '汇款', 0, '02', 0)",
                "INSERT INTO BBQ1 (BBP01, BBQ02, BCE01) VALUES (1, '04', 0), (2, '04', 0), "
                "(3, '04', 0), (4, '04', 7), (5, '02', 0), (1, '02', 0)",
                "INSERT INTO BBO1 (BBO01, BBO02) VALUES (1, '工商银行'), (2, '建设银行')",
                // Receipt batches of kind 3: operator 7's own; a shared one; operator 9's
                // used up; an invoice batch (kind 1) of operator 8.
                "INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, "
                "FAA11, BCE01) VALUES (1, 3, 'YJ', 1, 100, 3, 4, 1, 1, 0, 7), "
                "(2, 3, 'GX', 1, 100, 1, 4, 1, 0, 1, 0), (3, 3, 'YJ', 101, 101, 102, 4, 0, 0, 0, "
                "9), "
                "(4, 1, 'FP', 1, 100, 1, 4, 1, 1, 0, 8)",
                "INSERT INTO FAB1 (FAA01, FAB03, FAB04, FAB08, BCE01, BCE03, VBL01, VBL02) VALUES "
                "(1, 'YJ0001', '收款', '2024-03-01 10:00:05', 7, '陈静', 1, '2024030101'), "
                "(1, 'YJ0002', '收款', '2024-03-02 11:00:05', 7, '陈静', 2, '2024030202'), "
                "(3, 'YJ0101', '收款', '2024-03-02 15:00:05', 9, '刘洋', 4, '2024030204')",
            })
            db.Execute(sql);
    }

    // Looks the script up by number, appends the window's conditions to its text and then fills in
    // the arguments; a missing script throws instead of yielding an empty result. Because the
    // conditions are appended before Format, they pass through the same formatting as the script.
    ResultSet Run(int script, const std::vector<Variant>& args = {},
                  const std::string& conditions = {}) {
        std::optional<std::string> text = ScriptText(db, script);
        if (!text) throw Error("no script " + std::to_string(script));
        return db.Select(Format(*text + conditions, args));
    }
    // Finds the column by name, so the tests do not depend on column order.
    static Variant At(const ResultSet& r, const char* column, size_t row = 0) {
        return r.rows.at(row).at(r.FindColumn(column));
    }
    // Returns the column's integers in result order, so the row order matters to every comparison
    // of these lists.
    static std::vector<int> Ids(const ResultSet& r, const char* column) {
        std::vector<int> ids;
        for (size_t i = 0; i < r.rows.size(); ++i) ids.push_back(At(r, column, i).AsInteger());
        return ids;
    }

    Connection db{"Database=:memory:"};
};

TEST_F(DepositScriptsTest, EveryScriptTakesTheWindowsArgumentsAndAnswersItsColumns) {
    // Appended to scripts 914 and 1034 as their windows do it: a filter on patient 1, newest
    // admission first.
    const std::string patient = " and a.VAA01=1 Order by a.VAE11 Desc ";
    struct Case {
        int script;
        std::vector<Variant> args;
        std::string conditions;
        std::vector<const char*> columns;
    };
    // Each case gives the arguments in the order the window passes them and the columns it reads;
    // FindColumn must find every one.
    const std::vector<Case> cases = {
        {917,
         {},
         " and BCE01=7 and VBL18 between '2024-03-01 00:00:00 ' and '2024-03-02 23:59:59' and "
         "Isnull(VAK01,0)=0 ",
         {"VBL02", "VBL03", "VAA04",  "VAA05", "ABW02", "VAA10", "BCK03", "VBL13",
          "VBM04", "VBM05", "yjye",   "VBL14", "ABJ02", "BCE03", "VBL18", "VAA01",
          "VBL12", "VBL05", "VBL01A", "VAK01", "VBL01", "VAA07", "VBL17", "PARTS"}},
        {898, {Variant(3), Variant(7), Variant(0)}, {}, {"FAA01"}},
        {1647, {Variant("'2024030101'")}, {}, {"FAB03", "FAB04", "FAB08", "BCE03"}},
        {904, {}, {}, {"BBO02"}},
        {4203, {Variant("04"), Variant(7)}, {}, {"BBP02", "AAO01", "BBP09", "ISDEF"}},
        {906,
         {Variant(1), Variant(10), Variant(1)},
         {},
         {"VBL18", "VBL03", "VBL02", "BCK03", "VBL13", "VBL14", "BCE03", "VBL05", "VBL01A", "VAK01",
          "VBL01", "VBL15", "FAF01", "VAA01", "VAA07", "BAQ03", "BBO02", "VBL11", "VBL12"}},
        {920, {Variant(2)}, {}, {"VAA01", "VAA07", "VBL13", "VBL14", "VBL02", "VBL05", "VAK01"}},
        {914, {}, patient, {"VAA04", "VAA02", "VBU14", "ABW02", "vAA10", "BCQ04B", "ABC02", "VAA33",
                            "BCK03", "VBM04", "VBM05", "yjye",  "VAA53", "VAA54",  "VAA55", "BDP02",
                            "VBN07", "VBN08", "VBN09", "VAA01", "VAE01", "VAA05",  "VBU01"}},
        {1034, {}, patient, {"VAA04", "VAA02", "VBU14", "ABW02", "vAA10", "BCQ04B",
                             "ABC02", "VAA33", "BCK03", "VBM04", "VBM05", "yjye",
                             "VAA53", "VAA54", "VAA55", "BDP02", "VBN07", "VBN08",
                             "VBN09", "VAA01", "VAE01", "VAA05", "VBU01"}},
        {1003, {Variant(1)}, {}, {"VAA01", "VAE01"}},
        {1003, {Variant(0)}, {}, {"VAA01", "VAE01", "VAA04", "VAA05"}},
        {1033, {}, {}, {"VAA01", "VAC01", "VAA05"}},
        {600, {}, {}, {"BAQ03"}},
        {1010, {Variant(1), Variant(10)}, {}, {"VBL01", "VBL02"}},
        {11487, {Variant(1)}, {}, {"FAF01"}},
        {13395, {Variant(2)}, {}, {"FAA11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ResultSet r = Run(c.script, c.args, c.conditions);
        // Only presence is checked here; values are checked in the tests below.
        for (const char* column : c.columns) EXPECT_GE(r.FindColumn(column), 0) << column;
        // Script 600 is exempt from the non-empty check because SetUp seeds nothing for BAQ03.
        if (c.script != 600) {
            EXPECT_FALSE(r.rows.empty());
        }
    }
}

TEST_F(DepositScriptsTest, TheListTakesTheConditionsTheWindowsAppend) {
    const std::string today =
        " and BCE01=7 and VBL18 between '2024-03-02 00:00:00 ' and '2024-03-02 23:59:59' and "
        "Isnull(VAK01,0)=0 ";
    // Operator 7, 2 March, unsettled: entry 1 is from 1 March and entries 3 and 4 belong to
    // operator 8, which leaves entry 2.
    ResultSet mine = Run(917, {}, today);
    EXPECT_EQ(Ids(mine, "VBL01"), std::vector<int>{2});
    // Age 40 is joined with the name of unit 'Y' looked up in AAU1.
    EXPECT_EQ(At(mine, "VAA10"), Variant("40岁"));
    // The department comes from the stay's side (101), not from the entry's BCK01 301.
    EXPECT_EQ(At(mine, "BCK03"), Variant("心血管内科"));
    EXPECT_EQ(At(mine, "ABJ02"), Variant("全自费"));
    // The stay's account: deposits, charges and what is left, as money.
    EXPECT_EQ(At(mine, "VBM04").AsCurrency(), Currency::FromInt(1500));
    EXPECT_EQ(At(mine, "VBM05").AsCurrency(), Currency::Parse("420.5"));
    // yjye is VBM04 less VBM05: 1500 − 420.5 = 1079.5.
    EXPECT_EQ(At(mine, "yjye").AsCurrency(), Currency::Parse("1079.5"));
    // The computed balance is typed as currency, like the stored amounts.
    EXPECT_EQ(mine.columns[mine.FindColumn("yjye")].type, FieldType::Currency);

    struct Case {
        std::string conditions;
        std::vector<int> entries;
    } cases[] = {
        {"", {1, 2, 3, 4}},
        {" and VBL18 between'2024-03-02 00:00:00' and '2024-03-02 23:59:59' and "
         "isnull(VAK01,0)=0 ",
         {2, 3}},
        {" and VAA04='ZY0001' and VBL05=1 ", {1, 3}},
        {" and VAA05='李四'", {4}},
        {" and VAA05='李''四'", {}},
        {" and BCE01=8 and VBL05=0", {4}},
    };
    // With no conditions all four entries come back. The 2 March filter drops settled entry 4. The
    // doubled quote matches the literal name 李'四 and so finds nothing. Operator 8's live entries
    // are only entry 4, because entry 3 is a refund with VBL05 = 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditions);
        // The ordering is appended after the conditions so the ids compare in a fixed order.
        ResultSet r = Run(917, {}, c.conditions + " Order By VBL01");
        EXPECT_EQ(Ids(r, "VBL01"), c.entries);
    }
}

TEST_F(DepositScriptsTest, ReceiptBatchesCountWhenTheyHaveNumbersAndSharedOnesUnlessPrivateOnly) {
    // Script 898 takes the receipt kind, the operator, and whether only the operator's own batches
    // count.
    auto has = [&](int user, int private_only) {
        return !Run(898, {Variant(3), Variant(user), Variant(private_only)}).rows.empty();
    };
    EXPECT_TRUE(has(7, 1));   // his own
    EXPECT_TRUE(has(8, 0));   // the shared one; his invoice batch is of another kind
    EXPECT_FALSE(has(8, 1));  // parameter 100 = 1: only a batch of his own counts
    EXPECT_TRUE(has(9, 0));
    EXPECT_FALSE(has(9, 1));  // his own is used up
    // Operator 7 gets his batch 1 and the shared batch 2, his own listed first.
    EXPECT_EQ(Ids(Run(898, {Variant(3), Variant(7), Variant(0)}), "FAA01"),
              (std::vector<int>{1, 2}));  // his own first
    // The shared batch is the one with BCE01 0. Clearing its FAA07 takes it out of the count,
    // which leaves operator 8 with no batch of kind 3.
    db.Execute("UPDATE FAA1 SET FAA07 = 0 WHERE BCE01 = 0");
    EXPECT_FALSE(has(8, 0));

    // The uses of one document's receipts; the document is compared as text.
    ResultSet uses = Run(1647, {Variant("2024030101")});
    ASSERT_EQ(uses.rows.size(), 1u);
    EXPECT_EQ(At(uses, "FAB03"), Variant("YJ0001"));
    // A text form that differs from the stored document number matches nothing, even though it is
    // the same number.
    EXPECT_TRUE(Run(1647, {Variant("2024030101.0")}).rows.empty());
    // FAA11 of batch 2, the shared one, is 1.
    EXPECT_EQ(At(Run(13395, {Variant(2)}), "FAA11"), Variant(1));
}

TEST_F(DepositScriptsTest, TheBillsPanelsListsAndLookupsAnswerTheRowsItActsOn) {
    // The patient with his stays, the latest admission first, without the cancelled one.
    ResultSet patient = Run(914, {}, " and a.VAA01=1 Order by a.VAE11 Desc ");
    // Stay 10 (admitted 1 March) comes before stay 11 (5 January); stay 12 is left out even though
    // its admission on 5 March is later.
    EXPECT_EQ(Ids(patient, "VAE01"), (std::vector<int>{10, 11}));
    // VBM04 here is the stay's account deposits, 1500, while VBU14 takes the 300 stored on the
    // patient.
    EXPECT_EQ(At(patient, "VBM04").AsCurrency(), Currency::FromInt(1500));
    EXPECT_EQ(At(patient, "VBU14").AsCurrency(), Currency::FromInt(300));
    EXPECT_EQ(At(patient, "VBU01"), Variant(1));  // he holds a member card
    // VBN09 is the 3000 recorded on visit 31, the visit stay 10 came from.
    EXPECT_EQ(At(patient, "VBN09").AsCurrency(), Currency::FromInt(3000));
    EXPECT_EQ(At(patient, "BCQ04B"), Variant("05"));
    EXPECT_EQ(At(Run(914, {}, " and a.VAA01=2 Order by a.VAE11 Desc "), "VBU01"), Variant(0));
    EXPECT_TRUE(Run(914, {}, " and a.VAA01=-10 Order by a.VAE11 Desc ").rows.empty());
    // Patient 3 has no stay, so script 1034 answers his visit 33 in the VAE01 column.
    EXPECT_EQ(At(Run(1034, {}, " and a.VAA01=3 Order by a.VAE11 Desc "), "VAE01"), Variant(33));

    // The stay's entries; an empty result keeps the columns, typed for editing.
    EXPECT_EQ(Ids(Run(906, {Variant(1), Variant(10), Variant(1)}), "VBL01"),
              (std::vector<int>{1, 2, 3}));
    // A third argument of 0 keeps only live entries, since entry 1 is refunded and entry 3 is a
    // refund.
    EXPECT_EQ(Ids(Run(906, {Variant(1), Variant(10), Variant(0)}), "VBL01"), std::vector<int>{2});
    ResultSet entries = Run(906, {Variant(1), Variant(10), Variant(1)});
    // Arguments that match nothing give no rows but the same columns.
    ResultSet empty = Run(906, {Variant(-1), Variant(-1), Variant(-1)});
    EXPECT_TRUE(empty.rows.empty());
    ASSERT_EQ(empty.columns.size(), entries.columns.size());
    EXPECT_EQ(empty.columns[empty.FindColumn("VBL13")].type, FieldType::Currency);
    EXPECT_EQ(empty.columns[empty.FindColumn("VBL18")].type, FieldType::DateTime);
    // Entry 3 belongs to stay 10.
    EXPECT_EQ(At(Run(920, {Variant(3)}), "VAA07"), Variant(10));

    // Only a live collection that is not settled can be refunded.
    EXPECT_EQ(Ids(Run(1010, {Variant(1), Variant(10)}), "VBL01"), std::vector<int>{2});
    // Entry 4, patient 2's only collection, is settled, so nothing is offered for refund.
    EXPECT_TRUE(Run(1010, {Variant(2), Variant(20)}).rows.empty());
    // Entry 1, paid by card, is linked to card transaction 5.
    EXPECT_EQ(At(Run(11487, {Variant(1)}), "FAF01"), Variant(5));
    EXPECT_TRUE(Run(11487, {Variant(2)}).rows.empty());  // paid in cash

    // The member card's patient: his stay in hospital; the picker lists every such stay.
    EXPECT_EQ(Ids(Run(1003, {Variant(1)}), "VAE01"), std::vector<int>{10});
    // Patient 3 has only a visit, so no stay is found.
    EXPECT_TRUE(Run(1003, {Variant(3)}).rows.empty());
    // 0 lists each stay in hospital: patient 2's stay 20, then patient 1's stay 10.
    EXPECT_EQ(Ids(Run(1003, {Variant(0)}), "VAA01"), (std::vector<int>{2, 1}));
    // Both visits, the newer (33, 1 March) first.
    EXPECT_EQ(Ids(Run(1033), "VAC01"), (std::vector<int>{33, 31}));

    // Payment methods for deposits: everyone's, and the member card for operator 7 alone.
    std::vector<std::string> names;
    // Operator 8 gets the methods open to everyone for use '04'; the member card is tied to
    // operator 7, and transfers are set up only for use '02'.
    for (const auto& row : Run(4203, {Variant("04"), Variant(8)}).rows)
        names.push_back(row[0].AsText());
    EXPECT_EQ(names, (std::vector<std::string>{"现金", "支票", "银行卡"}));
    // Operator 7 also gets the member card.
    EXPECT_EQ(Run(4203, {Variant("04"), Variant(7)}).rows.size(), 4u);
    // Both banks in BBO1.
    EXPECT_EQ(Run(904).rows.size(), 2u);

    // The receipt's print data: the entry with its patient and the stay's account, for the
    // entry the print component names as text.
    ResultSet sets = db.Select(
        "SELECT Name, SQL FROM Core_PrintDataSets WHERE DataSetCode = 'HIS.S.000003' ORDER BY Seq");
    ASSERT_EQ(sets.rows.size(), 1u);
    // The entry number is passed as text, '2', and the data set's SQL must still find entry 2.
    ResultSet receipt = db.Select(sets.rows[0][1].AsText(), {{"VBL01", Variant("2")}});
    ASSERT_EQ(receipt.rows.size(), 1u);
    EXPECT_EQ(At(receipt, "VBL03"), Variant("YJ0002"));
    EXPECT_EQ(At(receipt, "VAA05"), Variant("张三"));
    EXPECT_EQ(At(receipt, "VBL13").AsCurrency(), Currency::FromInt(1500));
    // The receipt shows the same balance as the list: 1500 − 420.5.
    EXPECT_EQ(At(receipt, "yjye").AsCurrency(), Currency::Parse("1079.5"));
}

}  // namespace
}  // namespace qm::host
