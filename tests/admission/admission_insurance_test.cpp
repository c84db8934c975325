// The admission window and list with the insurance component present: the insurance card, the
// insurance checks of a save, the registration of the stored stay at the simulated centre with
// what follows a refusal, and the cancellation of a registration from the list.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "admission/TFrmQMPatient_VAA2.h"
#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_windows.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Window = Tfrm_QMPatient_VAE1New;

constexpr const char* kZhaoLiuNumber = "3300000004";
constexpr const char* kRegisterQuestion = "您确定继续为病人在中心办理医保入院吗？";

// Reads a field of the window's stay record as text and maps null to an empty string, so the
// checks can compare against "" without testing for null.
std::string RecordText(Window& w, const char* field) {
    const Field& f = w.kbm_Inhos.FieldByName(field);
    return f.IsNull() ? "" : f.AsString();
}

// The component's library beside the host, the centre connected and knowing 赵六 and 李四, two
// institutions: the employees' insurance offered first and keeping a refused stay waiting, the
// residents' insurance turning a refused stay to self-pay.
void Insure(PatientHost& host) {
    // Writes the library file into the host folder with a single marker line as its content; the
    // first test writes no such file and expects InsuranceEnabled to be false.
    std::ofstream(host.folder + "/QmInsurance.Dll") << "Qm.Insurance\n";
    // IAA06 = 1 makes institution 1 the one offered first. The IAJ1 rows give institution 1 '否'
    // and institution 2 '是' for turning a refused registration to self-pay. The ABC1 insert adds a
    // default patient type only when none exists, so the fixture never ends up with two defaults.
    // Institution 1's IAR13 holds markup, which the second test expects copied unchanged into
    // BAQ03.
    for (const char* sql :
         {"UPDATE Centre_Settings SET Connected = 1",
          "INSERT INTO IAA1 (IAA01, IAA02, IAA03, IAA06) VALUES (1, '3301', '杭州市职工医保', 1), "
          "(2, '3302', '杭州市城乡居民医保', 0)",
          "INSERT INTO IAB1 (IAB01, IAA01, IAB02, IAB03) VALUES (1, 1, '330106', '西湖区分中心')",
          "INSERT INTO IAI1 (IAI01, IAA01, IAI03, IAI04, IAI05) VALUES (1, 1, '21', '普通住院', 2)",
          "INSERT INTO IAJ1 (IAJ01, IAA01, IAJ03, IAJ04, IAJ05) VALUES "
          "(1, 1, '住院登记', '医保入院登记失败是否转自费', '否'), "
          "(2, 2, '住院登记', '医保入院登记失败是否转自费', '是')",
          "INSERT INTO ABC1 (ABC01, ABC02, ISDEF) SELECT '99', '自费病人', 1 WHERE NOT EXISTS "
          "(SELECT 1 FROM ABC1 WHERE ISDEF = 1)",
          "INSERT INTO Centre_InsuredPersons (IAA01, IAK05, PtName, Sex, IDNumber, PtType, "
          "IAB02, IAR13, IAR45, IAR33) VALUES "
          "(1, '3300000004', '赵六', 1, '110101199003078515', '普通病人', '330106', "
          "'<b>杭州电力</b>', '杭州市职工医保', 1520.5), "
          "(2, '3300000004', '赵六', 1, '110101199003078515', '普通病人', NULL, NULL, "
          "'杭州市城乡居民医保', 300)"})
        host.Exec(sql);
}

// Answers every message box: 是 to questions, OK otherwise; the texts are kept.
std::vector<std::string>& AnswerAll(PatientHost& host) {
    // Static, so the lambda can reach it without capturing anything and the returned reference
    // outlives the call. It is cleared on each call because it persists across tests in the same
    // process.
    static std::vector<std::string> shown;
    shown.clear();
    host.ui.OnMessage([](const ui::MessageBoxContent& box) {
        shown.push_back(box.text);
        // Any text containing the full-width question mark or 吗 counts as a question and gets Yes.
        // So kRegisterQuestion is answered Yes and registration goes ahead, while "医保登记成功！" gets
        // Ok.
        return box.text.find("？") != std::string::npos || box.text.find("吗") != std::string::npos
                   ? ui::mr::Yes
                   : ui::mr::Ok;
    });
    return shown;
}

