// The patient merge as the merge window calls it: a patient with stays, deposits, a card and a
// bill merged into another, checked row by row; what the history keeps; the refusals, which
// write nothing; and the scripts the merge and information windows read.

#include "host/db/merge_procedures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/db/database.h"
#include "platform/db/query.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace qm::host {
namespace {

// The kept patient's id is bound to VAA01, and the candidates document is bound to XML.
constexpr const char* kMergeBatch = "Exec QMPatient_VAA1_Merage :VAA01 , :XML ";

// Each pair becomes one Ie element with its id and a selected flag, where 1 means ticked. For
// example, {{2,1},{3,0}} gives two Ie elements, with only 2 ticked. OperInfo always names operator
// 51 and host WS01, which the merge history then records.
std::string MergeDocument(const std::vector<std::pair<int, int>>& candidates) {
    std::string xml = "<Root><VAA1>";
    for (auto [id, selected] : candidates)
        xml += "<Ie VAA01=\"" + std::to_string(id) + "\" selected=\"" + std::to_string(selected) +
               "\"/>";
    return xml + "</VAA1><OperInfo EmpId=\"51\" EmpName=\"陈静\" HostName=\"WS01\"/></Root>";
}

// Patients 1 and 2 share name, sex and birth date. Patient 2 owns stays 21, 22 and 23, deposit 31,
// card 41 (whose number is also in VAA65), VAI1 row 51 and VAC1 row 61. Patient 3 owns none of
// these rows.
class MergeProceduresTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        // OR REPLACE lets the sex codes be seeded even when rows with these keys already exist.
        for (const char* sql : {
                 "INSERT OR REPLACE INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女')",
                 // 张三 twice (the second registered by mistake, with her own stays, deposit
                 // and card), and 李四.
                 "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABW01, VAA12, VAA61, VAA65, "
                 "VAA75) VALUES "
                 "(1, '0001', 'ZY01', '张三', '1', '1980-01-01', 0, NULL, '2024-01-01'), "
                 "(2, '0002', 'ZY02', '张三', '1', '1980-01-01', 0, '6200000002', '2024-02-01'), "
                 "(3, '0003', NULL, '李四', '2', '1990-02-02', 0, NULL, '2024-02-02')",
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE44, VAE19, VAE11, BCK01A) VALUES "
                 "(11, 1, 6, 1, '2024-01-10 09:00:00', NULL), "
                 "(21, 2, 6, 1, '2023-12-01 09:00:00', NULL), "
                 "(22, 2, 2, 2, '2024-02-05 09:00:00', NULL), "
                 "(23, 2, 5, 3, '2024-02-06 09:00:00', NULL)",
                 "INSERT INTO VBL1 (VBL01, VBL02, VBL13, VBL14, VBL15, VBL18, VBL19, VAA01, VAA07, "
                 "BCE01) VALUES (31, 'Y31', 800, '现金', '01', '2024-02-05', '2024-02-05', 2, 22, "
                 "51), (32, 'Y32', 300, '现金', '01', '2024-01-10', '2024-01-10', 1, 11, 51)",
                 "INSERT INTO VBR1 (VBR01, VAA01, VBR02, VBR04, VBR05) VALUES (41, 2, "
                 "'6200000002', 1, '2024-02-01')",
                 "INSERT INTO VAI1 (VAI01, VAI04, VAA01, VAA07, VAI22, VAK01) VALUES (51, 'B51', "
                 "2, 0, '2024-02-01', 1)",
                 "INSERT INTO VAC1 (VAC01, VAA01) VALUES (61, 2)",
             })
            db.Execute(sql);
    }

    // Refusals come back as exceptions thrown from Execute.
    void Merge(int kept, const std::string& xml) {
        db.Execute(kMergeBatch, {{"VAA01", Variant(kept)}, {"XML", Variant(xml)}});
    }
    // A null is spelled "NULL" so that a comparison can tell it apart from an empty string.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& row : db.Select(sql).rows)
            out.push_back(row[0].IsNull() ? "NULL" : row[0].AsText());
        return out;
    }
    using Rows = std::vector<std::vector<std::string>>;
    Rows Table(const std::string& sql) {
        Rows out;
        for (const auto& row : db.Select(sql).rows) {
            out.emplace_back();
            for (const Variant& v : row) out.back().push_back(v.IsNull() ? "NULL" : v.AsText());
        }
        return out;
    }
    // Dereferencing the optional assumes the script number exists.
    std::string Script(int number, const std::vector<Variant>& args) {
        return Format(*ScriptText(db, number), args);
    }
    // Everything a merge may touch, to compare before and after a refusal.
    Rows Snapshot() {
        Rows all;
        for (const char* sql :
             {"SELECT VAE01, VAA01, VAE19 FROM VAE1", "SELECT VBL01, VAA01 FROM VBL1",
              "SELECT VBR01, VAA01 FROM VBR1", "SELECT VAI01, VAA01 FROM VAI1",
              "SELECT VAC01, VAA01 FROM VAC1", "SELECT VAA01, VAA65, VAA56 FROM VAA1",
              "SELECT count(*) FROM QMPatient_Merges", "SELECT count(*) FROM QMPatient_MergedRows"})
            for (auto& row : Table(sql)) all.push_back(row);
        return all;
    }

    Connection db{"Database=:memory:"};
};

