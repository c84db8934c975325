// Refunding a deposit entry: arming the refund by document or from the history, the terminal
// refund of a card payment, the procedure that records the refund, and the way back to taking
// deposits.
//
// A card refund made on the terminal is remembered for its entry until the refund is recorded,
// so that recording again after a failure never refunds the card twice.

#include <memory>

#include "api/components.h"
#include "data/TCommonPOS.h"
#include "data/TCoreDM.h"
#include "data/TQMInvoice.h"
#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "deposit/deposit_bill_scripts.h"
#include "frame/QMUserInfo.h"
#include "platform/db/query.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "ui/MsgBox.h"

namespace qm {

// Reloads MyQuery through the entry script before the id is checked, so an id of zero or less
// still reloads MyQuery but arms nothing. Otherwise it locks the entry editors, holds the refund
// button down, moves the history to the entry when the history has rows, and focuses the payment
// method unless the mode is modify or the selector is disabled.
void Tfrm_QMpatient_VALYj_Edit::ArmRefund(int32_t entry_id) {
    TCoreDM& dm = CoreDM();
    dm.OpenSQLToTable(MyQuery, dm.FormatScript(kEntryScript, {Variant(entry_id)}), false, true);
    if (entry_id <= 0) return;
    EnableEntry(false);
    btn_Refundment->SetToggle(true);
    btn_Refundment->SetDown(true);
    if (HasRecords(kbm_YjRe)) kbm_YjRe.Locate("VBL01", Variant(entry_id));
    if (!IsMode(kModeModify) && lcb_PayStyle->Enabled()) FocusControl(lcb_PayStyle);
}

// arming_ is set while code writes the bill selector itself (RefundFromHistory, FinishRefund), so
// those writes neither arm a second time nor try to arm on a cleared value.
void Tfrm_QMpatient_VALYj_Edit::BillChosen() {
    if (arming_) return;
    const Variant chosen = cdl_Bill->EditValue();
    if (chosen.IsNull()) return;
    ArmRefund(IntegerOfText(chosen.AsText()));
}

void Tfrm_QMpatient_VALYj_Edit::HistoryRowChanged() {
    // A history row can be refunded only when both its VBL05 and VAK01 are 0, and the menu item
    // also needs refund_right_.
    const bool refundable = HasRecords(kbm_YjRe) && CurrentInteger(kbm_YjRe, "VBL05") == 0 &&
                            CurrentInteger(kbm_YjRe, "VAK01") == 0;
    mi_Refund->SetEnabled(refundable && refund_right_);
}

void Tfrm_QMpatient_VALYj_Edit::RefundFromHistory() {
    // The check is run again because the current history row may have changed since the menu item
    // was last enabled.
    HistoryRowChanged();
    if (!mi_Refund->Enabled()) return;
    const int32_t entry = CurrentInteger(kbm_YjRe, "VBL01");
    arming_ = true;
    cdl_Bill->SetEditValue(Variant(entry));
    arming_ = false;
    ArmRefund(entry);
    EnableEntry(false);
}

void Tfrm_QMpatient_VALYj_Edit::Refund() {
    // A transaction id left from an earlier collection must not be sent along with this refund.
    pos_trans_id_ = 0;
    lcb_PayStyle->SetEnabled(!fixed_during_refund_);
    btn_Refundment->SetToggle(false);
    const Variant chosen = cdl_Bill->EditValue();
    if (chosen.IsNull() || Trim(cdl_Bill->Text()).empty()) return;
    const int32_t entry = IntegerOfText(chosen.AsText());
    // Cancelling the confirmation records nothing and lets FinishRefund clear the chosen bill and
    // reload the window.
    if (MsgBox("确定要作废单据号：" + cdl_Bill->Text(), "提示",
               ui::mb::OkCancel | ui::mb::IconQuestion) != ui::mr::Ok) {
        FinishRefund();
        return;
    }
    bool recorded = false;
    try {
        const std::string method = PaymentText();
        // When work_from_ is nonzero, only methods listed in kbm_InfundPayMents may be refunded;
        // if that table is closed, every method is refused.
        if (work_from_ != 0 &&
            !(kbm_InfundPayMents.Active() && kbm_InfundPayMents.Locate("BBP02", Variant(method))))
            throw Error("当前操作不能进行[" + method + "]退预交款操作！");
        if (HasRecords(kbm_YjRe)) kbm_YjRe.Locate("VBL01", Variant(entry));
        // A failed terminal refund leaves the refund armed with the button down, records nothing
        // and skips FinishRefund.
        if (!RefundOnTerminal(entry)) {
            btn_Refundment->SetToggle(true);
            btn_Refundment->SetDown(true);
            return;
        }
        RecordRefund(entry);
        recorded = true;
        // This is cleared only after the procedure succeeds. If RecordRefund throws, the entry
        // stays remembered and a retry goes straight to recording.
        pos_refund_entry_ = 0;
        Invoice().Print(true, kInvoicePrintRefund, StayId, entry, 2, 0, 0, "", last_document_no_,
                        "");
    } catch (const std::exception& e) {
        MsgBox(std::string("保存失败.") + e.what(), "提示", ui::mb::IconError);
        // Once the refund is recorded, a later failure such as printing still falls through to
        // FinishRefund, because the entry is already refunded.
        if (!recorded) {
            // Still armed: the desk may try again or cancel, but never collect this entry anew.
            btn_Refundment->SetToggle(true);
            btn_Refundment->SetDown(true);
            return;
        }
    }
    FinishRefund();
}

// True when the refund may be recorded: no card refund was needed, it was made now, or it was
// made before for this entry.
bool Tfrm_QMpatient_VALYj_Edit::RefundOnTerminal(int32_t entry) {
    // Example: entry 57 is refunded on the terminal and RecordRefund then throws. The next Refund
    // for 57 returns true here and records it without touching the card again.
    if (pos_refund_entry_ == entry) return true;
    // No terminal refund is needed when there is no history row, VBL15 is not "02", FAF01 is below
    // 1, the terminal is not ready, or the amount editor holds no positive amount.
    if (!HasRecords(kbm_YjRe) || CurrentText(kbm_YjRe, "VBL15") != "02" ||
        CurrentInteger(kbm_YjRe, "FAF01") < 1 || !CommonPOS().Ready() || Amount() <= Currency())
        return true;
    TCoreDM& dm = CoreDM();
    const int32_t payment =
        dm.QueryInteger(dm.FormatScript(kPaymentTransScript, {Variant(entry)}), "FAF01");
    Currency amount = kbm_YjRe.FieldByName("VBL13").Value().AsCurrency();
    // Starts as the row's FAF01; the terminal call may replace it, and the result is kept in
    // pos_trans_id_.
    int32_t trans_id = CurrentInteger(kbm_YjRe, "FAF01");
    std::string trans_list;
    if (!CommonPOS().Refund(CurrentInteger(kbm_YjRe, "VAA01"), CurrentInteger(kbm_YjRe, "VAA07"),
                            2, payment, amount, "退预交款", trans_id, trans_list))
        return false;
    pos_trans_id_ = trans_id;
    pos_refund_entry_ = entry;
    // The refunded amount is written back to VBL13 only when MyQuery can be edited; an empty
    // MyQuery stays in browse and is skipped.
    if (MyQuery.State() == DataSetState::Browse && !MyQuery.IsEmpty()) MyQuery.Edit();
    if (MyQuery.State() != DataSetState::Browse)
        MyQuery.FieldByName("VBL13").SetValue(Variant(amount));
    return true;
}

void Tfrm_QMpatient_VALYj_Edit::RecordRefund(int32_t entry) {
    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(true);
    // The entry id is written into the batch as @VBL01. The employee, the payment method text and
    // the method's code are sent as parameters, and a method without a code sends an empty string.
    query->SetSQL("Declare @VBL01 int \r\nSet @VBL01 =" + std::to_string(entry) +
                  "\r\n Exec QMPatient_PrePay_Delete @VBL01 out ,:EmpId,:VBM03,:VBL14,:VBL15,"
                  ":EmpNo,:EmpName \r\nSelect @VBL01 as VBL01A \r\n");
    const std::string method = PaymentText();
    const std::optional<std::string> code = PaymentCode(method);
    query->ParamByName("EmpId").SetValue(Variant(QMUserInfo::Empid()));
    query->ParamByName("VBM03").SetValue(Variant(2));
    query->ParamByName("VBL14").SetValue(Variant(method));
    query->ParamByName("VBL14").SetSize(32);
    query->ParamByName("VBL15").SetValue(Variant(code ? *code : std::string()));
    query->ParamByName("EmpNo").SetValue(Variant(QMUserInfo::EmpNo()));
    query->ParamByName("EmpNo").SetSize(20);
    query->ParamByName("EmpName").SetValue(Variant(QMUserInfo::EmpName()));
    query->ParamByName("EmpName").SetSize(20);
    dm.ExecuteQuery(*query, true, 0, "", true, true);
}

void Tfrm_QMpatient_VALYj_Edit::FinishRefund() {
    // arming_ keeps BillChosen from reacting to the cleared selector.
    arming_ = true;
    cdl_Bill->SetEditValue(Variant());
    arming_ = false;
    // The button is down only when the refund is still armed. Otherwise the window goes back to
    // taking deposits, with a new row and the default payment.
    if (!btn_Refundment->Down()) {
        EnableEntry(true);
        NewEntryRow();
        ApplyDefaultPayment();
        FocusControl(cte_JinE);
    }
    LoadBills();
    btn_Refundment->SetToggle(false);
    // A new receipt number is taken only when receipts are printed.
    if (print_mode_ > 0) TakeCurrentBillNo();
    LoadPatient();
    LoadHistory();
}

}  // namespace qm