// Matches substrings, so a part such as a refusal text is found inside a longer message that
// quotes it.
bool Shown(const std::vector<std::string>& shown, const std::string& part) {
    for (const std::string& text : shown)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

// 赵六's new stay with the insurance card read and the rows a save needs.
void AdmitZhaoLiu(PatientHost& host, Window& w) {
    // If btn_Continue is down, it is clicked before the card is read; the self-pay test does the
    // same before editing the record.
    if (w.btn_Continue->Down()) host.ui.Click(*w.btn_Continue);
    // The insured patients by insurance number: 赵六 is already the window's patient.
    host.ui.OnModalOnce("HostLookup", [&](ui::Form& lookup) {
        host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_Cancel"));
    });
    // Reading the card fills IAA01, IAK05 and BAQ03 from the centre's Card setting, so callers
    // must set Card before calling this.
    host.ui.Click(*w.btn_InsuranceCard);
    // The edits are posted so that they are in the record before F5 saves it.
    w.kbm_Inhos.Edit();
    w.kbm_Inhos.FieldByName("VAE68").SetAsString("赵大");
    w.kbm_Inhos.FieldByName("BCK01B").SetValue(Variant(21));
    w.kbm_Inhos.FieldByName("InDept").SetAsString("内科");
    w.kbm_Inhos.Post();
}

TEST(AdmissionInsurance, WithoutTheLibraryNoInsuranceIsOfferedAndNothingAsked) {
    PatientHost host;
    // Only Connected is set: without the library file, nothing about insurance may appear or be
    // sent.
    host.Exec("UPDATE Centre_Settings SET Connected = 1");
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Window&>(f);
        EXPECT_FALSE(w.InsuranceEnabled());
        EXPECT_FALSE(w.btn_InsuranceCard->Visible());
        EXPECT_FALSE(w.cat_Insurance->Visible());
        // Registered before Edit and Close, which raise the unsaved-data question; answering Yes
        // discards the edit so the window closes.
        host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
        w.kbm_Inhos.Edit();
        w.Close();
    });
    OpenAdmissionWindow({.mode = "Append", .patient_id = kZhaoLiu, .ward_id = kWard11});
    // An empty request list shows the window never called the insurance service.
    EXPECT_TRUE(host.services->Insurance->Requests().empty());
}

TEST(AdmissionInsurance, AnInsuredPatientIsAdmittedAndRegisteredAtTheCentre) {
    PatientHost host;
    Insure(host);
    host.Exec(std::string("UPDATE Centre_Settings SET Card = '") + kZhaoLiuNumber + "'");
    std::vector<std::string>& shown = AnswerAll(host);
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Window&>(f);
        ASSERT_TRUE(w.InsuranceEnabled());
        AdmitZhaoLiu(host, w);
        // Institution 1 is chosen because its IAA06 is 1, although the centre knows the number
        // under both institutions.
        EXPECT_EQ(RecordText(w, "IAA01"), "1") << "the institution offered first";
        EXPECT_EQ(RecordText(w, "IAK05"), kZhaoLiuNumber);
        EXPECT_EQ(RecordText(w, "BAQ03"), "<b>杭州电力</b>");
        host.ui.PressKey("F5");
    });
    const AdmissionOutcome outcome =
        OpenAdmissionWindow({.mode = "Append", .patient_id = kZhaoLiu, .ward_id = kWard11});
    EXPECT_EQ(outcome.result, ui::mr::Ok);
    EXPECT_TRUE(Shown(shown, kRegisterQuestion));
    EXPECT_TRUE(Shown(shown, "医保登记成功！"));
    // When registration succeeds, the plain save message with the stay number is not shown.
    EXPECT_FALSE(Shown(shown, "保存成功 , 病人住院号为["));
    const std::string stay =
        host.Value("SELECT VAE01 FROM VAE1 WHERE VAA01 = 900004 ORDER BY VAE01 DESC LIMIT 1");
    // The stay's IAR1 row is expected to hold the number, IAR32 = 1, institution 1 and ACF01 = 2.
    EXPECT_EQ(host.Value("SELECT IAK05 || '|' || IAR32 || '|' || IAA01 || '|' || ACF01 FROM IAR1 "
                         "WHERE VAA07 = " +
                         stay),
              std::string(kZhaoLiuNumber) + "|1|1|2");
    // The registration number stored in IAR25 must equal the one the centre recorded with State 1
    // for this stay.
    EXPECT_EQ(host.Value("SELECT r.IAR25 = c.IAR25 FROM IAR1 r JOIN Centre_Registrations c ON "
                         "c.VAE01 = r.VAA07 WHERE c.State = 1 AND r.VAA07 = " +
                         stay),
              "1");
}

