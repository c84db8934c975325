// The admission window's scripts over a small ward: each runs with the arguments the window
// gives it and answers the columns the window reads, and the lookups, defaults and checks
// answer the rows the window acts on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/db/database.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace qm::host {
namespace {

// Each test gets a fresh fixture, so every script runs against the same small ward that SetUp
// builds, and any rows a test adds or changes are gone by the next test.
class AdmissionScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The connection must be open before PrepareDatabase runs on it, and the inserts below
        // depend on the tables being there once PrepareDatabase has run.
        db.Open();
        PrepareDatabase(db);
        // The rows are chosen for the checks below. ABO1 has no ISDEF column, so no condition is a
        // default. Staff 5 has BCE08 = 0. Customer 2 has no patient. Stay 1 has ended (VAE44 6),
        // and stay 2 is a booking that carries reservation 1 and manager 3. The insurance
        // registration's VAA07 is 1, so it matches stay 1 only.
        for (const char* sql : {
                 "INSERT INTO ABW1 (ABW01, ABW02, ISDEF) VALUES ('1', '男', 1), ('2', '女', 0)",
                 "INSERT INTO ACK1 (ACK01, ACK02, ISDEF) VALUES ('1', '未婚', 0), ('2', '已婚', 1)",
                 "INSERT INTO ABL1 (ABL01, ABL02) VALUES ('1', 'A型')",
                 "INSERT INTO ABC1 (ABC01, ABC02, ISDEF) VALUES ('01', '自费', 1), ('02', '医保', "
                 "0)",
                 "INSERT INTO BDP1 (BDP01, BDP02, BDP07, ISDEF, ABC02) VALUES "
                 "(1, '普通病人', 0, 1, '自费'), (2, '医保病人', 1, 0, '医保')",
                 "INSERT INTO BEP1 (BEP01, BDP02, BEP05, BEP06) VALUES (1, '医保病人', 500, 3000)",
                 "INSERT INTO ABR1 (ABR01, ABR02, ISDEF) VALUES ('1', '门诊', 1), ('2', '急诊', 0)",
                 "INSERT INTO ABO1 (ABO01, ABO02) VALUES ('1', '危'), ('3', '一般')",  // no default
                 "INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04, BCK05) VALUES "
                 "(1, -1, '91', '内科系统', 0, NULL), (101, -1, '0101', '心血管内科', 1, '01'), "
                 "(107, -1, '0107', '中医科', 1, '07'), (201, 1, 'B0101', '心内科病区', 2, NULL), "
                 "(202, 1, 'B0102', '心内二病区', 2, NULL), (207, 1, 'B0107', '中医病区', 2, NULL)",
                 "INSERT INTO BCL1 (BCK01A, BCK01B) VALUES (201, 101), (202, 101), (207, 107)",
                 "INSERT INTO BBY1 (BBY01, BBY02, BBY05, ABBRP) VALUES (1, '01', '特级护理', "
                 "'TJHL'), (2, '02', '一级护理', 'YJHL')",
                 "INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07, BCK01) VALUES (1, 'D01', "
                 "'王建国', '01', 101), (2, 'N01', '李护士', '02', 201), (3, 'C01', '周经理', "
                 "'03', NULL), (4, 'C02', '吴咨询', '03', NULL)",
                 "INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07, BCE08) VALUES (5, 'D02', "
                 "'离职医生', "
                 "'01', 0)",
                 "INSERT INTO BAK1 (BAK01, BAK02, BAK05, BAK06) VALUES (1, 'I10', '原发性高血压', "
                 "'D'), (2, 'BNG010', '眩晕病', 'B')",
                 "INSERT INTO ABU1 (ABU01, ABU01A, ABU02, ABU03, ABU04, ABU09) VALUES (1, -1, "
                 "'浙江省', 1, '330000', '浙江省'), (2, 1, '杭州市', 2, '330100', '浙江省杭州市'), "
                 "(3, 2, '西湖区', 3, '330106', '浙江省杭州市西湖区'), (4, -1, '江苏省', 1, "
                 "'320000', "
                 "'江苏省')",
                 "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABBRP, ABW01, ABL01, ACK01, IAK05, "
                 "VAA07, VAA75) VALUES "
                 "(1, '00000001', 'ZY0001', '张三', 'ZS', '1', '1', '2', 'YB001', 11, "
                 "'2024-01-02 08:00:00'), "
                 "(2, '00000002', NULL, '李四', 'LS', '2', NULL, NULL, NULL, NULL, "
                 "'2024-01-03 08:00:00')",
                 "INSERT INTO VAC1 (VAC01, VAA01, BCK01, BCE03, BAK01, VAC21, VAC22) VALUES (11, "
                 "1, "
                 "101, '王建国', 1, '张父', '13900000000')",
                 "INSERT INTO SCA1 (SCA01, VAA01, SCA06, ABW01, SCA12, SCA22, SCA25, BCE01) VALUES "
                 "(1, 1, '张三', '1', 40, NULL, NULL, 3), (2, NULL, '赵六', '2', 33, "
                 "'330106199001011234', '13700000000', 3)",
                 "INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF05, SCF06, SCF07, BCK01, BCE01) VALUES "
                 "(1, 1, 'YY0001', '2024-02-01 09:00:00', 0, '2024-01-20 10:00:00', 101, 4), "
                 "(2, 2, 'YY0002', '2024-02-02 09:00:00', 0, '2024-01-20 11:00:00', 101, 4)",
                 "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, BCK01A, BCK01B, BCK01C, BCK01D, "
                 "AAG01, SCF01, CManageId, VAE11) VALUES "
                 "(1, 1, 0, 6, 201, 101, 201, 101, 2, NULL, NULL, '2024-01-05 09:00:00'), "
                 "(2, 1, 0, 0, 201, 101, NULL, NULL, NULL, 1, 3, '2024-02-01 09:00:00')",
                 "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO05) VALUES (1, 1, 1, "
                 "'2024-01-05 09:00:00', 4), (2, 1, 2, '2024-01-20 10:00:00', 0)",
                 "INSERT INTO IAA1 (IAA01, IAA02, IAA03) VALUES (1, '01', '杭州市职工医保')",
                 "INSERT INTO IAR1 (IAR01, ACF01, VAA01, VAA07, IAA01, IAK05, IAR25, IAR32) VALUES "
                 "(1, 2, 1, 1, 1, 'YB001', 'SB1', 1)",
             })
            db.Execute(sql);
    }

    // Looks up the script's text by number and throws Error when there is none. Format then
    // splices the arguments into the text, which is why the cases pass each text compared in SQL
    // already wrapped by QuotedStr.
    ResultSet Run(int script, const std::vector<Variant>& args = {}) {
        std::optional<std::string> text = ScriptText(db, script);
        if (!text) throw Error("no script " + std::to_string(script));
        return db.Select(Format(*text, args));
    }
    // FindColumn gives a negative index for a missing column, which the checks below test with >=
    // 0. Here the vector's at() throws on a missing column or row rather than reading past the
    // end.
    static Variant At(const ResultSet& r, const char* column, size_t row = 0) {
        return r.rows.at(row).at(r.FindColumn(column));
    }

    // An in-memory database lives only as long as this connection, so nothing is shared between
    // tests.
    Connection db{"Database=:memory:"};
};

