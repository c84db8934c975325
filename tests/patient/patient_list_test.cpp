// The patient list (command 300) against the embedded database: tabs and their scripts, the
// ward filter, the row commands and their enabling, withdrawal, observation patients taken into
// hospital, admission again, and rights.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/TCoreDM.h"
#include "deposit/Tfrm_QMPatient_VBN1.h"
#include "host/services/privilege_service.h"
#include "patient/TFrmQMPatient_VAA1.h"
#include "patient/Tfrm_QMPatient_PatInfo.h"
#include "patient/Tfrm_QMPatient_PatMerge.h"
#include "patient/TfrmQMPatient_VAA1_New.h"
#include "patient/window_links.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/menu.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Names = std::vector<std::string>;

// Command 300 must answer 1, opened, before the list's window is looked up among the visible
// forms.
TFrmQMPatient_VAA1& OpenList(PatientHost& host) {
    EXPECT_EQ(host.Execute(300), 1) << host.LastError();
    return static_cast<TFrmQMPatient_VAA1&>(host.OpenForm("TFrmQMPatient_VAA1"));
}

// Names are in the grid's display order, so every comparison with a list of names depends on that
// order.
Names ShownNames(TFrmQMPatient_VAA1& w) { return ColumnTexts(*w.PatInfo, "VAA05"); }

// The record of the ward table that holds the ward.
int WardRecord(TFrmQMPatient_VAA1& w, int32_t ward) {
    // Scans the ward table by index; when the ward is missing, the failure is recorded and record
    // 0 is answered so that the test can go on.
    Field& id = w.kbm_Ward.FieldByName("BCK01");
    for (int i = 0; i < w.kbm_Ward.RecordCount(); ++i)
        if (id.ValueAt(i).AsInteger() == ward) return i;
    ADD_FAILURE() << "no ward " << ward;
    return 0;
}

// The index is a position in the displayed rows, with the same fallback to 0 when the name is
// missing.
int PatientRecord(TFrmQMPatient_VAA1& w, const std::string& name) {
    Names names = ShownNames(w);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << name << " is not listed";
    return 0;
}

// A click on a ward node shows the host's query window; the user confirms it.
void ClickWard(PatientHost& host, TFrmQMPatient_VAA1& w, int32_t ward) {
    // The handler is registered before the click because the query window is modal; it confirms
    // with btn_OK.
    host.ui.OnModalOnce("THostReportQuery",
                        [&](ui::Form& f) { host.ui.Click(host.ui.Find<ui::Button>(f, "btn_OK")); });
    host.ui.ClickNode(*w.ctree_Dept, WardRecord(w, ward));
}

