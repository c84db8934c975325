// The admission store through the registration window's five-line batch: new and known
// patients, edits and accepted bookings, inpatient numbers, records refused without writing
// anything, and two desks storing at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/db/database.h"
#include "platform/db/query.h"
#include "platform/text/format.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Escapes &, < and " for a value inside a double-quoted attribute, character by character, so an &
// that was already written is never escaped twice. For example, a<b"c becomes a&lt;b&quot;c. The
// characters > and ' are left as they are.
std::string AttributeText(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// The record document as the window builds it: Root / VAE1 / Item, RecordID first, then one
// attribute per non-null field; the outpatient visit and the reservation are set on it last,
// replacing fields of those names.
std::string AdmissionXml(const Fields& fields, int visit = 0, int reservation = 0) {
    // The two skipped names are appended once at the end, so a field list that already holds VAC01
    // or SCF01, as a loaded record does, cannot put them in twice. A value of 0 means no visit or
    // no reservation.
    std::string xml = "<Root><VAE1><Item RecordID=\"1\"";
    for (const auto& [name, value] : fields)
        if (name != "VAC01" && name != "SCF01")
            xml += " " + name + "=\"" + AttributeText(value) + "\"";
    return xml + " VAC01=\"" + std::to_string(visit) + "\" SCF01=\"" + std::to_string(reservation) +
           "\"/></VAE1></Root>";
}

// A loaded record (script 633) as the window's XML writer puts it.
Fields FieldsOf(const ResultSet& r) {
    // Only the first row is read. Nulls become missing attributes, as the window writes them.
    // Date-times get ":000" added to match the millisecond form of the fixture texts, such as
    // "2024-02-01 10:30:00:000".
    Fields out;
    for (size_t c = 0; c < r.columns.size(); ++c) {
        const Variant& v = r.rows.at(0)[c];
        if (v.IsNull()) continue;
        std::string text = v.AsText();
        if (v.Type() == VarType::DateTime) text = v.AsDateTime().DateTimeText() + ":000";
        out.emplace_back(r.columns[c].name, text);
    }
    return out;
}

// The member order matches the brace list in Store, so account receives VBO01 and number receives
// VAA04.
struct Saved {
    int stay = 0, deposit = -1, patient = 0, account = 0;
    std::string number;
};

// StoreArgs{2} sets only the DiagId, which the booking test uses to name the stay found by the
// search. Length and prefix feed WardNoLen and WarNoPre.
struct StoreArgs {
    int diag = 0;
    int length = 8;
    std::string prefix = "ZY";
};

// Runs the batch on its own query. It declares the output variables, runs the procedure, then
// selects the outputs, so Open yields one row to read. The employee is fixed at 7 with department
// 101, which the tests later find as the creator and the storing user. A refused record comes back
// as DbError.
Saved Store(Connection& db, const std::string& xml, const StoreArgs& a = {}) {
    Query q(&db);
    q.SetSQL(
        "Declare @PriKey int, @VBL01 int, @VAA01 int, @VAA04 varchar(20), @VBO01 int\r\n"
        "Exec QMPatient_VAE1_Update :Xml, @PriKey out, @VBL01 out, :DiagId, :EmpId, :EmpDept, "
        ":FAA01,\r\n"
        ":EmpCode, :EmpName, :WorkStation, :WardNoLen, :WarNoPre , \r\n"
        " @VAA01 out, @VAA04 out, @VBO01 out \r\n"
        "select @PriKey PriKey, @VBL01 VBL01, @VAA01 VAA01, @VAA04 VAA04, @VBO01 VBO01");
    q.ParamByName("Xml").SetValue(xml);
    q.ParamByName("DiagId").SetValue(a.diag);
    q.ParamByName("EmpId").SetValue(7);
    q.ParamByName("EmpDept").SetValue(101);
    q.ParamByName("FAA01").SetValue(0);
    q.ParamByName("EmpCode").SetValue("0007");
    q.ParamByName("EmpName").SetValue("陈静");
    q.ParamByName("WorkStation").SetValue(1);
    q.ParamByName("WardNoLen").SetValue(a.length);
    q.ParamByName("WarNoPre").SetValue(a.prefix);
    q.Open();
    return Saved{q.FieldByName("PriKey").AsInteger(), q.FieldByName("VBL01").AsInteger(),
                 q.FieldByName("VAA01").AsInteger(), q.FieldByName("VBO01").AsInteger(),
                 q.FieldByName("VAA04").AsText()};
}

// Seeds both the fixture and the file database of the desk test. Patient 1 holds ZY000041, so the
// next ZY number is 42. Stay 3 has VAE44 5 and reservation 3 has SCF06 2, both for the refusal
// cases. Stay 1 has no account yet.
void Prepare(Connection& db) {
    for (const char* sql : {
             "INSERT INTO ABC1 (ABC01, ABC02, ISDEF) VALUES ('01', '自费', 1), ('02', '医保', 0)",
             "INSERT INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES (101, -1, '0101', "
             "'心血管内科', 1), (201, -1, 'B0101', '心内科病区', 2), (202, -1, 'B0102', "
             "'心内二病区', 2)",
             "INSERT INTO VAA1 (VAA01, VAA02, VAA03, VAA04, VAA05, VAA34, VAA35, VAA61, VAA07, "
             "VAA75) VALUES "
             "(1, 'V001', '00000001', 'ZY000041', '张三', '0571-1', '13900000001', 1, 5, "
             "'2024-01-02 08:00:00'), "
             "(2, NULL, '00000002', NULL, '李四', NULL, NULL, 0, NULL, '2024-01-03 08:00:00')",
             "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, BCK01A, BCK01B, BCK01C, BCK01D, "
             "BCQ04B, AAG01, VAE11) VALUES "
             "(1, 1, 0, 2, 201, 101, 201, 101, '05', 2, '2024-01-05 09:00:00'), "
             "(2, 2, 0, 0, 201, 101, 201, 101, NULL, NULL, '2030-02-01 09:00:00'), "
             "(3, 2, 0, 5, 201, 101, NULL, NULL, NULL, NULL, '2024-01-04 09:00:00')",
             "INSERT INTO SCA1 (SCA01, VAA01, SCA06) VALUES (1, NULL, '王五'), (2, 2, '李四')",
             "INSERT INTO SCF1 (SCF01, SCA01, SCF04, SCF06, SCF07) VALUES "
             "(1, 1, 'YY0001', 0, '2024-01-20 10:00:00'), (2, 2, 'YY0002', 0, "
             "'2024-01-20 11:00:00'), (3, 1, 'YY0003', 2, '2024-01-20 12:00:00')",
             "INSERT INTO IAR1 (IAR01, ACF01, VAA01, VAA07, IAA01, IAK05, IAR32) VALUES "
             "(1, 2, 1, 1, 1, 'YB1', 0), (2, 2, 1, 1, 1, 'YB1', 1)",
             "UPDATE VAE1 SET IAA01 = 1, ABC02 = '医保' WHERE VAE01 = 1",
         })
        db.Execute(sql);
}

class AdmissionStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Open();
        PrepareDatabase(db);
        Prepare(db);
    }
    // Only the id is bound as a parameter; table, key and column are literals from the tests.
    // rows.at(0) throws when no row matches.
    Variant Value(const char* table, const char* key, int id, const char* column) {
        return db
            .Select(std::string("SELECT ") + column + " FROM " + table + " WHERE " + key + " = :Id",
                    {{"Id", Variant(id)}})
            .rows.at(0)
            .at(0);
    }
    Variant Patient(int id, const char* column) { return Value("VAA1", "VAA01", id, column); }
    Variant Stay(int id, const char* column) { return Value("VAE1", "VAE01", id, column); }
    int Count(const std::string& sql) { return db.Select(sql).rows.at(0).at(0).AsInteger(); }
    // Everything a store may touch, as text, to show that a refused record wrote nothing.
    std::string Snapshot() {
        std::string out;
        for (const char* table : {"VAA1", "VAE1", "VBO1", "SCF1", "SCA1", "Core_NewIDs",
                                  "Core_Sequences", "Core_SequenceObjects"})
            for (const auto& row :
                 db.Select(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2").rows) {
                for (const Variant& v : row) out += v.AsText() + "|";
                out += "\n";
            }
        return out;
    }

    Connection db{"Database=:memory:"};
};

