#pragma once
// The dialog both contract-unit editors are made of: one row of a table read by its numbered
// script into a live query, shown in a vertical grid over a copy of that row, checked on 确定
// and written back by posting the query when the dialog closes with OK. A new row takes its
// key from the host's ID service only then, so a cancelled dialog uses none.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/db/query.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/vertical_grid.h"
#include "ui/TDForm.h"

namespace qm {

class TContractEditDialog : public TDForm {
public:
    explicit TContractEditDialog(ui::Component* owner);
    ~TContractEditDialog() override;

    // ---- Set by the opener before showing
    std::string TableCode;          // "BAQ1" or "BEC1"
    std::string ModeText = "Append";  // or "Modify"
    int32_t OwnerId = 0;            // the unit's category, or the category's parent
    int32_t RecordId = -1;          // -1 for a new row
    std::string Prefix;             // what the code must begin with

    bool Appending() const { return ModeText == "Append"; }
    // The key of the row as stored (a new row's after the dialog closed with OK).
    int32_t StoredId() const;
    // The row that failed the last check; nullptr when none did.
    ui::VerticalGridRow* FailedRow() const { return failed_row_; }
    // Whether the row holds changes not written yet.
    bool Editing() const;

    // The dialog's row, which the opener copies into its own table after OK.
    MemTable kbm_Record{"kbm_Record"};
    DataSource ds_Record{"ds_Record"};
    ui::VerticalGrid* cvg_Edit = nullptr;
    ui::Button *btn_OK = nullptr, *btn_Cancel = nullptr;

    bool CloseQuery() override;

protected:
    // What sets one table's dialog apart from the other's.
    struct Texts {
        const char* key_column;     // "BAQ01"
        int32_t record_script;      // reads the row by its key
        const char* close_question;  // asked when closing with changes
        const char* save_failed;
    };
    void SetTexts(const Texts& texts) { texts_ = texts; }

    // Builds the grid and the buttons; the rows are the descendant's.
    void CreateFrame(int width, int height);
    // Opens the row (none for -1) and, when appending, starts the new row.
    void OpenRecord();
    // The code row's mask: the prefix as it stands, then one word character or more.
    std::string CodeMask() const;
    // Runs the descendant's checks on 确定; passing sets the modal result to OK.
    virtual bool Checked() = 0;
    // Frames and focuses the row and shows the text in a warning box; answers false.
    bool Refuse(ui::VerticalGridRow* row, const char* text);
    // The trimmed text of a field of the row.
    std::string TrimmedText(const char* field) const;
    // Marks the row changed after a value was set outside the grid's editing.
    void Changed();
    // After the grid accepted an entry of the row.
    virtual void RowEdited(ui::VerticalGridRow& row) {}

private:
    void Confirm();
    // Writes the row: a new row's key first; answers false when the database refused it.
    bool Store();

    Texts texts_{};
    std::unique_ptr<Query> qry_Record;
    ui::VerticalGridRow* failed_row_ = nullptr;
    bool stored_ = false;
};

}  // namespace qm
