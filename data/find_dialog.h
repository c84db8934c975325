#pragma once
// Opens the host's find dialog over a memory table or a grid view of the module.

#include <string>

#include "data/TQMFindEventAdapter.h"
#include "frame/TQmApplication.h"
#include "platform/memtable/memtable.h"

namespace qm {

// A table without a find procedure is handed to the dialog as a dataset, which it searches
// itself; otherwise the dialog calls back a find adapter over the table's visible fields.
// Nothing happens when the host has no find dialog. The table must outlive the dialog.
void ShowFindDialog(TQmApplication& app, MemTable& table, const std::string& title,
                    const FindProcedure& find_proc = {});
// The dialog calls back a find adapter over the view (and the window's find procedure).
void ShowFindDialog(TQmApplication& app, FindView& view, const std::string& title,
                    const FindProcedure& find_proc = {});
// The same over a grid's table view, which must outlive the dialog.
void ShowFindDialog(TQmApplication& app, ui::GridTableView& view, const std::string& title,
                    const FindProcedure& find_proc = {});

}  // namespace qm
