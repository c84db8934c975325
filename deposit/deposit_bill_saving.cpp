// Collecting a deposit: the checks, the member-card and bank-card payments, the one procedure
// that records the entry, the receipt and its numbers, and continuous entry.
//
// Money taken on the terminal and an entry recorded go together: a payment whose entry cannot
// be recorded is reversed at once, and when even the reversal fails the payment stays with the
// window so that the next 确定 records the entry for it instead of charging the card again.

#include <cstdio>
#include <memory>
#include <optional>

#include "api/components.h"
#include "data/CardPay.h"
#include "data/TCommonPOS.h"
#include "data/TCoreDM.h"
#include "data/TQMInvoice.h"
#include "data/host_component.h"
#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "deposit/deposit_bill_scripts.h"
#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/memtable/current_record.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "platform/text/variant.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// The log level that RunEntryProcedure passes to LogQuery for the entry batch.
constexpr int kEntryLogLevel = 14;
// The largest deposit a desk takes in one entry.
constexpr Currency kLargestDeposit = Currency::FromScaled(99'999'999'99LL * (Currency::kScale / 100));

// RunEntryProcedure joins these lines with CRLF into one batch. The procedure returns the new id
// in @VBL01, which is selected as PriKey and read back.
constexpr const char* kEntryLines[] = {
    "Declare @VBL01 int ",
    "Exec QMPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,",
    ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,",
    ":BCE03,:FAA01 , :FAF01 , :VBU01",
    "Select @VBL01 as PriKey ",
};

// The button stays disabled while the save runs, whichever way it ends.
class OkButtonGuard {
public:
    OkButtonGuard(ui::Button& button, bool& saving) : button_(button), saving_(saving) {
        button_.SetEnabled(false);
        saving_ = true;
    }
    // Runs on every way out of Save, including early returns and exceptions. Copying is deleted so
    // that only one guard restores the button.
    ~OkButtonGuard() {
        button_.SetEnabled(true);
        saving_ = false;
    }
    OkButtonGuard(const OkButtonGuard&) = delete;
    OkButtonGuard& operator=(const OkButtonGuard&) = delete;

private:
    ui::Button& button_;
    bool& saving_;
};

std::string DateDigits(DateTime day) {
    const DateParts p = day.Parts();
    char text[16];
    // Gives eight digits, year then month then day, zero-padded.
    std::snprintf(text, sizeof text, "%04d%02d%02d", p.year, p.month, p.day);
    return text;
}

void EditCurrent(MemTable& table) {
    // Tables that are empty or already editing or inserting are left as they are, so callers check
    // State() before writing fields.
    if (table.State() == DataSetState::Browse && !table.IsEmpty()) table.Edit();
}

}  // namespace

Currency Tfrm_QMpatient_VALYj_Edit::Amount() const {
    const std::string text(Trim(cte_JinE->Text()));
    // Blank or unparsable text counts as zero, so callers compare with Currency() to detect that
    // no amount was entered.
    if (text.empty()) return Currency();
    return Currency::TryParse(text).value_or(Currency());
}

void Tfrm_QMpatient_VALYj_Edit::CapitalText() {
    const std::string text(Trim(cte_JinE->Text()));
    // For blank or unparsable text the capital editor keeps its previous value.
    if (text.empty()) return;
    const std::optional<Currency> amount = Currency::TryParse(text);
    if (!amount) return;
    cte_Capital->SetEditValue(Variant(QmApplication().FormatMoneyText(2, *amount)));
}

// ---- Receipt numbers

void Tfrm_QMpatient_VALYj_Edit::TakeCurrentBillNo() {
    const std::string number = Invoice().CurrentBillNo(kDepositReceipts);
    EditCurrent(MyQuery);
    // The number reaches VBL03 only when MyQuery could be put into edit or insert.
    if (MyQuery.State() != DataSetState::Browse) MyQuery.FieldByName("VBL03").SetAsString(number);
}