// VAE01 -1 and VAA01 0 ask for a new stay and a new patient. The empty VAA04 and BCE03E are left
// for the store to fill. InDept, InWard and search are display columns the window sends along.
const Fields kNewPatient = {{"VAE01", "-1"},
                            {"VAA01", "0"},
                            {"VAE04", "0"},
                            {"VAE44", "1"},
                            {"VAE19", "1"},
                            {"VAE08", "0"},
                            {"VAA05", "王小明"},
                            {"ABBRP", "WXM"},
                            {"ABW01", "1"},
                            {"VAE46", "35"},
                            {"AAU01", "Y"},
                            {"VAA12", "1989-03-01 00:00:00:000"},
                            {"AAY02", "大学本科"},
                            {"BDP02", "普通病人"},
                            {"ABC02", "自费"},
                            {"VAE63", "0571-88"},
                            {"VAE64", "13800000000"},
                            {"VAE62", "杭州市西湖区文三路1号"},
                            {"VAE68", "王大明"},
                            {"AAZ02", "父亲"},
                            {"BAQ03", "杭州钱江机械有限公司"},
                            {"BCK01B", "101"},
                            {"InDept", "心血管内科"},
                            {"BCK01A", "201"},
                            {"InWard", "心内科病区"},
                            {"VAE11", "2024-02-01 10:30:00:000"},
                            {"BEP05", "500"},
                            {"BEP06", "3000.5"},
                            {"BCE03E", ""},
                            {"search", "wxm"},
                            {"VAA04", ""},
                            {"VAE88", "9999-12-30 00:00:00:000"}};

