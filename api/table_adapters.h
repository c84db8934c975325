#pragma once
// A memory table seen as IQMDataSet and its fields as IQMField: the module hands the tables of
// its grids to the host's dialogs this way, and the host hands the rows a lookup window chose
// to a module the same way. Both objects also answer IQMInterface, whose GetLastError gives the
// reason of the last failed call.

#include <memory>
#include <string>

#include "api/dataset.h"
#include "api/extension.h"
#include "platform/memtable/memtable.h"

namespace qm {

// A table the adapters use without owning it: whoever made it keeps it alive for as long as
// the adapters are held.
std::shared_ptr<MemTable> BorrowedTable(MemTable& table);

class TableFieldAdapter : public RefObject<IQMField, IQMInterface> {
public:
    // The field is followed by its name, not held: when the table's fields are recreated the
    // adapter reads the new field of that name, and fails once there is none.
    TableFieldAdapter(std::shared_ptr<MemTable> table, const Field& field);

    // IQMInterface: the field's name; the reason of the last failure.
    Status GetVersion(double& version) override;
    Status GetName(std::string& name) override;
    Status GetLastError(std::string& text) override;

    // Every method answers kFail when the field raises (a value that does not convert, a
    // table not in edit state, a field that no longer exists).
    Status GetFieldName(std::string& name) override;
    Status GetDataType(int32_t& type) override;
    Status GetSize(int32_t& size) override;
    Status GetFieldNo(int32_t& number) override;
    Status GetValue(Variant& value) override;
    Status SetValue(const Variant& value) override;
    Status GetAsString(std::string& text) override;
    Status SetAsString(const std::string& text) override;
    Status GetIsNull(bool& is_null) override;
    Status GetAsInteger(int32_t& value) override;
    Status SetAsInteger(int32_t value) override;
    Status GetAsFloat(double& value) override;
    Status SetAsFloat(double value) override;
    Status GetAsBoolean(bool& value) override;
    Status SetAsBoolean(bool value) override;

private:
    template <class Body>
    Status Run(Body&& body);
    Field& Current();

    std::shared_ptr<MemTable> table_;
    std::string name_;
    int index_;  // where the field was: found there without a search while it stays
    std::string last_error_;
};

class TableDataSetAdapter : public RefObject<IQMDataSet, IQMInterface> {
public:
    // The adapter and every field taken from it share the table, so a table made for the
    // adapter alone stays readable as long as any of them is held.
    explicit TableDataSetAdapter(std::shared_ptr<MemTable> table);

    // IQMInterface: the table's name; the reason of the last failure.
    Status GetVersion(double& version) override;
    Status GetName(std::string& name) override;
    Status GetLastError(std::string& text) override;

    // Every method answers kFail when the table raises, except SetFiltered, whose errors are
    // ignored (the reason is still kept). A memory table has no statement: GetSQL is empty,
    // SetSQL is ignored and ExecSQL closes the table and answers -1.
    Status GetActive(bool& active) override;
    Status GetFilter(std::string& filter) override;
    Status SetFilter(const std::string& filter) override;
    Status GetFiltered(bool& filtered) override;
    Status SetFiltered(bool filtered) override;
    Status GetSQL(std::string& sql) override;
    Status SetSQL(const std::string& sql) override;
    Status GetRecNo(int32_t& rec_no) override;
    Status SetRecNo(int32_t rec_no) override;
    Status GetField(int32_t index, ComPtr<IQMField>& field) override;
    Status GetFieldValue(const std::string& name, Variant& value) override;
    Status SetFieldValue(const std::string& name, const Variant& value) override;
    Status GetRecordCount(int32_t& count) override;
    Status Open() override;
    Status ExecSQL(int32_t& rows_affected) override;
    Status Append() override;
    Status Insert() override;
    Status Cancel() override;
    Status Close() override;
    Status Delete() override;
    Status Edit() override;
    Status Post() override;
    Status DisableControls() override;
    Status EnableControls() override;
    // Saves and clears the table's scroll handlers; nothing when they are already saved.
    Status DisableScrollEvents() override;
    // Puts the saved scroll handlers back; nothing when none are saved.
    Status EnableScrollEvents() override;
    // Calls the saved before-scroll, then the saved after-scroll handler, each when assigned.
    Status FireScrollEvents() override;
    Status First() override;
    Status Prior() override;
    Status Next() override;
    Status Last() override;
    Status GetFieldCount(int32_t& count) override;
    Status GetEof(bool& eof) override;
    Status GetBof(bool& bof) override;
    Status IsEmpty(bool& empty) override;
    // None (status kOk) when the table has no such field.
    Status FieldByName(const std::string& name, ComPtr<IQMField>& field) override;
    Status FindField(const std::string& name, ComPtr<IQMField>& field) override;

private:
    template <class Body>
    Status Run(Body&& body);

    std::shared_ptr<MemTable> table_;
    std::string last_error_;
    bool scroll_events_disabled_ = false;
    MemTable::Event saved_before_scroll_, saved_after_scroll_;
};

}  // namespace qm