// Table-driven. Each case names a script, the arguments the window passes and the columns it
// reads. A script whose tables the fixture leaves empty, such as AAU1 for 591, is checked only for
// its column structure.
TEST_F(AdmissionScriptsTest, EveryScriptTakesTheWindowsArgumentsAndAnswersItsColumns) {
    struct Case {
        int script;
        std::vector<Variant> args;
        std::vector<const char*> columns;
        // When false, an empty result is accepted, because the fixture inserts nothing the script
        // could find.
        bool rows;  // the fixture holds rows for it
    };
    const std::vector<Case> cases = {
        {591, {}, {"AAU01", "AAU02"}, false},
        {592, {}, {"ABW01", "ABW02"}, true},
        {553, {}, {"ABJ01", "ABJ02"}, false},
        {630, {}, {"ABO01", "ABO02"}, true},
        {618, {}, {"ABR01", "ABR02"}, true},
        {633, {Variant(2)}, {"VAE01", "VAA01", "VAE44", "InDept", "InWard", "BBY05"}, true},
        {601, {Variant(1)}, {"VAA07", "VAA04", "VAA05", "VCB04", "VBU14", "VAA28", "VAA33"}, true},
        {7231,
         {Variant(11)},
         {"BCE03", "BCK01", "BCK03", "BAK01A", "VAO15", "VBN07", "VBN08"},
         true},
        {610, {Variant("ABW01"), Variant("ABW1")}, {"ABW01"}, true},
        {12037, {Variant(218)}, {"value"}, false},
        {11903, {Variant(1)}, {"VAA01"}, true},
        {11904,
         {Variant(2)},
         {"VAA01", "SCA06", "ABW01", "SCA11", "SCA12", "SCA22", "AAT02", "ACC02", "ABQ02", "SCA25",
          "SCA26", "SCA17"},
         true},
        {10213, {Variant(1)}, {"BCE01", "BCE03"}, true},
        {10222, {Variant(2), Variant(2), Variant(3)}, {"BCE01", "BCE03"}, true},
        {169, {Variant(201)}, {"BCK03"}, true},
        {4166, {Variant(1), Variant(1)}, {"FeeNum"}, true},
        {2251, {}, {"IAA01", "IAA03"}, true},
        {2158, {Variant(1)}, {"IAB02", "IAB03"}, false},
        {2254, {Variant(1), Variant(2)}, {"IAI03", "IAI04"}, false},
        {1067, {Variant(QuotedStr("ZY0001")), Variant(2)}, {"VAA01"}, true},
        {2242,
         {Variant(QuotedStr("张三")), Variant(QuotedStr("YB001")), Variant(0)},
         {"VAA04"},
         true},
        {2229, {Variant(1)}, {"IAR32", "IAR25", "IAA01", "IAK05"}, true},
        {3162, {Variant(QuotedStr("医保病人"))}, {"BEP05", "BEP06"}, true},
        {1135, {Variant(1)}, {"VAE01"}, true},
        {872, {}, {"VAA01", "VAE01", "VAE44", "VAA05"}, true},
        {873, {}, {"VAA01", "VAA03"}, true},
        {15449, {}, {"VAA01", "IAK05"}, true},
        {621, {Variant(QuotedStr("%"))}, {"BBY01", "BBY05"}, true},
        {595, {}, {"AAT02"}, false},
        {43, {}, {"AAY02"}, false},
        {597, {}, {"AAZ02"}, false},
        {5240, {Variant(QuotedStr("医保病人"))}, {"ABC02"}, true},
        {575, {Variant(2)}, {"ABC02"}, true},
        {620, {}, {"ABK02"}, false},
        {1339, {}, {"ABL01", "ABL02"}, true},
        {39, {}, {"ABQ02"}, false},
        {626, {}, {"ABZ02"}, false},
        {596, {}, {"ACC02"}, false},
        {593, {}, {"ACK01", "ACK02"}, true},
        {594, {}, {"ACM02"}, false},
        {16864, {}, {"BAH03"}, false},
        {624, {Variant(QuotedStr("D"))}, {"BAK01", "BAK05"}, true},
        {600, {}, {"BAQ01", "BAQ02", "BAQ03", "BAQ08", "BAQ10", "BAQ11", "BAQ12", "BAQ13"}, false},
        {623, {Variant(QuotedStr("01"))}, {"BCE02", "BCE03"}, true},
        {622, {}, {"BCK01", "BCK03"}, true},
        {2026, {Variant(101)}, {"BCK01", "BCK03"}, true},
        {4169, {}, {"BDP02", "BDP07"}, true},
        {617, {}, {"BDX02"}, false},
        {207, {}, {"ABU02"}, true},
        {8040, {Variant(QuotedStr("浙江省")), Variant(1)}, {"ABU02"}, true},
        {598, {Variant(3)}, {"province", "Area", "ABU09"}, true},
        {2715, {Variant(1)}, {"IAD03", "IAD04"}, false},
        {5249, {}, {"SCA01", "SCF01", "SCF04", "BCE01D", "BCE03D"}, true},
        {10166, {}, {"BCE01", "BCE03"}, true},
        {16824, {Variant(1)}, {"VAE01", "VAE19", "VAE11"}, true},
        {1258, {Variant(107), Variant(QuotedStr("07"))}, {"BCK01"}, true},
    };
    for (const Case& c : cases) {
        // The trace puts the script number into any failure inside this loop, since every case
        // shares the same checks.
        SCOPED_TRACE(c.script);
        ResultSet r = Run(c.script, c.args);
        // The column name is streamed into the message so a missing column is named, not just the
        // index -1.
        for (const char* column : c.columns) EXPECT_GE(r.FindColumn(column), 0) << column;
        if (c.rows) {
            EXPECT_FALSE(r.rows.empty());
        }
    }
}