TEST(PatientList, TabsListTheirPatientsWithTheirColumns) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);
    // At the clock of 2024-03-08 09:00 the window runs from the start of 2024-03-01 to the last
    // second of 2024-03-08.
    EXPECT_EQ(w.DateCondition(),
              " and VAA75 between '2024-03-01 00:00:00' and '2024-03-08 23:59:59'");
    EXPECT_EQ(w.cg_Patient->ActiveLevelIndex(), kTabInHospital) << "the list starts on 在院病人";

    // For each tab: the names it lists and which of the ward tree, columns and commands it shows.
    struct Case {
        int tab;
        Names names;
        bool ward_tree, inpatient_no, outpatient_no, admit_again, into_hospital;
    };
    const Case cases[] = {
        {kTabAll,
         {"孙八", "钱七", "赵六", "王五", "李四", "张三"},
         false,
         true,
         true,
         false,
         false},
        {kTabInHospital, {"李四", "张三"}, true, true, false, false, false},
        {kTabDischarged, {"王五"}, true, true, false, true, false},
        {kTabOutpatients, {"孙八", "赵六"}, false, false, true, false, false},
        {kTabObservation, {"钱七"}, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        host.ui.SelectTab(*w.cg_Patient, c.tab);
        EXPECT_EQ(ShownNames(w), c.names);
        // The status panel and the VAA04 footer both count the listed names; for 2 names they read
        // "当前共有病人：2位" and "2位".
        EXPECT_EQ(w.sb_Status->PanelText(0),
                  "当前共有病人：" + std::to_string(c.names.size()) + "位");
        EXPECT_EQ(w.PatInfo->FooterTexts(*w.PatInfo->ColumnByField("VAA04")),
                  Names{std::to_string(c.names.size()) + "位"});
        EXPECT_EQ(w.ctree_Dept->Visible(), c.ward_tree);
        EXPECT_EQ(w.PatInfo->ColumnByField("VAE44")->Visible(), c.ward_tree);
        EXPECT_EQ(w.PatInfo->ColumnByField("VAA04")->Visible(), c.inpatient_no);
        EXPECT_EQ(w.PatInfo->ColumnByField("InWard")->Visible(), c.inpatient_no);
        EXPECT_EQ(w.PatInfo->ColumnByField("VAA03")->Visible(), c.outpatient_no);
        EXPECT_EQ(w.PatInfo->ColumnByField("VAA64")->Visible(), c.tab == kTabAll);
        EXPECT_EQ(w.PatInfo->ColumnByField("VAC46")->Visible(), c.tab == kTabOutpatients);
        EXPECT_EQ(w.btn_InHos->Visible(), c.admit_again);
        EXPECT_EQ(w.Action_ChangePat->Visible(), c.into_hospital);
    }
    EXPECT_EQ(w.PatInfo->DisplayText(PatientRecord(w, "钱七"), *w.PatInfo->ColumnByField("ABW01")),
              "女");

    // Left open over midnight, the window keeps its week: a patient registered after midnight
    // is not listed.
    CoreDM().SetClock([] { return DateTime::FromDateTime(2024, 3, 9, 0, 30, 0); });
    // The clock now reads 2024-03-09 00:30, and this patient was registered at 00:10 that day,
    // outside the window the list already holds.
    host.Exec(
        "INSERT INTO VAA1 (VAA01, VAA03, VAA05, VAA61, VAA75) VALUES "
        "(900007, '00900007', '周九', 0, '2024-03-09 00:10:00')");
    host.ui.SelectTab(*w.cg_Patient, kTabAll);
    host.ui.PressKey("F5");
    // F5 reloads with the window taken when the list opened, not with the new date.
    EXPECT_EQ(w.DateCondition(),
              " and VAA75 between '2024-03-01 00:00:00' and '2024-03-08 23:59:59'");
    EXPECT_EQ(ShownNames(w), (Names{"孙八", "钱七", "赵六", "王五", "李四", "张三"}));
}

TEST(PatientList, F5KeepsTheChosenWardOnInpatientTabsOnly) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);

    // 在院病人: the ward's patients, also after F5 reloads the tab's script.
    ClickWard(host, w, kWard11);
    // The ward clicked in the tree becomes the current ward.
    EXPECT_EQ(w.CurrentWard(), kWard11);
    EXPECT_EQ(ShownNames(w), Names{"张三"}) << "the host's patient query for the ward";
    host.ui.PressKey("F5");
    EXPECT_EQ(ShownNames(w), Names{"张三"});
    EXPECT_EQ(w.sb_Status->PanelText(0), "当前共有病人：1位");

    // A tab change forgets the ward until one is chosen again.
    struct Case {
        int tab;
        int32_t ward;
        Names after_f5;
    };
    // 王五 was discharged from ward 11 and 钱七 is observed in ward 12, so the other ward of each tab
    // lists nobody.
    const Case inpatient[] = {
        {kTabDischarged, kWard12, {}},
        {kTabDischarged, kWard11, {"王五"}},
        {kTabObservation, kWard12, {"钱七"}},
        {kTabObservation, kWard11, {}},
    };
    for (const Case& c : inpatient) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + " ward " + std::to_string(c.ward));
        // Passing through 所有病人 forces a tab change, which resets the current ward to -1.
        host.ui.SelectTab(*w.cg_Patient, kTabAll);
        host.ui.SelectTab(*w.cg_Patient, c.tab);
        EXPECT_EQ(w.CurrentWard(), -1);
        // Before a ward is chosen, the tab lists its patients of every ward.
        EXPECT_FALSE(ShownNames(w).empty());
        ClickWard(host, w, c.ward);
        host.ui.PressKey("F5");
        EXPECT_EQ(ShownNames(w), c.after_f5);
    }

    // 所有病人 and 门诊病人 have no ward tree; 过滤 still takes the ward the tree last showed,
    // but F5 lists the whole tab.
    const Case others[] = {
        {kTabAll, kWard11, {"孙八", "钱七", "赵六", "王五", "李四", "张三"}},
        {kTabOutpatients, kWard11, {"孙八", "赵六"}},
    };
    for (const Case& c : others) {
        SCOPED_TRACE("tab " + std::to_string(c.tab));
        host.ui.SelectTab(*w.cg_Patient, c.tab);
        // 过滤 takes ward 11, the one the tree last showed, yet F5 still lists every patient of the
        // tab.
        host.ui.Click(*w.Action_Filter);
        EXPECT_EQ(w.CurrentWard(), c.ward);
        host.ui.PressKey("F5");
        EXPECT_EQ(ShownNames(w), c.after_f5);
    }
}

