#pragma once
// The deposit bill (预交款单据, command 30401): takes one deposit for one stay, or refunds one
// deposit entry, and prints its receipt. Payments may go through the bank-card terminal or be
// charged to the patient's member card. Opened by the deposit list, by the admission windows
// after a registration and by the host.
//
// The work is split by subject: deposit_bill_design.cpp the controls, this class's .cpp
// creation, modes and patient choice, deposit_bill_saving.cpp collecting and printing,
// deposit_bill_refund.cpp refunds, deposit_bill_opening.cpp the openers.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/currency.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/panel.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

// The modes of the bill. After a refund saved in continuous mode the mode becomes
// kModeAfterRefund, which is none of the four: the window keeps its patient and skips what
// "Append" alone does.
inline constexpr const char* kModeAppend = "Append";
inline constexpr const char* kModeTransfer = "Transfer";
inline constexpr const char* kModeModify = "Modify";
inline constexpr const char* kModeBackFee = "BackFee";
inline constexpr const char* kModeAfterRefund = "Append ";

// Receipt print modes (parameter 104; the host passes IsPrint).
inline constexpr int32_t kPrintNone = 0;
inline constexpr int32_t kPrintAlways = 1;
inline constexpr int32_t kPrintAsk = 2;

class Tfrm_QMpatient_VALYj_Edit : public TDForm {
public:
    explicit Tfrm_QMpatient_VALYj_Edit(ui::Component* owner);
    ~Tfrm_QMpatient_VALYj_Edit() override;

    std::string ClassName() const override { return "Tfrm_QMpatient_VALYj_Edit"; }

    // Host command 30401: "name=value" lines VAA01, VAA07, WorkFrom, DefBBP02,
    // ForbidPayMents and IsPrint; the mode becomes "Transfer".
    void SetCommandParam(const std::string& text) override;

    // ---- Opening, set before the window shows
    std::string TableName = "VBL1";
    std::string ModeText = kModeAppend;
    int32_t EntryId = -1;   // VBL01 in "Modify" and "BackFee"
    int32_t PatientId = 0;  // VAA01
    int32_t StayId = 0;     // VAE01 of the stay (VAA07 of the entry)
    bool ShowSecondPatientButton = false;

    // ---- State the openers and tests read
    int32_t PrintMode() const { return print_mode_; }
    int32_t WorkFrom() const { return work_from_; }
    bool RefundArmed() const { return btn_Refundment->Down(); }
    int32_t LastEntryId() const { return last_entry_id_; }
    const std::string& LastDocumentNo() const { return last_document_no_; }
    int32_t PosTransactionId() const { return pos_trans_id_; }
    const std::string& CollectionMethod() const { return collection_method_; }
    const std::string& MemberCardMethod() const { return member_card_method_; }

    // ---- Commands
    void Save();             // 确定
    void PayByBankCard();    // 银行卡
    void FindByMemberCard(); // 会员卡
    void RefundFromHistory();  // the history's 退款

    // ---- Tables
    MemTable kbm_PatInfo{"kbm_PatInfo"};
    MemTable kbm_YjRe{"kbm_YjRe"};
    MemTable MyQuery{"MyQuery"};
    MemTable kbm_PayStyle{"kbm_PayStyle"};
    MemTable kbm_Bank{"kbm_Bank"};
    MemTable kbm_PatBill{"kbm_PatBill"};
    MemTable kbm_InfundPayMents{"kbm_InfundPayMents"};
    DataSource ds_PatInfo{"ds_PatInfo"}, ds_YjRe{"ds_YjRe"}, ds_MyQuery{"ds_MyQuery"},
        ds_PayStyle{"ds_PayStyle"}, ds_Bank{"ds_Bank"}, ds_PatBill{"ds_PatBill"};

