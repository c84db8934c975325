// The alarm-value window against the embedded database: what is recorded and when nothing is,
// the credit arithmetic of the rows, the question the deposits and the insurance coefficient
// raise, the guarantor typed by hand or chosen, refused input, and the keys.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "deposit/Tfrm_QMPatient_ModiBjz.h"
#include "deposit/credit_windows.h"
#include "host/services/privilege_service.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Window = Tfrm_QMPatient_ModiBjz;

constexpr int32_t kAlarmStay = 800001;  // 张三's stay

// 张三's stay with an alarm value of 500, a credit of 1000 and deposits of `deposits`.
void PrepareStay(PatientHost& host, const std::string& deposits = "300") {
    host.Exec("UPDATE VAE1 SET BEP05 = 500, BEP06 = 1000, VBO01 = 800001 WHERE VAE01 = 800001");
    host.Exec("INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04) VALUES (800001, 900001, "
              "800001, '2024-03-02 09:00:00', " +
              deposits + ", 120)");
}

// Opens the window for 张三's stay and runs `act` in it; `act` closes it.
ui::ModalResult WithWindow(PatientHost& host, const std::function<void(Window&)>& act) {
    bool shown = false;
    host.ui.OnModalOnce("Tfrm_QMPatient_ModiBjz", [&](ui::Form& form) {
        shown = true;
        act(static_cast<Window&>(form));
    });
    const ui::ModalResult result = OpenAlarmValue(kZhangSan, kAlarmStay);
    EXPECT_TRUE(shown);
    return result;
}

std::string Changes(PatientHost& host) { return host.Value("SELECT count(*) FROM VBW1"); }

// Types into the row and leaves it: Enter, or for the memo (where Enter breaks the line) a
// click on another row.
void Enter(PatientHost& host, Window& w, ui::VerticalGridRow& row, const std::string& text) {
    host.ui.FocusRow(*w.cvg_Bjz, row);
    if (&row == w.col_Memo) {
        host.ui.Type(*w.cvg_Bjz, row, text);
        EXPECT_TRUE(host.ui.FocusRow(*w.cvg_Bjz, *w.col_BEP07B));
        return;
    }
    EXPECT_TRUE(host.ui.TypeAndEnter(*w.cvg_Bjz, row, text)) << row.Name() << " " << text;
}

std::string Cell(Window& w, ui::VerticalGridRow& row) { return w.cvg_Bjz->CellDisplayText(row); }