void Tfrm_QMpatient_VALYj_Edit::CheckBillNo() {
    Invoice().CheckBillNo(kDepositReceipts, std::string(Trim(cde_BillNo->Text())));
}

void Tfrm_QMpatient_VALYj_Edit::cde_BillNoExit() {
    try {
        // Any error from the invoice check is shown, and focus goes back to the number editor.
        CheckBillNo();
    } catch (const std::exception& e) {
        MsgBox(e.what(), "提示", ui::mb::IconError);
        FocusControl(cde_BillNo);
    }
}

void Tfrm_QMpatient_VALYj_Edit::BillNoEllipsis() {
    if (print_mode_ == kPrintNone) return;
    // The typed number is cancelled first, and a fresh number is taken only if the cancel
    // succeeded.
    if (ellipsis_cancels_) {
        if (Invoice().Cancel(true, kDepositReceipts, std::string(Trim(cde_BillNo->Text()))))
            TakeCurrentBillNo();
        return;
    }
    TakeCurrentBillNo();
}

void Tfrm_QMpatient_VALYj_Edit::ChooseBatch() {
    if (print_mode_ == kPrintNone) return;
    try {
        ComPtr<IQMExtention> rate = GetHostComponent("QM.Rate");
        std::string text = "AAK01=" + std::to_string(kDepositReceipts) + "\r\n";
        int32_t result = 0;
        // The text names the deposit receipt kind. A result of 1 reloads the receipt number, and
        // any failure is shown rather than raised.
        CheckHostCall(rate->Execute(kRateChooseBatch, 0, text, result), rate.Get());
        if (result == 1) TakeCurrentBillNo();
    } catch (const std::exception& e) {
        MsgBox(std::string("调用失败.") + e.what(), "提示", ui::mb::IconError);
    }
}

// ---- Saving

void Tfrm_QMpatient_VALYj_Edit::CheckEntry() {
    // Focuses the editor at fault and then throws, so the checks stop at the first failure in the
    // order bill number, patient, amount, method.
    auto refuse = [this](ui::WinControl* editor, const char* text) {
        FocusControl(editor);
        throw Error(text);
    };
    // A bill number is required only when receipts are printed and no refund is armed.
    if (print_mode_ > 0 && !RefundArmed() && Trim(cde_BillNo->Text()).empty())
        refuse(cde_BillNo, "票据号不能为空.");
    if (Trim(cbe_Name->Text()).empty() || PatientId == 0) refuse(cbe_Name, "病人不能为空.");
    const std::string amount(Trim(cte_JinE->Text()));
    if (amount.empty()) refuse(cte_JinE, "请输入预交金额.");
    if (Trim(lcb_PayStyle->Text()).empty()) refuse(lcb_PayStyle, "支付方式不能为空.");
    // A refund needs only a non-empty amount; its value is not checked.
    if (RefundArmed()) return;
    // What the amount editor lets through may still be no amount, or none a desk takes.
    const std::optional<Currency> value = Currency::TryParse(amount);
    // Any remainder means the amount is finer than hundredths.
    if (!value || (value->Scaled() % (Currency::kScale / 100)) != 0)
        refuse(cte_JinE, "预交金额格式不正确.");
    if (*value <= Currency()) refuse(cte_JinE, "预交金额必须大于0.");
    if (*value > kLargestDeposit) refuse(cte_JinE, "预交金额超出允许范围.");
}

bool Tfrm_QMpatient_VALYj_Edit::ChargeMemberCard() {
    if (RefundArmed()) return true;
    const Currency amount = Amount();
    // Any of these conditions lets the save go on without a member-card charge. Otherwise
    // CardPay's result decides, and Save stops without a message when it returns false.
    if (PatInfoInteger("VBU01") < 1 || amount <= Currency() || member_card_method_.empty() ||
        PaymentText() != member_card_method_)
        return true;
    Currency trans_amount = amount;
    int32_t trans_id = 0;
    std::string trans_list;
    return CardPay(nullptr, 9, PatientId, StayId, 2, trans_amount, "住院预交款收取",
                   PatInfoText("VAA04"), trans_id, trans_list, amount);
}

