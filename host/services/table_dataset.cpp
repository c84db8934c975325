/*
 * Presents a shared MemTable through the IQMDataSet and IQMField interfaces. TableDataSet forwards
 * most calls to the table inside Run, which hands the body and last_error_ to Guarded. A few plain
 * getters answer without Run: version, Active, Filtered and field count. The fields it hands out
 * are TableField objects that share the same table and look up their field by name on each call,
 * so they stay usable after the record moves. MakeTableDataSet is the only way in, and the object
 * it returns keeps the table alive through its shared_ptr.
 */
#include "host/services/table_dataset.h"

#include "api/extension.h"
#include "api/guard.h"

namespace qm::host {
namespace {

class TableField : public RefObject<IQMField> {
public:
    // The field is named, not held: a table whose fields were recreated answers a failure.
    TableField(std::shared_ptr<MemTable> table, std::string name)
        : table_(std::move(table)), name_(std::move(name)) {}

    Status GetFieldName(std::string& name) override { return Run([&] { name = F().Name(); }); }
    Status GetDataType(int32_t& type) override {
        return Run([&] { type = static_cast<int32_t>(F().Type()); });
    }
    Status GetSize(int32_t& size) override { return Run([&] { size = F().Size(); }); }
    Status GetFieldNo(int32_t& number) override { return Run([&] { number = F().FieldNo(); }); }
    Status GetValue(Variant& value) override { return Run([&] { value = F().Value(); }); }
    Status SetValue(const Variant& value) override { return Run([&] { F().SetValue(value); }); }
    Status GetAsString(std::string& text) override { return Run([&] { text = F().AsString(); }); }
    Status SetAsString(const std::string& text) override {
        return Run([&] { F().SetAsString(text); });
    }
    Status GetIsNull(bool& is_null) override { return Run([&] { is_null = F().IsNull(); }); }
    Status GetAsInteger(int32_t& value) override { return Run([&] { value = F().AsInteger(); }); }
    Status SetAsInteger(int32_t value) override { return Run([&] { F().SetAsInteger(value); }); }
    Status GetAsFloat(double& value) override { return Run([&] { value = F().AsFloat(); }); }
    Status SetAsFloat(double value) override { return Run([&] { F().SetAsFloat(value); }); }
    Status GetAsBoolean(bool& value) override { return Run([&] { value = F().AsBoolean(); }); }
    Status SetAsBoolean(bool value) override { return Run([&] { F().SetAsBoolean(value); }); }

private:
    // Passes no error string to Guarded, so a field keeps no error text of its own and callers see
    // only the returned Status.
    template <class Body>
    Status Run(Body&& body) {
        return Guarded(nullptr, std::forward<Body>(body));
    }
    // Called only inside Run bodies, so a name the table no longer resolves fails there and
    // becomes a Status instead of escaping the call.
    Field& F() const { return table_->FieldByName(name_); }

    std::shared_ptr<MemTable> table_;
    std::string name_;
};

class TableDataSet : public RefObject<IQMDataSet, IQMInterface> {
public:
    explicit TableDataSet(std::shared_ptr<MemTable> table) : table_(std::move(table)) {}

    // Nothing here can fail, so it skips Run; the comma expression fills the output and then
    // yields kOk.
    Status GetVersion(double& version) override { return version = 1.0, kOk; }
    Status GetName(std::string& name) override { return Run([&] { name = table_->Name(); }); }
    Status GetLastError(std::string& text) override { return Run([&] { text = last_error_; }); }

