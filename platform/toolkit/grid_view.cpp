/*
 * Presents the rows of a memory table, reached through a data source, or the view's own unbound
 * values as a grid of columns, group rows and data rows. Records are filtered lazily into
 * records_, then ordered and grouped into rows_, groups_, record_rows_ and row_numbers_.
 * Invalidate and the expanded_ set only mark these caches stale, and EnsureBuilt rebuilds them on
 * the next read. Focus lives in the table's cursor for bound views and in focused_record_ for
 * unbound ones. A focused group row is remembered by its key, and SyncFocusFromTable reports each
 * change of the focused record once through OnFocusedRecordChanged. Footer summaries, cell
 * editing, key navigation and the description of a window of rows all read through these same
 * caches.
 */
#include "platform/toolkit/grid_view.h"

#include <algorithm>
#include <numeric>

#include "platform/memtable/display_format.h"
#include "platform/memtable/memtable.h"
#include "platform/text/strings.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/row_window.h"

namespace qm::ui {
namespace {

// Joins the per-level parts of a group key. BuildRows and SetFocusedRecordIndex must build keys
// the same way so that expanding by record matches the groups' keys.
constexpr char kKeySeparator = '\x1f';

// Order of values in sorted and grouped views: nulls first; values that do not compare by
// type compare by text.
int CompareValues(const Variant& a, const Variant& b) {
    // Nulls sort before everything else. With a null and b set, the result is 0 - 1 = -1; with
    // both null it is 0, so they count as equal.
    if (a.IsNull() || b.IsNull()) return (a.IsNull() ? 0 : 1) - (b.IsNull() ? 0 : 1);
    try {
        // Variant::Compare raises Error for values it cannot compare by type, and those pairs fall
        // back to a text comparison.
        return Variant::Compare(a, b);
    } catch (const Error&) {
        return CompareText(a.AsText(), b.AsText());
    }
}

// Null values get a fixed marker string instead of AsText, so they form their own group key.
std::string KeyText(const Variant& v) { return v.IsNull() ? std::string("\x1e") : v.AsText(); }

// Field types whose sums are returned as whole numbers by SummaryValue.
bool IsIntegral(FieldType t) {
    switch (t) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
        case FieldType::LargeInt:
            return true;
        default:
            return false;
    }
}

}  // namespace

GridTableView::GridTableView(Component* owner) : Component(owner) {}

// Columns are components of the owner and can outlive the view, so they are detached here. The
// subscription is dropped so that no further data notices reach this object, and the grid is told
// that the view is gone.
GridTableView::~GridTableView() {
    for (GridColumn* c : columns_) c->view_ = nullptr;
    subscription_.Reset();
    if (grid_) grid_->ViewDestroyed(this);
}

std::string GridTableView::ClassName() const {
    // The class name differs depending on whether a data source is set.
    return source_ ? "TcxGridDBTableView" : "TcxGridTableView";
}

// ---- Data

void GridTableView::SetDataSource(DataSource* source) {
    // Drops the observer on the old source before switching, so notices from it stop reaching this
    // view.
    subscription_.Reset();
    source_ = source;
    if (source_) subscription_ = source_->Observe([this](const DataChange& c) { OnNotice(c); });
    // Columns cache their fields, so bumping the generation makes them resolve their fields again
    // against the new source.
    ++field_generation_;
    Invalidate();
    // Reports the focused record of the new table if it differs from the last one reported.
    SyncFocusFromTable();
}

MemTable* GridTableView::Table() const {
    // A closed table counts as no table, so reads through Table() see no records.
    MemTable* t = source_ ? source_->DataSet() : nullptr;
    return t && t->Active() ? t : nullptr;
}

void GridTableView::SetUnboundRecordCount(int count) {
    // Negative counts become 0. Every unbound column's value list is resized to match, which drops
    // the values past the new end.
    unbound_count_ = std::max(0, count);
    for (auto& [column, values] : unbound_columns_)
        values.resize(static_cast<size_t>(unbound_count_));
    // Keeps the unbound focus in range. When the count becomes 0, the focus becomes -1, meaning no
    // focus.
    if (focused_record_ >= unbound_count_) focused_record_ = unbound_count_ - 1;
    Invalidate();
}

void GridTableView::SetUnboundValue(int record, const GridColumn& column, const Variant& value) {
    // Only records below the current unbound count can be set, so SetUnboundRecordCount must come
    // first.
    if (record < 0 || record >= unbound_count_)
        throw Error("Record index out of range (" + std::to_string(record) + ")");
    auto it = std::find_if(unbound_columns_.begin(), unbound_columns_.end(),
                           [&](const auto& p) { return p.first == &column; });
    // The first value set for a column creates its list, with null values for all other records.
    if (it == unbound_columns_.end()) {
        unbound_columns_.emplace_back(&column,
                                      std::vector<Variant>(static_cast<size_t>(unbound_count_)));
        it = std::prev(unbound_columns_.end());
    }
    it->second[static_cast<size_t>(record)] = value;
    Invalidate();
}

