// The controls of the deposit bill: the patient panel, the entry group bound to the entry
// being made, the stay's deposit history with its colours and footers, and the buttons.

#include "deposit/Tfrm_QMpatient_VALYj_Edit.h"
#include "platform/toolkit/style.h"

namespace qm {
namespace {

constexpr int kWindowWidth = 720;
constexpr int kPatientTop = 8, kPatientHeight = 170;
constexpr int kEntryTop = 184, kEntryHeight = 168;
constexpr int kHistoryTop = 358, kHistoryHeight = 180;
constexpr int kButtonsHeight = 42;

// The label sits 4 pixels below its editor's top, which lines it up with a 21-pixel editor, and it
// is linked to that editor as its focus control.
ui::Label& AddLabel(ui::Form& form, ui::WinControl& parent, const std::string& name,
                    const char* caption, int left, int top, ui::WinControl* focus) {
    ui::Label& label = form.Create<ui::Label>(name);
    label.SetParent(&parent);
    label.SetCaption(caption);
    label.SetBounds(left, top + 4, 60, 13);
    label.SetFocusControl(focus);
    return label;
}

}  // namespace

void Tfrm_QMpatient_VALYj_Edit::CreateControls() {
    SetCaption("预交款单据");
    // The window is as tall as the history group's bottom plus the button strip and a margin: 358
    // + 180 + 42 + 6 = 586.
    SetClientSize(kWindowWidth, kHistoryTop + kHistoryHeight + kButtonsHeight + 6);

    // Each data source is bound to its table before any control that uses it is created.
    ds_PatInfo.SetDataSet(&kbm_PatInfo);
    ds_YjRe.SetDataSet(&kbm_YjRe);
    ds_MyQuery.SetDataSet(&MyQuery);
    ds_PayStyle.SetDataSet(&kbm_PayStyle);
    ds_Bank.SetDataSet(&kbm_Bank);
    ds_PatBill.SetDataSet(&kbm_PatBill);

    // ---- 病人信息: the patient's latest stay, read only.
    gb_PatInfo = &Create<ui::GroupBox>("gb_PatInfo");
    gb_PatInfo->SetParent(this);
    gb_PatInfo->SetCaption("病人信息");
    gb_PatInfo->SetBounds(8, kPatientTop, kWindowWidth - 16, kPatientHeight);
    cvg_PatInfo = &Create<ui::VerticalGrid>("cvg_PatInfo");
    cvg_PatInfo->SetParent(gb_PatInfo);
    cvg_PatInfo->SetBounds(8, 18, kWindowWidth - 32, kPatientHeight - 26);
    cvg_PatInfo->SetDataSource(&ds_PatInfo);
    struct InfoRow {
        const char* field;
        const char* caption;
    };
    static const InfoRow kInfoRows[] = {
        {"VAA04", "住院号"},   {"VAA02", "卡号"},     {"VBU14", "余额"},
        {"ABW02", "性别"},     {"vAA10", "年龄"},     {"BCQ04B", "床号"},
        {"ABC02", "费别"},     {"VAA33", "家庭住址"}, {"BCK03", "住院科室"},
        {"", "未审费用"},      {"VBM04", "预交金额"}, {"VBM05", "未结费用"},
        {"yjye", "预交余额"},  {"VAA53", "担保人"},   {"VAA54", "担保金额"},
        {"VAA55", "临时担保"}, {"BDP02", "病人类别"},
    };
    // The 未审费用 row has no field, so it is named row_Unchecked and shows no data. The VAA55 row is
    // a check box whose checked value is 1 and unchecked value is 0.
    for (const InfoRow& r : kInfoRows) {
        const std::string field = r.field;
        const ui::RowDef def{.name = field.empty() ? "row_Unchecked" : "row_" + field,
                             .caption = r.caption,
                             .field = field,
                             .editing = false};
        if (field == "VAA55") {
            auto& row = cvg_PatInfo->AddEditorRow<ui::CheckBoxProperties>(def);
            static_cast<ui::CheckBoxProperties&>(row.Properties()).SetValues(Variant(1), Variant(0));
        } else {
            cvg_PatInfo->AddEditorRow(def);
        }
    }
    // The 住院证 rows are created under this category through their parent, so they show grouped
    // beneath it.
    ui::VerticalGridRow& certificate =
        cvg_PatInfo->AddCategory({.name = "cat_Certificate", .caption = "住院证"});
    static const InfoRow kCertificateRows[] = {
        {"VBN07", "联系人"}, {"VBN08", "联系电话"}, {"VBN09", "预交金"}};
    for (const InfoRow& r : kCertificateRows)
        cvg_PatInfo->AddEditorRow({.name = std::string("row_") + r.field,
                                   .caption = r.caption,
                                   .field = r.field,
                                   .parent = &certificate,
                                   .editing = false});
    // Editing is also switched off for the whole grid, on top of each row's own setting.
    cvg_PatInfo->OptionsData().editing = false;

    // ---- 交款信息: the entry being made (MyQuery's one row).
    gb_Entry = &Create<ui::GroupBox>("gb_Entry");
    gb_Entry->SetParent(this);
    gb_Entry->SetCaption("交款信息");
    gb_Entry->SetBounds(8, kEntryTop, kWindowWidth - 16, kEntryHeight);
    ui::GroupBox& entry = *gb_Entry;
    const int col1 = 70, col2 = 300, col3 = 530, w = 150;

    // The name box has no data source, so code fills its text. Its default ellipsis button comes
    // first and a hidden glyph button with the hint 门诊病人 comes second.
    cbe_Name = &ui::AddEditor<ui::ButtonEdit>(
        entry, {.name = "cbe_Name", .bounds = ui::Rect::FromSize(col1, 20, w, 21)});
    cbe_Name->Properties().AddButton({.kind = ui::ButtonKind::Ellipsis, .is_default = true});
    cbe_Name->Properties().AddButton({.kind = ui::ButtonKind::Glyph, .visible = false,
                                      .hint = "门诊病人"});
    AddLabel(*this, entry, "lbl_Name", "姓名", 10, 20, cbe_Name);

    // The amount is bound to VBL13 of MyQuery's row. The 大写 box beside it has no field and is read
    // only, so only code writes it.
    cte_JinE = &ui::AddEditor<ui::TextEdit>(entry, {.name = "cte_JinE",
                                                    .bounds = ui::Rect::FromSize(col2, 20, w, 21),
                                                    .data_source = &ds_MyQuery,
                                                    .field = "VBL13"});
    AddLabel(*this, entry, "lbl_JinE", "金额", col2 - 60, 20, cte_JinE);
    cte_Capital = &ui::AddEditor<ui::TextEdit>(
        entry,
        {.name = "cte_Capital", .bounds = ui::Rect::FromSize(col3, 20, w, 21), .read_only = true});
    AddLabel(*this, entry, "lbl_Capital", "大写", col3 - 60, 20, cte_Capital);

    lcb_PayStyle = &ui::AddEditor<ui::LookupComboBox>(
        entry, {.name = "lcb_PayStyle",
                .bounds = ui::Rect::FromSize(col1, 48, w, 21),
                .data_source = &ds_MyQuery,
                .field = "VBL14"});
    // The key and list fields are both BBP02, so VBL14 stores the shown method text itself. The
    // bank box below works the same way with BBO02.
    lcb_PayStyle->Properties().SetListSource(&ds_PayStyle);
    lcb_PayStyle->Properties().SetKeyFieldNames("BBP02");
    lcb_PayStyle->Properties().SetListFieldNames("BBP02");
    AddLabel(*this, entry, "lbl_PayStyle", "支付方式", 10, 48, lcb_PayStyle);

    bde_com = &ui::AddEditor<ui::ButtonEdit>(entry, {.name = "bde_com",
                                                     .bounds = ui::Rect::FromSize(col2, 48, w, 21),
                                                     .data_source = &ds_MyQuery,
                                                     .field = "BAQ03"});
    bde_com->Properties().AddButton({.kind = ui::ButtonKind::Ellipsis, .is_default = true});
    // Unlike most labels here, the company, bank and account labels are kept in members.
    lbl_Company = &AddLabel(*this, entry, "lbl_Company", "交款单位", col2 - 60, 48, bde_com);
    lcb_Bank = &ui::AddEditor<ui::LookupComboBox>(
        entry, {.name = "lcb_Bank",
                .bounds = ui::Rect::FromSize(col3, 48, w, 21),
                .data_source = &ds_MyQuery,
                .field = "BBO02"});
    lcb_Bank->Properties().SetListSource(&ds_Bank);
    lcb_Bank->Properties().SetKeyFieldNames("BBO02");
    lcb_Bank->Properties().SetListFieldNames("BBO02");
    lbl_Bank = &AddLabel(*this, entry, "lbl_Bank", "开户行", col3 - 60, 48, lcb_Bank);

    cte_Account = &ui::AddEditor<ui::TextEdit>(entry,
                                               {.name = "cte_Account",
                                                .bounds = ui::Rect::FromSize(col1, 76, w, 21),
                                                .data_source = &ds_MyQuery,
                                                .field = "VBL11"});
    lbl_Account = &AddLabel(*this, entry, "lbl_Account", "帐号", 10, 76, cte_Account);
    cde_Time = &ui::AddEditor<ui::DateEdit>(entry, {.name = "cde_Time",
                                                    .bounds = ui::Rect::FromSize(col2, 76, w, 21),
                                                    .data_source = &ds_MyQuery,
                                                    .field = "VBL18"});
    AddLabel(*this, entry, "lbl_Time", "收款时间", col2 - 60, 76, cde_Time);
    cte_Memo = &ui::AddEditor<ui::TextEdit>(entry, {.name = "cte_Memo",
                                                    .bounds = ui::Rect::FromSize(col3, 76, w, 21),
                                                    .data_source = &ds_MyQuery,
                                                    .field = "VBL12"});
    cte_Memo->Properties().SetMaxLength(128);
    AddLabel(*this, entry, "lbl_Memo", "摘要", col3 - 60, 76, cte_Memo);

    // The receipt number cannot be typed, only filled through its buttons: an ellipsis and a text
    // button captioned 共.
    cde_BillNo = &ui::AddEditor<ui::ButtonEdit>(entry,
                                                {.name = "cde_BillNo",
                                                 .bounds = ui::Rect::FromSize(col1, 104, w, 21),
                                                 .data_source = &ds_MyQuery,
                                                 .field = "VBL03",
                                                 .read_only = true});
    cde_BillNo->Properties().AddButton({.kind = ui::ButtonKind::Ellipsis});
    cde_BillNo->Properties().AddButton({.kind = ui::ButtonKind::Text, .caption = "共"});
    AddLabel(*this, entry, "lbl_BillNo", "票据号", 10, 104, cde_BillNo);
    // This box is not bound to the entry. Its value is the VBL01 key of a row in kbm_PatBill,
    // while the box shows that row's VBL02.
    cdl_Bill = &ui::AddEditor<ui::LookupComboBox>(
        entry, {.name = "cdl_Bill", .bounds = ui::Rect::FromSize(col2, 104, w, 21)});
    cdl_Bill->Properties().SetListSource(&ds_PatBill);
    cdl_Bill->Properties().SetKeyFieldNames("VBL01");
    cdl_Bill->Properties().SetListFieldNames("VBL02");
    AddLabel(*this, entry, "lbl_Bill", "单据号", col2 - 60, 104, cdl_Bill);
    // Clicking 退 calls Refund. The button's pressed state is what RefundArmed reports.
    btn_Refundment = &ui::Button::Add(
        entry, {.name = "btn_Refundment",
                .caption = "退",
                .bounds = ui::Rect::FromSize(col2 + w + 6, 104, 30, 21),
                .on_click = [this](ui::Control&) { Refund(); }});
    // The operator box and its label are created hidden. The box is still bound to BCE03 of the
    // entry.
    cte_Operator = &ui::AddEditor<ui::TextEdit>(entry, {.name = "cte_Operator",
                                                        .bounds = ui::Rect::FromSize(col3, 104, w, 21),
                                                        .data_source = &ds_MyQuery,
                                                        .field = "BCE03",
                                                        .visible = false,
                                                        .read_only = true});
    AddLabel(*this, entry, "lbl_Operator", "收款员:", col3 - 60, 104, cte_Operator)
        .SetVisible(false);

    // ---- 预交信息: the stay's deposit entries.
    gb_History = &Create<ui::GroupBox>("gb_History");
    gb_History->SetParent(this);
    gb_History->SetCaption("预交信息");
    gb_History->SetBounds(8, kHistoryTop, kWindowWidth - 16, kHistoryHeight);
    cg_YjRe = &Create<ui::Grid>("cg_YjRe");
    cg_YjRe->SetParent(gb_History);
    cg_YjRe->SetBounds(8, 18, kWindowWidth - 32, kHistoryHeight - 26);
    tv_YjRe = &cg_YjRe->CreateView("tv_YjRe");
    tv_YjRe->SetDataSource(&ds_YjRe);
    // The history view is read only: no editing, inserting, deleting or appending.
    tv_YjRe->OptionsData() = {
        .editing = false, .inserting = false, .deleting = false, .appending = false};
    tv_YjRe->OptionsView().footer = true;
    tv_YjRe->OptionsView().group_by_box = false;
    struct HistoryColumn {
        const char* field;
        const char* caption;
        bool visible;
    };
    // The hidden VBL05, VBL01A and VAK01 columns exist so the row colouring can read their values.
    static const HistoryColumn kHistory[] = {
        {"VBL18", "日期", true},    {"VBL03", "票据号", true},   {"VBL02", "单据号", true},
        {"BCK03", "科室", false},   {"VBL13", "交款金额", true}, {"VBL14", "结算", true},
        {"BCE03", "收款人", true},  {"VBL05", "VBL05", false},   {"VBL01A", "VBL01A", false},
        {"VAK01", "VAK01", false},
    };
    for (const HistoryColumn& c : kHistory)
        tv_YjRe->AddColumn({.name = std::string("col_") + c.field,
                            .field = c.field,
                            .caption = c.caption,
                            .visible = c.visible});
    // The sum shows as its plain number text.
    ui::SummaryItem& sum = tv_YjRe->AddFooterSummary(&Get<ui::GridColumn>("col_VBL13"),
                                                     ui::SummaryKind::Sum, "￥,0.00;￥-,0.00");
    // A null sum, as on an empty history, keeps the text the format produced.
    sum.OnGetText = [](const ui::SummaryItem&, const Variant& value, std::string& text) {
        if (!value.IsNull()) text = value.AsText();
    };
    // The count footer on the date column always shows 总计: in place of the count.
    tv_YjRe->AddFooterSummary(&Get<ui::GridColumn>("col_VBL18"), ui::SummaryKind::Count, "总计:")
        .OnGetText = [](const ui::SummaryItem&, const Variant&, std::string& text) {
        text = "总计:";
    };
    cg_YjRe->AddLevel({.name = "cglv_YjRe", .caption = "预交信息", .view = tv_YjRe});

    ui::StyleRepository& styles = Create<ui::StyleRepository>("StyleRepository1");
    ui::Style& green = styles.AddStyle({.name = "st_Refund", .text_color = ui::colors::Green});
    ui::Style& red = styles.AddStyle({.name = "st_Refunded", .text_color = ui::colors::Red});
    ui::Style& grey = styles.AddStyle({.name = "st_Settled", .text_color = ui::colors::Grey});
    // Nulls read as 0. Any row with VAK01 above 0 is grey, whatever else it holds. Otherwise a
    // VBL05 of 1 makes the row red when VBL01A is above 0 and green when it is not. Other rows
    // keep the default style. For example, VAK01 = 5 with VBL05 = 1 is grey, and VAK01 = 0, VBL05
    // = 1, VBL01A = 0 is green.
    tv_YjRe->OnGetContentStyle = [this, &green, &red, &grey](ui::GridTableView& view, int record,
                                                              ui::GridColumn*, ui::Style*& style) {
        auto number = [&](const char* column) {
            const Variant v = view.Value(record, Get<ui::GridColumn>(column));
            return v.IsNull() ? int64_t{0} : v.AsInt64();
        };
        if (number("col_VAK01") > 0) {
            style = &grey;
        } else if (number("col_VBL05") == 1) {
            style = number("col_VBL01A") > 0 ? &red : &green;
        }
    };
    // Every change of the focused history row goes to HistoryRowChanged.
    tv_YjRe->OnFocusedRecordChanged = [this](ui::GridTableView&, int, int) {
        HistoryRowChanged();
    };

    pm_History = &Create<ui::PopupMenu>("pm_History");
    // The history grid's popup menu holds the single 退款 item, which calls RefundFromHistory.
    mi_Refund = &pm_History->Items().Add(
        {.name = "mi_Refund", .caption = "退款", .on_click = [this](ui::MenuItem&) {
             RefundFromHistory();
         }});
    cg_YjRe->SetPopupMenu(pm_History);

    // ---- Buttons.
    const int button_top = ClientHeight() - kButtonsHeight + 9;
    btn_Bank = &ui::Button::Add(*this, {.name = "btn_Bank",
                                        .caption = "银行卡",
                                        .bounds = ui::Rect::FromSize(8, button_top, 75, 25),
                                        .on_click = [this](ui::Control&) { PayByBankCard(); }});
    btn_MemberCard =
        &ui::Button::Add(*this, {.name = "btn_MemberCard",
                                 .caption = "会员卡",
                                 .bounds = ui::Rect::FromSize(90, button_top, 75, 25),
                                 .on_click = [this](ui::Control&) { FindByMemberCard(); }});
    chk_IsCon = &ui::AddEditor<ui::CheckBox>(
        *this, {.name = "chk_IsCon",
                .bounds = ui::Rect::FromSize(180, button_top + 2, 80, 21),
                .caption = "连续增加"});
    chk_IsCon->Properties().SetImmediatePost(true);
    // 连续增加 starts checked and 清空信息 starts unchecked; both post their value as soon as they are
    // clicked.
    chk_IsCon->SetEditValue(Variant(true));
    chk_AutoClearPatInfo = &ui::AddEditor<ui::CheckBox>(
        *this, {.name = "chk_AutoClearPatInfo",
                .bounds = ui::Rect::FromSize(270, button_top + 2, 80, 21),
                .caption = "清空信息"});
    chk_AutoClearPatInfo->Properties().SetImmediatePost(true);
    chk_AutoClearPatInfo->SetEditValue(Variant(false));
    // OK has no modal result, so pressing it does not close the window by itself; Save decides
    // what happens next. 取消 closes with Cancel and serves as the window's cancel button.
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定(&S)",
                                      .bounds = ui::Rect::FromSize(kWindowWidth - 170, button_top,
                                                                   75, 25),
                                      .on_click = [this](ui::Control&) { Save(); }});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消(&C)",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(kWindowWidth - 88,
                                                                       button_top, 75, 25)});
}

}  // namespace qm
