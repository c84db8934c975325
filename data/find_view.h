#pragma once
// What the find of a grid searches: the records as the view shows them (filtered and sorted),
// the visible columns with their display texts, the focused record and the focused column.
// A grid view offers itself this way; a memory table does too, with its visible fields as
// the columns and its current record as the focused one.

#include <string>
#include <vector>

#include "platform/memtable/memtable.h"
#include "platform/toolkit/grid_view.h"

namespace qm {

class FindView {
public:
    virtual ~FindView() = default;
    virtual int RecordCount() const = 0;
    // Index of the focused record, -1 when none.
    virtual int FocusedRecord() const = 0;
    virtual void FocusRecord(int record) = 0;
    // Visible columns only.
    virtual int ColumnCount() const = 0;
    // Index of the focused column, -1 when none.
    virtual int FocusedColumn() const = 0;
    virtual void FocusColumn(int column) = 0;
    virtual std::string DisplayText(int record, int column) const = 0;
};

class MemTableFindView : public FindView {
public:
    // The table must outlive the view. Columns are the fields visible now.
    explicit MemTableFindView(MemTable& table);

    int RecordCount() const override;
    int FocusedRecord() const override;
    void FocusRecord(int record) override;
    int ColumnCount() const override;
    int FocusedColumn() const override { return focused_column_; }
    void FocusColumn(int column) override { focused_column_ = column; }
    std::string DisplayText(int record, int column) const override;

    MemTable& Table() const { return table_; }

private:
    MemTable& table_;
    std::vector<Field*> columns_;
    int focused_column_ = 0;
};

// A grid table view: its records in the view's order, its visible columns and cell texts.
class GridFindView : public FindView {
public:
    // The view must outlive this object.
    explicit GridFindView(ui::GridTableView& view) : view_(view) {}

    int RecordCount() const override;
    int FocusedRecord() const override;
    void FocusRecord(int record) override;
    int ColumnCount() const override;
    int FocusedColumn() const override;
    void FocusColumn(int column) override;
    std::string DisplayText(int record, int column) const override;

    ui::GridTableView& View() const { return view_; }

private:
    ui::GridTableView& view_;
};

}  // namespace qm