void GridTableView::SetRecordFilter(std::function<bool(int)> filter) {
    record_filter_ = std::move(filter);
    Invalidate();
    SyncFocusFromTable();
}

void GridTableView::OnNotice(const DataChange& change) {
    // UpdateData and StateChanged change nothing the view shows. RecordChanged only invalidates
    // the caches without touching focus. The field-level notices also bump the field generation,
    // and Scrolled falls through to the focus sync alone.
    switch (change.notice) {
        case DataNotice::UpdateData:
        case DataNotice::StateChanged:
            return;
        case DataNotice::RecordChanged:
            Invalidate();
            return;
        case DataNotice::FieldsChanged:
            ++field_generation_;
            Invalidate();
            break;
        case DataNotice::DataSetChanged:
            ++field_generation_;
            Invalidate();
            break;
        case DataNotice::Scrolled:
            break;
    }
    // Any move of the data clears a focused group row, so the focus goes back to the table's
    // current record.
    focused_group_key_.clear();
    // Inside BeginUpdate/EndUpdate, the focus report is deferred until EndUpdate.
    if (Updating())
        pending_focus_sync_ = true;
    else
        SyncFocusFromTable();
}

void GridTableView::Invalidate() {
    // Only marks the caches stale. Records() and EnsureBuilt rebuild them on the next read.
    records_valid_ = false;
    rows_valid_ = false;
}

void GridTableView::ColumnsChanged() {
    // Clears a focused column that is no longer among the view's columns.
    if (focused_column_ &&
        std::find(columns_.begin(), columns_.end(), focused_column_) == columns_.end()) {
        focused_column_ = nullptr;
    }
    Invalidate();
}

int GridTableView::CurrentTableRecord() const {
    MemTable* t = Table();
    // RecNo counts from 1, and the view's records count from 0. For example, RecNo 3 is record 2,
    // and no table gives -1.
    return t ? t->RecNo() - 1 : -1;
}

void GridTableView::SyncFocusFromTable() {
    int now = FocusedRecordIndex();
    // Fires only on a real change, so repeated syncs with the same record stay silent.
    if (now == last_reported_record_) return;
    int before = last_reported_record_;
    last_reported_record_ = now;
    OnFocusedRecordChanged(*this, before, now);
}

// ---- Columns

GridColumn& GridTableView::AddColumn(const ColumnDef& def) {
    // Columns belong to the view's owner when it has one, otherwise to the view itself.
    Component* owner = Owner() ? Owner() : this;
    GridColumn& c = owner->Create<GridColumn>(def.name);
    c.view_ = this;
    c.field_name_ = def.field;
    c.caption_ = def.caption;
    c.visible_ = def.visible;
    c.width_ = def.width;
    c.group_index_ = def.group_index;
    c.options_ = def.options;
    c.footer_kind_ = def.footer_kind;
    c.footer_format_ = def.footer_format;
    c.band_index_ = def.band;
    c.SetTag(def.tag);
    columns_.push_back(&c);
    // The sort order is set last, after the column is attached to this view and listed in
    // columns_.
    c.SetSortOrder(def.sort);
    ColumnsChanged();
    return c;
}

void GridTableView::AddColumns(const std::vector<ColumnDef>& defs) {
    for (const ColumnDef& s : defs) AddColumn(s);
}

void GridTableView::CreateColumnsFromFields() {
    MemTable* t = Table();
    // Falls back to the data set even when it is closed, since only its field list is needed here.
    if (!t && source_ && source_->DataSet()) t = source_->DataSet();
    if (!t) return;
    Component* owner = Owner() ? Owner() : this;
    for (Field* f : t->Fields()) {
        if (ColumnByField(f->Name())) continue;
        // Names are view name + field name, for example view "tv" and field "ID" give "tvID". If
        // that name is taken, "tvID_1", "tvID_2" and so on are tried. An unnamed view gives
        // unnamed columns and skips the search.
        std::string name = Name().empty() ? std::string() : Name() + f->Name();
        for (int n = 1; !name.empty() && owner->FindComponent(name); ++n) {
            name = Name() + f->Name() + "_" + std::to_string(n);
        }
        AddColumn({.name = name,
                   .field = f->Name(),
                   .caption = f->DisplayLabel(),
                   .visible = f->Visible()});
    }
}

// The loop ends only because deleting a column removes it from columns_.
void GridTableView::ClearColumns() {
    while (!columns_.empty()) delete columns_.back();
}