TEST_F(AdmissionStoreTest, ANewPatientAndStayTakeTheValuesTypedAndLoadBackAsTyped) {
    // Patients 1 and 2 exist, so the new one is 3 and gets VAA03 00000003. Reservation 1 is
    // passed, which ties it and its customer to the result.
    Saved s = Store(db, AdmissionXml(kNewPatient, 0, 1));
    EXPECT_GT(s.stay, 3);
    EXPECT_EQ(s.patient, 3);
    EXPECT_EQ(s.deposit, 0);
    EXPECT_EQ(s.number, "ZY000042");  // after the largest number of the prefix
    EXPECT_EQ(Patient(s.patient, "VAA04"), Variant("ZY000042"));
    EXPECT_EQ(Patient(s.patient, "VAA05"), Variant("王小明"));
    // Stay fields are copied onto the patient under other names: VAE62 becomes VAA33, AAY02
    // becomes VAA38, BAQ03 becomes VAA47 and VAE46 becomes VAA10.
    EXPECT_EQ(Patient(s.patient, "VAA34"), Variant("0571-88"));  // VAE63 under the patient's name
    EXPECT_EQ(Patient(s.patient, "VAA33"), Variant("杭州市西湖区文三路1号"));
    EXPECT_EQ(Patient(s.patient, "VAA38"), Variant("大学本科"));
    EXPECT_EQ(Patient(s.patient, "VAA47"), Variant("杭州钱江机械有限公司"));
    EXPECT_EQ(Patient(s.patient, "VAA10"), Variant(35));
    EXPECT_EQ(Patient(s.patient, "VAA03"), Variant("00000003"));
    // The creator is the EmpId that Store passes.
    EXPECT_EQ(Patient(s.patient, "BCE01A"), Variant(7));
    EXPECT_EQ(Patient(s.patient, "VAA61"), Variant(0));

    EXPECT_EQ(Stay(s.stay, "VAA01"), Variant(s.patient));
    EXPECT_EQ(Stay(s.stay, "VAE44"), Variant(1));
    EXPECT_EQ(Stay(s.stay, "BCK01C"), Variant(201));  // in the admitting ward until taken in
    EXPECT_EQ(Stay(s.stay, "BCK01D"), Variant(101));
    EXPECT_EQ(Stay(s.stay, "VAE11").AsText(), "2024-02-01 10:30:00");
    EXPECT_EQ(Stay(s.stay, "BEP06").AsCurrency(), Currency::Parse("3000.5"));
    EXPECT_EQ(Stay(s.stay, "BCE03E"), Variant("陈静"));  // left empty: the user who stored it
    EXPECT_EQ(Stay(s.stay, "BCE01E"), Variant(7));
    EXPECT_EQ(Stay(s.stay, "VBO01"), Variant(s.account));
    EXPECT_EQ(Value("VBO1", "VBO01", s.account, "VAE01"), Variant(s.stay));
    // The reservation is the stay's, and its customer became the patient.
    EXPECT_EQ(Stay(s.stay, "SCF04"), Variant("YY0001"));
    EXPECT_EQ(Value("SCF1", "SCF01", 1, "VAE01"), Variant(s.stay));
    EXPECT_EQ(Value("SCA1", "SCA01", 1, "VAA01"), Variant(s.patient));

    // Every column the record script answers goes back to the store unchanged.
    ResultSet loaded = db.Select(Format(*ScriptText(db, 633), {Variant(s.stay)}));
    Saved again = Store(db, AdmissionXml(FieldsOf(loaded), 0, 1));
    EXPECT_EQ(again.stay, s.stay);
    EXPECT_EQ(again.patient, s.patient);
    EXPECT_EQ(again.number, s.number);
    EXPECT_EQ(again.account, s.account);
    ResultSet reloaded = db.Select(Format(*ScriptText(db, 633), {Variant(s.stay)}));
    Fields before = FieldsOf(loaded), after = FieldsOf(reloaded);
    auto last_change = [](const auto& f) { return f.first == "VAE82"; };
    std::erase_if(before, last_change);
    std::erase_if(after, last_change);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Count("SELECT count(*) FROM VAE1"), 4);
}

