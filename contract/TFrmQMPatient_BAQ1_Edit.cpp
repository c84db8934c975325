/*
 * Edits one contract-unit row of table BAQ1 in a vertical grid. The constructor hands the base
 * dialog its table code, key column, record script and messages. LoadDesign fills kbm_Kind with
 * the categories for the category combo before building the rows, then hooks Shown to OnShow.
 * Shown opens the record and sets the code mask. When appending, it also fills the defaults from
 * the owner id the window passed in. While editing, a change to the name recomputes its
 * abbreviations, and the address button fills the address from a picker. Checked vets the entries
 * before saving.
 */
#include "contract/TFrmQMPatient_BAQ1_Edit.h"

#include <string>

#include "data/TCommonUtil.h"
#include "data/TCoreDM.h"
#include "data/TQMDataPicker.h"
#include "platform/text/datetime.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/edit_properties.h"
#include "ui/editor_rows.h"

namespace qm {
namespace {

constexpr int32_t kUnitScript = 671;
constexpr int32_t kUnitCategoriesScript = 680;
constexpr int32_t kUnitCodeInUseScript = 1149;
constexpr int32_t kUnitAddressPicker = 598;
// The address picker lists regions of this level (counties, with their province and city).
constexpr int32_t kUnitAddressLevel = 3;
constexpr int32_t kUnitPickerMode = 1572865;

constexpr const char* kPostCodeMask = R"(\d{6})";
constexpr const char* kMobileMask = R"(\d{11})";
constexpr int kMemoLines = 4;

// The editors' own text for an entry their mask refuses.
void ReportMaskError(ui::VerticalGridRow* row, const std::string& what) {
    row->Properties().OnValidate = [what](ui::ValidateArgs& a) {
        // Applies only when the editor has flagged an error. For the postcode row and the entry
        // 12345, the text reads 邮编[12345]格式有误,请检查.
        if (a.error) a.error_text = what + "[" + a.display_value.AsText() + "]格式有误,请检查.";
    };
}

}  // namespace

TFrmQMPatient_BAQ1_Edit::TFrmQMPatient_BAQ1_Edit(ui::Component* owner)
    : TContractEditDialog(owner) {
    TableCode = "BAQ1";
    SetTexts({.key_column = "BAQ01",
              .record_script = kUnitScript,
              .close_question = "当前数据处于编辑状态，确定不保存退出吗?",
              .save_failed = "发生异常，保存失败！"});
}

void TFrmQMPatient_BAQ1_Edit::LoadDesign() {
    CreateFrame(400, 520);
    // Loaded before CreateRows, so the category combo has its list as soon as it exists.
    CoreDM().OpenSQLToTable(kbm_Kind, CoreDM().GetScript(kUnitCategoriesScript), true, true);
    ds_Kind.SetDataSet(&kbm_Kind);
    CreateRows();
    OnShow = [this](ui::Form&) { Shown(); };
}

void TFrmQMPatient_BAQ1_Edit::CreateRows() {
    ui::VerticalGrid& g = *cvg_Edit;
    g.OptionsBehavior().go_to_next_cell_on_enter = true;
    EditorRows rows(g);
    cat_Unit = rows.Category("cat_Unit", "单位信息");
    // This mask only stands until Shown replaces it with CodeMask() for the opened record.
    col_BAQ02 = rows.Masked(cat_Unit, "BAQ02", "编码", R"(\w+)", 20);
    col_BAQ03 = rows.Text(cat_Unit, "BAQ03", "名称", 100);
    col_ABBRP = rows.Text(cat_Unit, "ABBRP", "拼音", 50);
    col_ABBRW = rows.Text(cat_Unit, "ABBRW", "五笔", 50);
    col_BEC01 = &g.AddEditorRow<ui::LookupComboBoxProperties>(
        {.name = "col_BEC01", .caption = "分类", .field = "BEC01", .parent = cat_Unit});
    // The cast holds because the row was just created with LookupComboBoxProperties.
    auto& kind = static_cast<ui::LookupComboBoxProperties&>(col_BEC01->Properties());
    kind.SetListSource(&ds_Kind);
    // The combo stores the category id BEC01 and shows its name BEC03.
    kind.SetKeyFieldNames("BEC01");
    kind.SetListFieldNames("BEC03");
    col_BAQ08 = rows.Masked(cat_Unit, "BAQ08", "电话", kPhoneMask, 20);
    col_BAQ09 = rows.Text(cat_Unit, "BAQ09", "传真", 20);
    col_BAQ11 = rows.Masked(cat_Unit, "BAQ11", "邮编", kPostCodeMask, 6);
    // The button runs the address picker; typing directly is limited to 100 characters.
    col_BAQ10 = rows.Button(cat_Unit, "BAQ10", "地址", [this] { PickAddress(); });
    col_BAQ10->Properties().SetMaxLength(100);
    col_BAQ12 = rows.Text(cat_Unit, "BAQ12", "开户银行", 50);
    col_BAQ13 = rows.Text(cat_Unit, "BAQ13", "帐号", 50);

    cat_Contact = rows.Category("cat_Contact", "联系人信息");
    col_BAQ15 = rows.Text(cat_Contact, "BAQ15", "联系人", 64);
    col_BAQ16 = rows.Masked(cat_Contact, "BAQ16", "电话", kPhoneMask, 20);
    col_BAQ17 = rows.Masked(cat_Contact, "BAQ17", "移动电话", kMobileMask, 11);
    col_BAQ18 = rows.Masked(cat_Contact, "BAQ18", "电子邮箱", kMailMask, 50);
    col_BAQ20 = &g.AddEditorRow<ui::DateEditProperties>(
        {.name = "col_BAQ20", .caption = "创建日期", .field = "BAQ20", .parent = cat_Contact});
    static_cast<ui::DateEditProperties&>(col_BAQ20->Properties()).SetKind(ui::DateKind::DateTime);
    col_BAQ21 = &g.AddEditorRow<ui::DateEditProperties>(
        {.name = "col_BAQ21", .caption = "有效日期", .field = "BAQ21", .parent = cat_Contact});
    static_cast<ui::DateEditProperties&>(col_BAQ21->Properties()).SetKind(ui::DateKind::DateTime);
    col_BAQ19 = &g.AddEditorRow<ui::MemoProperties>({.name = "col_BAQ19",
                                                     .caption = "备注信息",
                                                     .field = "BAQ19",
                                                     .parent = cat_Contact,
                                                     .height = kMemoLines * 17});
    col_BAQ19->Properties().SetMaxLength(255);

    // Only these masked rows get the custom error text; the code row keeps the editor's own.
    ReportMaskError(col_BAQ11, "邮编");
    ReportMaskError(col_BAQ17, "移动电话");
    ReportMaskError(col_BAQ18, "电子邮箱");
    ReportMaskError(col_BAQ08, "电话号码");
    ReportMaskError(col_BAQ16, "电话号码");
}

void TFrmQMPatient_BAQ1_Edit::RowEdited(ui::VerticalGridRow& row) {
    // Only an edit of the name triggers the abbreviation update; every other row is ignored.
    if (&row == col_BAQ03) NameChanged();
}

void TFrmQMPatient_BAQ1_Edit::Shown() {
    // The record must be open before the mask, the focus and the default values are set on it.
    OpenRecord();
    static_cast<ui::MaskEditProperties&>(col_BAQ02->Properties()).SetEditMask(CodeMask());
    FocusControl(cvg_Edit);
    cvg_Edit->FocusRow(col_BAQ02);
    if (Appending()) {
        kbm_Record.FieldByName("BAQ20").SetValue(Variant(CoreDM().WorkstationNow()));
        // A new unit is created at the workstation's current time, with an open-ended 9999-12-31
        // expiry, in the category the window chose.
        kbm_Record.FieldByName("BAQ21").SetValue(Variant(DateTime::FromDate(9999, 12, 31)));
        kbm_Record.FieldByName("BEC01").SetValue(Variant(OwnerId));
    }
}

void TFrmQMPatient_BAQ1_Edit::NameChanged() {
    // The trimmed name is written back, so "  X " is stored as "X". Both abbreviations are derived
    // from the trimmed text.
    const std::string name = TrimmedText("BAQ03");
    TCommonUtil& util = CommonUtil();
    kbm_Record.Edit();
    kbm_Record.FieldByName("BAQ03").SetValue(Variant(name));
    kbm_Record.FieldByName("ABBRP").SetValue(Variant(util.GetIMEAbbr(name, kIMEPinyin)));
    kbm_Record.FieldByName("ABBRW").SetValue(Variant(util.GetIMEAbbr(name, kIMEWubi)));
}

void TFrmQMPatient_BAQ1_Edit::PickAddress() {
    // The text as the row shows it: what is being typed, else its value.
    const std::string typed = cvg_Edit->FocusedRow() == col_BAQ10
                                  ? cvg_Edit->EditingText()
                                  : cvg_Edit->CellDisplayText(*col_BAQ10);
    if (DataPicker().Pick(cvg_Edit, kUnitAddressPicker, "", Variant(),
                          {Variant(kUnitAddressLevel)}, {}, "", kUnitPickerMode,
                          std::string(Trim(typed)))) {
        // The typed text is cancelled so it cannot overwrite the picked address when the row is
        // left. Changed() then marks the record as modified.
        cvg_Edit->CancelEdit();
        kbm_Record.Edit();
        kbm_Record.FieldByName("BAQ10").SetValue(Variant(PickedText("ABU09")));
        Changed();
    }
    // Focus returns to the grid whether or not a region was picked.
    FocusControl(cvg_Edit);
}

// ---- 确定

bool TFrmQMPatient_BAQ1_Edit::Checked() {
    const std::string code = TrimmedText("BAQ02");
    // The checks run in order: code empty, code in use, name empty, dates. The first failure
    // refuses the save on its row.
    if (code.empty()) return Refuse(col_BAQ02, "编码不能为空.");
    TCoreDM& dm = CoreDM();
    // The code is passed quoted, together with RecordId. RecordId is -1 for a new unit, and the
    // unit's own id when it is being modified.
    if (dm.SQLHasRows(
            dm.FormatScript(kUnitCodeInUseScript, {Variant(QuotedStr(code)), Variant(RecordId)})))
        return Refuse(col_BAQ02, "编码不能重复");
    if (TrimmedText("BAQ03").empty()) return Refuse(col_BAQ03, "名称不能为空.");
    const Field& created = kbm_Record.FieldByName("BAQ20");
    const Field& valid = kbm_Record.FieldByName("BAQ21");
    // Dates a millisecond apart are the same moment to the editors.
    constexpr double kMillisecond = 1.0 / (24.0 * 60 * 60 * 1000);
    // A value of one day is 1.0, so kMillisecond is 1/86,400,000. An expiry one second before the
    // creation time is refused. One a millisecond or less earlier passes, and so does a date left
    // empty.
    if (!created.IsNull() && !valid.IsNull() &&
        created.AsDateTime().Value() - valid.AsDateTime().Value() > kMillisecond)
        return Refuse(col_BAQ20, "有效日期不能早于创建日期.");
    return true;
}

}  // namespace qm
