/*
 * Edits one contract-unit category inside the shared contract dialog. LoadDesign builds the code,
 * name and parent rows, and loads every category into kbm_Parent, which feeds both the parent
 * lookup and the upward walk in WithinOwnBranch. Shown opens the row once the dialog appears and
 * sets the code mask from Prefix. For a new row it presets the parent; for an existing one it
 * hides the category from its own parent list. Checked refuses an empty code, a code in use, an
 * empty name, and a parent inside the category's own branch.
 */
#include "contract/TFrmQMPatient_BCE1_Edit.h"

#include <string>

#include "data/TCoreDM.h"
#include "platform/text/sql_text.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/edit_properties.h"
#include "ui/editor_rows.h"

namespace qm {
namespace {

constexpr int32_t kCategoryScript = 679;
constexpr int32_t kAllCategoriesScript = 680;
constexpr int32_t kCategoryCodeInUseScript = 1148;

}  // namespace

TFrmQMPatient_BCE1_Edit::TFrmQMPatient_BCE1_Edit(ui::Component* owner)
    : TContractEditDialog(owner) {
    TableCode = "BEC1";
    SetTexts({.key_column = "BEC01",
              .record_script = kCategoryScript,
              .close_question = "当前数据处于编辑状态，确定不保存退出吗？",
              .save_failed = "发生异常，数据保存失败！"});
}

void TFrmQMPatient_BCE1_Edit::LoadDesign() {
    CreateFrame(320, 170);
    SetEnterAsTab(true);
    CoreDM().OpenSQLToTable(kbm_Parent, CoreDM().GetScript(kAllCategoriesScript), true, true);
    ds_Parent.SetDataSet(&kbm_Parent);
    EditorRows rows(*cvg_Edit);
    cat_Kind = rows.Category("cat_Kind", "合约单位分类");
    col_BEC02 = rows.Masked(cat_Kind, "BEC02", "编码", R"(\w+)", 20);
    col_BEC03 = rows.Text(cat_Kind, "BEC03", "名称", 64);
    col_BEC01A = &cvg_Edit->AddEditorRow<ui::LookupComboBoxProperties>(
        {.name = "col_BEC01A", .caption = "上级", .field = "BEC01A", .parent = cat_Kind});
    auto& parent = static_cast<ui::LookupComboBoxProperties&>(col_BEC01A->Properties());
    // The lookup stores the chosen category's BEC01 in BEC01A while showing its BEC03 name.
    parent.SetListSource(&ds_Parent);
    parent.SetKeyFieldNames("BEC01");
    parent.SetListFieldNames("BEC03");
    OnShow = [this](ui::Form&) { Shown(); };
}

void TFrmQMPatient_BCE1_Edit::Shown() {
    // OpenRecord recreates kbm_Record, so the parent can only be preset after it.
    OpenRecord();
    static_cast<ui::MaskEditProperties&>(col_BEC02->Properties()).SetEditMask(CodeMask());
    FocusControl(cvg_Edit);
    cvg_Edit->FocusRow(col_BEC02);
    if (Appending()) {
        kbm_Record.FieldByName("BEC01A").SetValue(Variant(OwnerId));
    } else {
        // This keeps the category off its own 上级 list; its sub-categories stay listed and are
        // caught by Checked.
        kbm_Parent.SetFilter(" BEC01 <> " + std::to_string(RecordId));
        kbm_Parent.SetFiltered(true);
    }
}

bool TFrmQMPatient_BCE1_Edit::WithinOwnBranch(int32_t parent) {
    // A new row (RecordId -1) has no sub-categories yet, so any parent passes.
    if (RecordId < 0) return false;
    // Up from the parent chosen; a loop stored before ends the walk after every category.
    for (int steps = 0; steps <= kbm_Parent.RecordCount() && parent > 0; ++steps) {
        // Example with RecordId 5 and a chosen parent 9 whose BEC01A is 5: 9 ≠ 5, the lookup gives
        // 5, and the next step matches and answers true. A null BEC01A turns into 0 and ends the
        // walk with false.
        if (parent == RecordId) return true;
        const Variant above = kbm_Parent.Lookup("BEC01", Variant(parent), "BEC01A");
        parent = above.IsNull() ? 0 : above.AsInteger();
    }
    return parent == RecordId;
}

// ---- 确定

bool TFrmQMPatient_BCE1_Edit::Checked() {
    const std::string code = TrimmedText("BEC02");
    // The mask needs at least one character after the prefix, so a code equal to the prefix alone
    // (prefix "01", code "01") counts as no code.
    if (code.empty() || code == Prefix) return Refuse(col_BEC02, "编码不能为空.");
    TCoreDM& dm = CoreDM();
    if (dm.SQLHasRows(dm.FormatScript(kCategoryCodeInUseScript,
                                      {Variant(QuotedStr(code)), Variant(RecordId)})))
        return Refuse(col_BEC02, "编码已经存在.");
    if (TrimmedText("BEC03").empty()) return Refuse(col_BEC03, "名称不能为空.");
    const Field& parent = kbm_Record.FieldByName("BEC01A");
    if (!parent.IsNull() && WithinOwnBranch(parent.AsInteger()))
        return Refuse(col_BEC01A, "上级分类不能是本分类或其下级分类.");
    return true;
}

}  // namespace qm