// Stay 2 is the booking. Its SCF01 of 1 leads to reservation 1 and customer 1, and its CManageId
// of 3 leads to staff 3's name. Stay 1 instead has AAG01 = 2, which gives nursing level 2, and it
// is the stay that matches the registration row.
TEST_F(AdmissionScriptsTest, TheAdmissionRecordJoinsItsNamesAndAnEmptyOneKeepsTheStructure) {
    ResultSet stay = Run(633, {Variant(2)});
    ASSERT_EQ(stay.rows.size(), 1u);
    EXPECT_EQ(At(stay, "VAA04"), Variant("ZY0001"));
    EXPECT_EQ(At(stay, "InDept"), Variant("心血管内科"));
    EXPECT_EQ(At(stay, "InWard"), Variant("心内科病区"));
    EXPECT_EQ(At(stay, "ABL02"), Variant("A型"));
    EXPECT_EQ(At(stay, "ACK02"), Variant("已婚"));
    EXPECT_EQ(At(stay, "SCA01"), Variant(1));
    EXPECT_EQ(At(stay, "CManage"), Variant("周经理"));
    EXPECT_TRUE(At(stay, "IAR01").IsNull());  // no insurance registration of this stay
    ResultSet left = Run(633, {Variant(1)});
    EXPECT_EQ(At(left, "BBY05"), Variant("一级护理"));
    EXPECT_EQ(At(left, "IAR25"), Variant("SB1"));

    // Neither -1 nor 0 names a stay. The window still needs the same columns, in the same order,
    // to bind an empty record, so names are compared position by position with the loaded stay.
    for (int none : {-1, 0}) {
        ResultSet empty = Run(633, {Variant(none)});
        EXPECT_TRUE(empty.rows.empty());
        ASSERT_EQ(empty.columns.size(), stay.columns.size());
        for (size_t i = 0; i < empty.columns.size(); ++i) {
            EXPECT_EQ(empty.columns[i].name, stay.columns[i].name);
            // Typed from the tables, so an empty record edits numbers and dates as such.
            if (empty.columns[i].name == "VAE01" || empty.columns[i].name == "VAE11" ||
                empty.columns[i].name == "BEP05") {
                // A string-typed column would make the empty record edit this number or date as
                // text.
                EXPECT_NE(empty.columns[i].type, FieldType::String) << empty.columns[i].name;
            }
        }
    }
}