TEST(PatientList, AWardClickAsksThePatientQueryForTheWardTabAndTheCurrentWeek) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);
    // Left open over midnight: the list keeps its week, the query window offers today's.
    CoreDM().SetClock([] { return DateTime::FromDateTime(2024, 3, 9, 0, 30, 0); });
    host.ui.SelectTab(*w.cg_Patient, kTabObservation);
    Names offered;
    // Reads the four fields the query window offers and then confirms it.
    host.ui.OnModalOnce("THostReportQuery", [&](ui::Form& f) {
        for (const char* name : {"edt_BCK01", "edt_Atype", "edt_BDate", "edt_EDate"})
            offered.push_back(host.ui.Find<ui::TextEdit>(f, name).Text());
        host.ui.Click(host.ui.Find<ui::Button>(f, "btn_OK"));
    });
    host.ui.ClickNode(*w.ctree_Dept, WardRecord(w, kWard12));
    // The query window offers ward 12, the edt_Atype text for the observation tab, and the week
    // ending on the new date, 2024-03-09, while the list keeps its week ending on 2024-03-08.
    EXPECT_EQ(offered, (Names{"12", "4", "2024-03-02 00:00:00", "2024-03-09 23:59:59"}));
    EXPECT_EQ(w.DateCondition(),
              " and VAA75 between '2024-03-01 00:00:00' and '2024-03-08 23:59:59'");
}

TEST(PatientList, AnEmptyListDisablesTheRowCommands) {
    PatientHost host;
    // A week in which nobody registered.
    CoreDM().SetClock([] { return DateTime::FromDateTime(2023, 6, 1, 9, 0, 0); });
    bool admitted = false;
    // A call to the admission link would be recorded here instead of opening a window.
    PatientLinks().OpenAdmission = [&](int32_t, int32_t) {
        admitted = true;
        return ui::mr::Ok;
    };
    TFrmQMPatient_VAA1& w = OpenList(host);
    host.ui.SelectTab(*w.cg_Patient, kTabDischarged);
    EXPECT_TRUE(ShownNames(w).empty());
    EXPECT_EQ(w.sb_Status->PanelText(0), "当前共有病人：0位");
    // Every row command is disabled, but filtering and refreshing stay enabled.
    for (ui::Action* a : {w.Action_Edit, w.Action_Delete, w.Action_Merage, w.Action_Card,
                          w.Action_ChangePat, w.Action_Stop})
        EXPECT_FALSE(a->Enabled()) << a->Name();
    EXPECT_FALSE(w.btn_CancelStop->Enabled());
    EXPECT_TRUE(w.Action_Filter->Enabled());
    EXPECT_TRUE(w.Btn_Refresh->Enabled());

    // 修改 (a double-click on the empty grid) and 入院登记 do nothing; F5 still reloads.
    w.PatInfo->OnDblClick(*w.PatInfo);
    host.ui.Click(*w.btn_InHos);
    EXPECT_FALSE(admitted);
    host.ui.PressKey("F5");
    // Neither the commands nor the reload put up a message.
    EXPECT_TRUE(host.ui.Messages().empty());
}

