/*
 * Keeps a table in memory, stored by column, and provides a cursor, an edit buffer, filtering,
 * sorting, searching, bookmarks and bulk loading on top of it. Each record is a physical row index
 * into every column. `order` lists the live rows in sort order. `view` is `order` passed through
 * the compiled filter, and `cursor` is an index into `view`. Edit and Insert copy values into
 * `buffer`, and Post writes them back to the columns. Bulk loading instead writes cells straight
 * into a freshly appended row and publishes the new rows to `view` only at EndBulkLoad. Most
 * changes are reported to attached DataSources through Notify, wrapped in the matching
 * Before/After event handlers, and `epoch` is bumped whenever row numbers are reused so that old
 * bookmarks stop resolving.
 */
#include "platform/memtable/memtable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/memtable/memtable_impl.h"
#include "platform/memtable/text_match.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {

const char* DataSetStateName(DataSetState state) {
    switch (state) {
        case DataSetState::Inactive:
            return "Inactive";
        case DataSetState::Browse:
            return "Browse";
        case DataSetState::Edit:
            return "Edit";
        case DataSetState::Insert:
            return "Insert";
    }
    // Reached only for a value that is not one of the four enumerators, for instance one cast from
    // an integer.
    return "Unknown";
}

// ---------------------------------------------------------------- Impl helpers

void MemTable::Impl::CheckActive() const {
    // The guard most operations run first; a closed table holds no rows, so there is nothing to
    // act on.
    if (t.state_ == DataSetState::Inactive)
        throw Error(Prefix() + "Cannot perform this operation on a closed dataset",
                    "EDatabaseError");
}

// Called before anything that moves the cursor or reshapes the view, so a pending edit is settled
// first. A modified record is posted and an untouched one is cancelled. A failing Post (for
// example a required field left empty) therefore propagates out of First, Locate, Sort and the
// rest.
void MemTable::Impl::CheckBrowseMode() {
    CheckActive();
    if (!Editing()) return;
    if (t.modified_)
        t.Post();
    else
        t.Cancel();
}

void MemTable::Impl::SetState(DataSetState state) {
    // Setting the same state again sends no StateChanged notice.
    if (t.state_ == state) return;
    t.state_ = state;
    Notify(DataNotice::StateChanged);
}

void MemTable::Impl::Notify(DataNotice notice, Field* field) {
    // Notices are dropped while controls are disabled and during bulk loading. EnableControls and
    // EndBulkLoad send one DataSetChanged afterwards to catch up.
    if (t.disable_count_ > 0 || t.bulk_loading_) return;
    // The loop runs over a copy so a source may detach itself or others from inside its handler;
    // the find below skips any source already detached by an earlier one.
    std::vector<DataSource*> targets = sources;
    for (DataSource* s : targets) {
        if (std::find(sources.begin(), sources.end(), s) != sources.end())
            s->Notify({notice, field});
    }
}

void MemTable::Impl::Fire(const Event& event) {
    if (!event) return;
    // A handler may replace itself (handlers are saved and restored around bulk work).
    Event call = event;
    // Runs a copy, so the handler object stays alive even if the running handler reassigns the
    // event it was called from.
    call(t);
}

void MemTable::Impl::ScrollTo(int index, bool bof, bool eof, bool always) {
    // Staying on the same record without `always` only refreshes the bof/eof flags; no scroll
    // events or notice are sent. `always` forces them, for example when Locate finds the current
    // record.
    if (index == cursor && !always) {
        t.bof_ = bof;
        t.eof_ = eof;
        return;
    }
    Fire(t.BeforeScroll);
    cursor = index;
    t.bof_ = bof;
    t.eof_ = eof;
    Notify(DataNotice::Scrolled);
    Fire(t.AfterScroll);
}

// On an empty view the cursor becomes -1 with bof and eof both true; otherwise it moves to index 0
// with bof true and eof false.
void MemTable::Impl::GoFirst() { ScrollTo(view.empty() ? -1 : 0, true, view.empty(), true); }

std::shared_ptr<FilterExpr> MemTable::Impl::Compile(const std::string& text) {
    // A most-recently-used cache of at most 8 compiled texts. A hit moves to the front, a new text
    // is inserted at the front, and the ninth entry falls off the back.
    for (size_t i = 0; i < compiled.size(); ++i) {
        if (compiled[i].first == text) {
            auto hit = compiled[i];
            compiled.erase(compiled.begin() + static_cast<std::ptrdiff_t>(i));
            compiled.insert(compiled.begin(), hit);
            return hit.second;
        }
    }
    // Raises on a bad text before the cache is touched, so a failed compile leaves the cache as it
    // was.
    std::shared_ptr<FilterExpr> expr = FilterExpr::Compile(text, t.field_list_, columns);
    compiled.insert(compiled.begin(), {text, expr});
    if (compiled.size() > 8) compiled.pop_back();
    return expr;
}

void MemTable::Impl::ForgetCompiled() {
    // Cached expressions are bound to the current fields and columns, which must stay in place
    // while an expression is used. Adding or clearing fields may move the columns vector, so every
    // expression is dropped, the active one included.
    compiled.clear();
    filter.reset();
}

void MemTable::Impl::RebuildView() {
    // `view` always keeps the relative order of `order`; the filter only removes rows from it.
    if (!filter) {
        view = order;
        return;
    }
    view = order;
    filter->Select(view);
}

int MemTable::Impl::ViewIndexOf(uint32_t row) const {
    // A linear search; -1 means the row is not shown in the view, either filtered out or deleted.
    auto it = std::find(view.begin(), view.end(), row);
    return it == view.end() ? -1 : static_cast<int>(it - view.begin());
}

uint32_t MemTable::Impl::ViewRow(int index) const {
    // Translates a 0-based record number into a physical row, raising rather than reading past the
    // view.
    CheckActive();
    if (index < 0 || static_cast<size_t>(index) >= view.size())
        throw Error(Prefix() + "Record index " + std::to_string(index) + " out of range",
                    "EDatabaseError");
    return view[static_cast<size_t>(index)];
}

void MemTable::Impl::DropPending() {
    // Drops the buffer without firing any Cancel events; callers that need events go through
    // Cancel.
    bool was_insert = t.state_ == DataSetState::Insert;
    buffer.clear();
    t.modified_ = false;
    if (was_insert) {
        // An insert never added anything to the view, so the cursor returns to where it was. It is
        // clamped to the last index; on an empty view that gives -1.
        cursor = std::min(cursor_before_insert, static_cast<int>(view.size()) - 1);
        t.bof_ = t.eof_ = view.empty();
    }
    SetState(DataSetState::Browse);
}

