// The deposit bill against the embedded database and the host's simulated card terminal and
// receipt batches: card payments with their refunds, a terminal that refuses, an entry that
// cannot be recorded after the card was charged, and the receipt print modes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "deposit/deposit_windows.h"
#include "host/services/privilege_service.h"
#include "tests/patient/patient_fixture.h"

namespace qm::testing {
namespace {

using Bill = Tfrm_QMpatient_VALYj_Edit;

// This stay of the default patient is where WithBill opens the bill unless a test names another.
constexpr int32_t kStay = 800001;  // 张三's stay

// The value is placed inside single quotes in the SQL text, so it must not contain a quote.
// Example: SetParameter(host, 127, "1") writes ProgramID 104004, ParamNo 127, Name 'p127' and
// Value '1'.
void SetParameter(PatientHost& host, int32_t number, const std::string& value,
                  int32_t program = 104004) {
    host.Exec("INSERT OR REPLACE INTO Core_HostParameters (ProductID, ProgramID, ParamNo, Scope, "
              "OwnerID, Name, Value) VALUES (100, " +
              std::to_string(program) + ", " + std::to_string(number) + ", 0, 0, 'p" +
              std::to_string(number) + "', '" + value + "')");
}

// Cash by default, and the bank card that the terminal takes.
void AddPaymentMethods(PatientHost& host) {
    // The method names are exactly what Collect types into the pay-style box, so tests choose a
    // method by these texts.
    host.Exec("INSERT INTO BBP1 (BBP01, BBP02, ISDEF, AAO01, BBP09) VALUES (91, '现金', 1, '01', 0), "
              "(92, '银行卡', 0, '02', 1)");
    // Each method needs its BBQ1 row. WithBill tests for method 91's row to decide whether the
    // methods are already present.
    host.Exec("INSERT INTO BBQ1 (BBP01, BBQ02, BCE01) VALUES (91, '04', 0), (92, '04', 0)");
    // Refunds need the deposit list's right to delete, which the administrator holds.
    host::DefineRight(*host.ctx, "Qm.Patient", 304, "Action_Delete");
}

// Yesterday's collection of 100 by cash for 张三's stay: entry 7001, document D7001.
void AddCashEntry(PatientHost& host) {
    // The refund tests expect the confirmation text to name document D7001, and
    // ModifyShowsTheEntryAlone expects the amount 100 on screen.
    host.Exec("INSERT INTO VBL1 (VBL01, VBL02, VBL05, VBL01A, VBL13, VBL14, VBL15, VBL18, VBL19, "
              "VAA01, VAA07, BCK01, BCE01, BCE02, BCE03, VAK01) VALUES (7001, 'D7001', 0, 0, 100, "
              "'现金', '01', '2024-03-07 09:00:00', '2024-03-07 09:00:00', 900001, 800001, 21, 1, "
              "'0001', '管理员', 0)");
}

// Opens the bill for a stay (张三's unless told), runs `act` on it and closes it unsaved.
void WithBill(PatientHost& host, const std::function<void(Bill&)>& act,
              int32_t patient = kZhangSan, int32_t stay = kStay) {
    // Methods are added only when absent, so tests that call AddPaymentMethods first do not insert
    // the same keys twice.
    if (host.Value("SELECT count(*) FROM BBQ1 WHERE BBP01 = 91") == "0") AddPaymentMethods(host);
    bool shown = false;
    // The handler is registered before the bill opens, because the bill is modal: act runs inside
    // its modal loop, and OpenDepositForStay returns only after the bill closes.
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        shown = true;
        Bill& bill = static_cast<Bill&>(form);
        act(bill);
        // The close question appears during the Cancel click, so its Yes answer is queued first.
        // This close path requires act to leave the bill open and in edit state.
        host.ui.ExpectMessage("当前数据处于编辑状态，确定退出不保存吗？", ui::mr::Yes);
        host.ui.Click(*bill.btn_Cancel);
    });
    OpenDepositForStay(patient, stay, false);
    // This guards against a bill that never appeared, in which case act would never have run and
    // none of its expectations would have been checked.
    EXPECT_TRUE(shown);
}

