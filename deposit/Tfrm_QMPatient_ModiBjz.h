#pragma once
// 调整报警值 (command 30502): one stay's alarm value, credit limit, guarantor with the amount
// guaranteed and limit on total charges, beside its deposits and charges, and the change of
// them recorded with who made it. Opened by the admission list and by the host.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/text/currency.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_QMPatient_ModiBjz : public TDForm {
public:
    explicit Tfrm_QMPatient_ModiBjz(ui::Component* owner);
    ~Tfrm_QMPatient_ModiBjz() override;

    std::string ClassName() const override { return "Tfrm_QMPatient_ModiBjz"; }

    // Host command 30502: "name=value" lines VAA01 and VAA07 (0 when absent).
    void SetCommandParam(const std::string& text) override;

    // ---- Opening, set before the window shows
    int32_t PatientId = 0;  // VAA01
    int32_t StayId = 0;     // VAE01 of the stay

    // ---- State the tests read
    Currency DepositTotal() const { return deposit_total_; }
    int32_t CategoryFlag() const { return category_flag_; }
    double InsuranceCoefficient() const { return coefficient_; }
    bool VerifiesGuarantor() const { return verify_guarantor_; }
    // The id of the change recorded by the last OK; 0 when nothing was recorded.
    int32_t RecordedChange() const { return recorded_change_; }

    // ---- Commands
    void Ok();      // 确定(F5)
    void Cancel();  // 取消(F6)
    // The guarantor row's buttons: the staff picker (also Enter) and clearing.
    void PickGuarantor();
    void ClearGuarantor();

    // ---- Controls
    ui::VerticalGrid* cvg_Bjz = nullptr;
    ui::VerticalGridRow* cat_Member = nullptr;  // 会员信息
    ui::VerticalGridRow* col_VCB04 = nullptr;
    ui::VerticalGridRow* col_VBU14 = nullptr;
    ui::VerticalGridRow* cat_Old = nullptr;  // 原报警值
    ui::VerticalGridRow* col_VBM05 = nullptr;
    ui::VerticalGridRow* col_BEP05 = nullptr;
    ui::VerticalGridRow* col_BEP06 = nullptr;
    ui::VerticalGridRow* col_VBM04 = nullptr;
    ui::VerticalGridRow* col_VAA53 = nullptr;
    ui::VerticalGridRow* col_VAA54 = nullptr;
    ui::VerticalGridRow* col_BEP07 = nullptr;
    ui::VerticalGridRow* cat_New = nullptr;  // 新报警值
    ui::VerticalGridRow* col_BEP05B = nullptr;
    ui::VerticalGridRow* col_BEP06B = nullptr;
    ui::VerticalGridRow* col_CE = nullptr;  // 差额
    ui::VerticalGridRow* col_VAA53B = nullptr;
    ui::VerticalGridRow* col_VAA54B = nullptr;
    ui::VerticalGridRow* col_BEP07B = nullptr;
    ui::VerticalGridRow* col_Memo = nullptr;
    ui::Button* btn_OK = nullptr;
    ui::Button* btn_Cancel = nullptr;

protected:
    void LoadDesign() override;
    void FormShown() override;
    void ValidateOK(bool& allow) override;
    void DoClose(ui::CloseAction& action) override;

private:
    void CreateControls();
    void Load();
    void ApplyRights();
    void ReadSettings();
    void RowLeft(ui::VerticalGridRow* row);
    void GuarantorChanged();
    void ValidateGuarantee(ui::ValidateArgs& args);
    Currency CreditOfGuarantee(Currency amount);
    void EndGuarantorEditing();
    bool AnswersCreditQuestion();
    void Record();

    Variant Value(const ui::VerticalGridRow* row) const;
    std::string Text(const ui::VerticalGridRow* row) const;
    // The row as money: empty is 0; a text that is no number is refused with the row's caption.
    Currency Money(const ui::VerticalGridRow* row) const;
    void SetMoney(ui::VerticalGridRow* row, Currency value);

    Currency deposit_total_;
    std::string category_name_ = "''";  // BDP02 as an SQL literal
    int32_t category_flag_ = 0;         // BDP07
    double coefficient_ = 1;
    bool verify_guarantor_ = false;
    bool recording_ = false;
    int32_t recorded_change_ = 0;
};

}  // namespace qm