// Script 610 is formatted with a different column and table pair each time, yet the statement must
// come out identical. The one row it returns carries every default column at once: ABW01 '1' and
// ACK02 from the ISDEF = 1 rows, and BDP02 from patient class 1.
TEST_F(AdmissionScriptsTest, DefaultCodesComeFromTheMarkedRowsAndNoArgumentReachesTheStatement) {
    const std::vector<std::pair<const char*, const char*>> pairs = {
        {"ABW01", "ABW1"}, {"ABC02", "ABC1"}, {"ACK01", "ACK1"}, {"ACK02", "ACK1"},
        {"ABR01", "ABR1"}, {"ABO01", "ABO1"}, {"BDP02", "BDP1"}, {"ABJ01", "ABJ1"},
        {"ACC02", "ACC1"}, {"ABQ02", "ABQ1"}};
    std::string first;
    for (const auto& [column, table] : pairs) {
        SCOPED_TRACE(column);
        std::string sql = Format(*ScriptText(db, 610), {Variant(column), Variant(table)});
        // The first pair's text is kept, and every later pair must format to exactly that text.
        if (first.empty()) first = sql;
        EXPECT_EQ(sql, first);
        ResultSet r = db.Select(sql);
        // There is still exactly one row even for ABJ1, ACC1 and ABQ1, which get no rows here, so
        // an absent default gives a null rather than no record.
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_GE(r.FindColumn(column), 0);
    }
    ResultSet r = Run(610, {Variant("ABW01"), Variant("ABW1")});
    EXPECT_EQ(At(r, "ABW01"), Variant("1"));
    EXPECT_EQ(At(r, "ACK02"), Variant("已婚"));
    EXPECT_EQ(At(r, "BDP02"), Variant("普通病人"));
    EXPECT_TRUE(At(r, "ABO01").IsNull());  // no condition is marked as the default
    // A column argument carrying extra statement text still formats to the first text, so nothing
    // from the argument gets into the SQL.
    EXPECT_EQ(Format(*ScriptText(db, 610),
                     {Variant("ABW01 From ABW1; Drop Table VAA1 --"), Variant("x")}),
              first);
}