TEST(AdmissionInsurance, ARefusalKeepsTheStoredStayOpenAndSavingAgainResendsIt) {
    PatientHost host;
    Insure(host);
    host.Exec(std::string("UPDATE Centre_Settings SET Card = '") + kZhaoLiuNumber + "'");
    std::vector<std::string>& shown = AnswerAll(host);
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Window&>(f);
        AdmitZhaoLiu(host, w);
        // Refuse is set after the record is filled but before F5, so the stay is stored first and
        // then refused by the centre.
        host.Exec("UPDATE Centre_Settings SET Outcome = 'Refuse', RefuseText = '中心拒绝<登记>'");
        host.ui.PressKey("F5");
        EXPECT_TRUE(Shown(shown, "中心拒绝<登记>"));
        // The window stays open because institution 1's IAJ05 setting is '否'.
        EXPECT_TRUE(w.Visible()) << "the employees' insurance keeps the stay waiting";
        // A positive AdmissionId shows the stay was stored even though the centre refused it.
        const int32_t stored = w.AdmissionId;
        ASSERT_GT(stored, 0);
        EXPECT_EQ(host.Value("SELECT count(*) FROM Centre_Registrations WHERE VAE01 = " +
                             std::to_string(stored)),
                  "0");

        // With the centre answering again, a second F5 must resend the stored stay rather than
        // store a new one.
        host.Exec("UPDATE Centre_Settings SET Outcome = 'Answer'");
        host.ui.PressKey("F5");
        EXPECT_EQ(w.AdmissionId, stored);
        // Still one VAE1 row for the patient and one IAR1 row, now with IAR32 = 1.
        EXPECT_EQ(host.Value("SELECT count(*) FROM VAE1 WHERE VAA01 = 900004"), "1");
        EXPECT_EQ(host.Value("SELECT count(*) || '|' || max(IAR32) FROM IAR1 WHERE VAA07 = " +
                             std::to_string(stored)),
                  "1|1");
        EXPECT_EQ(host.Value("SELECT count(*) FROM Centre_Registrations WHERE State = 1 AND "
                             "VAE01 = " +
                             std::to_string(stored)),
                  "1");
    });
    EXPECT_EQ(
        OpenAdmissionWindow({.mode = "Append", .patient_id = kZhaoLiu, .ward_id = kWard11}).result,
        ui::mr::Ok);
}

TEST(AdmissionInsurance, ARefusalTurnsTheStayToSelfPayWhereTheInstitutionSaysSo) {
    PatientHost host;
    Insure(host);
    // No Card is set here, so institution 2 and the number are typed into the record instead of
    // read from a card.
    host.Exec("UPDATE Centre_Settings SET Outcome = 'Timeout'");
    std::vector<std::string>& shown = AnswerAll(host);
    host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
        auto& w = static_cast<Window&>(f);
        if (w.btn_Continue->Down()) host.ui.Click(*w.btn_Continue);
        w.kbm_Inhos.Edit();
        w.kbm_Inhos.FieldByName("IAA01").SetValue(Variant(2));
        w.kbm_Inhos.FieldByName("IAK05").SetAsString(kZhaoLiuNumber);
        w.kbm_Inhos.FieldByName("VAE68").SetAsString("赵大");
        w.kbm_Inhos.FieldByName("BCK01B").SetValue(Variant(21));
        w.kbm_Inhos.FieldByName("InDept").SetAsString("内科");
        w.kbm_Inhos.Post();
        host.ui.PressKey("F5");
    });
    EXPECT_EQ(
        OpenAdmissionWindow({.mode = "Append", .patient_id = kZhaoLiu, .ward_id = kWard11}).result,
        ui::mr::Ok);
    EXPECT_TRUE(Shown(shown, "连接医保中心超时"));
    EXPECT_TRUE(Shown(shown, "已转为自费病人"));
    // IAR32 = 3 marks the registration of a stay turned to self-pay after the timeout.
    EXPECT_EQ(host.Value("SELECT IAR32 FROM IAR1 r JOIN VAE1 e ON e.VAE01 = r.VAA07 WHERE "
                         "e.VAA01 = 900004"),
              "3");
}

