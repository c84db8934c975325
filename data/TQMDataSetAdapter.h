#pragma once
// A memory table offered to host dialogs as IQMDataSet (the find dialog searches it this way).
// The adapter does not own the table, which must outlive the host's references.

#include "api/dataset.h"
#include "platform/memtable/memtable.h"

namespace qm {

class TQMDataSetAdapter : public RefObject<IQMDataSet> {
public:
    explicit TQMDataSetAdapter(MemTable& table) : table_(table) {}

    // Every method answers kFail when the table raises, except SetFiltered, whose errors are
    // ignored. A memory table has no statement: GetSQL is empty, SetSQL is ignored and ExecSQL
    // closes the table and answers -1.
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

    MemTable& Table() const { return table_; }

private:
    MemTable& table_;
    bool scroll_events_disabled_ = false;
    MemTable::Event saved_before_scroll_, saved_after_scroll_;
};

}  // namespace qm