void MemTable::Impl::StoreNewRow() {
    // The new physical row always goes at the end of the columns; only `order` and `view` place it
    // among the others.
    uint32_t row = static_cast<uint32_t>(Rows());
    for (size_t i = 0; i < columns.size(); ++i) {
        columns[i].AppendNull();
        // An AutoInc field left null gets one more than the largest value among live rows,
        // starting at 1. With live values 3 and 7 it gets 8. Deleted rows are nulled and gone from
        // `order`, so they never count.
        if (t.fields_[i]->Type() == FieldType::AutoInc && buffer[i].IsNull()) {
            int64_t top = 0;
            for (uint32_t r : order)
                if (!columns[i].IsNull(r)) top = std::max<int64_t>(top, columns[i].Int32(r));
            buffer[i] = Variant(static_cast<int32_t>(top + 1));
        }
        columns[i].Set(row, buffer[i]);
    }
    // `deleted` is indexed by physical row, so it grows in step with the columns.
    deleted.push_back(0);
    // UINT32_MAX means append at the end of `order`. Otherwise the row goes just before the row
    // that was current when Insert was called.
    if (insert_before == UINT32_MAX) {
        order.push_back(row);
    } else {
        auto it = std::find(order.begin(), order.end(), insert_before);
        order.insert(it, row);
    }
    // The record takes the view slot chosen at Append/Insert time, clamped into the current view,
    // and becomes current. Post then removes it again if the filter rejects it.
    int at = std::clamp(insert_at, 0, static_cast<int>(view.size()));
    view.insert(view.begin() + at, row);
    cursor = at;
}

Variant MemTable::Impl::CurrentValue(int field) const {
    // While editing, reads come from the buffer, so they show unposted values; with no current
    // record the result is null.
    if (Editing()) return buffer[static_cast<size_t>(field)];
    if (cursor < 0 || t.state_ == DataSetState::Inactive) return Variant();
    return columns[static_cast<size_t>(field)].Get(view[static_cast<size_t>(cursor)]);
}

bool MemTable::Impl::CurrentIsNull(int field) const {
    if (Editing()) return buffer[static_cast<size_t>(field)].IsNull();
    if (cursor < 0 || t.state_ == DataSetState::Inactive) return true;
    return columns[static_cast<size_t>(field)].IsNull(view[static_cast<size_t>(cursor)]);
}

// Converts the value to the field's type, stores it in the buffer, runs OnValidate, then marks the
// record modified, notifies and runs OnChange. Raises unless the table is in Edit or Insert state.
void MemTable::Impl::SetFieldValue(Field& field, const Variant& value) {
    CheckActive();
    if (!Editing()) throw Error(Prefix() + "Dataset not in edit or insert mode", "EDatabaseError");
    if (field.ReadOnly())
        throw Error("Field '" + field.DisplayLabel() + "' cannot be modified", "EDatabaseError");
    Variant converted = ToFieldValue(field.Def(), value);
    // A typed text longer than its field is refused rather than cut: cutting loses what was typed.
    if (field.Type() == FieldType::String && field.Size() > 0 && !converted.IsNull() &&
        CharCount(converted.Get<std::string>()) > static_cast<size_t>(field.Size()))
        throw ConvertError("Value of field '" + field.DisplayLabel() + "' is longer than " +
                           std::to_string(field.Size()) + " characters");
    size_t i = static_cast<size_t>(field.Index());
    // The previous value is kept so a throwing OnValidate leaves the buffer exactly as it was
    // before the call.
    Variant previous = std::move(buffer[i]);
    buffer[i] = std::move(converted);
    if (field.OnValidate) {
        try {
            auto validate = field.OnValidate;
            validate(field);
        } catch (...) {
            buffer[i] = std::move(previous);
            throw;
        }
    }
    // Set only after validation passes, so a rejected value does not force a Post when the cursor
    // next moves.
    t.modified_ = true;
    Notify(DataNotice::RecordChanged, &field);
    if (field.OnChange) {
        auto change = field.OnChange;
        change(field);
    }
}

void MemTable::Impl::CheckBulkCell(int column) const {
    // Cells are always written to the newest row. Rows() equal to the count saved at BeginBulkLoad
    // means AppendRow has not been called yet, so there is no row to write.
    if (!t.bulk_loading_ || Rows() == bulk_rows)
        throw Error(Prefix() + "No record started: call BeginBulkLoad and AppendRow first");
    if (column < 0 || static_cast<size_t>(column) >= columns.size())
        throw Error(Prefix() + "Field index " + std::to_string(column) + " out of range");
}

// ---------------------------------------------------------------- Construction and structure

MemTable::MemTable(std::string name)
    : name_(std::move(name)), impl_(std::make_unique<Impl>(*this)) {}

MemTable::~MemTable() {
    // Each attached source is told to let go of this table; the loop runs over a copy so the list
    // may change during the calls.
    std::vector<DataSource*> sources = impl_->sources;
    for (DataSource* s : sources) s->SetDataSet(nullptr);
}

// Fields can be added only while the table is closed. The field's index is its position, and it
// gets a matching empty column.
Field& MemTable::AddField(const FieldDef& def) {
    if (Active())
        throw Error(impl_->Prefix() + "Cannot perform this operation on an open dataset",
                    "EDatabaseError");
    if (Trim(def.name).empty())
        throw Error(impl_->Prefix() + "Field name missing", "EDatabaseError");
    if (FindField(def.name))
        throw Error(impl_->Prefix() + "Duplicate field name '" + def.name + "'", "EDatabaseError");
    fields_.push_back(
        std::unique_ptr<Field>(new Field(this, def, static_cast<int>(fields_.size()))));
    field_list_.push_back(fields_.back().get());
    impl_->by_name.emplace(def.name, fields_.back().get());
    impl_->columns.emplace_back(def.type);
    // The columns vector may have moved, so cached filters are dropped.
    impl_->ForgetCompiled();
    impl_->Notify(DataNotice::FieldsChanged);
    return *fields_.back();
}

Field& MemTable::AddField(std::string name, FieldType type, int size, bool required) {
    return AddField(FieldDef{std::move(name), type, size, required});
}

void MemTable::ClearFields() {
    if (Active())
        throw Error(impl_->Prefix() + "Cannot perform this operation on an open dataset",
                    "EDatabaseError");
    // Removing the fields also removes every row; bumping `epoch` makes bookmarks taken before
    // this point invalid.
    fields_.clear();
    field_list_.clear();
    impl_->by_name.clear();
    impl_->columns.clear();
    impl_->deleted.clear();
    impl_->order.clear();
    impl_->view.clear();
    ++impl_->epoch;
    impl_->ForgetCompiled();
    impl_->Notify(DataNotice::FieldsChanged);
}

