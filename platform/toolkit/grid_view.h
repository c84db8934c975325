#pragma once
// A table view of a grid: the rows of a memory table (through a data source) shown in columns,
// or rows kept by the view itself when it is unbound. The view's records are the table's
// records as its filter leaves them (indexes into the table's view, 0-based), narrowed further
// by the view's own record filter. Rows are what is shown: group rows and the data rows of
// expanded groups, ordered by the grouping and sorting columns. The focused record of a bound
// view is the table's current record: focusing a row moves the table's cursor, and a move of
// the cursor moves the focus.
//
// Footer summaries (sum, average, maximum, minimum, count, none) are computed over the
// view's records, with number patterns such as "0位" or "共有:0条".

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/toolkit/component.h"
#include "platform/toolkit/event.h"
#include "platform/toolkit/grid_column.h"
#include "platform/toolkit/keys.h"
#include "platform/toolkit/style.h"

namespace qm {
class MemTable;
}

namespace qm::ui {

class Grid;

struct GridViewOptions {
    bool indicator = false;
    bool indicator_row_numbers = false;  // the indicator shows each data row's number
    bool header = true;
    bool footer = false;
    bool footer_multi_summaries = false;
    bool group_by_box = true;
    bool group_footers = false;
    bool group_summary_aligned = false;
    bool column_auto_width = false;
};

struct GridDataOptions {
    bool editing = true;
    bool inserting = true;
    bool deleting = true;
    bool appending = false;
};

struct GridCustomizeOptions {
    bool column_filtering = true;
    bool column_sorting = true;
    bool column_moving = true;
    bool column_grouping = true;
    bool column_hiding = false;
    bool quick_customization = false;
};

class SummaryItem {
public:
    SummaryItem(GridColumn* column, SummaryKind kind, std::string format)
        : column_(column), kind_(kind), format_(std::move(format)) {}

    GridColumn* Column() const { return column_; }
    SummaryKind Kind() const { return kind_; }
    void SetKind(SummaryKind kind) { kind_ = kind; }
    const std::string& Format() const { return format_; }
    void SetFormat(std::string format) { format_ = std::move(format); }

    // Adjusts the shown text (item, computed value, text to change).
    Event<const SummaryItem&, const Variant&, std::string&> OnGetText;

private:
    friend class GridTableView;
    GridColumn* column_;
    SummaryKind kind_;
    std::string format_;
};

enum class GridRowKind : uint8_t { Data, Group };

struct GridRow {
    GridRowKind kind = GridRowKind::Data;
    int level = 0;    // grouping depth; data rows sit one below their innermost group
    int record = -1;  // data rows: the record; group rows: its first record
    int group = -1;   // group rows: index into the view's groups
};

class GridTableView : public Component {
public:
    explicit GridTableView(Component* owner);
    ~GridTableView() override;

    std::string ClassName() const override;
    std::string Kind() const override { return "grid_view"; }

    Grid* GetGrid() const { return grid_; }

    // ---- Data
    void SetDataSource(DataSource* source);
    DataSource* GetDataSource() const { return source_; }
    // The bound table when it is open; nullptr otherwise.
    MemTable* Table() const;
    const std::string& KeyFieldNames() const { return key_fields_; }
    void SetKeyFieldNames(std::string names) { key_fields_ = std::move(names); }
    // Unbound views keep their own records: a number of rows and a value per column.
    void SetUnboundRecordCount(int count);
    void SetUnboundValue(int record, const GridColumn& column, const Variant& value);
    // Narrows the records further (the view's own filter); an empty function shows all.
    void SetRecordFilter(std::function<bool(int record)> filter);

