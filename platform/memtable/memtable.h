#pragma once
// The in-memory dataset behind every grid and editor: typed fields, records stored column by
// column, a cursor over a view (filter and order applied), Browse / Edit / Insert states with
// their events, locate and lookup, bookmarks, and change notices to data sources.
//
// Records keep a stable identity, so bookmarks survive sorting and filtering. Close and
// EmptyTable discard the rows; the fields stay until the structure is recreated.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/field.h"
#include "platform/text/variant.h"

namespace qm {

enum class DataSetState : uint8_t { Inactive, Browse, Edit, Insert };

const char* DataSetStateName(DataSetState state);

struct LocateOptions {
    bool case_insensitive = false;
    bool partial_key = false;  // a text value matches a field text that begins with it
};

struct SortField {
    std::string name;
    bool descending = false;
    bool case_insensitive = false;
};

struct SortOptions {
    bool descending = false;
    bool case_insensitive = false;
};

// Identifies one record of one table for as long as the record exists (an emptied, closed or
// restructured table forgets all bookmarks). A default bookmark is none.
struct Bookmark {
    uint32_t row = UINT32_MAX;
    uint32_t epoch = 0;
    bool IsNone() const { return row == UINT32_MAX; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

class MemTable {
public:
    using Event = std::function<void(MemTable&)>;

    explicit MemTable(std::string name = {});
    ~MemTable();
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;

    // Component name ("kbm_Patient"); error messages about fields begin with it.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // ---- Structure. Fields are added or removed only while the table is closed.
    // AddField raises when the table is open or a field of that name (any case) exists.
    Field& AddField(const FieldDef& def);
    Field& AddField(std::string name, FieldType type, int size = 0, bool required = false);
    // Removes every field (and any rows kept); the table must be closed.
    void ClearFields();
    std::vector<FieldDef> FieldDefs() const;
    // Closes this table (rows discarded) and copies the source's fields with their properties.
    void CopyStructure(const MemTable& source);
    // CopyStructure when asked, then opens and appends the source's records (its view order).
    void LoadFromTable(const MemTable& source, bool copy_structure = true);
    // Appends every record of the source's view; values go to the fields of the same name (any
    // case). A value that does not convert leaves that cell null. Answers the rows appended.
    int AppendRowsByName(const MemTable& source);
    void MakeAllFieldsWritable();

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    const std::vector<Field*>& Fields() const { return field_list_; }
    Field& GetField(int index) const;
    // Raises Error "<table>: Field 'X' not found" when absent. Names match in any case.
    Field& FieldByName(std::string_view name) const;
    Field* FindField(std::string_view name) const;

    // ---- Opening and closing.
    // Discards any rows and opens the table empty with its fields.
    void CreateTable();
    void Open();
    void Close();  // cancels a pending edit, discards the rows
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    // Removes every record (a pending edit is cancelled first).
    void EmptyTable();

    // ---- Cursor. Every operation below needs an open table (Error otherwise). Moving while in
    // Edit or Insert state first posts a modified record or cancels an unmodified one.
    // First and Last always fire BeforeScroll/AfterScroll; MoveBy, Next and Prior fire them only
    // when the cursor moves.
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);  // answers the distance moved
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    // Records in the view (filter applied); the unposted record of Insert state is not counted.
    int RecordCount() const;
    // 1-based position in the view; 0 when there is no current record.
    int RecNo() const;
    // Moves to a 1-based position, clamped into the view.
    void SetRecNo(int recno);

    // ---- States and editing.
    DataSetState State() const { return state_; }
    bool Modified() const { return modified_; }
    // New record after the last one / before the current one, in Insert state. Events:
    // BeforeInsert, BeforeScroll, OnNewRecord, AfterInsert, AfterScroll.
    void Append();
    void Insert();
    // Edit state for the current record (BeforeEdit, AfterEdit); nothing when already editing or
    // inserting; an empty view starts a new record instead (Append).
    void Edit();
    // Stores the pending record: BeforePost, required-field check (Error "Field 'X' must have a
    // value"), store, Browse state, AfterPost. Nothing in Browse state. A posted record that no
    // longer passes the filter leaves the view.
    void Post();
    // Drops the pending record: BeforeCancel, Browse state, AfterCancel (cancelling an insert also
    // fires the scroll events as the cursor returns).
    void Cancel();
    // Removes the current record (BeforeDelete, BeforeScroll, AfterDelete, AfterScroll); in Insert
    // state it cancels. An empty view raises.
    void Delete();

    // ---- Filter. "VAE44>= 1 and VAE44<=4", " (VAA04 like '%12%' or VAA05 like '%12%') and
    // VAE44 = 0": see filter_expr.h for the language. A text that does not compile raises and
    // leaves filter, position and data unchanged. Applying or changing an active filter moves to
    // the first record (with scroll events).
    const std::string& Filter() const { return filter_text_; }
    void SetFilter(std::string_view text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    // ---- Order. Reorders the records in place (stable); later appends go to the end. The
    // current record stays current. Nulls come first ascending and last descending.
    // Fields are ";"-separated ("BCK01;ROWNR").
    void SortOn(std::string_view fields, SortOptions options = {});
    void Sort(const std::vector<SortField>& fields);

    // ---- Ordering positions of the view without moving records, as grouped and sorted grids
    // do: `records` (0-based positions in the view) reordered stably by the fields' stored
    // values, compared as Sort compares them. Both answer false and do nothing while a record
    // is being edited or inserted, since its pending values are not stored yet.
    bool OrderRecords(std::vector<int>& records, const std::vector<SortField>& fields) const;
    // Whether two positions of the view hold equal stored values of `field` (both null counts
    // as equal), compared as OrderRecords compares.
    bool SameStoredValue(const Field& field, int record_a, int record_b) const;

    // ---- Search. Fields ";"-separated, one value per field. Locate searches the view from the
    // first record and makes the match current (scroll events); Lookup does not move and answers
    // the result field's value, null when no record matches.
    bool Locate(std::string_view fields, const Variant& value, LocateOptions options = {});
    bool Locate(std::string_view fields, const std::vector<Variant>& values,
                LocateOptions options = {});
    Variant Lookup(std::string_view key_fields, const Variant& value,
                   std::string_view result_field);
    Variant Lookup(std::string_view key_fields, const std::vector<Variant>& values,
                   std::string_view result_field);

    // ---- Bookmarks.
    Bookmark GetBookmark() const;  // none when there is no current record
    // Whether the record exists and is in the current view.
    bool BookmarkValid(const Bookmark& bookmark) const;
    // Makes the record current (scroll events); Error "Record not found" when it is not valid.
    void GotoBookmark(const Bookmark& bookmark);

    // ---- Views. Counted: each DisableControls needs one EnableControls; when the count returns
    // to zero the data sources get StateChanged (if the state changed) and one DataSetChanged.
    // Events keep firing while controls are disabled.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disable_count_ > 0; }

    // ---- Fast loading for result sets: no events, no notices, no read-only checks until
    // EndBulkLoad, which moves to the first record (scroll events) and sends DataSetChanged.
    // The table must be open and in Browse state. AppendRow starts a record of nulls; the
    // setters write the given column of that record. A value that does not convert raises
    // ConvertError and leaves that cell unchanged. CancelBulkLoad removes the rows appended
    // since BeginBulkLoad.
    void BeginBulkLoad(size_t expected_rows = 0);
    void AppendRow();
    void SetCellNull(int column);
    void SetCellInteger(int column, int64_t value);
    void SetCellFloat(int column, double value);
    void SetCellCurrency(int column, Currency value);
    void SetCellBoolean(int column, bool value);
    void SetCellText(int column, std::string_view value);
    void SetCellDateTime(int column, DateTime value);
    void SetCellBytes(int column, std::span<const uint8_t> value);
    void SetCell(int column, const Variant& value);
    void EndBulkLoad();
    void CancelBulkLoad();
    bool InBulkLoad() const { return bulk_loading_; }

    // ---- Events: readable and replaceable (handlers are saved and restored around bulk work).
    Event BeforeInsert, AfterInsert, OnNewRecord;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;

    // ---- Data sources register here (DataSource::SetDataSet does it).
    void AttachSource(DataSource* source);
    void DetachSource(DataSource* source);

    // Approximate bytes held by the records (columns, texts, view), for memory budgets.
    size_t MemoryUsage() const;

private:
    friend class Field;
    class Impl;

    std::string name_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Field*> field_list_;
    std::unique_ptr<Impl> impl_;
    DataSetState state_ = DataSetState::Inactive;
    bool modified_ = false;
    bool eof_ = true;
    bool bof_ = true;
    bool filtered_ = false;
    bool bulk_loading_ = false;
    int disable_count_ = 0;
    std::string filter_text_;
};

}  // namespace qm