std::vector<FieldDef> MemTable::FieldDefs() const {
    std::vector<FieldDef> defs;
    for (const auto& f : fields_) defs.push_back(f->Def());
    return defs;
}

void MemTable::CopyStructure(const MemTable& source) {
    // Copying from itself would clear the very fields it is about to read.
    if (&source == this) return;
    // ClearFields refuses an open table, so the table is closed first, which discards its rows.
    Close();
    ClearFields();
    for (const Field* f : source.Fields()) {
        Field& copy = AddField(f->Def());
        copy.SetReadOnly(f->ReadOnly());
        copy.SetVisible(f->Visible());
        if (f->DisplayLabel() != f->Name()) copy.SetDisplayLabel(f->DisplayLabel());
        copy.SetDisplayFormat(f->DisplayFormat());
    }
}

// Opens the table if needed and appends the source's rows by matching field names. With
// `copy_structure` the table is first closed and rebuilt, so its existing rows are lost.
void MemTable::LoadFromTable(const MemTable& source, bool copy_structure) {
    if (copy_structure) CopyStructure(source);
    if (!Active()) Open();
    AppendRowsByName(source);
}

namespace {

// One cell from a column of another (or the same) table; same types copy without conversion.
void CopyCell(const Column& from, uint32_t from_row, MemTable& to, int to_column) {
    // AppendRow already left every cell null, so a null source cell needs no write.
    if (from.IsNull(from_row)) return;  // the new cell is already null
    Field& target = to.GetField(to_column);
    // Equal types with no declared size take the typed setters, with no Variant conversion.
    // Anything else goes through SetCell, which converts and may raise.
    if (from.Type() == target.Type() && target.Size() == 0) {
        switch (from.GetStorage()) {
            case Storage::Int32:
                return to.SetCellInteger(to_column, from.Int32(from_row));
            case Storage::Int64:
                if (from.Type() == FieldType::Currency)
                    return to.SetCellCurrency(to_column,
                                              Currency::FromScaled(from.Int64(from_row)));
                return to.SetCellInteger(to_column, from.Int64(from_row));
            case Storage::Double:
                return to.SetCellFloat(to_column, from.Double(from_row));
            case Storage::Bool:
                return to.SetCellBoolean(to_column, from.Bool(from_row));
            case Storage::Text:
                return to.SetCellText(to_column, from.Text(from_row));
        }
    }
    to.SetCell(to_column, from.Get(from_row));
}

}  // namespace

// Copies the source's visible rows, in its current filter and sort order, into same-named fields
// of this table. Returns the number of rows appended, counting rows whose cells were all rejected.
// Any exception other than a cell conversion Error cancels the whole load, so the table keeps only
// the rows it had before.
int MemTable::AppendRowsByName(const MemTable& source) {
    // A pending edit here is settled first, because BeginBulkLoad requires Browse state.
    impl_->CheckBrowseMode();
    source.impl_->CheckActive();
    std::vector<std::pair<int, int>> pairs;  // source field -> this field
    for (const Field* f : source.Fields()) {
        if (Field* mine = FindField(f->Name())) pairs.emplace_back(f->Index(), mine->Index());
    }
    std::vector<uint32_t> rows = source.impl_->view;  // appending to itself must not chase its tail
    BeginBulkLoad(rows.size());
    try {
        for (uint32_t r : rows) {
            AppendRow();
            for (auto [from, to] : pairs) {
                try {
                    CopyCell(source.impl_->columns[static_cast<size_t>(from)], r, *this, to);
                } catch (const Error&) {
                    // A value that does not fit this table's field leaves the cell empty.
                }
            }
        }
    } catch (...) {
        CancelBulkLoad();
        throw;
    }
    EndBulkLoad();
    return static_cast<int>(rows.size());
}

void MemTable::MakeAllFieldsWritable() {
    for (auto& f : fields_) f->SetReadOnly(false);
}

// Indices run from 0 to FieldCount()-1; anything else raises instead of reading past the vector.
Field& MemTable::GetField(int index) const {
    if (index < 0 || index >= FieldCount())
        throw Error(impl_->Prefix() + "Field index " + std::to_string(index) + " out of range",
                    "EDatabaseError");
    return *fields_[static_cast<size_t>(index)];
}

Field& MemTable::FieldByName(std::string_view name) const {
    Field* f = FindField(name);
    if (!f)
        throw Error(impl_->Prefix() + "Field '" + std::string(name) + "' not found",
                    "EDatabaseError");
    return *f;
}

// Returns nullptr for an unknown name; FieldByName is the raising form.
Field* MemTable::FindField(std::string_view name) const {
    auto found = impl_->by_name.find(name);
    return found == impl_->by_name.end() ? nullptr : found->second;
}

// ---------------------------------------------------------------- Opening and closing

void MemTable::CreateTable() {
    // Close discards all rows, so this always leaves an open, empty table with the current fields.
    Close();
    Open();
}

void MemTable::Open() {
    if (Active()) return;
    // The filter is compiled before any state changes, so a bad filter text raises and leaves the
    // table closed.
    impl_->filter = filtered_ ? impl_->Compile(filter_text_) : nullptr;
    impl_->RebuildView();
    impl_->cursor = impl_->view.empty() ? -1 : 0;
    bof_ = true;
    eof_ = impl_->view.empty();
    impl_->SetState(DataSetState::Browse);
    impl_->Notify(DataNotice::DataSetChanged);
}

void MemTable::Close() {
    // Closing discards any bulk-loaded rows and any pending edit without Cancel events, then frees
    // all cells. The epoch bump invalidates bookmarks.
    if (!Active()) return;
    if (bulk_loading_) CancelBulkLoad();
    impl_->buffer.clear();
    modified_ = false;
    for (Column& c : impl_->columns) c.Clear();
    impl_->deleted.clear();
    impl_->order.clear();
    impl_->view.clear();
    impl_->cursor = -1;
    ++impl_->epoch;
    bof_ = eof_ = true;
    impl_->SetState(DataSetState::Inactive);
    impl_->Notify(DataNotice::DataSetChanged);
}

void MemTable::EmptyTable() {
    // The table stays open and in Browse state. A pending edit is dropped without Cancel events,
    // and the epoch bump invalidates bookmarks.
    if (!Active()) return;
    if (impl_->Editing()) impl_->DropPending();
    for (Column& c : impl_->columns) c.Clear();
    impl_->deleted.clear();
    impl_->order.clear();
    impl_->view.clear();
    impl_->cursor = -1;
    ++impl_->epoch;
    bof_ = eof_ = true;
    impl_->Notify(DataNotice::DataSetChanged);
}