    // ---- Columns (components of the view's owner, named by their declaration)
    GridColumn& AddColumn(const ColumnDef& def);
    void AddColumns(const std::vector<ColumnDef>& defs);
    // One column per field of the table, named view name + field name, captioned with the
    // field's display label; existing columns are kept.
    void CreateColumnsFromFields();
    void ClearColumns();
    const std::vector<GridColumn*>& Columns() const { return columns_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    GridColumn& Column(int index) const { return *columns_.at(static_cast<size_t>(index)); }
    // The first column bound to the field (any case); nullptr when none.
    GridColumn* ColumnByField(std::string_view field) const;
    std::vector<GridColumn*> VisibleColumns() const;
    std::vector<GridColumn*> GroupingColumns() const;

    // ---- Options and styles
    GridViewOptions& OptionsView() { return options_view_; }
    GridDataOptions& OptionsData() { return options_data_; }
    GridCustomizeOptions& OptionsCustomize() { return options_customize_; }
    GridStyles& Styles() { return styles_; }
    const GridViewOptions& OptionsView() const { return options_view_; }
    const GridDataOptions& OptionsData() const { return options_data_; }

    // ---- Records and values
    int RecordCount() const;
    // The records in table order.
    const std::vector<int>& Records() const;
    Variant Value(int record, const GridColumn& column) const;
    // The cell text: the column's editor properties show the value, otherwise the field's
    // display text; OnGetDisplayText may change it.
    std::string DisplayText(int record, const GridColumn& column) const;

    // ---- Rows
    int RowCount() const;
    const GridRow& Row(int index) const;
    // "Caption : value" of a group row's column and value.
    std::string GroupRowText(int row) const;
    // The number of records in a group row's group.
    int GroupRecordCount(int row) const;
    bool Grouped() const { return !GroupingColumns().empty(); }
    bool Expanded(int row) const;
    void Expand(int row);
    void Collapse(int row);
    void FullExpand();
    void FullCollapse();
    // The row that shows a record; -1 when it is filtered out or inside a collapsed group.
    int RowOfRecord(int record) const;

    // ---- Focus
    int FocusedRowIndex() const;
    // Focuses a row: a data row's record becomes the table's current record. Raises Error
    // for an index out of range.
    void SetFocusedRowIndex(int row);
    // -1 when no record is focused.
    int FocusedRecordIndex() const;
    // Focuses a record (expanding the groups that hold it).
    void SetFocusedRecordIndex(int record);
    GridColumn* FocusedColumn() const { return focused_column_; }
    void SetFocusedColumn(GridColumn* column);
    // Previous and new focused record.
    Event<GridTableView&, int, int> OnFocusedRecordChanged;
    Event<GridTableView&> OnDblClick;
    Event<GridTableView&, int, GridColumn*> OnCellDblClick;
    Event<GridTableView&, Key&, ShiftState> OnKeyDown;

    // ---- Appearance
    // The row-colour hook: a style for a record's cell (column may be null for the row).
    Event<GridTableView&, int, GridColumn*, Style*&> OnGetContentStyle;
    Style* ContentStyle(int record, GridColumn* column) const;
    // The indicator's text of a row: its number among the data rows when row numbers are on.
    std::string IndicatorText(int row) const;

    // ---- Footer summaries over the view's records
    SummaryItem& AddFooterSummary(GridColumn* column, SummaryKind kind, std::string format = {});
    void ClearFooterSummaries();
    const std::vector<std::unique_ptr<SummaryItem>>& FooterSummaries() const { return footer_; }
    Variant SummaryValue(const SummaryItem& item) const;
    std::string SummaryText(const SummaryItem& item) const;
    // What the footer shows under a column: its summary items, or its own footer summary.
    std::vector<std::string> FooterTexts(const GridColumn& column) const;

    // ---- Updates: changes between Begin and End are shown once, at the end.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return update_count_ > 0; }

    // ---- Editing a cell: validates the entry with the column's properties and writes the
    // field. Answers false (error text in *error) when the entry is refused or the cell is
    // read-only.
    bool EditCell(int record, GridColumn& column, const Variant& entry,
                  std::string* error = nullptr);

    // ---- Input from the grid
    virtual void KeyDown(Key& key, ShiftState shift);
    void DblClick();

    // The grid describes the view it shows; a view it does not show belongs to its form's
    // description.
    bool DescribedByAnother() const override;
    Description Describe() const override;
    // Rows first .. first + count - 1 as cell texts (group rows: one cell).
    std::vector<std::vector<std::string>> DescribeRows(int first, int count) const;

protected:
    void Publish(PropertyTable& table) const override;
    void Notification(Component* removed) override;

private:
    friend class Grid;
    friend class GridColumn;
    struct Group {
        std::string key;
        GridColumn* column;
        Variant value;
        int level;
        int first_record;
        int count;
        bool expanded;  // as it stood when the rows were built
    };

    void Invalidate();
    void ColumnsChanged();
    void EnsureBuilt() const;
    void BuildRecords() const;
    void BuildRows() const;
    void OnNotice(const DataChange& change);
    void SyncFocusFromTable();
    int CurrentTableRecord() const;

    Grid* grid_ = nullptr;
    DataSource* source_ = nullptr;
    DataSubscription subscription_;
    std::string key_fields_;
    std::vector<GridColumn*> columns_;
    GridViewOptions options_view_;
    GridDataOptions options_data_;
    GridCustomizeOptions options_customize_;
    GridStyles styles_;
    std::vector<std::unique_ptr<SummaryItem>> footer_;
    std::function<bool(int)> record_filter_;
    int unbound_count_ = 0;

    // Focus
    int focused_record_ = -1;  // unbound views; bound views read the table
    int last_reported_record_ = -1;
    GridColumn* focused_column_ = nullptr;
    int update_count_ = 0;
    bool pending_focus_sync_ = false;
    std::vector<std::pair<const GridColumn*, std::vector<Variant>>> unbound_columns_;

    // Derived data, rebuilt on demand.
    mutable bool records_valid_ = false;
    mutable bool rows_valid_ = false;
    mutable std::vector<int> records_;
    mutable std::vector<GridRow> rows_;
    mutable std::vector<Group> groups_;
    mutable std::vector<int> record_rows_;  // record -> row, -1 when not shown
    mutable std::vector<int> row_numbers_;  // row -> number among data rows (from 1), 0 for groups
    // Changes whenever the fields behind the columns may have changed (columns cache them).
    uint64_t field_generation_ = 1;
    std::string focused_group_key_;   // a focused group row, else empty
    std::set<std::string> expanded_;  // keys of expanded groups
};

struct GridBand {
    std::string caption;
    bool visible = true;
    int width = 0;
};

class GridBandedTableView : public GridTableView {
public:
    using GridTableView::GridTableView;
    std::string ClassName() const override;

    int AddBand(GridBand band);
    std::vector<GridBand>& Bands() { return bands_; }
    const std::vector<GridBand>& Bands() const { return bands_; }
    // The columns that sit in a band, in column order.
    std::vector<GridColumn*> BandColumns(int band) const;

    Description Describe() const override;

private:
    std::vector<GridBand> bands_;
};

}  // namespace qm::ui