    // Reads the table's state directly without Run, as GetFiltered and GetFieldCount also do.
    Status GetActive(bool& active) override { return active = table_->Active(), kOk; }
    Status GetFilter(std::string& filter) override { return Run([&] { filter = table_->Filter(); }); }
    Status SetFilter(const std::string& filter) override {
        return Run([&] { table_->SetFilter(filter); });
    }
    Status GetFiltered(bool& filtered) override { return filtered = table_->Filtered(), kOk; }
    Status SetFiltered(bool filtered) override {
        return Run([&] { table_->SetFiltered(filtered); });
    }
    // A memory table has no statement.
    Status GetSQL(std::string& sql) override { return Run([&] { sql.clear(); }); }
    // The statement is dropped, and GetSQL always reports an empty one, so a module that sets SQL
    // reads back nothing.
    Status SetSQL(const std::string&) override { return kOk; }
    Status GetRecNo(int32_t& rec_no) override { return Run([&] { rec_no = table_->RecNo(); }); }
    Status SetRecNo(int32_t rec_no) override { return Run([&] { table_->SetRecNo(rec_no); }); }
    Status GetField(int32_t index, ComPtr<IQMField>& field) override {
        // Resolves the index once, only to get the field's name, and hands out a TableField bound
        // by that name; if GetField throws for the index, the failure is reported here.
        return Run([&] { field = MakeRef<TableField>(table_, table_->GetField(index).Name()); });
    }
    Status GetFieldValue(const std::string& name, Variant& value) override {
        return Run([&] { value = table_->FieldByName(name).Value(); });
    }
    Status SetFieldValue(const std::string& name, const Variant& value) override {
        return Run([&] { table_->FieldByName(name).SetValue(value); });
    }
    Status GetRecordCount(int32_t& count) override {
        // A closed table reports 0 without being asked, so callers can count rows before Open.
        return Run([&] { count = table_->Active() ? table_->RecordCount() : 0; });
    }
    Status Open() override { return Run([&] { table_->Open(); }); }
    // No statement runs on a memory table: the call closes the table and reports -1 rows affected.
    Status ExecSQL(int32_t& rows_affected) override {
        return Run([&] {
            table_->Close();
            rows_affected = -1;
        });
    }
    Status Append() override { return Run([&] { table_->Append(); }); }
    Status Insert() override { return Run([&] { table_->Insert(); }); }
    Status Cancel() override { return Run([&] { table_->Cancel(); }); }
    Status Close() override { return Run([&] { table_->Close(); }); }
    Status Delete() override { return Run([&] { table_->Delete(); }); }
    Status Edit() override { return Run([&] { table_->Edit(); }); }
    Status Post() override { return Run([&] { table_->Post(); }); }
    Status DisableControls() override { return Run([&] { table_->DisableControls(); }); }
    Status EnableControls() override { return Run([&] { table_->EnableControls(); }); }
    // The host's tables have no scroll handlers of a module to switch.
    Status DisableScrollEvents() override { return kOk; }
    Status EnableScrollEvents() override { return kOk; }
    Status FireScrollEvents() override { return kOk; }
    Status First() override { return Run([&] { table_->First(); }); }
    Status Prior() override { return Run([&] { table_->Prior(); }); }
    Status Next() override { return Run([&] { table_->Next(); }); }
    Status Last() override { return Run([&] { table_->Last(); }); }
    Status GetFieldCount(int32_t& count) override { return count = table_->FieldCount(), kOk; }
    Status GetEof(bool& eof) override { return Run([&] { eof = table_->Eof(); }); }
    Status GetBof(bool& bof) override { return Run([&] { bof = table_->Bof(); }); }
    Status IsEmpty(bool& empty) override {
        // Treats a closed table as empty without asking it, matching GetRecordCount.
        return Run([&] { empty = !table_->Active() || table_->IsEmpty(); });
    }
    Status FieldByName(const std::string& name, ComPtr<IQMField>& field) override {
        // Delegates so that both names follow FindField's rule for an unknown name.
        return FindField(name, field);
    }
    Status FindField(const std::string& name, ComPtr<IQMField>& field) override {
        return Run([&] {
            // An unknown name gives null here, which becomes an empty ComPtr and kOk rather than a
            // failure.
            Field* f = table_->FindField(name);
            field = f ? ComPtr<IQMField>(MakeRef<TableField>(table_, f->Name())) : ComPtr<IQMField>();
        });
    }

private:
    template <class Body>
    Status Run(Body&& body) {
        // Hands Guarded the same last_error_ string that GetLastError reads back.
        return Guarded(&last_error_, std::forward<Body>(body));
    }

    std::shared_ptr<MemTable> table_;
    std::string last_error_;
};

}  // namespace

// The table is shared with the caller, not copied.
ComPtr<IQMDataSet> MakeTableDataSet(std::shared_ptr<MemTable> table) {
    return MakeRef<TableDataSet>(std::move(table));
}

}  // namespace qm::host