// ---------------------------------------------------------------- Cursor

void MemTable::First() {
    impl_->CheckBrowseMode();
    impl_->GoFirst();
}

void MemTable::Last() {
    impl_->CheckBrowseMode();
    bool empty = impl_->view.empty();
    // With an empty view the cursor becomes -1 and bof is true; otherwise it lands on the last
    // record with eof true and bof false.
    impl_->ScrollTo(static_cast<int>(impl_->view.size()) - 1, empty, true, true);
}

// Returns how far the cursor actually moved. With 5 records and the cursor on index 3, MoveBy(4)
// wants 7, stops at 4, sets eof and returns 1. A further MoveBy(1) returns 0 because eof is
// already set.
int MemTable::MoveBy(int distance) {
    impl_->CheckBrowseMode();
    const int n = static_cast<int>(impl_->view.size());
    if (n == 0) {
        bof_ = eof_ = true;
        return 0;
    }
    const int from = impl_->cursor;
    if (distance > 0) {
        if (eof_) return 0;
        // The sum is taken in 64 bits so a distance near INT_MAX cannot overflow.
        int64_t wanted = static_cast<int64_t>(from) + distance;
        int target = static_cast<int>(std::min<int64_t>(wanted, n - 1));
        // On the last record, MoveBy(1) lands on the same index, so ScrollTo only sets eof and
        // fires no scroll events.
        impl_->ScrollTo(target, false, wanted > n - 1, false);
        return target - from;
    }
    if (distance < 0) {
        if (bof_) return 0;
        int64_t wanted = static_cast<int64_t>(from) + distance;
        int target = static_cast<int>(std::max<int64_t>(wanted, 0));
        // Moving backwards clears eof, and moving forwards clears bof, so a later move in either
        // direction works again.
        impl_->ScrollTo(target, wanted < 0, false, false);
        return target - from;
    }
    return 0;
}

bool MemTable::IsEmpty() const {
    // A record being inserted into an empty table counts, so IsEmpty is false while it is pending.
    return !Active() || (impl_->view.empty() && state_ != DataSetState::Insert);
}

int MemTable::RecordCount() const { return Active() ? static_cast<int>(impl_->view.size()) : 0; }

int MemTable::RecNo() const {
    if (!Active()) return 0;
    // While inserting, the pending record's slot is reported; otherwise a cursor of -1 yields 0.
    if (state_ == DataSetState::Insert) return impl_->insert_at + 1;
    return impl_->cursor + 1;
}

void MemTable::SetRecNo(int recno) {
    impl_->CheckBrowseMode();
    const int n = static_cast<int>(impl_->view.size());
    if (n == 0) return;
    // Out-of-range numbers are clamped rather than refused: with 5 records, 0 goes to the first
    // record and 99 to the fifth. Both bof and eof are cleared.
    impl_->ScrollTo(std::clamp(recno - 1, 0, n - 1), false, false, false);
}

// ---------------------------------------------------------------- States and editing

void MemTable::Append() {
    impl_->CheckBrowseMode();
    impl_->Fire(BeforeInsert);
    impl_->Fire(BeforeScroll);
    // Saved so Cancel or a throwing OnNewRecord can put the cursor back.
    impl_->cursor_before_insert = impl_->cursor;
    impl_->insert_at = static_cast<int>(impl_->view.size());
    impl_->insert_before = UINT32_MAX;
    impl_->buffer.assign(fields_.size(), Variant());
    bof_ = false;
    eof_ = true;
    impl_->SetState(DataSetState::Insert);
    try {
        // OnNewRecord typically sets defaults through the fields. If it throws, the insert is
        // undone and the table is back in Browse state.
        impl_->Fire(OnNewRecord);
    } catch (...) {
        impl_->DropPending();
        throw;
    }
    // Defaults set by OnNewRecord do not count as a change, so moving away from an otherwise
    // untouched new record cancels it instead of posting it.
    modified_ = false;
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->Fire(AfterInsert);
    impl_->Fire(AfterScroll);
}

void MemTable::Insert() {
    impl_->CheckBrowseMode();
    impl_->Fire(BeforeInsert);
    impl_->Fire(BeforeScroll);
    // On an empty view the cursor is -1. The slot becomes 0 and the row is appended to `order`,
    // because there is no current row to insert before.
    int at = std::max(impl_->cursor, 0);
    impl_->cursor_before_insert = impl_->cursor;
    impl_->insert_at = at;
    impl_->insert_before = impl_->cursor >= 0 ? impl_->view[static_cast<size_t>(at)] : UINT32_MAX;
    impl_->buffer.assign(fields_.size(), Variant());
    bof_ = eof_ = false;
    impl_->SetState(DataSetState::Insert);
    try {
        impl_->Fire(OnNewRecord);
    } catch (...) {
        impl_->DropPending();
        throw;
    }
    modified_ = false;
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->Fire(AfterInsert);
    impl_->Fire(AfterScroll);
}

void MemTable::Edit() {
    impl_->CheckActive();
    // Calling Edit while already editing keeps the existing buffer; on an empty view it starts an
    // Append instead.
    if (impl_->Editing()) return;
    if (impl_->view.empty()) return Append();
    impl_->Fire(BeforeEdit);
    uint32_t row = impl_->view[static_cast<size_t>(impl_->cursor)];
    impl_->buffer.clear();
    // The buffer holds one value per column, in field index order, taken from the current row.
    for (const Column& c : impl_->columns) impl_->buffer.push_back(c.Get(row));
    modified_ = false;
    impl_->SetState(DataSetState::Edit);
    impl_->Fire(AfterEdit);
}

void MemTable::Post() {
    impl_->CheckActive();
    if (!impl_->Editing()) return;
    // UpdateData goes out before BeforePost and the required checks, so any value a source writes
    // in response is included.
    impl_->Notify(DataNotice::UpdateData);
    impl_->Fire(BeforePost);
    // AutoInc is exempt because StoreNewRow fills it. A missing value raises with the record still
    // in Edit or Insert and the buffer intact.
    for (const auto& f : fields_) {
        if (f->Required() && impl_->buffer[static_cast<size_t>(f->Index())].IsNull() &&
            f->Type() != FieldType::AutoInc)
            throw Error("Field '" + f->DisplayLabel() + "' must have a value", "EDatabaseError");
    }
    uint32_t row;
    if (state_ == DataSetState::Insert) {
        impl_->StoreNewRow();
        row = impl_->view[static_cast<size_t>(impl_->cursor)];
    } else {
        row = impl_->view[static_cast<size_t>(impl_->cursor)];
        // Every column is rewritten from the buffer, including unchanged ones.
        for (size_t i = 0; i < impl_->columns.size(); ++i)
            impl_->columns[i].Set(row, impl_->buffer[i]);
    }
    impl_->buffer.clear();
    modified_ = false;
    // The row stays in `order`, so it reappears when the filter changes or is switched off.
    if (impl_->filter && !impl_->filter->Matches(row)) {
        // The record no longer belongs to the filtered view; the cursor moves on to its neighbour.
        impl_->view.erase(impl_->view.begin() + impl_->cursor);
        // The cursor keeps its index, which now shows the next record, or the last record if the
        // removed one was at the end.
        impl_->cursor = std::min(impl_->cursor, static_cast<int>(impl_->view.size()) - 1);
    }
    bof_ = eof_ = impl_->view.empty();
    impl_->SetState(DataSetState::Browse);
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->Fire(AfterPost);
}

