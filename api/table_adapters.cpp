/*
 * Wraps a MemTable as the host's IQMDataSet and each of its fields as IQMField. Every interface
 * method hands its body to Run, which passes it to Guarded with last_error_, so an exception from
 * the table comes back as a status and its reason is what GetLastError later returns. The data-set
 * adapter and each field adapter it makes hold the same shared_ptr to the table, which either owns
 * the table or is borrowed through BorrowedTable. A field adapter keeps the field's name and last
 * index and finds the field again through Current on every call, so it keeps working after the
 * table's fields are recreated.
 */
#include "api/table_adapters.h"

#include "api/guard.h"

namespace qm {

// The aliasing constructor with an empty owner gives a non-null pointer whose use_count is 0, so
// releasing the last adapter never deletes the table; the caller's table must outlive every
// adapter.
std::shared_ptr<MemTable> BorrowedTable(MemTable& table) {
    // Shares no ownership: the pointer only carries the table.
    return std::shared_ptr<MemTable>(std::shared_ptr<MemTable>(), &table);
}

// ---------------------------------------------------------------- Field

TableFieldAdapter::TableFieldAdapter(std::shared_ptr<MemTable> table, const Field& field)
    : table_(std::move(table)), name_(field.Name()), index_(field.Index()) {}

template <class Body>
Status TableFieldAdapter::Run(Body&& body) {
    // The exception a body raises is turned into kFail, with its reason kept in last_error_ for
    // GetLastError.
    return Guarded(&last_error_, std::forward<Body>(body));
}

// Example: "Qty" was taken at index 2 and the fields are recreated with "Qty" at 4; GetField(2)
// now has another name, so the search runs and index_ becomes 4.
Field& TableFieldAdapter::Current() {
    // The host reads field after field for every row it scans: the field is looked for by name
    // only when it has moved.
    if (index_ < table_->FieldCount()) {
        Field& at = table_->GetField(index_);
        if (at.Name() == name_) return at;
    }
    // When no field has the name any more this raises, Run answers kFail, and index_ keeps its old
    // value.
    Field& found = table_->FieldByName(name_);
    index_ = found.Index();
    return found;
}

// Answers directly without Run because nothing here can raise.
Status TableFieldAdapter::GetVersion(double& version) { return version = 1.0, kOk; }
Status TableFieldAdapter::GetName(std::string& name) {
    return Run([&] { name = name_; });
}
Status TableFieldAdapter::GetLastError(std::string& text) {
    return Run([&] { text = last_error_; });
}

Status TableFieldAdapter::GetFieldName(std::string& name) {
    return Run([&] { name = Current().Name(); });
}
Status TableFieldAdapter::GetDataType(int32_t& type) {
    return Run([&] { type = static_cast<int32_t>(Current().Type()); });
}
Status TableFieldAdapter::GetSize(int32_t& size) {
    return Run([&] { size = Current().Size(); });
}
Status TableFieldAdapter::GetFieldNo(int32_t& number) {
    return Run([&] { number = Current().FieldNo(); });
}
Status TableFieldAdapter::GetValue(Variant& value) {
    return Run([&] { value = Current().Value(); });
}
Status TableFieldAdapter::SetValue(const Variant& value) {
    return Run([&] { Current().SetValue(value); });
}
Status TableFieldAdapter::GetAsString(std::string& text) {
    return Run([&] { text = Current().AsString(); });
}
Status TableFieldAdapter::SetAsString(const std::string& text) {
    return Run([&] { Current().SetAsString(text); });
}
Status TableFieldAdapter::GetIsNull(bool& is_null) {
    return Run([&] { is_null = Current().IsNull(); });
}
Status TableFieldAdapter::GetAsInteger(int32_t& value) {
    return Run([&] { value = Current().AsInteger(); });
}
Status TableFieldAdapter::SetAsInteger(int32_t value) {
    return Run([&] { Current().SetAsInteger(value); });
}
Status TableFieldAdapter::GetAsFloat(double& value) {
    return Run([&] { value = Current().AsFloat(); });
}
Status TableFieldAdapter::SetAsFloat(double value) {
    return Run([&] { Current().SetAsFloat(value); });
}
Status TableFieldAdapter::GetAsBoolean(bool& value) {
    return Run([&] { value = Current().AsBoolean(); });
}
Status TableFieldAdapter::SetAsBoolean(bool value) {
    return Run([&] { Current().SetAsBoolean(value); });
}

// ---------------------------------------------------------------- Dataset

TableDataSetAdapter::TableDataSetAdapter(std::shared_ptr<MemTable> table)
    : table_(std::move(table)) {}

template <class Body>
Status TableDataSetAdapter::Run(Body&& body) {
    return Guarded(&last_error_, std::forward<Body>(body));
}

Status TableDataSetAdapter::GetVersion(double& version) { return version = 1.0, kOk; }
Status TableDataSetAdapter::GetName(std::string& name) {
    return Run([&] { name = table_->Name(); });
}
Status TableDataSetAdapter::GetLastError(std::string& text) {
    return Run([&] { text = last_error_; });
}

Status TableDataSetAdapter::GetActive(bool& active) {
    return Run([&] { active = table_->Active(); });
}
Status TableDataSetAdapter::GetFilter(std::string& filter) {
    return Run([&] { filter = table_->Filter(); });
}
Status TableDataSetAdapter::SetFilter(const std::string& filter) {
    return Run([&] { table_->SetFilter(filter); });
}
Status TableDataSetAdapter::GetFiltered(bool& filtered) {
    return Run([&] { filtered = table_->Filtered(); });
}
Status TableDataSetAdapter::SetFiltered(bool filtered) {
    // A filter that does not apply leaves the table as it was; the dialog carries on.
    Run([&] { table_->SetFiltered(filtered); });
    return kOk;
}

Status TableDataSetAdapter::GetSQL(std::string& sql) {
    return Run([&] { sql.clear(); });
}
// The statement text is dropped without touching last_error_.
Status TableDataSetAdapter::SetSQL(const std::string&) { return kOk; }

Status TableDataSetAdapter::GetRecNo(int32_t& rec_no) {
    return Run([&] { rec_no = table_->RecNo(); });
}
Status TableDataSetAdapter::SetRecNo(int32_t rec_no) {
    return Run([&] { table_->SetRecNo(rec_no); });
}

Status TableDataSetAdapter::GetField(int32_t index, ComPtr<IQMField>& field) {
    // The new field adapter records the field's name and position now and shares the table, so it
    // stays usable after this data-set adapter is released.
    return Run([&] { field = MakeRef<TableFieldAdapter>(table_, table_->GetField(index)); });
}
Status TableDataSetAdapter::GetFieldValue(const std::string& name, Variant& value) {
    return Run([&] { value = table_->FieldByName(name).Value(); });
}
Status TableDataSetAdapter::SetFieldValue(const std::string& name, const Variant& value) {
    return Run([&] { table_->FieldByName(name).SetValue(value); });
}
Status TableDataSetAdapter::GetRecordCount(int32_t& count) {
    return Run([&] { count = table_->RecordCount(); });
}

Status TableDataSetAdapter::Open() {
    return Run([&] { table_->Open(); });
}
Status TableDataSetAdapter::ExecSQL(int32_t& rows_affected) {
    return Run([&] {
        // rows_affected is written only after Close succeeds, so when Close raises the caller's
        // value is left unchanged.
        table_->Close();
        rows_affected = -1;
    });
}
Status TableDataSetAdapter::Append() {
    return Run([&] { table_->Append(); });
}
Status TableDataSetAdapter::Insert() {
    return Run([&] { table_->Insert(); });
}
Status TableDataSetAdapter::Cancel() {
    return Run([&] { table_->Cancel(); });
}
Status TableDataSetAdapter::Close() {
    return Run([&] { table_->Close(); });
}
Status TableDataSetAdapter::Delete() {
    return Run([&] { table_->Delete(); });
}
Status TableDataSetAdapter::Edit() {
    return Run([&] { table_->Edit(); });
}
Status TableDataSetAdapter::Post() {
    return Run([&] { table_->Post(); });
}
Status TableDataSetAdapter::DisableControls() {
    return Run([&] { table_->DisableControls(); });
}
Status TableDataSetAdapter::EnableControls() {
    return Run([&] { table_->EnableControls(); });
}

Status TableDataSetAdapter::DisableScrollEvents() {
    return Run([&] {
        // Without this check a second call would move the already cleared handlers over the saved
        // ones and lose them.
        if (scroll_events_disabled_) return;
        saved_before_scroll_ = std::move(table_->BeforeScroll);
        saved_after_scroll_ = std::move(table_->AfterScroll);
        // A moved-from handler is not guaranteed to be empty, so each one is cleared explicitly.
        table_->BeforeScroll = nullptr;
        table_->AfterScroll = nullptr;
        scroll_events_disabled_ = true;
    });
}

Status TableDataSetAdapter::EnableScrollEvents() {
    return Run([&] {
        // Nothing is saved unless DisableScrollEvents ran, so restoring now would overwrite the
        // table's current handlers with empty ones.
        if (!scroll_events_disabled_) return;
        table_->BeforeScroll = std::move(saved_before_scroll_);
        table_->AfterScroll = std::move(saved_after_scroll_);
        // Clearing the saved copies makes FireScrollEvents do nothing once the handlers are back
        // on the table.
        saved_before_scroll_ = nullptr;
        saved_after_scroll_ = nullptr;
        scroll_events_disabled_ = false;
    });
}

Status TableDataSetAdapter::FireScrollEvents() {
    return Run([&] {
        // Only the saved handlers are called, so this has an effect only between
        // DisableScrollEvents and EnableScrollEvents; it does not move the cursor.
        if (saved_before_scroll_) saved_before_scroll_(*table_);
        if (saved_after_scroll_) saved_after_scroll_(*table_);
    });
}

Status TableDataSetAdapter::First() {
    return Run([&] { table_->First(); });
}
Status TableDataSetAdapter::Prior() {
    return Run([&] { table_->Prior(); });
}
Status TableDataSetAdapter::Next() {
    return Run([&] { table_->Next(); });
}
Status TableDataSetAdapter::Last() {
    return Run([&] { table_->Last(); });
}

Status TableDataSetAdapter::GetFieldCount(int32_t& count) {
    return Run([&] { count = table_->FieldCount(); });
}
Status TableDataSetAdapter::GetEof(bool& eof) {
    return Run([&] { eof = table_->Eof(); });
}
Status TableDataSetAdapter::GetBof(bool& bof) {
    return Run([&] { bof = table_->Bof(); });
}
Status TableDataSetAdapter::IsEmpty(bool& empty) {
    return Run([&] { empty = table_->IsEmpty(); });
}

Status TableDataSetAdapter::FieldByName(const std::string& name, ComPtr<IQMField>& field) {
    // Goes through FindField, so an unknown name gives a null field with kOk, unlike
    // GetFieldValue, whose lookup uses the table's FieldByName.
    return FindField(name, field);
}

Status TableDataSetAdapter::FindField(const std::string& name, ComPtr<IQMField>& field) {
    return Run([&] {
        Field* found = table_->FindField(name);
        // A name the table does not know yields nullptr and no error reason.
        field = found ? ComPtr<IQMField>(MakeRef<TableFieldAdapter>(table_, *found)) : nullptr;
    });
}

}  // namespace qm