GridColumn* GridTableView::ColumnByField(std::string_view field) const {
    for (GridColumn* c : columns_) {
        // Field names match without regard to case, and the first match wins.
        if (SameText(c->FieldName(), field)) return c;
    }
    return nullptr;
}

std::vector<GridColumn*> GridTableView::VisibleColumns() const {
    std::vector<GridColumn*> out;
    for (GridColumn* c : columns_) {
        if (c->Visible()) out.push_back(c);
    }
    return out;
}

std::vector<GridColumn*> GridTableView::GroupingColumns() const {
    std::vector<GridColumn*> out;
    for (GridColumn* c : columns_) {
        if (c->GroupIndex() >= 0) out.push_back(c);
    }
    // The sort is stable, so columns with the same group index keep their column order.
    std::stable_sort(out.begin(), out.end(), [](GridColumn* a, GridColumn* b) {
        return a->GroupIndex() < b->GroupIndex();
    });
    return out;
}

// ---- Records and values

void GridTableView::BuildRecords() const {
    // Records are indexes 0..total-1 into the table's view, or into the unbound rows, kept only
    // where the view's record filter accepts them. An empty filter keeps all of them.
    records_.clear();
    int total = 0;
    if (source_) {
        if (MemTable* t = Table()) total = t->RecordCount();
    } else {
        total = unbound_count_;
    }
    records_.reserve(static_cast<size_t>(total));
    for (int i = 0; i < total; ++i) {
        if (!record_filter_ || record_filter_(i)) records_.push_back(i);
    }
    records_valid_ = true;
}

const std::vector<int>& GridTableView::Records() const {
    if (!records_valid_) BuildRecords();
    return records_;
}

int GridTableView::RecordCount() const { return static_cast<int>(Records().size()); }

Variant GridTableView::Value(int record, const GridColumn& column) const {
    // Bound views read the field's value at the record. A column without a field reads as null.
    if (source_) {
        Field* f = column.GetField();
        return f ? f->ValueAt(record) : Variant();
    }
    // Unbound views look up the column's value list. An unset column or an out-of-range record
    // reads as null.
    for (const auto& [c, values] : unbound_columns_) {
        if (c == &column)
            return record >= 0 && record < static_cast<int>(values.size())
                       ? values[static_cast<size_t>(record)]
                       : Variant();
    }
    return {};
}

std::string GridTableView::DisplayText(int record, const GridColumn& column) const {
    std::string text;
    // The column's edit properties win over the field's own display text, and a plain value's text
    // comes last, with null shown as empty. OnGetDisplayText can then change whichever text was
    // chosen.
    if (const EditProperties* p = column.Properties()) {
        text = p->DisplayText(Value(record, column));
    } else if (Field* f = source_ ? column.GetField() : nullptr) {
        text = f->DisplayTextAt(record);
    } else {
        Variant v = Value(record, column);
        text = v.IsNull() ? std::string() : v.AsText();
    }
    column.OnGetDisplayText(const_cast<GridColumn&>(column), record, text);
    return text;
}

// ---- Rows

void GridTableView::EnsureBuilt() const {
    // Records come first because BuildRows reads records_ directly.
    if (!records_valid_) BuildRecords();
    if (!rows_valid_) BuildRows();
}