TEST_F(AdmissionStoreTest, AKnownPatientsNewStayKeepsHisNumberAndWhatTheRecordDoesNotCarry) {
    // Patient 1's new stay carries visit 5 through VAC01. His typed VAA02 is ignored, and VAA35 is
    // absent, so it keeps its seeded value.
    Saved s = Store(db, AdmissionXml({{"VAE01", "-1"},
                                      {"VAA01", "1"},
                                      {"VAA05", "张三"},
                                      {"VAE63", "0571-2"},
                                      {"VAA04", "ZY000041"},
                                      {"VAA02", "V999"},
                                      {"VAE04", "2"},
                                      {"BCK01A", "202"},
                                      {"BCK01B", "101"}},
                                     5));
    EXPECT_EQ(s.patient, 1);
    EXPECT_EQ(s.number, "ZY000041");
    EXPECT_EQ(Patient(1, "VAA34"), Variant("0571-2"));
    EXPECT_EQ(Patient(1, "VAA35"), Variant("13900000001"));  // no field: as it was
    EXPECT_EQ(Patient(1, "VAA02"), Variant("V001"));         // the member card is kept
    EXPECT_EQ(Patient(1, "VAA61"), Variant(1));
    EXPECT_EQ(Patient(1, "BCE01B"), Variant(7));
    EXPECT_EQ(Stay(s.stay, "VAE04"), Variant(2));
    EXPECT_EQ(Stay(s.stay, "VAC01"), Variant(5));
    EXPECT_EQ(Stay(s.stay, "BCK01C"), Variant(202));

    // Without a typed number the patient's own stays; with an empty one of his own too.
    Saved other = Store(db, AdmissionXml({{"VAE01", "0"}, {"VAA01", "1"}, {"VAA04", ""}}));
    EXPECT_EQ(other.number, "ZY000041");
    EXPECT_NE(other.stay, s.stay);
}