// Method first, then amount, each committed by Tab. In the test that turns on parameter 127, the
// card charge happens during the OK click, not here.
void Collect(PatientHost& host, Bill& bill, const std::string& amount, const std::string& method) {
    host.ui.Type(*bill.lcb_PayStyle, method);
    host.ui.Tab();
    host.ui.Type(*bill.cte_JinE, amount);
    host.ui.Tab();
}

// `where` is everything after FROM, for example "VBL1 WHERE VBL05 = 1". The count comes back as
// text, so it is compared with "0", "1" and so on.
std::string Count(PatientHost& host, const std::string& where) {
    return host.Value("SELECT count(*) FROM " + where);
}

TEST(DepositBill, ACardPaymentIsRecordedWithItsTransactionAndRefundedOnTheTerminal) {
    PatientHost host;
    WithBill(host, [&](Bill& bill) {
        ASSERT_TRUE(bill.btn_Bank->Visible()) << "the terminal is present";
        Collect(host, bill, "300", "银行卡");
        host.ui.Click(*bill.btn_Bank);
        // The first click charges the terminal and stores a positive transaction id on the bill.
        EXPECT_GT(bill.PosTransactionId(), 0);
        host.ui.ExpectMessage("本笔预交款已经银行卡支付.");
        // A second click on an already-paid entry only shows the message; the Kind = 1 count below
        // confirms that no second charge was made.
        host.ui.Click(*bill.btn_Bank);
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*bill.btn_OK);
        EXPECT_EQ(host.Value("SELECT VBL13 || '|' || VBL15 || '|' || (FAF01 > 0) FROM VBL1 "
                             "WHERE VAA07 = 800001"),
                  "300|02|1");
        EXPECT_EQ(Count(host, "Core_PosTransactions WHERE Kind = 1"), "1")
            << "the second click charged nothing";

        // Row 0 is the entry just saved; the refund arms the bill, and the next OK carries it out.
        host.ui.FocusRow(*bill.tv_YjRe, 0);
        host.ui.Click(*bill.mi_Refund);
        ASSERT_TRUE(bill.RefundArmed());
        // The expected confirmation is built from the stored document number, because that number
        // is generated by the save.
        host.ui.ExpectMessage("确定要作废单据号：" + host.Value("SELECT VBL02 FROM VBL1"),
                              ui::mr::Ok);
        host.ui.Click(*bill.btn_OK);
        // The refund is a Kind 2 terminal transaction whose RefundOf points at the entry's FAF01,
        // for the same 300.
        EXPECT_EQ(Count(host, "Core_PosTransactions p JOIN VBL1 l ON p.RefundOf = l.FAF01 "
                              "WHERE p.Kind = 2 AND p.Amount = 300"),
                  "1");
        // Two VBL05 = 1 rows after the refund. When a refund is refused, the last host-command
        // test finds none.
        EXPECT_EQ(Count(host, "VBL1 WHERE VBL05 = 1"), "2");
        EXPECT_FALSE(bill.RefundArmed());
    });
}

TEST(DepositBill, ACashRefundCallsNoTerminal) {
    PatientHost host;
    WithBill(host, [&](Bill& bill) {
        Collect(host, bill, "200", "现金");
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*bill.btn_OK);
        host.ui.FocusRow(*bill.tv_YjRe, 0);
        host.ui.Click(*bill.mi_Refund);
        host.ui.ExpectMessage("确定要作废单据号：" + host.Value("SELECT VBL02 FROM VBL1"),
                              ui::mr::Ok);
        host.ui.Click(*bill.btn_OK);
    });
    EXPECT_EQ(Count(host, "VBL1 WHERE VBL05 = 1"), "2");
    // A cash refund produces the same two VBL05 = 1 rows without any terminal transaction.
    EXPECT_EQ(Count(host, "Core_PosTransactions"), "0");
}

TEST(DepositBill, ARefusingTerminalStoresNothingWhenTheSavePaysByCard) {
    // The [POS] section makes the simulated terminal refuse every charge.
    PatientHost host(1, {}, "[POS]\nOutcome=Refuse\n");
    SetParameter(host, 127, "1");  // 预交款收取时自动调用银联结算
    WithBill(host, [&](Bill& bill) {
        Collect(host, bill, "300", "银行卡");
        host.ui.ExpectMessage("银行卡支付失败，预交款没有保存.");
        host.ui.Click(*bill.btn_OK);
    });
    EXPECT_EQ(Count(host, "VBL1"), "0");
}