void GridTableView::BuildRows() const {
    const std::vector<int>& records = records_;
    std::vector<GridColumn*> group_cols = GroupingColumns();
    std::vector<GridColumn*> sort_cols;
    // Grouping columns are left out of the sort keys because they already lead the key list.
    for (GridColumn* c : columns_) {
        if (c->GetSortOrder() != SortOrder::None && c->GroupIndex() < 0) sort_cols.push_back(c);
    }
    std::stable_sort(sort_cols.begin(), sort_cols.end(),
                     [](GridColumn* a, GridColumn* b) { return a->SortIndex() < b->SortIndex(); });
    // Sort keys are the grouping columns by group index, then the sorting columns by sort index. A
    // grouping column whose sort order is not Descending sorts ascending.
    std::vector<GridColumn*> key_cols = group_cols;
    key_cols.insert(key_cols.end(), sort_cols.begin(), sort_cols.end());

    // Records in display order: grouping columns first, then sorting columns. Bound columns
    // are ordered by the table on its stored cells; otherwise (unbound grids, a record being
    // edited) by the values as the grid reads them.
    const size_t n = records.size();
    std::vector<int> sorted = records;
    // The fast path needs an open bound table and a field behind every key column. One column
    // without a field sends all keys to the slow path.
    MemTable* table = source_ ? Table() : nullptr;
    bool stored = table != nullptr;
    std::vector<SortField> fields;
    for (GridColumn* c : key_cols) {
        Field* f = stored ? c->GetField() : nullptr;
        if (!f) {
            stored = false;
            break;
        }
        fields.push_back(SortField{f->Name(), c->GetSortOrder() == SortOrder::Descending, false});
    }
    // OrderRecords may also decline, which falls back to the slow path.
    stored = stored && table->OrderRecords(sorted, fields);
    // The slow path keeps each key's values by position in `records`.
    std::vector<uint32_t> order;
    std::vector<std::vector<Variant>> values;
    // The slow path sorts positions, not records. values[k][p] is key k of records[p], read once
    // through Value, and the stable sort keeps table order among equal keys.
    if (!stored) {
        order.resize(n);
        std::iota(order.begin(), order.end(), 0u);
        values.resize(key_cols.size());
        for (size_t k = 0; k < key_cols.size(); ++k) {
            values[k].reserve(n);
            for (int r : records) values[k].push_back(Value(r, *key_cols[k]));
        }
        if (!key_cols.empty()) {
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
                for (size_t k = 0; k < key_cols.size(); ++k) {
                    int c = CompareValues(values[k][a], values[k][b]);
                    if (c != 0)
                        return key_cols[k]->GetSortOrder() == SortOrder::Descending ? c > 0 : c < 0;
                }
                return false;
            });
        }
        // Maps sorted positions back to record numbers.
        for (size_t i = 0; i < n; ++i) sorted[i] = records[order[i]];
    }
    // The value of grouping level l for the i-th record in display order.
    auto level_value = [&](size_t l, size_t i) {
        // The fast path reads the value again; the slow path reuses the cached key value by
        // original position.
        return stored ? Value(sorted[i], *group_cols[l]) : values[l][order[i]];
    };
    // A record stays in a group while its stored cell equals that of the group's first record, or,
    // on the slow path, while CompareValues finds the values equal.
    auto same_group = [&](size_t l, const Group& g, size_t i) {
        return stored
                   ? table->SameStoredValue(*group_cols[l]->GetField(), g.first_record, sorted[i])
                   : CompareValues(g.value, values[l][order[i]]) == 0;
    };

    rows_.clear();
    groups_.clear();
    row_numbers_.clear();
    int total = 0;
    if (source_) {
        if (MemTable* t = Table()) total = t->RecordCount();
    } else {
        total = unbound_count_;
    }
    // record_rows_ covers every record of the table or unbound set, filtered or not. Records that
    // get no row stay -1.
    record_rows_.assign(static_cast<size_t>(total), -1);
    const size_t levels = group_cols.size();
    // path[l] is the index in groups_ of the open group at level l, or -1 before the first record.
    std::vector<int> path(levels, -1);  // group index per level for the current record
    int data_number = 0;
    for (size_t i = 0; i < n; ++i) {
        int record = sorted[i];
        size_t first_new = levels;
        // Finds the shallowest level whose group changes. Every deeper level then starts a new
        // group as well, even if its value is unchanged.
        for (size_t l = 0; l < levels; ++l) {
            if (path[l] < 0 || !same_group(l, groups_[static_cast<size_t>(path[l])], i)) {
                first_new = l;
                break;
            }
        }
        for (size_t l = first_new; l < levels; ++l) {
            Variant value = level_value(l, i);
            // A key chains the parent's key, the separator and this level's value. For example,
            // grouping by country then city gives "US" + separator + "Boston", so equal cities
            // under different countries stay apart.
            std::string key = l == 0
                                  ? std::string()
                                  : groups_[static_cast<size_t>(path[l - 1])].key + kKeySeparator;
            key += KeyText(value);
            // Group.expanded records the expanded state as it stood during this build.
            bool open = expanded_.count(key) > 0;
            groups_.push_back(Group{std::move(key), group_cols[l], std::move(value),
                                    static_cast<int>(l), record, 0, open});
            path[l] = static_cast<int>(groups_.size()) - 1;
            // A group row shows when all its enclosing groups are expanded. The group itself need
            // not be expanded for its own row to appear.
            bool shown = true;
            for (size_t above = 0; above < l; ++above)
                shown = shown && groups_[static_cast<size_t>(path[above])].expanded;
            if (shown) {
                rows_.push_back(GridRow{GridRowKind::Group, static_cast<int>(l), record, path[l]});
                row_numbers_.push_back(0);
            }
        }
        // Every record counts toward each enclosing group, but its data row shows only when all of
        // them are expanded.
        bool shown = true;
        for (size_t l = 0; l < levels; ++l) {
            Group& g = groups_[static_cast<size_t>(path[l])];
            ++g.count;
            shown = shown && g.expanded;
        }
        if (shown) {
            record_rows_[static_cast<size_t>(record)] = static_cast<int>(rows_.size());
            rows_.push_back(GridRow{GridRowKind::Data, static_cast<int>(levels), record, -1});
            // Data rows are numbered from 1 across the whole view, and group rows get 0.
            row_numbers_.push_back(++data_number);
        }
    }
    rows_valid_ = true;
}