void MemTable::Cancel() {
    impl_->CheckActive();
    if (!impl_->Editing()) return;
    bool was_insert = state_ == DataSetState::Insert;
    impl_->Fire(BeforeCancel);
    // Only an insert moves the cursor, since it returns to its saved position, so only an insert
    // gets scroll events.
    if (was_insert) impl_->Fire(BeforeScroll);
    impl_->DropPending();
    if (was_insert)
        impl_->Notify(DataNotice::DataSetChanged);
    else
        impl_->Notify(DataNotice::RecordChanged);
    impl_->Fire(AfterCancel);
    if (was_insert) impl_->Fire(AfterScroll);
}

void MemTable::Delete() {
    impl_->CheckActive();
    // Deleting a record that was never posted just cancels it.
    if (state_ == DataSetState::Insert) return Cancel();
    if (impl_->view.empty())
        throw Error(impl_->Prefix() + "Cannot perform this operation on an empty dataset",
                    "EDatabaseError");
    impl_->Notify(DataNotice::UpdateData);
    impl_->Fire(BeforeDelete);
    impl_->Fire(BeforeScroll);
    const size_t at = static_cast<size_t>(impl_->cursor);
    uint32_t row = impl_->view[at];
    // The physical row is only marked and nulled, never removed, so other rows keep their numbers
    // and bookmarks taken on them stay valid.
    impl_->deleted[row] = 1;
    for (Column& c : impl_->columns) c.SetNull(row);  // returns its text to the arena's garbage
    impl_->view.erase(impl_->view.begin() + static_cast<std::ptrdiff_t>(at));
    impl_->order.erase(std::find(impl_->order.begin(), impl_->order.end(), row));
    // The cursor keeps its index, now showing the following record. It moves back one when the
    // last record was deleted and becomes -1 when none remain.
    impl_->cursor = std::min(impl_->cursor, static_cast<int>(impl_->view.size()) - 1);
    // Deleting while in Edit state throws away the edit along with the record.
    if (impl_->Editing()) {
        impl_->buffer.clear();
        modified_ = false;
        impl_->SetState(DataSetState::Browse);
    }
    bof_ = eof_ = impl_->view.empty();
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->Fire(AfterDelete);
    impl_->Fire(AfterScroll);
}

// ---------------------------------------------------------------- Filter

void MemTable::SetFilter(std::string_view text) {
    // While closed, the text is only stored and is compiled at Open. While open, it is compiled
    // even when filtering is off, so a bad text is refused at once.
    std::string wanted(text);
    if (wanted == filter_text_) return;
    if (!Active()) {
        filter_text_ = std::move(wanted);
        return;
    }
    std::shared_ptr<FilterExpr> expr = impl_->Compile(wanted);  // raises before anything changes
    if (!filtered_) {
        filter_text_ = std::move(wanted);
        return;
    }
    // A pending edit is settled only when the view is actually about to change.
    impl_->CheckBrowseMode();
    filter_text_ = std::move(wanted);
    impl_->filter = std::move(expr);
    impl_->RebuildView();
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->GoFirst();
}

void MemTable::SetFiltered(bool filtered) {
    if (filtered == filtered_) return;
    if (!Active()) {
        filtered_ = filtered;
        return;
    }
    // Turning filtering on compiles first, so a bad stored text raises with `filtered_` still
    // false.
    std::shared_ptr<FilterExpr> expr = filtered ? impl_->Compile(filter_text_) : nullptr;
    impl_->CheckBrowseMode();
    filtered_ = filtered;
    impl_->filter = std::move(expr);
    impl_->RebuildView();
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->GoFirst();
}

// ---------------------------------------------------------------- Order

namespace {

// Splits a semicolon list and drops blank entries: "A; ;B" gives {"A", "B"}.
std::vector<std::string> SplitNames(std::string_view names) {
    std::vector<std::string> out;
    for (const std::string& part : SplitString(names, ';')) {
        std::string_view name = Trim(part);
        if (!name.empty()) out.emplace_back(name);
    }
    return out;
}

struct SortKey {
    const Column* col;
    bool descending;
    bool case_insensitive;
};

// Nulls first; the caller flips the result for descending keys, which puts nulls last.
int CompareCells(const SortKey& k, uint32_t a, uint32_t b) {
    // Returns negative, zero or positive, with nulls ranked below every value and two nulls equal.
    const Column& c = *k.col;
    bool na = c.IsNull(a), nb = c.IsNull(b);
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    switch (c.GetStorage()) {
        case Storage::Int32:
            return (c.Int32(a) > c.Int32(b)) - (c.Int32(a) < c.Int32(b));
        case Storage::Int64:
            return (c.Int64(a) > c.Int64(b)) - (c.Int64(a) < c.Int64(b));
        case Storage::Double:
            return (c.Double(a) > c.Double(b)) - (c.Double(a) < c.Double(b));
        case Storage::Bool:
            return static_cast<int>(c.Bool(a)) - static_cast<int>(c.Bool(b));
        case Storage::Text:
            // Text follows the key's case-insensitive flag; every other storage compares exactly.
            return CompareFolded(c.Text(a), c.Text(b), k.case_insensitive);
    }
    return 0;
}

}  // namespace

void MemTable::SortOn(std::string_view fields, SortOptions options) {
    // Every listed field gets the same descending and case options.
    std::vector<SortField> keys;
    for (std::string& name : SplitNames(fields))
        keys.push_back(SortField{std::move(name), options.descending, options.case_insensitive});
    Sort(keys);
}