TEST(DepositBill, AChargedCardIsReversedWhenItsEntryCannotBeRecorded) {
    PatientHost host;
    // The trigger aborts every insert into VBL1. The charge made by btn_Bank therefore succeeds,
    // but the save that follows fails.
    host.Exec("CREATE TRIGGER full_disk BEFORE INSERT ON VBL1 BEGIN SELECT RAISE(ABORT, "
              "'磁盘已满'); END");
    std::string shown;
    // A single handler answers every box: the exit question gets Yes so WithBill can close the
    // bill, and everything else gets OK. `shown` keeps only the latest text, so both expectations
    // below search one combined message.
    host.ui.OnMessage([&](const ui::MessageBoxContent& box) {
        if (box.text.starts_with("当前数据处于编辑状态")) return ui::mr::Yes;
        shown = box.text;
        return ui::mr::Ok;
    });
    WithBill(host, [&](Bill& bill) {
        Collect(host, bill, "300", "银行卡");
        host.ui.Click(*bill.btn_Bank);
        host.ui.Click(*bill.btn_OK);
        EXPECT_NE(shown.find("操作失败."), std::string::npos) << shown;
        EXPECT_NE(shown.find("银行卡支付已冲正."), std::string::npos) << shown;
        // The reversal also clears the bill's transaction id, so a later save would not reuse the
        // reversed payment.
        EXPECT_EQ(bill.PosTransactionId(), 0);
    });
    EXPECT_EQ(Count(host, "VBL1"), "0");
    // The self-join counts rows refunded by another row of equal amount. Exactly one such pair
    // means the 300 charge was reversed once.
    EXPECT_EQ(Count(host, "Core_PosTransactions a JOIN Core_PosTransactions b "
                          "ON b.RefundOf = a.TransId WHERE a.Amount = b.Amount"),
              "1")
        << "the payment and its reversal";
}

TEST(DepositBill, ReceiptPrintModes) {
    PatientHost host;
    // Emptying FAA1 leaves batch 901 as the only source of receipt numbers, which is why the bill
    // offers YJ000001.
    host.Exec("DELETE FROM FAA1");
    host.Exec("INSERT INTO FAA1 (FAA01, AAK01, FAA02, FAA03, FAA04, FAA05, FAA06, FAA07, FAA08, "
              "FAA11, BCE01) VALUES (901, 3, 'YJ', 1, 100, 1, 6, 1, 1, 0, 1)");
    // Mode 2 asks before each save whether to print.
    SetParameter(host, 104, "2");  // 选择是否打印
    WithBill(host, [&](Bill& bill) {
        ASSERT_EQ(bill.PrintMode(), 2);
        EXPECT_EQ(bill.cde_BillNo->Text(), "YJ000001");
        // 否: recorded, not printed, and the number stays for the next deposit.
        Collect(host, bill, "100", "现金");
        host.ui.ExpectMessage("是否打印单据？", ui::mr::No);
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*bill.btn_OK);
        // An empty VBL03 means the entry was saved without a receipt number.
        EXPECT_EQ(Count(host, "VBL1 WHERE IFNULL(VBL03, '') = ''"), "1");
        EXPECT_EQ(Count(host, "FAB1"), "0");
        EXPECT_EQ(bill.cde_BillNo->Text(), "YJ000001");
        // 是: the receipt takes the number, and the next one is offered.
        Collect(host, bill, "200", "现金");
        host.ui.ExpectMessage("是否打印单据？", ui::mr::Yes);
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*bill.btn_OK);
        // The printed deposit takes YJ000001, the number the unprinted one left unused.
        EXPECT_EQ(host.Value("SELECT VBL03 FROM VBL1 WHERE VBL13 = 200"), "YJ000001");
        EXPECT_EQ(bill.cde_BillNo->Text(), "YJ000002");
    });

    // Without a receipt number while receipts are printed the bill refuses to save.
    host.Exec("UPDATE FAA1 SET FAA07 = 0, FAA05 = 101");
    WithBill(host, [&](Bill& bill) {
        Collect(host, bill, "100", "现金");
        host.ui.ExpectMessage("票据号不能为空.");
        host.ui.Click(*bill.btn_OK);
    });
    // The two rows are from the first bill; the refused save adds none.
    EXPECT_EQ(Count(host, "VBL1"), "2");
}