int GridTableView::RowCount() const {
    EnsureBuilt();
    return static_cast<int>(rows_.size());
}

const GridRow& GridTableView::Row(int index) const {
    EnsureBuilt();
    // Raises Error rather than clamping.
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        throw Error("Row index out of range (" + std::to_string(index) + ")");
    }
    return rows_[static_cast<size_t>(index)];
}

std::string GridTableView::GroupRowText(int row) const {
    const GridRow& r = Row(row);
    if (r.kind != GridRowKind::Group) return {};
    const Group& g = groups_[static_cast<size_t>(r.group)];
    // The group's value is shown through the first record's cell text, in the form "Caption :
    // text".
    return g.column->Caption() + " : " + DisplayText(g.first_record, *g.column);
}

int GridTableView::GroupRecordCount(int row) const {
    const GridRow& r = Row(row);
    return r.kind == GridRowKind::Group ? groups_[static_cast<size_t>(r.group)].count : 0;
}

bool GridTableView::Expanded(int row) const {
    const GridRow& r = Row(row);
    // Reads the live expanded_ set, so an Expand or Collapse is seen before the rows are rebuilt.
    return r.kind == GridRowKind::Group &&
           expanded_.count(groups_[static_cast<size_t>(r.group)].key) > 0;
}

void GridTableView::Expand(int row) {
    const GridRow& r = Row(row);
    if (r.kind != GridRowKind::Group) return;
    expanded_.insert(groups_[static_cast<size_t>(r.group)].key);
    // Rows are rebuilt lazily; records and groups' keys stay valid.
    rows_valid_ = false;
}

void GridTableView::Collapse(int row) {
    const GridRow& r = Row(row);
    if (r.kind != GridRowKind::Group) return;
    std::string key = groups_[static_cast<size_t>(r.group)].key;
    expanded_.erase(key);
    rows_valid_ = false;
    // A focused record inside the collapsed group leaves the focus to the group row.
    int focused = FocusedRecordIndex();
    if (focused_group_key_.empty() && focused >= 0 && RowOfRecord(focused) < 0)
        focused_group_key_ = key;
}

void GridTableView::FullExpand() {
    // Building first makes groups_ list every group, including those under collapsed parents, so
    // all of them are expanded.
    EnsureBuilt();
    for (const Group& g : groups_) expanded_.insert(g.key);
    rows_valid_ = false;
}

void GridTableView::FullCollapse() {
    expanded_.clear();
    rows_valid_ = false;
}

int GridTableView::RowOfRecord(int record) const {
    EnsureBuilt();
    // Out-of-range records, including -1, have no row.
    if (record < 0 || record >= static_cast<int>(record_rows_.size())) return -1;
    return record_rows_[static_cast<size_t>(record)];
}

// ---- Focus

int GridTableView::FocusedRecordIndex() const {
    if (source_) return CurrentTableRecord();
    return focused_record_;
}

int GridTableView::FocusedRowIndex() const {
    EnsureBuilt();
    // A focused group row wins over the record. If that group no longer shows, the focus falls
    // back to the record's row.
    if (!focused_group_key_.empty()) {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].kind == GridRowKind::Group &&
                groups_[static_cast<size_t>(rows_[i].group)].key == focused_group_key_) {
                return static_cast<int>(i);
            }
        }
    }
    int record = FocusedRecordIndex();
    return record < 0 ? -1 : RowOfRecord(record);
}

void GridTableView::SetFocusedRowIndex(int row) {
    const GridRow& r = Row(row);
    // Focusing a group row only stores its key. The record focus and OnFocusedRecordChanged are
    // left unchanged.
    if (r.kind == GridRowKind::Group) {
        focused_group_key_ = groups_[static_cast<size_t>(r.group)].key;
        return;
    }
    SetFocusedRecordIndex(r.record);
}

void GridTableView::SetFocusedRecordIndex(int record) {
    EnsureBuilt();
    const int total = static_cast<int>(record_rows_.size());
    // -1 is accepted as no focus. The upper bound is the full record count, not the filtered one.
    if (record < -1 || record >= total)
        throw Error("Record index out of range (" + std::to_string(record) + ")");
    if (record >= 0 && Grouped()) {
        // The groups that hold the record open, so that its row shows.
        std::string key;
        bool first = true;
        // Builds each enclosing group's key, level by level, in the same form as BuildRows. Rows
        // are invalidated only when a group that was closed gets opened.
        for (GridColumn* c : GroupingColumns()) {
            if (!first) key += kKeySeparator;
            first = false;
            key += KeyText(Value(record, *c));
            if (expanded_.insert(key).second) rows_valid_ = false;
        }
    }
    focused_group_key_.clear();
    if (source_) {
        MemTable* t = Table();
        // Moves the table's cursor, which is 1-based. For a bound view, -1 leaves the cursor where
        // it is.
        if (t && record >= 0) t->SetRecNo(record + 1);
    } else {
        focused_record_ = record;
    }
    SyncFocusFromTable();
}