    // ---- Controls
    ui::GroupBox* gb_PatInfo = nullptr;  // 病人信息
    ui::VerticalGrid* cvg_PatInfo = nullptr;
    ui::GroupBox* gb_Entry = nullptr;  // 交款信息
    ui::ButtonEdit* cbe_Name = nullptr;
    ui::TextEdit* cte_JinE = nullptr;
    ui::TextEdit* cte_Capital = nullptr;  // 大写
    ui::LookupComboBox* lcb_PayStyle = nullptr;
    ui::Label* lbl_Company = nullptr;
    ui::ButtonEdit* bde_com = nullptr;
    ui::Label* lbl_Bank = nullptr;
    ui::LookupComboBox* lcb_Bank = nullptr;
    ui::Label* lbl_Account = nullptr;
    ui::TextEdit* cte_Account = nullptr;
    ui::DateEdit* cde_Time = nullptr;
    ui::TextEdit* cte_Memo = nullptr;
    ui::ButtonEdit* cde_BillNo = nullptr;
    ui::LookupComboBox* cdl_Bill = nullptr;
    ui::Button* btn_Refundment = nullptr;  // 退
    ui::TextEdit* cte_Operator = nullptr;  // 收款员, hidden
    ui::GroupBox* gb_History = nullptr;    // 预交信息
    ui::Grid* cg_YjRe = nullptr;
    ui::GridTableView* tv_YjRe = nullptr;
    ui::PopupMenu* pm_History = nullptr;
    ui::MenuItem* mi_Refund = nullptr;
    ui::Button* btn_Bank = nullptr;
    ui::Button* btn_MemberCard = nullptr;
    ui::CheckBox* chk_IsCon = nullptr;
    ui::CheckBox* chk_AutoClearPatInfo = nullptr;
    ui::Button* btn_OK = nullptr;
    ui::Button* btn_Cancel = nullptr;

    // The receipt number check when the number editor is left; the focus goes back to it when
    // the check fails.
    void cde_BillNoExit();

protected:
    void LoadDesign() override;
    void ProgramChanged() override;
    void FormShown() override;
    bool CloseQuery() override;

private:
    // Creation and modes.
    void CreateControls();
    void ReadSettings();
    void ChooseSpecialMethods();
    void SetUpMode(bool rerun);
    void SetUpAppend(bool rerun);
    void SetUpTransfer(bool rerun);
    void SetUpEntryOf(bool refund);
    void FirstShowing();
    void LoadPatientStatement(int32_t script_no);
    void LoadPatient();
    void LoadHistory();
    void LoadBills();
    void NewEntryRow();
    void ApplyDefaultPayment();
    void ApplyPaymentLayout();
    void PaymentChanged();
    void ShowPatientName();
    void EnableEntry(bool enabled);
    bool AutoClearOn() const;

    // Patient choice.
    void PickPatient();
    void PickOutpatient();
    void PickCompany();
    void NameKeyDown(ui::Key& key);
    void PatientChosen(int32_t patient, int32_t stay, int32_t script_no, bool reload_bills);

    // Receipt numbers.
    void TakeCurrentBillNo();
    void BillNoEllipsis();
    void ChooseBatch();
    void CheckBillNo();

    // Saving.
    enum class Payment { NotAsked, Paid, Refused };
    void CheckEntry();
    bool ChargeMemberCard();
    Payment BankCardPayment();
    bool CollectAndRecord();
    int32_t RunEntryProcedure();
    // Reverses a terminal payment whose entry was not recorded; the text tells how it went.
    std::string ReverseUnrecordedPayment();
    void PrintReceipt();
    void ContinueAfterSave();
    void CapitalText();
    Currency Amount() const;

    // Refunds.
    void ArmRefund(int32_t entry_id);
    void BillChosen();
    void Refund();
    bool RefundOnTerminal(int32_t entry);
    void RecordRefund(int32_t entry);
    void FinishRefund();
    void HistoryRowChanged();

    // Helpers.
    bool IsMode(const char* mode) const { return ModeText == mode; }
    std::optional<std::string> PaymentCode(const std::string& method);
    std::string PaymentText() const;
    int32_t PatInfoInteger(const char* field) const;
    std::string PatInfoText(const char* field) const;

    int32_t work_from_ = 0;
    std::string default_payment_;
    bool payment_fixed_ = false;
    bool fixed_during_refund_ = false;
    int32_t print_mode_ = -10;
    bool batch_choice_ = false;
    bool ellipsis_cancels_ = false;
    bool focus_name_after_save_ = false;
    bool auto_bank_ = false;
    bool member_card_shown_ = false;
    std::string collection_method_;
    std::string member_card_method_;
    int32_t report_format_ = 0;
    int32_t pos_trans_id_ = 0;
    // A terminal refund made for an entry whose refund is not recorded yet: recording again
    // must not refund the card twice.
    int32_t pos_refund_entry_ = 0;
    int32_t batch_check_at_print_ = 0;  // FAA11 of the current receipt batch
    int32_t last_entry_id_ = 0;
    std::string last_document_no_;
    bool printed_ = false;
    bool refund_right_ = false;
    bool auto_clear_ = false;
    bool setting_up_ = false;
    bool arming_ = false;
    bool saving_ = false;
    bool shown_once_ = false;
    std::string patient_statement_;
};

}  // namespace qm