TEST_F(AdmissionStoreTest, AnEditChangesTheStayAndKeepsWhatTheWardOwns) {
    // Stay 1 is edited, and the ward-held columns listed below keep their seeded values despite
    // the new ones sent. Only columns such as VAE83 and VAE11 change. The stay count stays at 3.
    Saved s = Store(db, AdmissionXml({{"VAE01", "1"},
                                      {"VAA01", "1"},
                                      {"VAA05", "张三"},
                                      {"VAE44", "1"},
                                      {"VAE04", "1"},
                                      {"BCK01A", "202"},
                                      {"AAG01", "1"},
                                      {"BCQ04B", "99"},
                                      {"VAE83", "家属陪护"},
                                      {"VAE11", "2024-01-05 08:00:00:000"}}));
    EXPECT_EQ(s.stay, 1);
    EXPECT_EQ(Stay(1, "VAE83"), Variant("家属陪护"));
    EXPECT_EQ(Stay(1, "VAE11").AsText(), "2024-01-05 08:00:00");
    for (auto [column, kept] :
         std::vector<std::pair<const char*, Variant>>{{"VAE44", Variant(2)},
                                                      {"VAE04", Variant(0)},
                                                      {"BCK01A", Variant(201)},
                                                      {"BCK01C", Variant(201)},
                                                      {"AAG01", Variant(2)},
                                                      {"BCQ04B", Variant("05")}})
        EXPECT_EQ(Stay(1, column), kept) << column;
    EXPECT_GT(s.account, 0);  // an older stay gets its account on its first edit
    EXPECT_EQ(Count("SELECT count(*) FROM VAE1"), 3);
}

TEST_F(AdmissionStoreTest, ABookingBecomesTheAdmissionWhetherNamedByTheRecordOrTheSearch) {
    const Fields accepted = {{"VAA01", "2"},
                             {"VAA05", "李四"},
                             {"VAE44", "1"},
                             {"VAE04", "0"},
                             {"VAE11", "2024-02-01 09:30:00:000"}};
    Fields by_record = accepted;
    by_record.emplace_back("VAE01", "2");
    // Stay 2 is patient 2's booking. Accepting it turns VAE44 from 0 to 1 in place. The patient
    // had no number, so he gets the next, ZY000042, and reservation 2 is tied to the stay.
    Saved s = Store(db, AdmissionXml(by_record, 0, 2), StoreArgs{2});
    EXPECT_EQ(s.stay, 2);
    EXPECT_EQ(Stay(2, "VAE44"), Variant(1));
    EXPECT_EQ(s.number, "ZY000042");
    EXPECT_EQ(Value("SCF1", "SCF01", 2, "VAE01"), Variant(2));

    // The booking back as it was; the search row names it, the record has no stay yet.
    db.Execute("UPDATE VAE1 SET VAE44 = 0 WHERE VAE01 = 2");
    Fields by_search = accepted;
    by_search.emplace_back("VAE01", "0");
    // VAE01 0 with DiagId 2 names the same booking, so no fourth stay appears.
    Saved t = Store(db, AdmissionXml(by_search), StoreArgs{2});
    EXPECT_EQ(t.stay, 2);
    EXPECT_EQ(Stay(2, "VAE44"), Variant(1));
    EXPECT_EQ(Count("SELECT count(*) FROM VAE1"), 3);
    // The search row named a stay that is no booking: a new stay.
    Saved u = Store(db, AdmissionXml(by_search), StoreArgs{1});
    EXPECT_NE(u.stay, 1);
    EXPECT_EQ(Count("SELECT count(*) FROM VAE1"), 4);
}