void GridTableView::SetFocusedColumn(GridColumn* column) {
    // Only this view's columns, or null for none, can take the focus.
    if (column && column->View() != this) throw Error("Column is not in view " + Name());
    focused_column_ = column;
}

// ---- Appearance

Style* GridTableView::ContentStyle(int record, GridColumn* column) const {
    Style* style = styles_.content;
    int row = RowOfRecord(record);
    // Alternating styles follow the data row number, not the record number. For example, the first
    // data row (number 1) takes the odd style, and a record without a row keeps the base style.
    // OnGetContentStyle may replace the result.
    if (row >= 0 && (styles_.content_even || styles_.content_odd)) {
        Style* alt = row_numbers_[static_cast<size_t>(row)] % 2 == 0 ? styles_.content_even
                                                                     : styles_.content_odd;
        if (alt) style = alt;
    }
    OnGetContentStyle(const_cast<GridTableView&>(*this), record, column, style);
    return style;
}

std::string GridTableView::IndicatorText(int row) const {
    // Called for its range check, which raises Error, and to make sure row_numbers_ is built.
    Row(row);
    if (!options_view_.indicator_row_numbers) return {};
    int number = row_numbers_[static_cast<size_t>(row)];
    return number > 0 ? std::to_string(number) : std::string();
}

// ---- Summaries

SummaryItem& GridTableView::AddFooterSummary(GridColumn* column, SummaryKind kind,
                                             std::string format) {
    // The view owns its items, so the returned reference stays valid until ClearFooterSummaries.
    footer_.push_back(std::make_unique<SummaryItem>(column, kind, std::move(format)));
    return *footer_.back();
}

void GridTableView::ClearFooterSummaries() { footer_.clear(); }

Variant GridTableView::SummaryValue(const SummaryItem& item) const {
    const GridColumn* column = item.Column();
    // Summaries cover all filtered records, including those hidden inside collapsed groups.
    const std::vector<int>& records = Records();
    switch (item.Kind()) {
        case SummaryKind::None:
            return {};
        case SummaryKind::Count:
            // Count counts records, null values included.
            return Variant(static_cast<int32_t>(records.size()));
        case SummaryKind::Sum:
        case SummaryKind::Average: {
            if (!column) return {};
            FieldType type = column->ValueType();
            // A sum is kept three ways: whole numbers, currency and floating point. The column's
            // type, or the values when the type is Unknown, picks one at the end.
            int64_t whole = 0;
            Currency money;
            double real = 0;
            int count = 0;
            bool all_whole = true, all_money = true;
            for (int r : records) {
                Variant v = Value(r, *column);
                if (v.IsNull()) continue;
                ++count;
                VarType vt = v.Type();
                if (vt == VarType::Integer || vt == VarType::Int64)
                    whole += v.AsInt64();
                else
                    all_whole = false;
                if (vt == VarType::Currency)
                    money += v.Get<Currency>();
                else
                    all_money = false;
                real += v.AsFloat();
            }
            // Average is always floating point over the non-null values. For example, 2, 3 and
            // null give 2.5, and all null gives null.
            if (item.Kind() == SummaryKind::Average)
                return count ? Variant(real / count) : Variant();
            // With an Unknown type, the sum is whole only when at least one value exists and all
            // were Integer or Int64. For example, 2 and 3 give the Int64 5, but 2 and 3.5 give the
            // double 5.5.
            bool integral =
                type == FieldType::Unknown ? (count > 0 && all_whole) : IsIntegral(type);
            bool currency =
                type == FieldType::Unknown ? (count > 0 && all_money) : type == FieldType::Currency;
            if (integral) return Variant(whole);
            if (currency) return Variant(money);
            return Variant(real);
        }
        case SummaryKind::Min:
        case SummaryKind::Max: {
            if (!column) return {};
            Variant best;
            for (int r : records) {
                Variant v = Value(r, *column);
                if (v.IsNull()) continue;
                // Nulls are skipped, so all-null records give null, and ties keep the first value
                // seen.
                if (best.IsNull()) {
                    best = v;
                    continue;
                }
                int c = CompareValues(v, best);
                if (item.Kind() == SummaryKind::Min ? c < 0 : c > 0) best = v;
            }
            return best;
        }
    }
    return {};
}

