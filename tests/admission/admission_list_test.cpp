// The admission list against the embedded database: rights to the program and to its
// commands, the colours of the stays by status, and the commands that open the windows of
// other subsystems.

#include <gtest/gtest.h>

#include <string>

#include "admission/TFrmQMPatient_VAA2.h"
#include "admission/admission_links.h"
#include "deposit/Tfrm_QMPatient_ModiBjz.h"
#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "host/services/privilege_service.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/menu.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using List = TFrmQMPatient_VAA2;

List& OpenList(PatientHost& host) {
    EXPECT_EQ(host.Execute(301), 1) << host.LastError();
    List& w = static_cast<List&>(host.OpenForm("TFrmQMPatient_VAA2"));
    host.ui.Click(*w.btn_Refresh);
    return w;
}

// The row of the view that shows the stay.
int RowOfStay(List& w, int32_t stay) {
    const std::vector<std::string> stays = ColumnTexts(*w.tv_InHos, "VAE01");
    for (size_t i = 0; i < stays.size(); ++i)
        if (stays[i] == std::to_string(stay)) return static_cast<int>(i);
    ADD_FAILURE() << "stay " << stay << " is not listed";
    return 0;
}

TEST(AdmissionList, RightsKeepTheListClosedOrItsCommandsHidden) {
    const int32_t nurse = 7;
    {
        PatientHost host(nurse);
        EXPECT_EQ(host.Execute(301), 3);
        EXPECT_EQ(host.LastError(), "[护士甲]:没有权限操作[病人入院管理].");
    }
    PatientHost host(nurse);
    // The host runs command 301 as the admission module's program.
    const int32_t program = 104004;
    host::GrantProgram(*host.ctx, nurse, "Qm.Patient", program);
    host::DefineRight(*host.ctx, "Qm.Patient", program, "Act_Cancel");
    List& w = OpenList(host);
    EXPECT_FALSE(w.Act_Cancel->Visible());
    EXPECT_TRUE(w.Act_Leave->Visible()) << "a right the program does not define restricts nothing";
    host.ui.FocusRow(*w.tv_InHos, 0);
    w.ActionList1->FindAction("Act_Cancel")->Execute();
    EXPECT_TRUE(host.ui.Messages().empty()) << "a hidden command never runs";
}

TEST(AdmissionList, StaysInTheWardAreBlueAndDischargedOnesRed) {
    PatientHost host;
    host.Exec("UPDATE VAE1 SET VAE44 = 4 WHERE VAE01 = 800001");
    List& w = OpenList(host);
    auto style = [&](int32_t stay) {
        const int record = w.tv_InHos->Row(RowOfStay(w, stay)).record;
        return w.tv_InHos->ContentStyle(record, nullptr);
    };
    EXPECT_EQ(style(800002), w.st_Status2);  // in the ward
    EXPECT_EQ(style(800001), w.st_Status4);  // discharged
    EXPECT_EQ(style(800003), nullptr);       // left hospital
    EXPECT_EQ(w.st_Status2->TextColor(), ui::colors::Blue);
    EXPECT_EQ(w.st_Status4->TextColor(), ui::colors::Red);
}

TEST(AdmissionList, DepositAndAlarmValueOpenTheirWindowsForTheFocusedStay) {
    PatientHost host;
    List& w = OpenList(host);
    host.ui.FocusRow(*w.tv_InHos, RowOfStay(w, 800002));
    int32_t patient = 0, stay = 0;
    std::string mode;
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        auto& bill = static_cast<Tfrm_QMpatient_VALYj_Edit&>(form);
        patient = bill.PatientId;
        stay = bill.StayId;
        mode = bill.ModeText;
        host.ui.ExpectMessage("当前数据处于编辑状态，确定退出不保存吗？", ui::mr::Yes);
        host.ui.Click(*bill.btn_Cancel);
    });
    host.ui.Click(*w.Act_Deposit);
    EXPECT_EQ(patient, kLiSi);
    EXPECT_EQ(stay, 800002);
    EXPECT_EQ(mode, "Transfer");

    // Receipts to be printed while the cashier holds no batch of deposit receipts: a warning,
    // and the bill opens all the same.
    host.Exec("DELETE FROM FAA1");
    host.Exec(
        "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, "
        "Value) VALUES (100, 104004, 104, 1, 1, '1')");
    host.ui.ExpectMessage("本地没有私有或者共享的预交款票据,请及时领取。");
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        host.ui.ExpectMessage("当前数据处于编辑状态，确定退出不保存吗？", ui::mr::Yes);
        host.ui.Click(*static_cast<Tfrm_QMpatient_VALYj_Edit&>(form).btn_Cancel);
    });
    host.ui.Click(*w.Act_Deposit);

    ASSERT_TRUE(AdmissionLinks().OpenAlarmValue);
    patient = stay = 0;
    host.ui.OnModalOnce("Tfrm_QMPatient_ModiBjz", [&](ui::Form& form) {
        auto& alarm = static_cast<Tfrm_QMPatient_ModiBjz&>(form);
        patient = alarm.PatientId;
        stay = alarm.StayId;
        host.ui.Click(*alarm.btn_Cancel);
    });
    host.ui.Click(*w.Act_AlarmValue);
    EXPECT_EQ(patient, kLiSi);
    EXPECT_EQ(stay, 800002);
}

// 设置表格 in the list's pop-up menu keeps the user's layout; the list shows it again the next
// time it opens, until 删除表格设置.
TEST(AdmissionList, TheGridLayoutSetInItsMenuComesBackWithTheList) {
    PatientHost host;
    List& w = OpenList(host);
    ui::MenuItem* set = w.pm_InHos->Items().FindByCaption("设置表格");
    ASSERT_NE(set, nullptr);
    host.ui.OnModalOnce("THostGridConfigWindow", [&](ui::Form& form) {
        auto& columns = host.ui.Find<ui::GridTableView>(form, "cg_ColumnsTv");
        host.ui.FocusRow(columns, 0);
        host.ui.Click(host.ui.Find<ui::CheckBox>(form, "chk_Visible"));
        host.ui.Click(host.ui.Find<ui::Button>(form, "btn_OK"));
    });
    set->Click();
    const std::string hidden = w.tv_InHos->Columns()[0]->Name();
    EXPECT_FALSE(w.tv_InHos->Columns()[0]->Visible());
    w.Close();
    ui::App().ProcessMessages();  // the closed list is released

    List& again = OpenList(host);
    ui::GridColumn* column = nullptr;
    for (ui::GridColumn* c : again.tv_InHos->Columns())
        if (c->Name() == hidden) column = c;
    ASSERT_NE(column, nullptr);
    EXPECT_FALSE(column->Visible()) << hidden;
    host.ui.ExpectMessage("删除表格设置成功.");
    again.pm_InHos->Items().FindByCaption("删除表格设置")->Click();
    EXPECT_EQ(host.Value("SELECT count(*) FROM Core_GridLayouts"), "0");
}

}  // namespace
}  // namespace qm::testing
