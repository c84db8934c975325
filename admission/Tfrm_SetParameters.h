#pragma once
// The admission parameters (参数设置 of the admission list): the settings of the admission
// module on two pages, each a user parameter of product 100 and the module's program number
// (104004, the program of command 301). 确定 checks the inpatient-number length against the
// outpatient number and stores every setting in a fixed order; a store that fails ends the
// saving there and keeps the dialog open.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/memtable/memtable.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/panel.h"
#include "ui/TDForm.h"

namespace qm {

class Tfrm_SetParameters : public TDForm {
public:
    explicit Tfrm_SetParameters(ui::Component* owner) : TDForm(owner) {}

    std::string ClassName() const override { return "Tfrm_SetParameters"; }

    // ---- Tables
    MemTable kbm_Pub{"kbm_Pub"};  // one parameter row at a time (field Value)

    // ---- Controls
    ui::PageControl* pc_Parameters = nullptr;
    ui::TabSheet *ts_Page1 = nullptr, *ts_Page2 = nullptr;
    // 参数设置一
    ui::CheckBox* chk_CardFee = nullptr;          // 102 就诊卡费用以记账方式收取
    ui::RadioGroup* rg_FrontSheet = nullptr;      // 105 入院首页
    ui::CheckBox* chk_ManualNumber = nullptr;     // 107 允许手工输入住院号
    ui::CheckBox* chk_CursorRequired = nullptr;   // 108 入院登记时，光标经过必输项
    ui::GroupBox* gb_NumberRule = nullptr;        // 住院号生成规则
    ui::SpinEdit* se_NumberLength = nullptr;      // 109
    ui::TextEdit* edt_NumberPrefix = nullptr;     // 110
    ui::CheckBox* chk_CustomDiagnoses = nullptr;  // 112 只允许输入自定义诊断
    ui::GroupBox* gb_CreditRatio = nullptr;    // 医保病人信用额度比例系数, never shown
    ui::TextEdit* edt_CreditRatio = nullptr;   // 113
    ui::CheckBox* chk_BirthFromAge = nullptr;  // 114 根据年龄计算出生日期
    ui::CheckBox* chk_CertificateRequired = nullptr;  // 116 病人入院必须有住院证
    ui::CheckBox* chk_ObservationNumbers = nullptr;   // 117 门诊留观住院号独立
    ui::GroupBox* gb_ObservationRule = nullptr;       // 门诊留观住院号生成规则
    ui::SpinEdit* se_ObservationLength = nullptr;     // 118
    ui::TextEdit* edt_ObservationPrefix = nullptr;    // 119
    ui::CheckBox* chk_ObservationSettings = nullptr;  // 121 门诊留观界面参数单独设置
    ui::CheckBox* chk_ClassCredit = nullptr;  // 123 病人类别变动时自动计算信用额度
    // 参数设置二
    ui::CheckBox* chk_DepositPrompt = nullptr;  // 122 新增入院登记时提示交预交款
    ui::CheckBox* chk_GuarantorPassword = nullptr;  // 126 调整报警值时，输入担保人验证业务密码
    ui::CheckBox* chk_ManualObservationNumber = nullptr;  // 129 允许手工输入门诊留观住院号
    ui::CheckBox* chk_AddressDefaults = nullptr;  // 130 现住址默认值取病案设置默认值
    ui::CheckBox* chk_SaveCardPhoto = nullptr;  // 131 身份证刷卡时自动保存身份证照片

    // ---- Commands
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;

protected:
    void LoadDesign() override;

private:
    void CreatePageOne();
    void CreatePageTwo();
    ui::CheckBox& AddCheckBox(ui::WinControl& parent, const char* name, const char* caption,
                              int top);

    // Showing.
    void Showing();
    void LoadSettings();
    // The Value of the parameter's row (empty when null); nothing when there is no row.
    std::optional<std::string> LoadRow(int32_t program_no, int32_t param_no);
    // The parameter as ReadParameter answers it for the user, as an integer (0 when not one).
    int32_t ReadInteger(int32_t param_no);
    void ApplyObservationRule();

    // Leaving the prefix editors.
    bool FocusGoingToCancel() const;
    void NumberPrefixLeft();
    void ObservationPrefixLeft();

    // 确定.
    void Confirm();
    void CheckNumberLength();
    void StoreSettings();
    void FocusOnPage(ui::WinControl& control);
};

}  // namespace qm