// The result is dropped; a refusal still clears VBL13 as described in BankCardPayment.
void Tfrm_QMpatient_VALYj_Edit::PayByBankCard() { BankCardPayment(); }

Tfrm_QMpatient_VALYj_Edit::Payment Tfrm_QMpatient_VALYj_Edit::BankCardPayment() {
    if (RefundArmed() || Trim(cbe_Name->Text()).empty() || !CommonPOS().Ready())
        return Payment::NotAsked;
    // This check comes before the method's code is looked at, so a missing collection method
    // refuses even a method that would not go to the terminal.
    if (collection_method_.empty()) throw Error("请设置托收类型的支付方式应用于预交款.");
    const std::optional<std::string> code = PaymentCode(PaymentText());
    // A method with no code still goes to the terminal, with a zero amount that the terminal may
    // fill; VBL14 then becomes the collection method.
    if (code && *code != "02") return Payment::NotAsked;
    // One payment per entry: a second would charge the card twice for one deposit.
    if (pos_trans_id_ > 0) throw Error("本笔预交款已经银行卡支付.");
    Currency amount = code ? Amount() : Currency();
    int32_t trans_id = 0;
    std::string trans_list;
    const bool paid = CommonPOS().Pay(PatInfoInteger("VAA01"), PatInfoInteger("VAE01"), 2, amount,
                                      "住院病人预交款", PatInfoText("VAA04"), trans_id, trans_list,
                                      amount, Currency());
    EditCurrent(MyQuery);
    if (!paid) {
        // On refusal, VBL13 is zeroed only when the chosen method is the collection method.
        if (PaymentText() == collection_method_ && MyQuery.State() != DataSetState::Browse)
            MyQuery.FieldByName("VBL13").SetValue(Variant(Currency()));
        return Payment::Refused;
    }
    // The id is held until the entry is recorded or the payment is reversed, and RunEntryProcedure
    // sends it as FAF01.
    if (pos_trans_id_ == 0) pos_trans_id_ = trans_id;
    if (MyQuery.State() != DataSetState::Browse) {
        if (!code) MyQuery.FieldByName("VBL14").SetAsString(collection_method_);
        MyQuery.FieldByName("VBL13").SetValue(Variant(amount));
    }
    return Payment::Paid;
}

void Tfrm_QMpatient_VALYj_Edit::Save() {
    // A second press while saving is ignored.
    if (!btn_OK->Enabled() || saving_) return;
    OkButtonGuard guard(*btn_OK, saving_);
    try {
        if (cte_JinE->Modified()) cte_JinE->ValidateEdit(true);
        CheckEntry();
        if (!ChargeMemberCard()) return;
        if (IsMode(kModeAppend)) {
            const std::string batch = Invoice().NamedValue("GetCurBillId");
            // FAA11 of the current batch decides when the bill number is checked. When it is 0,
            // the number is checked now; when it is 1, it is refreshed and checked only at print
            // time in PrintReceipt.
            batch_check_at_print_ = CoreDM().QueryInteger(
                CoreDM().FormatScript(kBatchScript, {Variant(IntegerOfText(batch))}), "FAA11");
            if (print_mode_ > 0 && !RefundArmed() && batch_check_at_print_ == 0) CheckBillNo();
        }
    } catch (const std::exception& e) {
        MsgBox(e.what(), "提示", ui::mb::IconError);
        return;
    }
    if (RefundArmed()) {
        Refund();
        return;
    }
    if (!CollectAndRecord()) return;
    ContinueAfterSave();
}