TEST(AdmissionInsurance, TheInsuranceChecksRefuseASaveBeforeAnythingIsStored) {
    struct Case {
        const char* institution;  // "" none
        const char* number;
        const char* message;
    } cases[] = {
        {"", kZhaoLiuNumber, "保险号不为空时请选择保险机构！"},
        {"1", "", "保险机构不为空时必须录入保险号！"},
        {"1", "YB0002", "已存在该病人的入院记录，住院号为(ZY0002)"},
    };
    // Each case gets a fresh host, so no case sees what an earlier one stored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PatientHost host;
        Insure(host);
        // 李四 in hospital with the insurance number YB0002.
        host.Exec("UPDATE VAA1 SET IAK05 = 'YB0002' WHERE VAA01 = 900002");
        host.ui.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](ui::Form& f) {
            auto& w = static_cast<Window&>(f);
            w.kbm_Inhos.Edit();
            w.kbm_Inhos.FieldByName("VAA05").SetAsString("李四");
            w.kbm_Inhos.FieldByName("VAE46").SetValue(Variant(30));
            w.kbm_Inhos.FieldByName("BDP02").SetAsString("普通病人");
            w.kbm_Inhos.FieldByName("VAE68").SetAsString("家属");
            w.kbm_Inhos.FieldByName("BCK01B").SetValue(Variant(21));
            w.kbm_Inhos.FieldByName("InDept").SetAsString("内科");
            w.kbm_Inhos.FieldByName("IAA01").SetValue(
                *c.institution ? Variant(std::stoi(c.institution)) : Variant());
            w.kbm_Inhos.FieldByName("IAK05").SetAsString(c.number);
            w.kbm_Inhos.Post();
            // The expected refusal is registered before F5 triggers it.
            host.ui.ExpectMessage(c.message);
            host.ui.PressKey("F5");
            host.ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", ui::mr::Yes);
            w.kbm_Inhos.Edit();
            w.Close();
        });
        OpenAdmissionWindow({.mode = "Append", .ward_id = kWard11});
        // A zero count of VAE1 rows outside the fixture's patients and stay numbers proves the
        // refused save stored nothing.
        EXPECT_EQ(host.Value("SELECT count(*) FROM VAE1 WHERE VAA01 NOT IN (900001, 900002, "
                             "900003, 900005, 900006) OR VAE01 > 800010"),
                  "0");
    }
}

TEST(AdmissionInsurance, CancellingInTheListCallsTheCentreOnlyForARegisteredStay) {
    for (const bool registered : {true, false}) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        PatientHost host;
        Insure(host);
        // 赵六 booked into ward 11, insured; registered at the centre or not.
        host.Exec(
            "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, BCK01A, BCK01B, BCK01C, "
            "VAE11, IAA01) VALUES (800100, 900004, 0, 1, 1, 11, 21, 11, "
            "'2024-03-08 08:00:00', 1)");
        // IAR32 is 1 for a stay registered at the centre and 0 for one that is not.
        host.Exec(std::string("INSERT INTO IAR1 (IAR01, ACF01, VAA01, VAA07, IAA01, IAK05, IAR25, "
                              "IAR32) VALUES (50, 2, 900004, 800100, 1, '") +
                  kZhaoLiuNumber + "', 'ZX100000001', " + (registered ? "1" : "0") + ")");
        if (registered) {
            host.Exec(std::string("INSERT INTO Centre_Registrations (IAR25, IAA01, IAK05, VAE01, "
                                  "State, Registered) VALUES ('ZX100000001', 1, '") +
                      kZhaoLiuNumber + "', 800100, 1, '2024-03-08 08:00:00')");
        }
        std::vector<std::string>& shown = AnswerAll(host);
        // Execute(301) must report 1 before the list opens; LastError explains a failure.
        ASSERT_EQ(host.Execute(301), 1) << host.LastError();
        auto& list = static_cast<TFrmQMPatient_VAA2&>(host.OpenForm("TFrmQMPatient_VAA2"));
        host.ui.Click(*list.btn_Refresh);
        ASSERT_TRUE(list.kbm_InHosInfo.Locate("VAE01", Variant(800100)));
        // The request count is taken before cancelling, so only requests made by the cancel are
        // counted.
        const size_t before = host.services->Insurance->Requests().size();
        list.Act_Cancel->Execute();
        EXPECT_EQ(host.services->Insurance->Requests().size() - before, registered ? 1u : 0u);
        EXPECT_EQ(Shown(shown, "取消医保入院登记成功！"), registered);
        // The stay's VAE44 becomes 5 whether or not the centre was called.
        EXPECT_EQ(host.Value("SELECT VAE44 FROM VAE1 WHERE VAE01 = 800100"), "5");
        // Only a registered stay moves IAR32 to 2; an unregistered one keeps 0.
        EXPECT_EQ(host.Value("SELECT IAR32 FROM IAR1 WHERE IAR01 = 50"), registered ? "2" : "0");
        if (registered) {
            // The centre's registration moves to State 2 once cancelled.
            EXPECT_EQ(host.Value("SELECT State FROM Centre_Registrations WHERE VAE01 = 800100"),
                      "2");
        }
        list.Close();
    }
}

}  // namespace
}  // namespace qm::testing
