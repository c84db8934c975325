/*
 * Shared base of the contract editors. CreateFrame lays out a grid bound to kbm_Record and the two
 * buttons. OpenRecord reads the row through the descendant's script into qry_Record and copies it
 * into kbm_Record, appending to both for a new row. Grid entries land in kbm_Record and put the
 * query into edit, and 确定 ends the cell edit and runs the descendant's Checked. Only closing with
 * OK runs Store, which copies every field back into the query and posts it.
 */
#include "contract/contract_edit_dialog.h"

#include <string_view>

#include "data/TCoreDM.h"
#include "platform/db/table_loader.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"
#include "ui/MsgBox.h"
#include "ui/TAnimateControl.h"

namespace qm {
namespace {

constexpr int kFooterHeight = 42;

// There are two overloads because the memory table and the query report their state in different
// enums; both count Edit and Insert as unwritten.
bool Pending(DataSetState state) {
    return state == DataSetState::Edit || state == DataSetState::Insert;
}

bool Pending(QueryState state) { return state == QueryState::Edit || state == QueryState::Insert; }

// A code the prefix begins is matched as written: none of its characters is an operator of
// the mask.
std::string LiteralMaskText(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::string_view(R"(\^$.|?*+()[]{}-/)").find(c) != std::string_view::npos)
            out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

TContractEditDialog::TContractEditDialog(ui::Component* owner) : TDForm(owner) {}

TContractEditDialog::~TContractEditDialog() = default;

void TContractEditDialog::CreateFrame(int width, int height) {
    SetCaption("编辑");
    SetClientSize(width, height);
    ds_Record.SetDataSet(&kbm_Record);
    cvg_Edit = &Create<ui::VerticalGrid>("cvg_Edit");
    cvg_Edit->SetParent(this);
    // With the 42-pixel footer, BCE1's 320×170 frame gives a 320×128 grid, buttons at y 137, OK at
    // x 150 and Cancel at x 235.
    cvg_Edit->SetBounds(0, 0, width, height - kFooterHeight);
    cvg_Edit->SetDataSource(&ds_Record);
    cvg_Edit->OptionsBehavior().always_show_editor = true;
    // Any accepted entry stops a flashing refusal, marks the query edited and lets the descendant
    // react to the row.
    cvg_Edit->OnEditValueChanged = [this](ui::VerticalGrid&, ui::VerticalGridRow& row) {
        FlashFrame().SetActive(false);
        Changed();
        RowEdited(row);
    };
    const int top = height - kFooterHeight + 9;
    btn_OK = &ui::Button::Add(*this, {.name = "btn_OK",
                                      .caption = "确定",
                                      .is_default = true,
                                      .bounds = ui::Rect::FromSize(width - 170, top, 75, 25),
                                      .on_click = [this](ui::Control&) { Confirm(); }});
    btn_Cancel = &ui::Button::Add(*this, {.name = "btn_Cancel",
                                          .caption = "取消",
                                          .modal_result = ui::mr::Cancel,
                                          .cancel = true,
                                          .bounds = ui::Rect::FromSize(width - 85, top, 75, 25)});
}

void TContractEditDialog::OpenRecord() {
    TCoreDM& dm = CoreDM();
    qry_Record = dm.NewQuery(true);
    qry_Record->SetSQL(dm.FormatScript(texts_.record_script, {Variant(RecordId)}));
    dm.ExecuteQuery(*qry_Record, true, 0, "", true, true);
    // kbm_Record is recreated with the result's structure, so its fields match the query's by name
    // when Store copies them back.
    CopyResultToTable(qry_Record->Result(), kbm_Record, LoadMode::Recreate);
    // Appending to both leaves the query in Insert, so Store finds it pending and posts the new
    // row.
    if (Appending()) {
        qry_Record->Append();
        kbm_Record.Append();
    }
}

std::string TContractEditDialog::CodeMask() const { return LiteralMaskText(Prefix) + R"(\w+)"; }

int32_t TContractEditDialog::StoredId() const {
    // Before the table is open, or while a new row's key is still null, the opener's RecordId is
    // answered.
    Field* key = kbm_Record.Active() ? kbm_Record.FindField(texts_.key_column) : nullptr;
    return key && !key->IsNull() ? key->AsInteger() : RecordId;
}

bool TContractEditDialog::Editing() const {
    return qry_Record && Pending(qry_Record->State());
}

// The grid edits kbm_Record, not the query, so the query is put into Edit here for CloseQuery and
// Store to see it pending. An Insert is left as it is, and an empty result has no row to edit.
void TContractEditDialog::Changed() {
    if (qry_Record && qry_Record->State() == QueryState::Browse && !qry_Record->IsEmpty())
        qry_Record->Edit();
}

std::string TContractEditDialog::TrimmedText(const char* field) const {
    const Field& f = kbm_Record.FieldByName(field);
    return f.IsNull() ? std::string() : std::string(Trim(f.AsString()));
}

// ---- 确定

void TContractEditDialog::Confirm() {
    FlashFrame().SetActive(false);
    // Cleared so that FailedRow names only a row refused by this attempt.
    failed_row_ = nullptr;
    // Leaving the cell ends its edit; an entry the row refuses stops here.
    ui::VerticalGridRow* row = cvg_Edit->FocusedRow();
    if (!cvg_Edit->FocusRow(nullptr)) return;
    // The row the user was on gets focus back before the checks, and Refuse moves focus only on a
    // failure.
    if (row) cvg_Edit->FocusRow(row);
    if (Checked()) SetModalResult(ui::mr::Ok);
}

bool TContractEditDialog::Refuse(ui::VerticalGridRow* row, const char* text) {
    failed_row_ = row;
    cvg_Edit->FocusRow(row);
    FlashFrame().FlashCell(*cvg_Edit, *row);
    FocusControl(cvg_Edit);
    MsgBox(text, ui::mb::IconWarning);
    return false;
}

// ---- Closing

bool TContractEditDialog::CloseQuery() {
    if (!TDForm::CloseQuery()) return false;
    // stored_, set by Store, lets a later close through without storing again.
    if (stored_) return true;
    // Any close other than OK asks only when changes are pending; answering No keeps the dialog
    // open, otherwise both copies drop their changes.
    if (GetModalResult() != ui::mr::Ok) {
        if (Editing() && MsgBox(texts_.close_question, ui::mb::YesNo | ui::mb::IconQuestion) !=
                             ui::mr::Yes)
            return false;
        if (qry_Record && Pending(qry_Record->State())) qry_Record->Cancel();
        if (Pending(kbm_Record.State())) kbm_Record.Cancel();
        return true;
    }
    return Store();
}

// A row the database refuses keeps the dialog open with everything typed, so that the user can
// put it right and store it again; the opener then never shows a row that was not stored.
bool TContractEditDialog::Store() {
    try {
        // Posting kbm_Record first puts the grid's open entry into its fields before they are
        // copied.
        if (Pending(kbm_Record.State())) kbm_Record.Post();
        Query& q = *qry_Record;
        if (Pending(q.State())) {
            Field& key = kbm_Record.FieldByName(texts_.key_column);
            // A retry after a refused post reuses the key already taken, since it is no longer
            // null.
            if (Appending() && key.IsNull()) {
                const int32_t id = CoreDM().NewTableID(TableCode, texts_.key_column);
                kbm_Record.Edit();
                key.SetValue(Variant(id));
                kbm_Record.Post();
            }
            for (Field* f : kbm_Record.Fields()) q.SetFieldValue(f->Name(), f->Value());
            q.Post();
        }
    } catch (const Abort&) {
        throw;
    } catch (const std::exception&) {
        MsgBox(texts_.save_failed, ui::mb::IconInformation);
        return false;
    }
    stored_ = true;
    MsgBox("保存成功！", ui::mb::IconInformation);
    return true;
}

}  // namespace qm