TEST_F(AdmissionStoreTest, InpatientNumbersFollowLengthAndPrefixAndSkipTypedOnes) {
    // The cases share one sequence and run in order, each one past the last. Digits are
    // zero-padded to the length minus the prefix: length 8 with "ZY" gives 6 digits, 000042. A
    // prefix wider than that (LG at length 3) is written unpadded. A typed ZY000044 makes the next
    // generated number 45. Spaces around a typed number are trimmed.
    struct Case {
        int length;
        const char* prefix;
        const char* typed;
        const char* number;
    };
    const std::vector<Case> cases = {
        {8, "ZY", "", "ZY000042"},  // after the largest of the prefix
        {6, "", "", "000043"},      // one sequence for every prefix
        {8, "ZY", "ZY000044", "ZY000044"},
        {8, "ZY", "", "ZY000045"},  // the typed number is skipped
        {3, "LG", "", "LG46"},      // too wide for the length: written in full
        {1, "", "", "47"},
        {0, "", "", "48"},
        {20, "ABCDEFGHIJ", "", "ABCDEFGHIJ0000000049"},
        {8, "ZY", "  ZY9 ", "ZY9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Saved s = Store(db, AdmissionXml({{"VAA01", "0"}, {"VAA05", "新病人"}, {"VAA04", c.typed}}),
                        StoreArgs{0, c.length, c.prefix});
        EXPECT_EQ(s.number, c.number);
        EXPECT_EQ(Patient(s.patient, "VAA04"), Variant(c.number));
    }
}

TEST_F(AdmissionStoreTest, ARecordThatWouldLoseDataIsRefusedAndNothingIsWritten) {
    // Each case must throw DbError containing its message fragment and leave the snapshot
    // unchanged. The fragments are compared as substrings, so text around them may vary.
    struct Case {
        const char* what;
        std::string xml;
        StoreArgs args;
        const char* message;
    };
    const Fields name = {{"VAA05", "甲"}};
    auto with = [&](Fields extra) {
        Fields f = name;
        f.insert(f.end(), extra.begin(), extra.end());
        return AdmissionXml(f);
    };
    const std::vector<Case> cases = {
        {"number of another patient",
         with({{"VAA01", "2"}, {"VAA04", "ZY000041"}}),
         {},
         "住院号[ZY000041]已经使用，请重新生成！"},
        {"number of another patient, new patient",
         with({{"VAA04", "ZY000041"}}),
         {},
         "住院号[ZY000041]已经使用，请重新生成！"},
        {"stay gone", with({{"VAE01", "99"}, {"VAA01", "1"}}), {}, "入院记录[99]不存在"},
        {"stay cancelled", with({{"VAE01", "3"}, {"VAA01", "2"}}), {}, "入院记录[3]已取消"},
        {"stay of another patient", with({{"VAE01", "1"}, {"VAA01", "2"}}), {}, "可能已被合并"},
        {"patient gone", with({{"VAA01", "77"}}), {}, "病人ID[77]不存在"},
        {"blank name", AdmissionXml({{"VAA05", " "}}), {}, "病人姓名不能为空"},
        {"field of no admission", with({{"VBL13", "100"}}), {}, "[VBL13]不是入院登记的项目"},
        {"ward is no number",
         with({{"BCK01A", "心内科"}}),
         {},
         "[BCK01A]的值[心内科]不是有效的整数"},
        {"contact name too long", with({{"VAE68", std::string(21, 'x')}}), {}, "超过了20个字符"},
        {"mobile too long for the patient",
         with({{"VAE64", "1380000000012"}}),
         {},
         "字段[VAE64]的内容超过了11个字符"},
        {"a new stay already in the ward", with({{"VAE44", "3"}}), {}, "病人状态[3]无效"},
        {"reservation gone", AdmissionXml(name, 0, 9), {}, "预约记录[9]不存在"},
        {"reservation withdrawn", AdmissionXml(name, 0, 3), {}, "预约[YY0003]已撤销"},
        {"number too long", AdmissionXml(name), {0, 8, std::string(19, 'P')}, "超过了20个字符"},
        {"length out of range", AdmissionXml(name), {0, 21, "ZY"}, "住院号长度[21]超出有效范围"},
        {"malformed XML", "<Root><VAE1><Item VAA05=\"甲\"></VAE1></Root>", {}, "XML文档格式有误"},
        {"two records", "<Root><VAE1><Item/><Item/></VAE1></Root>", {}, "实有2条"},
    };
    // The reservation of the first case is taken by a stay stored before.
    Store(db, AdmissionXml({{"VAA01", "0"}, {"VAA05", "丙"}}, 0, 1));
    const std::string before = Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Store(db, c.xml, c.args);
            ADD_FAILURE() << "stored";
        } catch (const DbError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
        EXPECT_EQ(Snapshot(), before);
    }
    // Reservation 1 already belongs to the stay stored above, so a second admission on it is
    // refused.
    try {
        Store(db, AdmissionXml(name, 0, 1));
        ADD_FAILURE() << "a reservation used twice";
    } catch (const DbError& e) {
        EXPECT_NE(e.Message().find("预约[YY0001]已经办理入院"), std::string::npos) << e.Message();
    }

    // A failure after the patient, his numbers and keys are written takes them all back.
    db.Execute(
        "CREATE TRIGGER refuse_stay BEFORE INSERT ON VAE1 BEGIN SELECT RAISE(ABORT, '磁盘已满'); "
        "END");
    const std::string with_trigger = Snapshot();
    EXPECT_THROW(Store(db, AdmissionXml(kNewPatient)), DbError);
    EXPECT_EQ(Snapshot(), with_trigger);
    EXPECT_EQ(db.TranCount(), 0);
}