TEST(PatientList, AWithdrawnPatientLeavesTheListAndCannotBeWithdrawnAgain) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);
    host.ui.SelectTab(*w.cg_Patient, kTabAll);

    host.ui.FocusRecord(*w.PatInfo, PatientRecord(w, "孙八"));
    EXPECT_FALSE(w.Action_Stop->Enabled()) << "孙八 is withdrawn already";
    EXPECT_TRUE(w.btn_CancelStop->Enabled()) << "his withdrawal time is on record";

    host.ui.FocusRecord(*w.PatInfo, PatientRecord(w, "张三"));
    EXPECT_TRUE(w.Action_Stop->Enabled());
    // Answering 否 to the question leaves the patient in the list.
    host.ui.ExpectMessage("确实要停用病人[张三]的信息吗？", ui::mr::No);
    host.ui.Click(*w.Action_Stop);
    EXPECT_EQ(ShownNames(w).size(), 6u) << "否 keeps him";

    // A statement that fails is reported and keeps him too.
    host.Exec(
        "CREATE TRIGGER Locked BEFORE UPDATE ON VAA1 BEGIN SELECT RAISE(ABORT, '病人正在结算'); "
        "END");
    // The trigger aborts the update, and the error that is reported names the statement; that
    // statement only touches a patient whose VAA61 is still 0.
    host.ui.ExpectMessage("确实要停用病人[张三]的信息吗？", ui::mr::Yes);
    host.ui.ExpectMessage(
        "保存失败.病人正在结算 in statement: Update VAA1 Set VAA61 = 1, VAA76 = getdate() "
        "Where VAA01 = 900001 And VAA61 = 0");
    host.ui.Click(*w.Action_Stop);
    EXPECT_EQ(ShownNames(w).size(), 6u);
    EXPECT_EQ(host.Value("SELECT VAA61 FROM VAA1 WHERE VAA01 = 900001"), "0");
    host.Exec("DROP TRIGGER Locked");

    host.ui.ExpectMessage("确实要停用病人[张三]的信息吗？", ui::mr::Yes);
    host.ui.Click(*w.Action_Stop);
    // The patient leaves the grid at once, without a reload.
    EXPECT_EQ(ShownNames(w), (Names{"孙八", "钱七", "赵六", "王五", "李四"}))
        << "gone at once, without a reload";
    EXPECT_EQ(host.Value("SELECT VAA61 FROM VAA1 WHERE VAA01 = 900001"), "1");
    // Withdrawal sets VAA61 to 1 and records a time in VAA76.
    EXPECT_NE(host.Value("SELECT VAA76 FROM VAA1 WHERE VAA01 = 900001"), "<null>");

    host.ui.PressKey("F5");
    host.ui.FocusRecord(*w.PatInfo, PatientRecord(w, "张三"));
    EXPECT_FALSE(w.Action_Stop->Enabled());
    // Running the disabled command raises an Error.
    EXPECT_THROW(host.ui.Click(*w.Action_Stop), Error);
}

TEST(PatientList, FindLocatesANameWithAQuoteAsTyped) {
    PatientHost host;
    // The doubled quote in SQL stores the name as O'Neil 欧'阳.
    host.Exec("UPDATE VAA1 SET VAA05 = 'O''Neil 欧''阳' WHERE VAA01 = 900003");
    TFrmQMPatient_VAA1& w = OpenList(host);
    host.ui.SelectTab(*w.cg_Patient, kTabAll);
    host.ui.FocusRecord(*w.PatInfo, 0);
    // The find window is modal, so its steps are registered before Action_Find opens it.
    host.ui.OnModalOnce("THostFindWindow", [&](ui::Form& f) {
        // "%" stands for the part of the name before it.
        host.ui.Type(host.ui.Find<ui::TextEdit>(f, "edt_Text"), "%欧'阳");
        host.ui.Click(host.ui.Find<ui::Button>(f, "btn_Find"));
        host.ui.Click(host.ui.Find<ui::Button>(f, "btn_Close"));
    });
    host.ui.Click(*w.Action_Find);
    // The search finds 王五 by the part of his name that follows the "%".
    EXPECT_EQ(w.CurrentPatient(), kWangWu);
    EXPECT_EQ(w.kbm_Patient.FieldByName("VAA05").AsString(), "O'Neil 欧'阳");
}