// Step by step, so that a failure after the entry is recorded never lets it be recorded again.
bool Tfrm_QMpatient_VALYj_Edit::CollectAndRecord() {
    bool recorded = false;
    try {
        // A payment that is already held, for example after a failed reversal, is reused and not
        // charged again.
        if (auto_bank_ && pos_trans_id_ == 0) {
            // A refused terminal payment stores nothing: the desk decides how to go on.
            if (BankCardPayment() == Payment::Refused) {
                MsgBox("银行卡支付失败，预交款没有保存.", "提示", ui::mb::IconInformation);
                return false;
            }
        }
        // A failing Post counts as not recorded, so the terminal payment is reversed.
        if (MyQuery.State() != DataSetState::Browse) MyQuery.Post();
        const int32_t id = RunEntryProcedure();
        // From here a failure in loading or printing does not reverse the card. The method still
        // returns true, so ContinueAfterSave runs.
        recorded = true;
        last_entry_id_ = id;
        pos_trans_id_ = 0;
        // An id of 0 means no PriKey came back; nothing is printed but success is still reported.
        if (id > 0) {
            LoadBills();
            if (print_mode_ == kPrintAlways ||
                (print_mode_ == kPrintAsk &&
                 MsgBox("是否打印单据？", "提示", ui::mb::YesNo | ui::mb::IconQuestion) ==
                     ui::mr::Yes))
                PrintReceipt();
        }
        MsgBox("操作成功.", "提示", ui::mb::IconInformation);
    } catch (const std::exception& e) {
        std::string text = std::string("操作失败.") + e.what();
        if (!recorded) text += ReverseUnrecordedPayment();
        MsgBox(text, "提示", ui::mb::IconInformation);
        if (!recorded) {
            // The row stays editable, and false keeps Save from moving on, so the desk can try
            // again.
            EditCurrent(MyQuery);
            return false;
        }
    }
    return true;
}

int32_t Tfrm_QMpatient_VALYj_Edit::RunEntryProcedure() {
    TCoreDM& dm = CoreDM();
    TQmApplication& app = QmApplication();
    const DateTime now = dm.ServerNow();
    // The document number is the eight day digits followed by the next VBL02 sequence value, so
    // sequence 37 ends the number in "37". It is stored before the batch runs, so it is set even
    // when the batch fails.
    const std::string document =
        DateDigits(now) + std::to_string(app.NextSequenceValue("VBL1", "VBL02", 1));
    last_document_no_ = document;

    std::unique_ptr<Query> query = dm.NewQuery(true);
    std::string text;
    for (const char* line : kEntryLines) text += std::string(line) + "\r\n";
    query->SetSQL(text);
    auto param = [&query](const char* name, const Variant& value, int size = 0) {
        Param& p = query->ParamByName(name);
        p.SetValue(value);
        if (size > 0) p.SetSize(size);
    };
    auto entry = [this](const char* field) { return MyQuery.FieldByName(field).Value(); };
    param("VBL02", Variant(document));
    param("VBL03", Variant(std::string()));
    param("VBL04", Variant(4));
    param("VBL05", Variant(0));
    param("VAA01", Variant(PatientId));
    param("VAA07", Variant(StayId));
    param("BCK01", Variant(QMUserInfo::DeptId()));
    param("BAQ03", entry("BAQ03"));
    param("BBO02", entry("BBO02"));
    param("VBL11", entry("VBL11"));
    param("VBL12", entry("VBL12"), 128);
    // Money stays exact on its way to the database.
    param("VBL13", Variant(MyQuery.FieldByName("VBL13").Value().IsNull()
                               ? Currency()
                               : MyQuery.FieldByName("VBL13").Value().AsCurrency()));
    param("VBL14", entry("VBL14"), 32);
    // VBL18 falls back to the server time when the entry has none, while VBL19 is always the
    // server time.
    param("VBL18", entry("VBL18").IsNull() ? Variant(now) : entry("VBL18"));
    param("VBL19", Variant(now));
    param("BCE01", Variant(QMUserInfo::Empid()));
    param("BCE02", Variant(QMUserInfo::EmpNo()), 20);
    param("BCE03", Variant(QMUserInfo::EmpName()), 20);
    param("FAA01", Variant(0));
    param("FAF01", Variant(pos_trans_id_));
    param("VBU01", Variant(PatInfoInteger("VBU01")));
    dm.LogQuery(*query, kEntryLogLevel, "");
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    const Variant* key = query->FindField("PriKey");
    // Returns 0 when the PriKey column is missing or null.
    return key && !key->IsNull() ? IntegerOfText(key->AsText()) : 0;
}