TEST_F(MergeProceduresTest, MovesEveryRowOfTheMergedPatientAndRecordsTheMerge) {
    // Stays are renumbered by admission time: 21 (2023-12-01) becomes 1, 11 (2024-01-10) becomes
    // 2, and 22 (2024-02-05) becomes 3. Stay 23 has status 5 and keeps its 3.
    Merge(1, MergeDocument({{2, 1}, {3, 0}}));

    // The stays come over, numbered again by admission; the cancelled one keeps its number.
    EXPECT_EQ(Table("SELECT VAE01, VAA01, VAE19 FROM VAE1 ORDER BY VAE01"),
              (Rows{{"11", "1", "2"}, {"21", "1", "1"}, {"22", "1", "3"}, {"23", "1", "3"}}));
    // Deposit 31 moves from patient 2; deposit 32 was already patient 1's.
    EXPECT_EQ(Column("SELECT VAA01 FROM VBL1 ORDER BY VBL01"), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(Column("SELECT VAA01 FROM VBR1"), std::vector<std::string>{"1"});
    EXPECT_EQ(Column("SELECT VAA01 FROM VAI1"), std::vector<std::string>{"1"});
    EXPECT_EQ(Column("SELECT VAA01 FROM VAC1"), std::vector<std::string>{"1"});
    // The card number goes with the card; the kept patient counts three stays.
    EXPECT_EQ(Table("SELECT VAA01, VAA65, VAA56 FROM VAA1 ORDER BY VAA01"),
              (Rows{{"1", "6200000002", "3"}, {"2", "NULL", "NULL"}, {"3", "NULL", "NULL"}}));
    // 李四 was not ticked: nothing of hers moved, and she takes part in no merge.
    EXPECT_EQ(Table("SELECT VAA01, VAA01A, VAA05A, VAA04A, BCE01, BCE03, HostName FROM "
                    "QMPatient_Merges"),
              (Rows{{"1", "2", "张三", "ZY02", "51", "陈静", "WS01"}}));
    // There is one history row per moved row. Only stays record a VAE19, and it is the number each
    // had under patient 2 before renumbering. Deposit 32 did not move, so it has no row.
    EXPECT_EQ(Table("SELECT TableName, RowKey, VAE19 FROM QMPatient_MergedRows ORDER BY "
                    "TableName, RowKey"),
              (Rows{{"VAC1", "61", "NULL"},
                    {"VAE1", "21", "1"},
                    {"VAE1", "22", "2"},
                    {"VAE1", "23", "3"},
                    {"VAI1", "51", "NULL"},
                    {"VBL1", "31", "NULL"},
                    {"VBR1", "41", "NULL"}}));
}

TEST_F(MergeProceduresTest, TheMergedRecordLeavesTheListsAndStaysReadableThroughTheHistory) {
    Merge(1, MergeDocument({{2, 1}}));
    // With an empty condition, the list shows patients 3 and 1; patient 2 has dropped out.
    EXPECT_EQ(Column(Script(1280, {Variant("")})), (std::vector<std::string>{"3", "1"}));
    // The list's query of all patients as well, with the kept patient on his latest stay.
    Query report(&db);
    // The report's SQL is read from Core_ReportQueries and bound by parameter name. The null dates
    // and BCK01 -1 leave both remaining patients in the list.
    report.SetSQL(
        db.Select("SELECT SQL FROM Core_ReportQueries WHERE Code = 'QM.S.QueryPatient'").rows[0][0]
            .AsText());
    report.ParamByName("BCK01").SetValue(Variant("-1"));
    report.ParamByName("Atype").SetValue(Variant("0"));
    report.ParamByName("BDate").SetValue(Variant());
    report.ParamByName("EDate").SetValue(Variant());
    report.Open();
    std::vector<std::string> listed;
    for (const auto& row : report.Result().rows)
        listed.push_back(row[0].AsText() + "/" + (row[1].IsNull() ? "" : row[1].AsText()));
    // Patient 1 is shown with stay 22, admitted 2024-02-05, and not the cancelled stay 23 admitted
    // a day later. Patient 3 has no stay, so the second column is empty.
    EXPECT_EQ(listed, (std::vector<std::string>{"3/", "1/22"}));
    // 相关ID: the merged record names the patient it went into.
    EXPECT_EQ(Table(Script(11951, {Variant("姓名"), Variant(QuotedStr("张三")), Variant(1)})),
              (Rows{{"2", "1", "0", "张三", "男", "1980-01-01", "NULL", "0002", "ZY02", "NULL",
                     "NULL", "NULL", "NULL", "NULL", "2024-02-01", "0"}}));
    // The kept record points at no other patient.
    EXPECT_EQ(Column("SELECT 相关ID FROM (" + Script(11952, {Variant(1)}) + ")"),
              std::vector<std::string>{"0"});
    // The information window's merge records: every stay with where it came from.
    EXPECT_EQ(Table("SELECT VAE19, 原病人ID, 原姓名, 原入院次数, 合并人 FROM (" +
                    Script(11954, {Variant(1)}) + ")"),
              (Rows{{"1", "2", "张三", "1", "陈静"},
                    {"2", "NULL", "NULL", "NULL", "NULL"},
                    {"3", "2", "张三", "2", "陈静"}}));
    // Two stays carry VAE19 3, but only stay 22 comes back, not the cancelled 23.
    EXPECT_EQ(Table("SELECT VAA05, VAE19, VAE11 FROM (" + Script(1317, {Variant(3), Variant(1)}) +
                    ")"),
              (Rows{{"张三", "3", "2024-02-05 09:00:00"}}));
}

// One merge is done first, so the kept patient already has history when the refused cases run.
TEST_F(MergeProceduresTest, AMergeThatIsRefusedWritesNothing) {
    Merge(1, MergeDocument({{2, 1}}));
    const Rows before = Snapshot();
    struct Case {
        int kept;
        std::string xml;
        // The message is searched for as a substring. The malformed-document case gives an empty
        // message, which matches any error text, so that case checks only that something is thrown
        // and nothing changes.
        std::string message;
    } cases[] = {
        {2, MergeDocument({{3, 1}}), "被保留的病人信息存在合并记录."},
        {1, MergeDocument({{3, 0}}), "请选择需要合并的病人记录！"},
        {9, MergeDocument({{3, 1}}), "被保留的病人[9]不存在"},
        {3, MergeDocument({{3, 1}}), "不能将病人合并到他自己"},
        {3, MergeDocument({{1, 1}, {8, 1}}), "被合并的病人[8]不存在"},
        {3, "<Root><VAA1><Ie VAA01=\"x\" selected=\"1\"/></VAA1></Root>", "不是有效的病人ID"},
        {3, "<Root>", ""},
    };
    // A refusal must leave everything unchanged, so every case starts from the same state. One
    // case that did write would also disturb the ones after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        try {
            Merge(c.kept, c.xml);
            ADD_FAILURE() << "merged";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Snapshot(), before);
    }
}

TEST_F(MergeProceduresTest, AMergedRecordCanBeMergedAgainButTheSearchTakesTypedTextAsItIs) {
    Merge(1, MergeDocument({{2, 1}}));
    // Patient 2 already points at 1; merging it again into 3 makes 11952 name 3.
    Merge(3, MergeDocument({{2, 1}}));
    EXPECT_EQ(Column("SELECT 相关ID FROM (" + Script(11952, {Variant(2)}) + ")"),
              std::vector<std::string>{"3"});
    // Quotes and wildcards in the value search for themselves.
    db.Execute("UPDATE VAA1 SET VAA05 = 'O''Neil%' WHERE VAA01 = 3");
    // Patient 3 is renamed O'Neil%. Only the exact text finds it: "O'Neil_" and "%" find nothing,
    // so _ and % are matched literally and not as LIKE wildcards.
    for (const char* typed : {"O'Neil%", "O'Neil_", "%"}) {
        const std::vector<std::string> found =
            Column(Script(11951, {Variant("姓名"), Variant(QuotedStr(typed)), Variant(1)}));
        EXPECT_EQ(found.size(), std::string(typed) == "O'Neil%" ? 1u : 0u) << typed;
    }
}

}  // namespace
}  // namespace qm::host