TEST(PatientList, ObservationPatientIsTakenIntoHospital) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);
    host.ui.SelectTab(*w.cg_Patient, kTabObservation);
    host.ui.ExpectMessage("确实要将病人钱七转为住院病人吗？", ui::mr::Yes);
    host.ui.Click(*w.Action_ChangePat);
    // Stay 800005 of 钱七 is rewritten in place.
    EXPECT_EQ(host.Rows("SELECT VAE04, VAE44 FROM VAE1 WHERE VAE01 = 800005"),
              (std::vector<std::vector<std::string>>{{"0", "2"}}));
    // The list is not reloaded, so 钱七 stays on the observation tab.
    EXPECT_EQ(ShownNames(w), Names{"钱七"}) << "the list is not reloaded";
}

TEST(PatientList, AdmitAgainOnlyWithoutAnOpenStay) {
    PatientHost host;
    std::vector<std::pair<int32_t, int32_t>> admissions;
    PatientLinks().OpenAdmission = [&](int32_t patient, int32_t ward) {
        admissions.emplace_back(patient, ward);
        return ui::mr::Ok;
    };
    TFrmQMPatient_VAA1& w = OpenList(host);
    host.ui.SelectTab(*w.cg_Patient, kTabDischarged);
    ClickWard(host, w, kWard11);
    // 王五, discharged from ward 11, is admitted with the ward chosen in the tree.
    host.ui.Click(*w.btn_InHos);
    EXPECT_EQ(admissions, (std::vector<std::pair<int32_t, int32_t>>{{kWangWu, kWard11}}));

    // A booking made meanwhile is a stay without discharge.
    host.Exec(
        "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19) VALUES (800009, 900003, 0, 0, 2)");
    // The inserted VAE1 row for 900003 is a stay without discharge, so admission is refused with
    // this message and the link is not called a second time.
    host.ui.ExpectMessage("当前病人存在还未出院的住院记录，不允许再次入院.");
    host.ui.Click(*w.btn_InHos);
    EXPECT_EQ(admissions.size(), 1u);
}

// 入院登记 is offered on the discharged tab only: its tool-bar button and main-menu item are
// hidden elsewhere, and neither they nor the grid's pop-up copy of the menu item may run there.
TEST(PatientList, AdmissionRunsFromNoButtonMenuItemOrPopupCopyOffTheDischargedTab) {
    PatientHost host;
    int admissions = 0;
    PatientLinks().OpenAdmission = [&](int32_t, int32_t) {
        ++admissions;
        return ui::mr::Ok;
    };
    TFrmQMPatient_VAA1& w = OpenList(host);
    ui::MenuItem& main_item = w.Get<ui::MenuItem>("mi_InHos");
    // The pop-up menu holds its own item with the same caption, which is found by that caption.
    ui::MenuItem* popup_copy = w.pm_Patient->Items().FindByCaption("入院登记");
    ASSERT_NE(popup_copy, nullptr);
    // Three routes to the same command, each tried on every tab.
    const std::pair<const char*, std::function<void()>> routes[] = {
        {"tool-bar button", [&] { w.btn_InHos->Click(); }},
        {"main-menu item", [&] { main_item.Click(); }},
        {"pop-up copy", [&] { popup_copy->Click(); }},
    };
    for (int tab : {kTabAll, kTabInHospital, kTabDischarged, kTabOutpatients, kTabObservation}) {
        host.ui.SelectTab(*w.cg_Patient, tab);
        const bool offered = tab == kTabDischarged;
        // Choosing ward 11 lists and focuses 王五, so admission has a patient to take.
        if (offered) ClickWard(host, w, kWard11);  // 王五, discharged from ward 11
        // A record is listed on every tab, so an admission that does not run cannot be put down to
        // an empty list.
        ASSERT_FALSE(w.kbm_Patient.IsEmpty()) << "tab " << tab;
        EXPECT_EQ(popup_copy->Describe().visible, offered) << "tab " << tab;
        for (const auto& [route, click] : routes) {
            const int before = admissions;
            click();
            // Each route admits exactly once on the discharged tab and never on another tab.
            EXPECT_EQ(admissions - before, offered ? 1 : 0) << route << " on tab " << tab;
        }
    }
}