std::string GridTableView::SummaryText(const SummaryItem& item) const {
    Variant value = SummaryValue(item);
    std::string text;
    // A None kind or a null value leaves the text empty. OnGetText still runs and may supply a
    // text.
    if (item.Kind() != SummaryKind::None && !value.IsNull()) {
        // Date-time values use a date pattern when a format is given, and their default text
        // otherwise.
        if (value.Type() == VarType::DateTime) {
            DateTime dt = value.Get<DateTime>();
            text = item.Format().empty() ? dt.Text() : FormatDateTime(item.Format(), dt);
        } else if (item.Format().empty()) {
            text = value.AsText();
        } else if (value.IsNumeric()) {
            text = FormatNumber(item.Format(), value.AsFloat());
        } else {
            text = value.AsText();
        }
    }
    item.OnGetText(item, value, text);
    return text;
}

std::vector<std::string> GridTableView::FooterTexts(const GridColumn& column) const {
    std::vector<std::string> texts;
    // Every summary item aimed at the column is listed, in the order it was added.
    for (const auto& item : footer_) {
        if (item->Column() == &column) texts.push_back(SummaryText(*item));
    }
    // The column's own footer settings are used only when no item targets the column. They are
    // applied through a temporary item.
    if (texts.empty() && column.FooterKind() != SummaryKind::None) {
        SummaryItem own(const_cast<GridColumn*>(&column), column.FooterKind(),
                        column.FooterFormat());
        texts.push_back(SummaryText(own));
    }
    return texts;
}

// ---- Updates

void GridTableView::BeginUpdate() { ++update_count_; }

void GridTableView::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored. Only the outermost EndUpdate
    // invalidates and runs the deferred focus sync.
    if (update_count_ == 0) return;
    if (--update_count_ > 0) return;
    Invalidate();
    if (pending_focus_sync_) {
        pending_focus_sync_ = false;
        SyncFocusFromTable();
    }
}

// ---- Editing

bool GridTableView::EditCell(int record, GridColumn& column, const Variant& entry,
                             std::string* error) {
    // Refusals fill *error when given and answer false. Index errors from focusing still raise.
    auto refuse = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    // Columns without edit properties validate and display like a plain text editor.
    static const TextEditProperties kPlain;
    const EditProperties& p =
        column.Properties() ? *column.Properties() : static_cast<const EditProperties&>(kPlain);
    Field* field = column.GetField();
    // Editing needs the view's and the column's editing options, writable properties and a
    // writable field. Unbound columns have no field, so they are always refused.
    if (!options_data_.editing || !column.Options().editing || p.ReadOnly() || !field ||
        field->ReadOnly()) {
        return refuse("Column " + column.Name() + " is read-only");
    }
    // Focus moves to the record and column before validation, so a refused entry still leaves them
    // focused.
    SetFocusedRecordIndex(record);
    SetFocusedColumn(&column);
    ValidationResult r = p.Validate(*this, entry);
    if (!r.ok) return refuse(r.error_text);
    MemTable& table = field->DataSet();
    try {
        // The table is put into edit mode only from Browse, so an edit or insert already in
        // progress is kept.
        if (table.State() == DataSetState::Browse) table.Edit();
        table.FieldByName(column.FieldName()).SetValue(r.value);
        // Check boxes marked ImmediatePost write the record at once. Other edits stay unposted in
        // the table.
        if (auto* check = dynamic_cast<const CheckBoxProperties*>(&p);
            check && check->ImmediatePost())
            table.Post();
    } catch (const Error& e) {
        return refuse(e.Message());
    }
    p.OnEditValueChanged(*this);
    return true;
}

// ---- Input

void GridTableView::KeyDown(Key& key, ShiftState shift) {
    // Handlers can consume the key by setting it to 0, which skips the built-in navigation.
    OnKeyDown(*this, key, shift);
    if (key == 0) return;
    const int n = RowCount();
    if (n == 0) return;
    const int row = FocusedRowIndex();
    // Targets are clamped to the rows. For example, Next from row 3 of 8 goes to row 7, and Prior
    // from row -1 goes to row 0. A handled key is cleared.
    auto go = [&](int to) {
        SetFocusedRowIndex(std::clamp(to, 0, n - 1));
        key = 0;
    };
    switch (key) {
        case keys::Down:
            go(row < 0 ? 0 : row + 1);
            break;
        case keys::Up:
            go(row < 0 ? 0 : row - 1);
            break;
        case keys::Home:
            go(0);
            break;
        case keys::End:
            go(n - 1);
            break;
        case keys::Next:
            go(row + 10);
            break;
        case keys::Prior:
            go(row - 10);
            break;
        // Right opens a collapsed group row and Left closes an expanded one. In every other case
        // the key is left for others.
        case keys::Right:
            if (row >= 0 && Row(row).kind == GridRowKind::Group && !Expanded(row)) {
                Expand(row);
                key = 0;
            }
            break;
        case keys::Left:
            if (row >= 0 && Row(row).kind == GridRowKind::Group && Expanded(row)) {
                Collapse(row);
                key = 0;
            }
            break;
        default:
            break;
    }
}