TEST(AlarmValue, ShowsTheStayAndRecordsARaisedCreditWithTheGuarantorOperatorAndTime) {
    PatientHost host;
    PrepareStay(host);
    const auto result = WithWindow(host, [&](Window& w) {
        EXPECT_EQ(w.Caption(), "调整报警值");
        EXPECT_EQ(Cell(w, *w.col_BEP06), "1000");
        EXPECT_EQ(Cell(w, *w.col_VBM04), "300");
        EXPECT_EQ(Cell(w, *w.col_VBM05), "120");
        EXPECT_EQ(Cell(w, *w.col_CE), "0");
        EXPECT_TRUE(w.col_VAA54B->Properties().ReadOnly()) << "no guarantor yet";
        // The picker finds nobody of that name: the name as typed becomes the guarantor.
        host.ui.OnModalOnce("THostLookupWindow", [&](ui::Form& lookup) {
            host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_Cancel"));
        });
        host.ui.FocusRow(*w.cvg_Bjz, *w.col_VAA53B);
        host.ui.Type(*w.cvg_Bjz, *w.col_VAA53B, "王大明");
        host.ui.PressKey("Enter");
        EXPECT_EQ(Cell(w, *w.col_VAA53B), "王大明");
        EXPECT_FALSE(w.col_VAA54B->Properties().ReadOnly()) << "a guarantor typed by hand";
        // The guarantee adds what the database credits for it.
        Enter(host, w, *w.col_VAA54B, "2000");
        EXPECT_EQ(Cell(w, *w.col_BEP06B), "3000");
        Enter(host, w, *w.col_Memo, "家属担保");
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(result, ui::mr::Ok);
    EXPECT_EQ(host.Rows("SELECT VAA01, VAE01, BEP06A, BEP06B, BEP05A, BEP05B, VBW10, VBW15, "
                        "VBW14, BCE03, VBW08 IS NOT NULL FROM VBW1"),
              (std::vector<std::vector<std::string>>{
                  {"900001", "800001", "1000", "3000", "500", "500", "王大明", "2000", "家属担保",
                   "管理员", "1"}}));
    EXPECT_EQ(host.Value("SELECT BEP06 FROM VAE1 WHERE VAE01 = 800001"), "3000");
    EXPECT_EQ(host.Value("SELECT VAA53 || '/' || VAA54 FROM VAA1 WHERE VAA01 = 900001"),
              "王大明/2000");
}

TEST(AlarmValue, ChangingOnlyTheLimitTheGuaranteeOrTheRemarkRecordsNothing) {
    PatientHost host;
    PrepareStay(host);
    // A guarantor on record whose guarantee the class does not count as credit.
    host.Exec("UPDATE VAA1 SET VAA53 = '王大明', VAA54 = 1000 WHERE VAA01 = 900001");
    host.Exec("UPDATE BDP1 SET BDP12 = 0 WHERE BDP02 = '普通病人'");
    const struct {
        ui::VerticalGridRow* Window::*row;
        const char* text;
    } cases[] = {{&Window::col_BEP07B, "20000"}, {&Window::col_VAA54B, "3000"},
                 {&Window::col_Memo, "只改备注"}};
    for (const auto& c : cases) {
        WithWindow(host, [&](Window& w) {
            Enter(host, w, *(w.*c.row), c.text);
            EXPECT_EQ(Cell(w, *w.col_BEP06B), "1000");
            host.ui.ExpectMessage("操作成功.");
            host.ui.Click(*w.btn_OK);
            EXPECT_EQ(w.RecordedChange(), 0);
        });
        EXPECT_EQ(Changes(host), "0") << c.text;
    }
}

TEST(AlarmValue, TheDifferenceAndTheNewCreditFollowEachOtherWhenARowIsLeft) {
    PatientHost host;
    PrepareStay(host);
    WithWindow(host, [&](Window& w) {
        Enter(host, w, *w.col_CE, "-200");
        EXPECT_EQ(Cell(w, *w.col_BEP06B), "800");
        Enter(host, w, *w.col_BEP06B, "1500.5");
        EXPECT_EQ(Cell(w, *w.col_CE), "500.5");
        host.ui.Click(*w.btn_Cancel);
    });
    EXPECT_EQ(Changes(host), "0") << "取消 records nothing";
}

// With BDP07 = 1 the credit is expected to be the deposits times the insurance coefficient,
// compared as the shortest number text.
TEST(AlarmValue, ACreditOtherThanDepositsTimesCoefficientIsKeptOnlyWhenConfirmed) {
    PatientHost host;
    PrepareStay(host, "5000");
    host.Exec("UPDATE BDP1 SET BDP07 = 1 WHERE BDP02 = '普通病人'");
    WithWindow(host, [&](Window& w) {
        EXPECT_EQ(w.CategoryFlag(), 1);
        EXPECT_DOUBLE_EQ(w.InsuranceCoefficient(), 1);
        Enter(host, w, *w.col_BEP06B, "5000.00");
        host.ui.ExpectMessage("信用额度不等于保险系数*病人押金总额，是否保存?", ui::mr::No);
        host.ui.Click(*w.btn_OK);
        EXPECT_TRUE(w.Visible()) << "No keeps the window open";
        Enter(host, w, *w.col_BEP06B, "5000");
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*w.btn_OK);
    });
    EXPECT_EQ(host.Value("SELECT BEP06B FROM VBW1"), "5000");
}

TEST(AlarmValue, InputThatIsNoAmountIsRefusedAndNothingIsStored) {
    PatientHost host;
    PrepareStay(host);
    host.Exec("UPDATE VAA1 SET VAA53 = '王大明', VAA54 = 1000 WHERE VAA01 = 900001");
    WithWindow(host, [&](Window& w) {
        host.ui.FocusRow(*w.cvg_Bjz, *w.col_BEP06B);
        host.ui.OnMessage([](const ui::MessageBoxContent&) { return ui::mr::Ok; });
        for (const char* text : {"abc", "1.2.3", "--5"}) {
            host.ui.Type(*w.cvg_Bjz, *w.col_BEP06B, text);
            host.ui.PressKey("Enter");
            EXPECT_EQ(w.cvg_Bjz->FocusedRow(), w.col_BEP06B) << text;
            w.cvg_Bjz->CancelEdit();
        }
        host.ui.FocusRow(*w.cvg_Bjz, *w.col_VAA54B);
        host.ui.Type(*w.cvg_Bjz, *w.col_VAA54B, "-5");
        host.ui.PressKey("Enter");
        EXPECT_EQ(w.cvg_Bjz->FocusedRow(), w.col_VAA54B);
        EXPECT_EQ(host.ui.LastMessage(), "担保额度不能为负数。");
        w.cvg_Bjz->CancelEdit();
        host.ui.Click(*w.btn_Cancel);
    });
    EXPECT_EQ(Changes(host), "0");
    EXPECT_EQ(host.Value("SELECT BEP06 FROM VAE1 WHERE VAE01 = 800001"), "1000");
}

// With verification on, a guarantor chosen from the staff is taken only when the host's
// business-password check accepts that person's code.
TEST(AlarmValue, AChosenGuarantorNeedsTheBusinessPasswordWhenVerificationIsOn) {
    const struct {
        const char* verify;
        const char* services;
        const char* guarantor;
    } cases[] = {{"0", "", "刘洋"},
                 {"1", "[Rate]\nBusinessPassword=0052\n", "刘洋"},
                 {"1", "[Rate]\nBusinessPassword=9999\n", ""}};
    for (const auto& c : cases) {
        PatientHost host(1, {}, c.services);
        PrepareStay(host);
        host.Exec("INSERT INTO BCE1 (BCE01, BCE02, BCE03, BCE07, BCK01, BCE08) VALUES (52, "
                  "'0052', '刘洋', '01', 21, 1)");
        host.Exec("INSERT OR REPLACE INTO Core_HostParameters (ProductID, ProgramID, ParamNo, "
                  "Scope, OwnerID, Name, Value) VALUES (100, 104004, 126, 0, 0, 'p126', '" +
                  std::string(c.verify) + "')");
        WithWindow(host, [&](Window& w) {
            EXPECT_EQ(w.VerifiesGuarantor(), std::string(c.verify) == "1");
            host.ui.OnModalOnce("THostLookupWindow", [&](ui::Form& lookup) {
                host.ui.Click(host.ui.Find<ui::Button>(lookup, "btn_OK"));
            });
            host.ui.FocusRow(*w.cvg_Bjz, *w.col_VAA53B);
            host.ui.Type(*w.cvg_Bjz, *w.col_VAA53B, "刘");
            host.ui.PressKey("Enter");
            EXPECT_EQ(Cell(w, *w.col_VAA53B), c.guarantor) << c.services;
            host.ui.Click(*w.btn_Cancel);
        });
    }
}

// The new alarm value, credit and difference are for users of the admission list who hold
// their rights; the administrator holds every right.
TEST(AlarmValue, TheNewValuesAreEditableOnlyWithTheirRights) {
    for (const int32_t user : {1, 7}) {
        PatientHost host(user);
        PrepareStay(host);
        WithWindow(host, [&](Window& w) {
            for (ui::VerticalGridRow* row : {w.col_BEP05B, w.col_BEP06B, w.col_CE})
                EXPECT_EQ(row->Properties().ReadOnly(), user != 1) << row->Name() << " " << user;
            EXPECT_FALSE(w.col_BEP07B->Properties().ReadOnly());
            host.ui.Click(*w.btn_Cancel);
        });
    }
}

TEST(AlarmValue, F6WithTheWindowFocusedClosesItLikeCancel) {
    PatientHost host;
    PrepareStay(host);
    const auto result = WithWindow(host, [&](Window& w) {
        Enter(host, w, *w.col_BEP05B, "800");
        w.FocusControl(nullptr);
        host.ui.PressKey("F6");
    });
    EXPECT_EQ(result, ui::mr::Cancel);
    EXPECT_EQ(Changes(host), "0");
}

TEST(AlarmValue, HostCommandTakesThePatientAndStayFromItsText) {
    PatientHost host;
    PrepareStay(host);
    host.ui.OnModalOnce("Tfrm_QMPatient_ModiBjz", [&](ui::Form& form) {
        Window& w = static_cast<Window&>(form);
        EXPECT_EQ(w.PatientId, kZhangSan);
        EXPECT_EQ(w.StayId, kAlarmStay);
        EXPECT_EQ(Cell(w, *w.col_BEP05), "500");
        host.ui.Click(*w.btn_Cancel);
    });
    EXPECT_EQ(host.Execute(30502, "VAA01=900001\r\nVAA07=800001"), 2);
}

}  // namespace
}  // namespace qm::testing