TEST(PatientList, MergeAndCardOpenForTheFocusedPatient) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);
    int32_t merged = 0, shown = 0, stay = 0;
    // The two windows are modal, so both handlers are registered before the clicks; each one notes
    // what it was opened with and closes.
    host.ui.OnModalOnce("Tfrm_QMPatient_PatMerge", [&](ui::Form& form) {
        merged = static_cast<Tfrm_QMPatient_PatMerge&>(form).KeptPatient();
        form.Close();
    });
    host.ui.OnModalOnce("Tfrm_QMPatient_PatInfo", [&](ui::Form& form) {
        auto& info = static_cast<Tfrm_QMPatient_PatInfo&>(form);
        shown = info.PatientId;
        stay = info.StayNumber;
        form.Close();
    });
    host.ui.Click(*w.Action_Merage);
    host.ui.Click(*w.Action_Card);
    EXPECT_NE(w.CurrentPatient(), 0);
    EXPECT_EQ(merged, w.CurrentPatient());
    EXPECT_EQ(shown, w.CurrentPatient());
    // The card window is given stay number 1 for the focused patient.
    EXPECT_EQ(stay, 1);
}

TEST(PatientList, GuaranteesOpenForTheFocusedPatientsStay) {
    PatientHost host;
    TFrmQMPatient_VAA1& w = OpenList(host);
    int32_t patient = 0, stay = 0;
    host.ui.OnModalOnce("Tfrm_QMPatient_VBN1", [&](ui::Form& form) {
        auto& guarantees = static_cast<Tfrm_QMPatient_VBN1&>(form);
        patient = guarantees.PatientId;
        stay = guarantees.StayId;
        form.Close();
    });
    host.ui.Click(*w.Action_Assure);
    EXPECT_NE(patient, 0);
    EXPECT_EQ(patient, w.CurrentPatient());
    // The guarantees window gets the list's current admission as its stay.
    EXPECT_EQ(stay, w.CurrentAdmission());
}

TEST(PatientList, RightsHideCommandsAndTheirShortCuts) {
    const int32_t nurse = 7;
    {
        // A nurse who has not been granted program 300 gets result 3 and an error that names her.
        PatientHost host(nurse);
        EXPECT_EQ(host.Execute(300), 3);
        EXPECT_EQ(host.LastError(), "[护士甲]:没有权限操作[病人信息管理].");
    }
    PatientHost host(nurse);
    // The nurse is granted the program, and four rights are defined for it without being granted
    // to her.
    host::GrantProgram(*host.ctx, nurse, "Qm.Patient", 300);
    for (const char* right : {"Action_Edit", "Action_Stop", "Action_ChangePat", "Action_Filter"})
        host::DefineRight(*host.ctx, "Qm.Patient", 300, right);
    TFrmQMPatient_VAA1& w = OpenList(host);

    EXPECT_FALSE(w.Action_Edit->Visible());
    EXPECT_FALSE(w.Action_Stop->Visible());
    EXPECT_FALSE(w.Action_Filter->Visible());
    // Action_Merage is not one of the defined rights, so it stays visible.
    EXPECT_TRUE(w.Action_Merage->Visible())
        << "a right the program does not define restricts nothing";
    // Action_Edit is hidden, so a double-click must open no editor; no handler for the editor is
    // registered.
    host.ui.DoubleClickRecord(*w.PatInfo, 0);  // no editor opens: none is expected
    // Running the hidden command directly must put up no question.
    w.ActionList1->FindAction("Action_Stop")->Execute();
    EXPECT_TRUE(host.ui.Messages().empty()) << "a hidden command never runs";

    // Its own tab shows 转为住院病人 only to a user who holds it.
    host.ui.SelectTab(*w.cg_Patient, kTabObservation);
    // The observation tab would show 转为住院病人, but not to a user who lacks the right.
    EXPECT_FALSE(w.Action_ChangePat->Visible());
}

}  // namespace
}  // namespace qm::testing
