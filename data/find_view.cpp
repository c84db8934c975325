/*
 * Maps a memory table and a grid table view onto FindView's zero-based record and column indexes.
 * The table version turns index i into record number i+1, and its columns are the fields visible
 * when it was built. The grid version maps indexes through the view's Records() and
 * VisibleColumns() lists, so positions follow the view's current filtering and order.
 */
#include "data/find_view.h"

namespace qm {

MemTableFindView::MemTableFindView(MemTable& table) : table_(table) {
    // Visibility is read only once, so fields shown or hidden later do not change the columns.
    for (Field* f : table.Fields())
        if (f->Visible()) columns_.push_back(f);
}

// An inactive table reports no records, and no focused record (-1).
int MemTableFindView::RecordCount() const { return table_.Active() ? table_.RecordCount() : 0; }

// RecNo is one-based, so RecNo 3 is index 2.
int MemTableFindView::FocusedRecord() const { return table_.Active() ? table_.RecNo() - 1 : -1; }

void MemTableFindView::FocusRecord(int record) { table_.SetRecNo(record + 1); }

int MemTableFindView::ColumnCount() const { return static_cast<int>(columns_.size()); }

std::string MemTableFindView::DisplayText(int record, int column) const {
    return columns_.at(column)->DisplayTextAt(record);
}

int GridFindView::RecordCount() const { return view_.RecordCount(); }

// The focused index names a record of the data, and its position in Records() is the index the
// find uses. With Records() {7, 2, 5} and 2 focused, the answer is 1. When the focused record is
// not in the list, the answer is -1.
int GridFindView::FocusedRecord() const {
    const int focused = view_.FocusedRecordIndex();
    const std::vector<int>& records = view_.Records();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i] == focused) return static_cast<int>(i);
    return -1;
}

void GridFindView::FocusRecord(int record) {
    view_.SetFocusedRecordIndex(view_.Records().at(static_cast<size_t>(record)));
}

int GridFindView::ColumnCount() const { return static_cast<int>(view_.VisibleColumns().size()); }

int GridFindView::FocusedColumn() const {
    const std::vector<ui::GridColumn*> columns = view_.VisibleColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == view_.FocusedColumn()) return static_cast<int>(i);
    return -1;
}

void GridFindView::FocusColumn(int column) {
    view_.SetFocusedColumn(view_.VisibleColumns().at(static_cast<size_t>(column)));
}

// Both indexes go through at(), which raises std::out_of_range for an index outside the lists.
std::string GridFindView::DisplayText(int record, int column) const {
    return view_.DisplayText(view_.Records().at(static_cast<size_t>(record)),
                             *view_.VisibleColumns().at(static_cast<size_t>(column)));
}

}  // namespace qm
