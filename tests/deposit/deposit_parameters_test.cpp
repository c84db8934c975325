// The deposit parameters against the embedded database: each setting stored under its program,
// number and name for the current user, in the order of saving, and read back; values that are
// no number; a store that fails halfway.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deposit/TfrmQMPatient_Pre_Param.h"
#include "deposit/deposit_windows.h"
#include "platform/db/fault_injector.h"
#include "tests/patient/patient_fixture.h"
#include "ui/MsgBox.h"

namespace qm::testing::deposit_parameters {
namespace {

using Dialog = TfrmQMPatient_Pre_Param;

const char* const kOwnDepositParameters =
    "FROM Core_UserParameters WHERE ProductID = 100 AND UserID = 1 "
    "AND ProgramID IN (104004, 104006)";

ui::ModalResult OpenParameters(PatientHost& host, const std::function<void(Dialog&)>& body) {
    host.ui.OnModalOnce("TfrmQMPatient_Pre_Param",
                        [&](ui::Form& f) { body(static_cast<Dialog&>(f)); });
    return OpenDepositParameters();
}

bool IsChecked(const ui::CheckBox& box) { return box.State() == ui::CheckState::Checked; }

TEST(DepositParameters, StoredForTheUserUnderTheirProgramsAndNamesAndReadBack) {
    PatientHost host;
    host.Exec("DELETE " + std::string(kOwnDepositParameters));
    const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
        // Nothing stored: every check cleared, no receipts printed.
        for (ui::CheckBox* box :
             {w.chk_MemNoCharge, w.chk_Locate, w.chk_BackFee_Print, w.chk_AutoClearPatInfo,
              w.chk_ForbitMdPayments, w.chk_AutoBank, w.chk_CheckPeople})
            EXPECT_FALSE(IsChecked(*box)) << box->Name();
        EXPECT_EQ(w.crg_YjPrint->EditValue().AsInteger(), 0);
        host.ui.Click(*w.chk_MemNoCharge);
        host.ui.Click(*w.chk_BackFee_Print);
        host.ui.Click(*w.chk_AutoBank);
        host.ui.Click(*w.chk_CheckPeople);
        host.ui.Type(*w.crg_YjPrint, "选择是否打印");
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*w.btn_OK);
        EXPECT_EQ(host.ui.Messages().back().caption, "提示");
        EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconInformation);
    });
    EXPECT_EQ(result, ui::mr::Ok);

    // Saved in this order, each for the user (privilege 1), its name also its description.
    const std::vector<std::vector<std::string>> expected = {
        {"104006", "1", "会员病人不允许交预交款", "1"},
        {"104004", "115", "预交款保存后光标定位姓名(否则定位金额)", "0"},
        {"104004", "120", "预交款退费允许打单", "1"},
        {"104004", "104", "预交款票据", "2"},
        {"104004", "124", "预交款完成后自动清空病人信息", "0"},
        {"104004", "125", "退预交款时不允许改原支付方式", "0"},
        {"104004", "127", "预交款收取时自动调用银联结算", "1"},
        {"104004", "128", "退费时第三方密码验证(业务密码)", "1"},
    };
    const auto rows = host.Rows("SELECT ProgramID, ParamNo, Name, Value, Description, Privilege " +
                                std::string(kOwnDepositParameters) + " ORDER BY rowid");
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::string> row = expected[i];
        row.push_back(expected[i][2]);
        row.push_back("1");
        EXPECT_EQ(rows[i], row);
    }

    OpenParameters(host, [&](Dialog& w) {
        EXPECT_TRUE(IsChecked(*w.chk_MemNoCharge));
        EXPECT_FALSE(IsChecked(*w.chk_Locate));
        EXPECT_TRUE(IsChecked(*w.chk_BackFee_Print));
        EXPECT_FALSE(IsChecked(*w.chk_AutoClearPatInfo));
        EXPECT_TRUE(IsChecked(*w.chk_AutoBank));
        EXPECT_TRUE(IsChecked(*w.chk_CheckPeople));
        EXPECT_EQ(w.crg_YjPrint->EditValue().AsInteger(), 2);
        host.ui.Click(*w.btn_Cancel);
    });
}

// A stored text that is no number reads as 0, and so does a number other than 1 for a check.
TEST(DepositParameters, ValuesThatAreNoNumberReadAsZero) {
    PatientHost host;
    host.Exec("DELETE " + std::string(kOwnDepositParameters));
    auto store = [&](int program, int number, const char* value) {
        host.Exec(
            "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, "
            "Name, Value, Description, ModifyTime) VALUES (100, " +
            std::to_string(program) + ", " + std::to_string(number) + ", 1, 1, '测试', '" + value +
            "', '测试', '2024-01-01 00:00:00')");
    };
    store(104004, 104, "自动");
    store(104004, 128, "是");
    store(104004, 120, "2");
    store(104004, 115, "1");
    OpenParameters(host, [&](Dialog& w) {
        EXPECT_EQ(w.crg_YjPrint->EditValue().AsInteger(), 0);
        EXPECT_FALSE(IsChecked(*w.chk_CheckPeople));
        EXPECT_FALSE(IsChecked(*w.chk_BackFee_Print));
        EXPECT_TRUE(IsChecked(*w.chk_Locate));
        host.ui.Click(*w.btn_Cancel);
    });
    EXPECT_EQ(host.Value("SELECT count(*) " + std::string(kOwnDepositParameters)), "4")
        << "取消 stores nothing";
}

// Each store is a statement of its own: a failing one ends the saving there, shown with its
// message, the settings before it stored and none after it, and the dialog stays open.
TEST(DepositParameters, AFailedStoreStopsTheRestAndKeepsTheDialogOpen) {
    const std::vector<std::string> order = {"1", "115", "120", "104", "124", "125", "127", "128"};
    for (size_t failing : {size_t{0}, size_t{3}, order.size() - 1}) {
        SCOPED_TRACE("failing at parameter " + order[failing]);
        PatientHost host;
        host.Exec("DELETE " + std::string(kOwnDepositParameters));
        auto faults = std::make_shared<FaultInjector>();
        host.db->SetFaultInjector(faults);
        const ui::ModalResult result = OpenParameters(host, [&](Dialog& w) {
            faults->Plan(static_cast<int64_t>(failing) + 1, StatementFault::Error,
                         "INSERT INTO Core_UserParameters");
            host.ui.ExpectMessage(FaultInjector::kErrorText);
            host.ui.Click(*w.btn_OK);
            EXPECT_TRUE(faults->Fired());
            EXPECT_EQ(host.ui.Messages().back().caption, "提示");
            EXPECT_EQ(host.ui.Messages().back().flags, ui::mb::IconError);
            EXPECT_TRUE(w.Visible());
            host.ui.Click(*w.btn_Cancel);
        });
        EXPECT_EQ(result, ui::mr::Cancel);
        std::vector<std::vector<std::string>> expected;
        for (size_t i = 0; i < failing; ++i) expected.push_back({order[i]});
        EXPECT_EQ(
            host.Rows("SELECT ParamNo " + std::string(kOwnDepositParameters) + " ORDER BY rowid"),
            expected);
    }
}

}  // namespace
}  // namespace qm::testing::deposit_parameters