std::string Tfrm_QMpatient_VALYj_Edit::ReverseUnrecordedPayment() {
    // Returns the text to append to the failure message, empty when no payment is held.
    if (pos_trans_id_ <= 0) return {};
    Currency amount = Amount();
    // The terminal names the payment to reverse by its transaction id.
    int32_t reversal = pos_trans_id_;
    std::string trans_list;
    bool reversed = false;
    try {
        reversed = CommonPOS().Refund(PatientId, StayId, 2, pos_trans_id_, amount,
                                      "预交款保存失败冲正", reversal, trans_list);
    } catch (const std::exception&) {
        // A terminal exception counts as a failed reversal. pos_trans_id_ is then kept, so the
        // next 确定 records the entry with that transaction.
        reversed = false;
    }
    if (reversed) {
        pos_trans_id_ = 0;
        return "\n银行卡支付已冲正.";
    }
    return "\n银行卡支付冲正失败，请再次确定保存本笔预交款.";
}

void Tfrm_QMpatient_VALYj_Edit::PrintReceipt() {
    // With FAA11 equal to 1, the number was not checked in Save, so it is refreshed and checked
    // here.
    if (batch_check_at_print_ == 1) {
        TakeCurrentBillNo();
        CheckBillNo();
    }
    const std::string bill_no(Trim(cde_BillNo->Text()));
    if (Invoice().Print(true, kInvoicePrintCollection, StayId, last_entry_id_, 2, 0,
                        report_format_, bill_no, last_document_no_, ""))
        printed_ = true;
}

void Tfrm_QMpatient_VALYj_Edit::ContinueAfterSave() {
    const bool continuous =
        !chk_IsCon->EditValue().IsNull() && chk_IsCon->EditValue().AsBoolean();
    // Without continuous entry, the window closes with Ok.
    if (!continuous) {
        SetModalResult(ui::mr::Ok);
        return;
    }
    if (IsMode(kModeBackFee)) ModeText = kModeAfterRefund;
    const std::string used(Trim(cde_BillNo->Text()));
    SetUpMode(true);
    ApplyDefaultPayment();
    // A printed receipt moves on to the next number. An unprinted one puts the same number back
    // into the new row so that no number is skipped.
    if (print_mode_ > 0) {
        if (printed_) {
            TakeCurrentBillNo();
        } else {
            EditCurrent(MyQuery);
            MyQuery.FieldByName("VBL03").SetAsString(used);
        }
    }
    LoadHistory();
    FocusControl(focus_name_after_save_ ? static_cast<ui::WinControl*>(cbe_Name) : cte_JinE);
    printed_ = false;
}

bool Tfrm_QMpatient_VALYj_Edit::CloseQuery() {
    const bool editing = MyQuery.State() == DataSetState::Edit ||
                         MyQuery.State() == DataSetState::Insert;
    // Asks only while MyQuery is editing or inserting, the result is not Ok and the mode is not
    // modify; No keeps the window open, and otherwise the base class decides.
    if (editing && GetModalResult() != ui::mr::Ok && !IsMode(kModeModify) &&
        MsgBox("当前数据处于编辑状态，确定退出不保存吗？", ApplicationTitle(),
               ui::mb::YesNo | ui::mb::IconQuestion) == ui::mr::No)
        return false;
    return TDForm::CloseQuery();
}

}  // namespace qm