// The host's command opens the bill for a stay with its own settings: the default method fixed,
// no receipts, and refunds only by the methods its report lists.
TEST(DepositBill, TheHostsCommandFixesTheMethodAndLimitsRefundsToItsList) {
    PatientHost host;
    AddPaymentMethods(host);
    // The report query now returns only the card method, so refunds of the cash entry are
    // forbidden.
    host.Exec("UPDATE Core_ReportQueries SET SQL = 'Select BBP02 From BBP1 Where BBP01 = 92' "
              "WHERE Code = 'QM.Clinical.HSYJK.02'");
    AddCashEntry(host);
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        Bill& bill = static_cast<Bill&>(form);
        EXPECT_EQ(bill.WorkFrom(), 1);
        EXPECT_EQ(bill.PrintMode(), 0);
        EXPECT_EQ(bill.lcb_PayStyle->Text(), "银行卡");
        EXPECT_FALSE(bill.lcb_PayStyle->Enabled());
        EXPECT_FALSE(bill.cde_BillNo->Enabled());
        host.ui.FocusRow(*bill.tv_YjRe, 0);
        host.ui.Click(*bill.mi_Refund);
        host.ui.ExpectMessage("确定要作废单据号：D7001", ui::mr::Ok);
        host.ui.ExpectMessage("保存失败.当前操作不能进行[现金]退预交款操作！");
        host.ui.Click(*bill.btn_OK);
        // A refused refund leaves the bill armed, so OK cannot turn the bill into a new
        // collection.
        EXPECT_TRUE(bill.RefundArmed()) << "still armed, never to be collected anew";
        host.ui.Click(*bill.btn_Cancel);
    });
    // Command 30401 takes CRLF-separated key=value pairs. It is expected to return 2, and any
    // other result prints the host's last error.
    EXPECT_EQ(host.Execute(30401, "VAA01=900001\r\nVAA07=800001\r\nDefBBP02=银行卡\r\n"
                                  "ForbidPayMents=1"),
              2)
        << host.LastError();
    // No VBL05 = 1 rows: the refused refund stored nothing.
    EXPECT_EQ(Count(host, "VBL1 WHERE VBL05 = 1"), "0");
}

// 查阅 shows one entry: no history, nothing to type, nothing to save.
TEST(DepositBill, ModifyShowsTheEntryAlone) {
    PatientHost host;
    AddPaymentMethods(host);
    AddCashEntry(host);
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        Bill& bill = static_cast<Bill&>(form);
        EXPECT_EQ(bill.PatientId, kZhangSan);
        EXPECT_EQ(bill.StayId, kStay);
        EXPECT_EQ(bill.cbe_Name->Text(), "张三");
        EXPECT_EQ(bill.cte_JinE->Text(), "100");
        EXPECT_FALSE(bill.gb_History->Visible());
        EXPECT_FALSE(bill.gb_Entry->Enabled());
        EXPECT_FALSE(bill.btn_OK->Visible());
        EXPECT_FALSE(bill.btn_Refundment->Visible());
        host.ui.Click(*bill.btn_Cancel);
    });
    // Opening by entry id is enough: the patient and stay shown come from entry 7001 itself.
    OpenDepositEntry("Modify", 7001);
}

