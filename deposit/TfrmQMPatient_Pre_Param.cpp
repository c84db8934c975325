/*
 * Builds a settings dialog of check boxes and one three-choice radio group, fills it from user
 * parameters when shown, and stores it back on 确定. PreParamSettings ties each editor to its
 * programme number, parameter number and stored name. Both Showing and StoreSettings walk that one
 * list, so a new setting needs an editor made in LoadDesign and an entry in the list. A check
 * box's value is the text "1" or "0"; the radio group's value is the position of its choice.
 */
#include "deposit/TfrmQMPatient_Pre_Param.h"

#include <vector>

#include "data/TCoreDM.h"
#include "deposit/deposit_list_settings.h"
#include "frame/TQmApplication.h"
#include "platform/text/error.h"
#include "platform/text/variant.h"
#include "platform/toolkit/choice_properties.h"
#include "ui/MsgBox.h"

namespace qm {
namespace {

// One setting: its editor, where it is stored and under which name.
struct PreParamSetting {
    ui::Editor* editor;
    int32_t program_no;
    int32_t param_no;
    const char* name;
};

}  // namespace

// ---- Creation

void TfrmQMPatient_Pre_Param::LoadDesign() {
    SetCaption("参数设置");
    SetClientSize(400, 330);
    int top = 12;
    // Each call places its box 24 pixels below the previous control by advancing top, which is
    // captured by reference. Every box posts its value at once and starts unchecked.
    auto check = [this, &top](const char* name, const char* caption) {
        auto& box = ui::AddEditor<ui::CheckBox>(
            *this,
            {.name = name, .bounds = ui::Rect::FromSize(16, top, 370, 21), .caption = caption});
        // "1" for checked and "0" for unchecked are the texts that StoreSettings saves.
        box.Properties().SetValues(Variant("1"), Variant("0"));
        box.Properties().SetImmediatePost(true);
        box.SetEditValue(Variant("0"));
        top += 24;
        return &box;
    };
    chk_MemNoCharge = check("chk_MemNoCharge", "会员病人不允许交预交款");
    chk_Locate = check("chk_Locate", "预交款保存后光标定位姓名(否则定位金额)");
    chk_BackFee_Print = check("chk_BackFee_Print", "预交款退费时允许打单");
    crg_YjPrint =
        &ui::AddEditor<ui::RadioGroup>(*this, {.name = "crg_YjPrint",
                                               .bounds = ui::Rect::FromSize(16, top, 370, 42),
                                               .caption = "预交款票据"});
    crg_YjPrint->Properties().Items() = {
        {"不打印", Variant(0)}, {"自动打印", Variant(1)}, {"选择是否打印", Variant(2)}};
    crg_YjPrint->SetEditValue(Variant(0));
    // The radio group is 42 pixels high, so 48 leaves the same 6-pixel gap the check boxes get.
    top += 48;
    chk_AutoClearPatInfo = check("chk_AutoClearPatInfo", "预交款保存后自动清空病人信息");
    chk_ForbitMdPayments = check("chk_ForbitMdPayments", "退预交款时不允许改原支付方式");
    chk_AutoBank = check("chk_AutoBank", "预交款收取时自动调用银联结算");
    chk_CheckPeople = check("chk_CheckPeople", "退费时第三方密码验证(业务密码)");

    // With a client height of 330 the buttons sit at 330 - 42 + 9 = 297.
    const int button_top = ClientHeight() - 42 + 9;
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .bounds = ui::Rect::FromSize(230, button_top, 75, 25),
                                      .on_click = [this](ui::Control&) { Confirm(); }});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(315, button_top, 75, 25)});
    OnShow = [this](ui::Form&) { Showing(); };
}

// ---- Settings

namespace {

// In the order of saving.
std::vector<PreParamSetting> PreParamSettings(TfrmQMPatient_Pre_Param& w) {
    using namespace deposit_list;
    // Programme and parameter numbers come from deposit_list, except the literal 1, 115, 124, 125
    // and 127.
    return {
        {w.chk_MemNoCharge, kMemberProgram, 1, "会员病人不允许交预交款"},
        {w.chk_Locate, kDepositProgram, 115, "预交款保存后光标定位姓名(否则定位金额)"},
        {w.chk_BackFee_Print, kDepositProgram, kRefundPrintParameter, "预交款退费允许打单"},
        {w.crg_YjPrint, kDepositProgram, kPrintModeParameter, "预交款票据"},
        {w.chk_AutoClearPatInfo, kDepositProgram, 124, "预交款完成后自动清空病人信息"},
        {w.chk_ForbitMdPayments, kDepositProgram, 125, "退预交款时不允许改原支付方式"},
        {w.chk_AutoBank, kDepositProgram, 127, "预交款收取时自动调用银联结算"},
        {w.chk_CheckPeople, kDepositProgram, kRefundPasswordParameter,
         "退费时第三方密码验证(业务密码)"},
    };
}

}  // namespace

// ---- Showing

// A setting not stored, or stored as no number, reads as 0.
void TfrmQMPatient_Pre_Param::Showing() {
    TQmApplication& app = QmApplication();
    for (const PreParamSetting& s : PreParamSettings(*this)) {
        std::string text;
        app.ReadParameter(deposit_list::kProduct, s.program_no, s.param_no,
                          deposit_list::kUserScope, text);
        // IntegerOfText with default 0 turns a missing or non-numeric text into 0.
        const int32_t value = IntegerOfText(text, 0);
        // The radio group takes the stored number as its value, while a check box shows checked
        // only for exactly 1; a stored "2" shows unchecked.
        if (s.editor == crg_YjPrint)
            crg_YjPrint->SetEditValue(Variant(value));
        else
            s.editor->SetEditValue(Variant(value == 1 ? "1" : "0"));
    }
}

// ---- 确定

void TfrmQMPatient_Pre_Param::Confirm() {
    // Abort is rethrown so a silent abort passes through without a message; any other failure is
    // shown and the dialog stays open.
    try {
        StoreSettings();
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        // What was stored before the failing setting stays stored; the dialog stays open.
        MsgBox(e.what(), "提示", ui::mb::IconError);
        return;
    }
    MsgBox("操作成功.", "提示", ui::mb::IconInformation);
    SetModalResult(ui::mr::Ok);
}

void TfrmQMPatient_Pre_Param::StoreSettings() {
    // Validates the radio group's pending edit before its value is read below.
    crg_YjPrint->ValidateEdit(true);
    TCoreDM& dm = CoreDM();
    for (const PreParamSetting& s : PreParamSettings(*this)) {
        // A check stores its value text, the radio group the position of its choice.
        const std::string value =
            s.editor == crg_YjPrint
                ? std::to_string(crg_YjPrint->Properties().IndexOf(crg_YjPrint->EditValue()))
                : s.editor->EditValue().AsText();
        // Each setting is saved by its own call in list order; the name is passed twice, as the
        // parameter's name and its description.
        dm.SaveUserParameter(deposit_list::kProduct, s.program_no, s.param_no,
                             deposit_list::kUserScope, 0, s.name, value, s.name);
    }
}

}  // namespace qm