void GridTableView::DblClick() {
    // The cell event runs first, with the focused record and column, then the view-wide event.
    OnCellDblClick(*this, FocusedRecordIndex(), focused_column_);
    OnDblClick(*this);
}

// ---- Description

std::vector<std::vector<std::string>> GridTableView::DescribeRows(int first, int count) const {
    std::vector<std::vector<std::string>> out;
    const int n = RowCount();
    std::vector<GridColumn*> visible = VisibleColumns();
    // The end is computed in 64 bits so that first + count cannot overflow. For example, first 5,
    // count 10 and 12 rows give rows 5..11, while first -3 and count 5 give rows 0..1.
    const int64_t end = std::min<int64_t>(n, int64_t{first} + std::max(0, count));
    for (int i = std::max(0, first); i < end; ++i) {
        const GridRow& r = Row(i);
        if (r.kind == GridRowKind::Group) {
            out.push_back({GroupRowText(i)});
            continue;
        }
        std::vector<std::string> cells;
        cells.reserve(visible.size());
        for (GridColumn* c : visible) cells.push_back(DisplayText(r.record, *c));
        out.push_back(std::move(cells));
    }
    return out;
}

bool GridTableView::DescribedByAnother() const { return grid_ && grid_->ActiveView() == this; }

Description GridTableView::Describe() const {
    // Record, row and focus figures come first, then one child per column.
    Description d = BaseDescription();
    d.Set("record_count", std::to_string(RecordCount()));
    d.Set("row_count", std::to_string(RowCount()));
    d.Set("focused_row", std::to_string(FocusedRowIndex()));
    d.Set("focused_record", std::to_string(FocusedRecordIndex()));
    if (Grouped()) d.Set("grouped", "1");
    for (GridColumn* c : columns_) d.children.push_back(c->Describe());
    // The client's window of rows; one that starts past the end shows the last rows.
    const RowWindow window = DescribedRowWindow(Name());
    const int n = RowCount();
    const int count = std::max(0, window.count);
    int first = std::max(0, window.first);
    // A window starting past the end shows the last rows. For example, 30 rows with first 40 and
    // count 10 give first 20. With count 0 the window is empty.
    if (first >= n) first = std::max(0, n - count);
    d.rows = DescribeRows(first, count);
    if (first > 0) d.Set("first_row", std::to_string(first));
    // Group rows by their place in the window (first_row + place is the row in the view).
    std::string group_rows, expanded_rows;
    // Positions are relative to the window, so first_row plus a position gives the row in the
    // view.
    for (int i = 0; i < static_cast<int>(d.rows.size()); ++i) {
        if (Row(first + i).kind != GridRowKind::Group) continue;
        group_rows += (group_rows.empty() ? "" : ",") + std::to_string(i);
        if (Expanded(first + i))
            expanded_rows += (expanded_rows.empty() ? "" : ",") + std::to_string(i);
    }
    if (!group_rows.empty()) d.Set("group_rows", group_rows);
    if (!expanded_rows.empty()) d.Set("expanded_rows", expanded_rows);
    // Flags rows beyond the window's end.
    if (n > first + static_cast<int>(d.rows.size())) d.Set("rows_truncated", "1");
    return d;
}

void GridTableView::Publish(PropertyTable& table) const { Component::Publish(table); }

void GridTableView::Notification(Component* removed) { Component::Notification(removed); }

// ---- GridBandedTableView

std::string GridBandedTableView::ClassName() const {
    // The class name differs depending on whether a data source is set, as in the base view.
    return GetDataSource() ? "TcxGridDBBandedTableView" : "TcxGridBandedTableView";
}

// Answers the new band's index, which columns use as their band index.
int GridBandedTableView::AddBand(GridBand band) {
    bands_.push_back(std::move(band));
    return static_cast<int>(bands_.size()) - 1;
}

// Columns are matched by their band index alone, in column order.
std::vector<GridColumn*> GridBandedTableView::BandColumns(int band) const {
    std::vector<GridColumn*> out;
    for (GridColumn* c : Columns()) {
        if (c->BandIndex() == band) out.push_back(c);
    }
    return out;
}

// Band children follow the column children added by the base description.
Description GridBandedTableView::Describe() const {
    Description d = GridTableView::Describe();
    for (size_t i = 0; i < bands_.size(); ++i) {
        Description b;
        b.kind = "band";
        b.caption = bands_[i].caption;
        b.visible = bands_[i].visible;
        b.Set("index", std::to_string(i));
        b.Set("width", std::to_string(bands_[i].width));
        d.children.push_back(std::move(b));
    }
    return d;
}

}  // namespace qm::ui