TEST(DepositBill, AMemberCardFindsItsStayAndPaysFromItsBalanceOrStoresNothing) {
    // The reader section makes the card read as VIP0002, whose member record points at patient
    // 900002 with a balance of 500.00.
    PatientHost host(1, "[Reader]\nVBU_Card=VIP0002\n[Member VIP0002]\nPatientId=900002\n"
                        "Name=李四\nBalance=500.00\n");
    AddPaymentMethods(host);
    host.Exec("INSERT INTO BBP1 (BBP01, BBP02, ISDEF, AAO01, BBP09) VALUES (93, '会员卡', 0, '05', 0)");
    host.Exec("INSERT INTO BBQ1 (BBP01, BBQ02, BCE01) VALUES (93, '04', 0)");
    host.ctx->UserValues["RateMode"] = "1";
    SetParameter(host, 1, "0", 104006);  // 会员病人不允许交预交款: off
    WithBill(
        host,
        [&](Bill& bill) {
            ASSERT_TRUE(bill.btn_MemberCard->Visible());
            // The card replaces the stay the bill was opened for (800003) with 800002, the
            // member's stay.
            host.ui.Click(*bill.btn_MemberCard);
            EXPECT_EQ(bill.cbe_Name->Text(), "李四");
            EXPECT_EQ(bill.StayId, 800002);
            Collect(host, bill, "200", "会员卡");
            host.ui.ExpectMessage("操作成功.");
            host.ui.Click(*bill.btn_OK);
            // More than the card holds: the charge fails and nothing is recorded.
            Collect(host, bill, "600", "会员卡");
            // The 600 charge exceeds the 500 balance, and the final query shows that only the 200
            // deposit was stored for 800002.
            host.ui.Click(*bill.btn_OK);
        },
        kWangWu, 800003);
    EXPECT_EQ(host.Value("SELECT group_concat(VBL13 || VBL14) FROM VBL1 WHERE VAA07 = 800002"),
              "200会员卡");
}

// 清空信息 on: the caller's patient stays for the first deposit, and is cleared after it.
TEST(DepositBill, AutoClearKeepsTheCallersPatientForTheFirstDepositOnly) {
    PatientHost host;
    SetParameter(host, 124, "1");  // 预交款保存后自动清空病人信息
    WithBill(host, [&](Bill& bill) {
        EXPECT_EQ(bill.cbe_Name->Text(), "张三");
        Collect(host, bill, "100", "现金");
        host.ui.ExpectMessage("操作成功.");
        host.ui.Click(*bill.btn_OK);
        // The name is cleared after the first save, so the second save is refused with the
        // empty-patient message and only one row is stored.
        EXPECT_EQ(bill.cbe_Name->Text(), "");
        Collect(host, bill, "100", "现金");
        host.ui.ExpectMessage("病人不能为空.");
        host.ui.Click(*bill.btn_OK);
    });
    EXPECT_EQ(Count(host, "VBL1"), "1");
}

// A bill opened to refund one entry goes on taking deposits for the same stay in continuous
// mode, in the mode that belongs to none of the four.
TEST(DepositBill, AfterARefundTheSameWindowGoesOnCollectingForTheStay) {
    PatientHost host;
    AddPaymentMethods(host);
    AddCashEntry(host);
    host.ui.OnModalOnce("Tfrm_QMpatient_VALYj_Edit", [&](ui::Form& form) {
        Bill& bill = static_cast<Bill&>(form);
        // Opened with BackFee, the bill starts armed to refund entry 7001, before anything is
        // typed.
        ASSERT_TRUE(bill.RefundArmed());
        host.ui.ExpectMessage("确定要作废单据号：D7001", ui::mr::Ok);
        host.ui.Click(*bill.btn_OK);
        ASSERT_FALSE(bill.RefundArmed());
        for (const char* amount : {"300", "50"}) {
            Collect(host, bill, amount, "现金");
            host.ui.ExpectMessage("操作成功.");
            host.ui.Click(*bill.btn_OK);
        }
        // The text carries a trailing space and is compared exactly.
        EXPECT_EQ(bill.ModeText, "Append ");
        EXPECT_EQ(bill.cbe_Name->Text(), "张三");
        host.ui.ExpectMessage("当前数据处于编辑状态，确定退出不保存吗？", ui::mr::Yes);
        host.ui.Click(*bill.btn_Cancel);
    });
    OpenDepositEntry("BackFee", 7001);
    // Ordering by VBL01 inside the subquery fixes the order of group_concat. The expected "300 50"
    // omits the refunded 100, so after the refund it no longer has VBL05 = 0.
    EXPECT_EQ(host.Value("SELECT group_concat(VBL13, ' ') FROM (SELECT VBL13 FROM VBL1 "
                         "WHERE VAA07 = 800001 AND VBL05 = 0 ORDER BY VBL01)"),
              "300 50");
}

}  // namespace
}  // namespace qm::testing