TEST_F(AdmissionScriptsTest, TypedTextsArriveAsLiteralsAndFindWhatTheyName) {
    // The inpatient number in use: by another patient only, and a quote is part of the text.
    EXPECT_EQ(Run(1067, {Variant(QuotedStr("ZY0001")), Variant(2)}).rows.size(), 1u);
    // Patient 1 himself holds ZY0001. Excluding him as the second argument leaves no other holder,
    // so no row comes back.
    EXPECT_EQ(Run(1067, {Variant(QuotedStr("ZY0001")), Variant(1)}).rows.size(), 0u);
    EXPECT_EQ(Run(1067, {Variant(QuotedStr("ZY' Or '1'='1")), Variant(2)}).rows.size(), 0u);

    // Nursing levels by the typed text and "%"; regions under the named one.
    EXPECT_EQ(Run(621, {Variant(QuotedStr("一级%"))}).rows.size(), 1u);
    // The pattern is matched against the ABBRP abbreviation as well as the name, so TJ% finds
    // level 1 through its TJHL.
    EXPECT_EQ(Run(621, {Variant(QuotedStr("TJ%"))}).rows.size(), 1u);
    // 8040 returns the regions whose ABU01A parent is the named one: row 1 has child 2, row 2 has
    // child 3, and row 4 has none.
    ResultSet cities = Run(8040, {Variant(QuotedStr("浙江省")), Variant(1)});
    ASSERT_EQ(cities.rows.size(), 1u);
    EXPECT_EQ(At(cities, "ABU02"), Variant("杭州市"));
    EXPECT_EQ(At(Run(8040, {Variant(QuotedStr("杭州市")), Variant(1)}), "ABU02"),
              Variant("西湖区"));
    EXPECT_TRUE(Run(8040, {Variant(QuotedStr("江苏省")), Variant(1)}).rows.empty());

    // Staff of a kind, active only; diagnoses of a kind.
    ResultSet physicians = Run(623, {Variant(QuotedStr("01"))});
    ASSERT_EQ(physicians.rows.size(), 1u);
    EXPECT_EQ(At(physicians, "BCE03"), Variant("王建国"));
    EXPECT_EQ(At(Run(624, {Variant(QuotedStr("B"))}), "BAK05"), Variant("眩晕病"));

    // Patient class: alarm value, credit limit and fee class; none for a class without them.
    ResultSet alarm = Run(3162, {Variant(QuotedStr("医保病人"))});
    EXPECT_EQ(At(alarm, "BEP05").AsCurrency(), Currency::FromInt(500));
    EXPECT_EQ(At(alarm, "BEP06").AsCurrency(), Currency::FromInt(3000));
    EXPECT_TRUE(Run(3162, {Variant(QuotedStr("普通病人"))}).rows.empty());
    EXPECT_EQ(At(Run(5240, {Variant(QuotedStr("医保病人"))}), "ABC02"), Variant("医保"));

    // Another stay of the same name and insurance number, and the stay's registration.
    EXPECT_EQ(At(Run(2242, {Variant(QuotedStr("张三")), Variant(QuotedStr("YB001")), Variant(0)}),
                 "VAA04"),
              Variant("ZY0001"));
    EXPECT_TRUE(Run(2242, {Variant(QuotedStr("张三")), Variant(QuotedStr("YB001")), Variant(2)})
                    .rows.empty());  // the booking itself; the stay that ended does not count
    // The registration is found through stay 1, and IAR32 is 1 as seeded.
    EXPECT_EQ(At(Run(2229, {Variant(1)}), "IAR32"), Variant(1));
}