TEST(AdmissionStoreDesks, TwoDesksStoringAtOnceNeverShareANumberOrKey) {
    // The process id keeps concurrent test runs from sharing a database file.
    fs::path dir = fs::temp_directory_path() / ("qm_admission_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "desks.db").string();
    {
        // The scope closes the seeding connection before the desks open their own.
        auto db = OpenHostDatabase(path);
        Prepare(*db);
    }
    constexpr int kStays = 40;
    std::vector<Saved> saved[2];
    std::string failures[2];
    // Each desk uses its own connection. An exception escaping a thread would end the process, so
    // failures are kept as text and asserted after both threads join.
    auto desk = [&](int d) {
        try {
            auto db = OpenHostDatabase(path);
            for (int i = 0; i < kStays; ++i)
                saved[d].push_back(Store(
                    *db, AdmissionXml({{"VAA01", "0"}, {"VAA05", "病人" + std::to_string(i)}})));
        } catch (const std::exception& e) {
            failures[d] = e.what();
        }
    };
    std::thread a(desk, 0), b(desk, 1);
    a.join();
    b.join();
    ASSERT_EQ(failures[0], "");
    ASSERT_EQ(failures[1], "");
    std::set<std::string> numbers;
    std::set<int> stays, patients;
    for (const auto& list : saved)
        for (const Saved& s : list) {
            numbers.insert(s.number);
            stays.insert(s.stay);
            patients.insert(s.patient);
        }
    // Each of the 80 stores must have produced its own number, stay and patient.
    EXPECT_EQ(numbers.size(), 2u * kStays);
    EXPECT_EQ(stays.size(), 2u * kStays);
    EXPECT_EQ(patients.size(), 2u * kStays);
    auto db = OpenHostDatabase(path);
    // Equal distinct and total counts mean no two patients, seeded ones included, share an
    // inpatient number.
    EXPECT_EQ(db->Select("SELECT count(DISTINCT VAA04) FROM VAA1").rows[0][0].AsInteger(),
              db->Select("SELECT count(VAA04) FROM VAA1").rows[0][0].AsInteger());
    // The connection is closed before the directory holding its file is removed.
    db.reset();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qm::host