// Reorders the table's live records by the given fields, with ties keeping their current order. A
// filtered view keeps exactly the records it showed before, and the cursor follows its record.
void MemTable::Sort(const std::vector<SortField>& fields) {
    impl_->CheckBrowseMode();
    std::vector<SortKey> keys;
    for (const SortField& f : fields) {
        // All names are resolved before anything is reordered, so an unknown field raises and
        // leaves the order untouched.
        Field& field = FieldByName(f.name);
        keys.push_back(SortKey{&impl_->columns[static_cast<size_t>(field.Index())], f.descending,
                               f.case_insensitive});
    }
    if (keys.empty()) return;
    std::vector<uint32_t>& order = impl_->order;
    const int current = impl_->cursor;
    const uint32_t current_row =
        current >= 0 ? impl_->view[static_cast<size_t>(current)] : UINT32_MAX;

    // Ascending [5, null, 2] becomes null, 2, 5; descending becomes 5, 2, null. This matches what
    // CompareCells gives through the general path.
    if (keys.size() == 1 && keys[0].col->GetStorage() == Storage::Int32) {
        // The common case (ROWNR, ids): sort compact (key, row) pairs; the nulls keep their
        // order at the low end.
        const Column& c = *keys[0].col;
        std::vector<uint32_t> nulls;
        std::vector<std::pair<int32_t, uint32_t>> pairs;
        pairs.reserve(order.size());
        for (uint32_t r : order) {
            if (c.IsNull(r))
                nulls.push_back(r);
            else
                pairs.emplace_back(c.Int32(r), r);
        }
        if (keys[0].descending)
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
        else
            std::stable_sort(pairs.begin(), pairs.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        auto out = order.begin();
        if (!keys[0].descending) out = std::copy(nulls.begin(), nulls.end(), out);
        for (const auto& p : pairs) *out++ = p.second;
        if (keys[0].descending) std::copy(nulls.begin(), nulls.end(), out);
    } else {
        std::stable_sort(order.begin(), order.end(), [&keys](uint32_t a, uint32_t b) {
            for (const SortKey& k : keys) {
                int c = CompareCells(k, a, b);
                if (c != 0) return k.descending ? c > 0 : c < 0;
            }
            return false;
        });
    }

    // The existing view membership is reused rather than running the filter again. `shown` is
    // indexed by physical row, so it is sized by all rows, deleted ones included.
    if (impl_->filter) {
        std::vector<uint8_t> shown(impl_->Rows(), 0);
        for (uint32_t r : impl_->view) shown[r] = 1;
        impl_->view.clear();
        for (uint32_t r : order)
            if (shown[r]) impl_->view.push_back(r);
    } else {
        impl_->view = order;
    }
    // The cursor follows the same record to its new position; with no current record it stays at
    // -1.
    if (current_row != UINT32_MAX) impl_->cursor = impl_->ViewIndexOf(current_row);
    impl_->Notify(DataNotice::DataSetChanged);
}

// Reorders a list of 0-based record numbers by the given fields without touching the table's own
// order. Records [2, 0, 1] come back as the same numbers in sorted order. Returns false while
// editing, because the stored cells would not reflect the buffer. A record number outside the view
// raises.
bool MemTable::OrderRecords(std::vector<int>& records, const std::vector<SortField>& fields) const {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return false;
    std::vector<SortKey> keys;
    for (const SortField& f : fields) {
        const Field& field = FieldByName(f.name);
        keys.push_back(SortKey{&impl_->columns[static_cast<size_t>(field.Index())], f.descending,
                               f.case_insensitive});
    }
    if (keys.empty()) return true;
    // Sorted as (physical row, position) pairs so that comparing reaches the cells directly.
    std::vector<std::pair<uint32_t, int>> rows;
    rows.reserve(records.size());
    for (int r : records) rows.emplace_back(impl_->ViewRow(r), r);
    std::stable_sort(rows.begin(), rows.end(), [&keys](const auto& a, const auto& b) {
        for (const SortKey& k : keys) {
            int c = CompareCells(k, a.first, b.first);
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
    for (size_t i = 0; i < rows.size(); ++i) records[i] = rows[i].second;
    return true;
}

bool MemTable::SameStoredValue(const Field& field, int record_a, int record_b) const {
    // Compares the stored cells of two records exactly, with text case-sensitive and two nulls
    // counting as equal. Returns false while editing, since unposted values live in the buffer.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return false;
    if (field.table_ != this)
        throw Error(impl_->Prefix() + "Field '" + field.Name() + "' belongs to another table");
    SortKey key{&impl_->columns[static_cast<size_t>(field.Index())], false, false};
    return CompareCells(key, impl_->ViewRow(record_a), impl_->ViewRow(record_b)) == 0;
}

// ---------------------------------------------------------------- Search

namespace {

// A locate key turned once into the storage form of its field.
struct LocateKey {
    // Depending on storage, `i` holds Int32, Int64, Bool as 0/1 or scaled currency, `d` holds a
    // double, and `text` holds text or raw bytes. `null` marks a key that only matches null cells.
    const Column* col = nullptr;
    bool null = false;
    int64_t i = 0;
    double d = 0;
    std::string text;
};

std::vector<LocateKey> MakeLocateKeys(const MemTable& table, const std::vector<Column>& columns,
                                      std::string_view names, const std::vector<Variant>& values) {
    std::vector<std::string> fields = SplitNames(names);
    // Field and value counts must match and be at least one, so Locate("A;B", {x}) raises.
    if (fields.size() != values.size() || fields.empty())
        throw Error(table.Name() + (table.Name().empty() ? "" : ": ") +
                    "Locate needs one value per field (" + std::to_string(fields.size()) +
                    " fields, " + std::to_string(values.size()) + " values)");
    std::vector<LocateKey> keys;
    for (size_t k = 0; k < fields.size(); ++k) {
        Field& f = table.FieldByName(fields[k]);
        const Column& c = columns[static_cast<size_t>(f.Index())];
        LocateKey key;
        key.col = &c;
        FieldDef def = f.Def();
        def.size = 0;  // a key longer than the field simply finds nothing
        // The conversion runs once per key, not once per row. A value that does not convert to the
        // field's type raises.
        Variant v = ToFieldValue(def, values[k]);
        key.null = v.IsNull();
        if (!key.null) {
            switch (c.GetStorage()) {
                case Storage::Int32:
                    key.i = v.AsInteger();
                    break;
                case Storage::Int64:
                    key.i = f.Type() == FieldType::Currency ? v.AsCurrency().Scaled() : v.AsInt64();
                    break;
                case Storage::Double:
                    key.d = v.AsFloat();
                    break;
                case Storage::Bool:
                    key.i = v.AsBoolean() ? 1 : 0;
                    break;
                case Storage::Text:
                    key.text = v.Type() == VarType::Bytes ? std::string(v.Get<ByteString>().begin(),
                                                                        v.Get<ByteString>().end())
                                                          : v.AsText();
                    break;
            }
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

bool RowMatches(const std::vector<LocateKey>& keys, uint32_t row, LocateOptions options) {
    // Every key must match, so the keys act as an AND. A null key matches only a null cell, and a
    // null cell matches only a null key.
    for (const LocateKey& k : keys) {
        const Column& c = *k.col;
        if (c.IsNull(row) || k.null) {
            if (c.IsNull(row) != k.null) return false;
            continue;
        }
        switch (c.GetStorage()) {
            case Storage::Int32:
                if (c.Int32(row) != k.i) return false;
                break;
            case Storage::Int64:
                if (c.Int64(row) != k.i) return false;
                break;
            case Storage::Double:
                if (c.Double(row) != k.d) return false;
                break;
            case Storage::Bool:
                if (static_cast<int64_t>(c.Bool(row)) != k.i) return false;
                break;
            case Storage::Text:
                // With partial_key, a text key only has to start the cell: "Sm" matches "Smith".
                if (options.partial_key
                        ? !StartsFolded(c.Text(row), k.text, options.case_insensitive)
                        : !EqualFolded(c.Text(row), k.text, options.case_insensitive))
                    return false;
                break;
        }
    }
    return true;
}

}  // namespace

bool MemTable::Locate(std::string_view fields, const Variant& value, LocateOptions options) {
    return Locate(fields, std::vector<Variant>{value}, options);
}

bool MemTable::Locate(std::string_view fields, const std::vector<Variant>& values,
                      LocateOptions options) {
    // Scans the view from the top and makes the first match current, firing scroll events even
    // when it is already current. Without a match the cursor stays put and false is returned.
    impl_->CheckBrowseMode();
    std::vector<LocateKey> keys = MakeLocateKeys(*this, impl_->columns, fields, values);
    for (size_t i = 0; i < impl_->view.size(); ++i) {
        if (RowMatches(keys, impl_->view[i], options)) {
            impl_->ScrollTo(static_cast<int>(i), false, false, true);
            return true;
        }
    }
    return false;
}

Variant MemTable::Lookup(std::string_view key_fields, const Variant& value,
                         std::string_view result_field) {
    return Lookup(key_fields, std::vector<Variant>{value}, result_field);
}

Variant MemTable::Lookup(std::string_view key_fields, const std::vector<Variant>& values,
                         std::string_view result_field) {
    // Unlike Locate, Lookup neither moves the cursor nor settles a pending edit, and it reads
    // stored cells only.
    impl_->CheckActive();
    std::vector<LocateKey> keys = MakeLocateKeys(*this, impl_->columns, key_fields, values);
    const Column& result = impl_->columns[static_cast<size_t>(FieldByName(result_field).Index())];
    for (uint32_t row : impl_->view)
        if (RowMatches(keys, row, {})) return result.Get(row);
    return Variant();
}

// ---------------------------------------------------------------- Bookmarks

Bookmark MemTable::GetBookmark() const {
    // No bookmark is given while inserting or when there is no current record.
    if (!Active() || state_ == DataSetState::Insert || impl_->cursor < 0) return Bookmark{};
    // A bookmark pairs the physical row with the current epoch, so it survives sorting and
    // filtering but not Close, EmptyTable or ClearFields.
    return Bookmark{impl_->view[static_cast<size_t>(impl_->cursor)], impl_->epoch};
}

bool MemTable::BookmarkValid(const Bookmark& bookmark) const {
    if (!Active() || bookmark.IsNone() || bookmark.epoch != impl_->epoch) return false;
    // A deleted row, or a row number beyond the current rows, is invalid; so is a row hidden by
    // the filter.
    if (bookmark.row >= impl_->Rows() || impl_->deleted[bookmark.row]) return false;
    return impl_->ViewIndexOf(bookmark.row) >= 0;
}

void MemTable::GotoBookmark(const Bookmark& bookmark) {
    impl_->CheckBrowseMode();
    int index = BookmarkValid(bookmark) ? impl_->ViewIndexOf(bookmark.row) : -1;
    // An invalid bookmark raises rather than leaving the cursor where it was without saying so.
    if (index < 0) throw Error(impl_->Prefix() + "Record not found", "EDatabaseError");
    impl_->ScrollTo(index, false, false, true);
}

// ---------------------------------------------------------------- Views

void MemTable::DisableControls() {
    // Calls nest; the state is remembered only at the outermost call, for comparison when controls
    // are enabled again.
    if (disable_count_++ == 0) impl_->state_at_disable = state_;
}

// Extra calls without a matching DisableControls are ignored. The last matching call sends
// StateChanged if the state differs, then one DataSetChanged covering everything suppressed.
void MemTable::EnableControls() {
    if (disable_count_ == 0) return;
    if (--disable_count_ > 0) return;
    if (state_ != impl_->state_at_disable) impl_->Notify(DataNotice::StateChanged);
    impl_->Notify(DataNotice::DataSetChanged);
}

void MemTable::AttachSource(DataSource* source) {
    // A source is attached at most once, so it gets each notice once.
    if (std::find(impl_->sources.begin(), impl_->sources.end(), source) == impl_->sources.end())
        impl_->sources.push_back(source);
}

void MemTable::DetachSource(DataSource* source) {
    auto& s = impl_->sources;
    s.erase(std::remove(s.begin(), s.end(), source), s.end());
}

size_t MemTable::MemoryUsage() const {
    // An estimate built from the table objects, each column's own figure and the reserved capacity
    // of the row lists.
    size_t bytes = sizeof(*this) + sizeof(Impl);
    for (const Column& c : impl_->columns) bytes += c.MemoryUsage();
    bytes += impl_->deleted.capacity() +
             (impl_->order.capacity() + impl_->view.capacity()) * sizeof(uint32_t);
    return bytes;
}

// ---------------------------------------------------------------- Bulk loading

void MemTable::BeginBulkLoad(size_t expected_rows) {
    impl_->CheckActive();
    // A pending edit would straddle the new rows, so bulk loading requires Browse state.
    if (state_ != DataSetState::Browse)
        throw Error(impl_->Prefix() + "Bulk loading needs Browse state", "EDatabaseError");
    if (bulk_loading_) throw Error(impl_->Prefix() + "Bulk loading already started");
    bulk_loading_ = true;
    // The row and order counts are saved so CancelBulkLoad can cut back to them and EndBulkLoad
    // knows which order entries are new.
    impl_->bulk_rows = impl_->Rows();
    impl_->bulk_order = impl_->order.size();
    if (expected_rows > 0) {
        size_t total = impl_->Rows() + expected_rows;
        for (Column& c : impl_->columns) c.Reserve(total);
        impl_->deleted.reserve(total);
        impl_->order.reserve(total);
    }
}

void MemTable::AppendRow() {
    if (!bulk_loading_)
        throw Error(impl_->Prefix() + "AppendRow outside BeginBulkLoad/EndBulkLoad");
    // UINT32_MAX marks "no row" elsewhere, for example `insert_before` and Sort's saved row, so
    // row numbers stay below it.
    if (impl_->Rows() >= std::numeric_limits<uint32_t>::max() - 1)
        throw Error(impl_->Prefix() + "Too many records");
    uint32_t row = static_cast<uint32_t>(impl_->Rows());
    for (Column& c : impl_->columns) c.AppendNull();
    impl_->deleted.push_back(0);
    // The row goes into `order` only; it is not in `view`, so it stays invisible until
    // EndBulkLoad.
    impl_->order.push_back(row);
}

void MemTable::SetCellNull(int column) {
    impl_->CheckBulkCell(column);
    impl_->columns[static_cast<size_t>(column)].SetNull(static_cast<uint32_t>(impl_->Rows() - 1));
}

// Stores directly when the value fits the field type. Otherwise SetCell converts or raises: 40000
// into a SmallInt, for example, takes that path.
void MemTable::SetCellInteger(int column, int64_t value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    uint32_t row = static_cast<uint32_t>(impl_->Rows() - 1);
    auto within = [value](int64_t lo, int64_t hi) { return value >= lo && value <= hi; };
    switch (c.Type()) {
        case FieldType::Integer:
        case FieldType::AutoInc:
            if (within(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()))
                return c.SetInt32(row, static_cast<int32_t>(value));
            break;
        case FieldType::SmallInt:
            if (within(-32768, 32767)) return c.SetInt32(row, static_cast<int32_t>(value));
            break;
        case FieldType::Word:
            if (within(0, 65535)) return c.SetInt32(row, static_cast<int32_t>(value));
            break;
        case FieldType::LargeInt:
            return c.SetInt64(row, value);
        case FieldType::Currency:
            // Values beyond this bound are not scaled here but passed to SetCell.
            if (within(-922337203685477, 922337203685477))
                return c.SetInt64(row, value * Currency::kScale);
            break;
        case FieldType::Float:
            return c.SetDouble(row, static_cast<double>(value));
        case FieldType::Boolean:
            return c.SetBool(row, value != 0);
        default:
            break;
    }
    SetCell(column, Variant(value));  // converts, or raises naming the allowed range
}

void MemTable::SetCellFloat(int column, double value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    uint32_t row = static_cast<uint32_t>(impl_->Rows() - 1);
    // Float and DateTime keep the double as is. Date and Time go through a DateTime Variant so
    // conversion decides what part is kept.
    if (c.Type() == FieldType::Float || c.Type() == FieldType::DateTime)
        return c.SetDouble(row, value);
    if (c.Type() == FieldType::Date || c.Type() == FieldType::Time)
        return SetCell(column, Variant(DateTime(value)));
    SetCell(column, Variant(value));
}

void MemTable::SetCellCurrency(int column, Currency value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    // Stores the scaled integer directly, with no rounding through a Variant.
    if (c.Type() == FieldType::Currency)
        return c.SetInt64(static_cast<uint32_t>(impl_->Rows() - 1), value.Scaled());
    SetCell(column, Variant(value));
}

void MemTable::SetCellBoolean(int column, bool value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    if (c.Type() == FieldType::Boolean)
        return c.SetBool(static_cast<uint32_t>(impl_->Rows() - 1), value);
    SetCell(column, Variant(value));
}

// Text storage takes the text unchanged; other types parse it through SetCell, which may raise.
void MemTable::SetCellText(int column, std::string_view value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    // Loaded texts are kept whole even when longer than the declared size.
    if (c.GetStorage() == Storage::Text)
        return c.SetText(static_cast<uint32_t>(impl_->Rows() - 1), value);
    SetCell(column, Variant(value));
}

void MemTable::SetCellDateTime(int column, DateTime value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    uint32_t row = static_cast<uint32_t>(impl_->Rows() - 1);
    // Date keeps only the date part and Time only the time of day, matching what conversion would
    // store.
    if (c.Type() == FieldType::DateTime) return c.SetDouble(row, value.Value());
    if (c.Type() == FieldType::Date) return c.SetDouble(row, value.DateOnly().Value());
    if (c.Type() == FieldType::Time) return c.SetDouble(row, value.TimeOfDay());
    SetCell(column, Variant(value));
}

void MemTable::SetCellBytes(int column, std::span<const uint8_t> value) {
    impl_->CheckBulkCell(column);
    Column& c = impl_->columns[static_cast<size_t>(column)];
    // Blob and Bytes keep raw bytes in text storage, written unchanged.
    if (c.Type() == FieldType::Blob || c.Type() == FieldType::Bytes)
        return c.SetText(
            static_cast<uint32_t>(impl_->Rows() - 1),
            std::string_view(reinterpret_cast<const char*>(value.data()), value.size()));
    SetCell(column, Variant(ByteString(value.begin(), value.end())));
}

void MemTable::SetCell(int column, const Variant& value) {
    impl_->CheckBulkCell(column);
    // Conversion errors propagate; AppendRowsByName relies on this to leave such a cell null.
    Variant converted = ToFieldValue(fields_[static_cast<size_t>(column)]->Def(), value);
    impl_->columns[static_cast<size_t>(column)].Set(static_cast<uint32_t>(impl_->Rows() - 1),
                                                    converted);
}

void MemTable::EndBulkLoad() {
    if (!bulk_loading_) return;
    // The flag is cleared before Notify, which would otherwise still be suppressed.
    bulk_loading_ = false;
    std::vector<uint32_t> added(
        impl_->order.begin() + static_cast<std::ptrdiff_t>(impl_->bulk_order), impl_->order.end());
    // New rows are filtered and added to the end of the view, whatever the current sort, then the
    // cursor moves to the first record.
    if (impl_->filter) impl_->filter->Select(added);
    impl_->view.insert(impl_->view.end(), added.begin(), added.end());
    impl_->Notify(DataNotice::DataSetChanged);
    impl_->GoFirst();
}

// Removes every row added since BeginBulkLoad. No notice is needed because those rows never
// reached the view.
void MemTable::CancelBulkLoad() {
    if (!bulk_loading_) return;
    bulk_loading_ = false;
    for (Column& c : impl_->columns) c.Truncate(impl_->bulk_rows);
    impl_->deleted.resize(impl_->bulk_rows);
    impl_->order.resize(impl_->bulk_order);
}

}  // namespace qm