TEST_F(AdmissionScriptsTest, DepartmentsWardsAndTheOutpatientVisitLeadTheAdmission) {
    // The wards of department 101 come through BCL1, which links wards 201 and 202 to it. 622
    // lists only the BCK04 = 1 rows, which are departments 101 and 107.
    ResultSet wards = Run(2026, {Variant(101)});
    ASSERT_EQ(wards.rows.size(), 2u);
    EXPECT_EQ(At(wards, "BCK03"), Variant("心内科病区"));
    EXPECT_EQ(Run(622).rows.size(), 2u);
    EXPECT_EQ(Run(1258, {Variant(107), Variant(QuotedStr("07"))}).rows.size(), 1u);
    // 1258 needs the code to be the department's own BCK05. Department 101 has '01', so '07' finds
    // nothing.
    EXPECT_TRUE(Run(1258, {Variant(101), Variant(QuotedStr("07"))}).rows.empty());
    EXPECT_EQ(At(Run(169, {Variant(202)}), "BCK03"), Variant("心内二病区"));

    // Visit 11 names department 101 and diagnosis 1. VAO15 falls back to that diagnosis' name, and
    // VBN07 comes from the visit's VAC21.
    ResultSet visit = Run(7231, {Variant(11)});
    EXPECT_EQ(At(visit, "BCK03"), Variant("心血管内科"));
    EXPECT_EQ(At(visit, "VAO15"),
              Variant("原发性高血压"));  // the diagnosis' name when none written
    EXPECT_EQ(At(visit, "VBN07"), Variant("张父"));

    // FeeNum is VBO05 of the account tied to the stay: 4 for stay 1 and 0 for stay 2. Patient 2
    // with stay 9 still returns a row holding 0, or At would throw.
    EXPECT_EQ(At(Run(4166, {Variant(1), Variant(1)}), "FeeNum"), Variant(4));
    EXPECT_EQ(At(Run(4166, {Variant(1), Variant(2)}), "FeeNum"), Variant(0));
    EXPECT_EQ(At(Run(4166, {Variant(2), Variant(9)}), "FeeNum"), Variant(0));
}

TEST_F(AdmissionScriptsTest, ReservationsCustomersAndTheSearchFindTheBooking) {
    // Customer 1 is patient 1, and customer 2 has a null VAA01, which the script turns into 0.
    EXPECT_EQ(At(Run(11903, {Variant(1)}), "VAA01"), Variant(1));
    EXPECT_EQ(At(Run(11903, {Variant(2)}), "VAA01"), Variant(0));  // not yet a patient
    ResultSet customer = Run(11904, {Variant(2)});
    EXPECT_EQ(At(customer, "SCA06"), Variant("赵六"));
    EXPECT_EQ(At(customer, "SCA25"), Variant("13700000000"));
    EXPECT_EQ(At(Run(10213, {Variant(2)}), "BCE03"), Variant("周经理"));
    EXPECT_EQ(At(Run(10222, {Variant(2), Variant(2), Variant(3)}), "BCE03"), Variant("吴咨询"));
    // With the second argument changed from 2 to 1, no row matches.
    EXPECT_TRUE(Run(10222, {Variant(2), Variant(1), Variant(3)}).rows.empty());

    // Open reservations only; one taken by a stay drops out of the lookup.
    EXPECT_EQ(Run(5249).rows.size(), 2u);
    db.Execute("UPDATE SCF1 SET VAE01 = 2, SCF06 = 1 WHERE SCF01 = 1");
    ResultSet open = Run(5249);
    ASSERT_EQ(open.rows.size(), 1u);
    EXPECT_EQ(At(open, "SCF04"), Variant("YY0002"));
    EXPECT_EQ(At(open, "BCE03D"), Variant("吴咨询"));

    // The search row offers the patient's booking before the stay that ended.
    ResultSet found = Run(872);
    for (size_t i = 0; i < found.rows.size(); ++i)
        if (At(found, "VAA01", i) == Variant(1)) {
            EXPECT_EQ(At(found, "VAE44", i), Variant("预订"));
            EXPECT_EQ(At(found, "VAE01", i), Variant(2));
        } else {
            EXPECT_EQ(At(found, "VAE01", i), Variant(0));
        }
    EXPECT_EQ(Run(16824, {Variant(1)}).rows.size(), 2u);
}

// Core_UserParameters starts with no row for user 8, so 109 and 122 come from the package
// defaults, and 123 has none. Once the user's own row is inserted, it wins and is still the only
// row returned.
TEST_F(AdmissionScriptsTest, UserParametersFallBackToThePackagesDefaults) {
    auto value = [&](int param) {
        ResultSet r = Run(1052, {Variant(8), Variant(100), Variant(104004), Variant(param)});
        return r.rows.empty() ? std::string("<none>") : At(r, "Value").AsText();
    };
    EXPECT_EQ(value(109), "6");
    EXPECT_EQ(value(122), "0");
    EXPECT_EQ(value(123), "<none>");
    db.Execute(
        "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, Name, "
        "Value) VALUES (100, 104004, 109, 8, 0, '住院号长度', '10')");
    EXPECT_EQ(value(109), "10");
    EXPECT_EQ(Run(1052, {Variant(8), Variant(100), Variant(104004), Variant(109)}).rows.size(), 1u);
}

}  // namespace
}  // namespace qm::host
