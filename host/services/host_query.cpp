/*
 * Presents one Query on a shared Connection as IQMDataSet and its columns as IQMField objects.
 * Every call goes through Run, which turns an exception into a failure status and keeps its
 * message in last_error_ for GetLastError. Moving and editing go through Active and fail on a
 * closed query, while state getters such as counts, Eof and RecNo answer neutral values instead. A
 * field holds a counted reference to its query, checks its column index against the current result
 * on each call and reports its failures through the query's last_error_.
 */
#include "host/services/host_query.h"

#include "api/extension.h"
#include "api/guard.h"
#include "platform/db/query.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

class HostQuery;

class HostQueryField : public RefObject<IQMField> {
public:
    HostQueryField(HostQuery* query, int index);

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
    const Variant& Value() const;
    void Set(const Variant& value);

    // The counted reference keeps the query alive as long as the field; query_ is the same object,
    // reached directly for Run, Active and Raw, which are not on the interface.
    ComPtr<IQMDataSet> owner_;  // keeps the query alive
    HostQuery* query_;
    int index_;
};

class HostQuery : public RefObject<IQMDataSet, IQMInterface> {
public:
    // connection_ is declared before query_, so it is built first and the pointer handed to query_
    // stays valid while this object holds the connection.
    explicit HostQuery(std::shared_ptr<Connection> connection)
        : connection_(std::move(connection)), query_(connection_.get(), false) {}

    // --- IQMInterface ---
    Status GetVersion(double& version) override { return version = 1.0, kOk; }
    Status GetName(std::string& name) override {
        return Run([&] { name = "HostQuery"; });
    }
    // Gives the reason kept by the last failed call, including failures of this query's fields.
    Status GetLastError(std::string& text) override {
        return Run([&] { text = last_error_; });
    }

    // --- IQMDataSet ---
    Status GetActive(bool& active) override { return active = query_.Active(), kOk; }
    Status GetFilter(std::string& filter) override {
        return Run([&] { filter.clear(); });
    }
    Status SetFilter(const std::string& filter) override {
        return Run([&] {
            // An empty filter is accepted as a no-op, so clearing the filter succeeds;
            // SetFiltered(false) below behaves the same way.
            if (!filter.empty()) throw Error("主机查询对象不支持过滤.");
        });
    }
    Status GetFiltered(bool& filtered) override { return filtered = false, kOk; }
    Status SetFiltered(bool filtered) override {
        return Run([&] {
            if (filtered) throw Error("主机查询对象不支持过滤.");
        });
    }
    Status GetSQL(std::string& sql) override {
        return Run([&] { sql = query_.SQL(); });
    }
    Status SetSQL(const std::string& sql) override {
        return Run([&] { query_.SetSQL(sql); });
    }
    Status GetRecNo(int32_t& rec_no) override {
        return Run([&] { rec_no = query_.Active() ? query_.RecNo() : 0; });
    }
    // Record numbers run from 1 to RecordCount; the position is reached by walking from the first
    // record, so record 3 takes First and two Next calls.
    Status SetRecNo(int32_t rec_no) override {
        return Run([&] {
            Active();
            if (rec_no < 1 || rec_no > query_.RecordCount())
                throw Error("记录号" + std::to_string(rec_no) + "超出范围.");
            query_.First();
            while (query_.RecNo() < rec_no) query_.Next();
        });
    }
    Status GetField(int32_t index, ComPtr<IQMField>& field) override {
        return Run([&] {
            Active();
            // Indexes start at 0 here, while GetFieldNo reports index + 1.
            if (index < 0 || index >= query_.FieldCount())
                throw Error("字段索引" + std::to_string(index) + "超出范围.");
            field = MakeRef<HostQueryField>(this, index);
        });
    }
    Status GetFieldValue(const std::string& name, Variant& value) override {
        return Run([&] { value = Active().FieldByName(name); });
    }
    Status SetFieldValue(const std::string& name, const Variant& value) override {
        return Run([&] { Active().SetFieldValue(name, value); });
    }
    Status GetRecordCount(int32_t& count) override {
        return Run([&] { count = query_.Active() ? query_.RecordCount() : 0; });
    }
    Status Open() override {
        return Run([&] { query_.Open(); });
    }
    Status ExecSQL(int32_t& rows_affected) override {
        // Any open result is closed before the statement runs; the affected-row count is narrowed
        // to int32_t.
        return Run([&] {
            query_.Close();
            rows_affected = static_cast<int32_t>(query_.ExecSQL());
        });
    }
    Status Append() override {
        return Run([&] { Active().Append(); });
    }
    Status Insert() override {
        // Insert calls Append, so it places the new record wherever Append does.
        return Run([&] { Active().Append(); });
    }
    Status Cancel() override {
        return Run([&] { Active().Cancel(); });
    }
    Status Close() override {
        return Run([&] { query_.Close(); });
    }
    Status Delete() override {
        return Run([&] { Active().Delete(); });
    }
    Status Edit() override {
        return Run([&] { Active().Edit(); });
    }
    Status Post() override {
        return Run([&] { Active().Post(); });
    }
    // A host query has no bound controls and no scroll handlers: these have nothing to switch.
    Status DisableControls() override { return kOk; }
    Status EnableControls() override { return kOk; }
    Status DisableScrollEvents() override { return kOk; }
    Status EnableScrollEvents() override { return kOk; }
    Status FireScrollEvents() override { return kOk; }
    Status First() override {
        return Run([&] { Active().First(); });
    }
    Status Prior() override {
        return Run([&] { Active().Prior(); });
    }
    Status Next() override {
        return Run([&] { Active().Next(); });
    }
    Status Last() override {
        return Run([&] { Active().Last(); });
    }
    Status GetFieldCount(int32_t& count) override {
        return Run([&] { count = query_.Active() ? query_.FieldCount() : 0; });
    }
    Status GetEof(bool& eof) override {
        return Run([&] { eof = !query_.Active() || query_.Eof(); });
    }
    Status GetBof(bool& bof) override {
        return Run([&] { bof = !query_.Active() || query_.Bof(); });
    }
    Status IsEmpty(bool& empty) override {
        return Run([&] { empty = !query_.Active() || query_.IsEmpty(); });
    }
    // Delegates to FindField, so an unknown name or a closed query gives success with an empty
    // field rather than a failure.
    Status FieldByName(const std::string& name, ComPtr<IQMField>& field) override {
        return FindField(name, field);
    }
    Status FindField(const std::string& name, ComPtr<IQMField>& field) override {
        return Run([&] {
            field.Reset();
            if (!query_.Active()) return;
            // A negative index means no such column and leaves the field empty.
            int index = query_.Result().FindColumn(name);
            if (index >= 0) field = MakeRef<HostQueryField>(this, index);
        });
    }

    // Public so that fields can run their calls here, sharing this object's last_error_.
    template <class Body>
    Status Run(Body&& body) {
        return Guarded(&last_error_, std::forward<Body>(body));
    }
    Query& Active() {
        if (!query_.Active()) throw Error("数据集没有打开.");
        return query_;
    }
    // Skips the open check; fields use it only inside their Run, which has already gone through
    // Active.
    Query& Raw() { return query_; }

private:
    std::shared_ptr<Connection> connection_;
    Query query_;
    std::string last_error_;
};

// HostQuery derives from two interfaces; the cast picks the IQMDataSet base for the counted
// reference.
HostQueryField::HostQueryField(HostQuery* query, int index)
    : owner_(static_cast<IQMDataSet*>(query)), query_(query), index_(index) {}

template <class Body>
Status HostQueryField::Run(Body&& body) {
    // Going through Active also fails any call on a field whose query has been closed.
    return query_->Run([&] {
        // A field taken before the query was reopened with fewer columns must not read past them.
        if (index_ >= query_->Active().FieldCount()) throw Error("字段已失效.");
        body();
    });
}

const Variant& HostQueryField::Value() const { return query_->Raw().FieldValue(index_); }

// Writes by name: the column name at index_ is looked up and passed to the query's SetFieldValue.
void HostQueryField::Set(const Variant& value) {
    query_->Raw().SetFieldValue(query_->Raw().Column(index_).name, value);
}

Status HostQueryField::GetFieldName(std::string& name) {
    return Run([&] { name = query_->Raw().Column(index_).name; });
}
Status HostQueryField::GetDataType(int32_t& type) {
    return Run([&] { type = static_cast<int32_t>(query_->Raw().Column(index_).type); });
}
Status HostQueryField::GetSize(int32_t& size) {
    return Run([&] { size = query_->Raw().Column(index_).size; });
}
Status HostQueryField::GetFieldNo(int32_t& number) {
    // Field numbers are 1-based: index 0 is field 1.
    return Run([&] { number = index_ + 1; });
}
Status HostQueryField::GetValue(Variant& value) {
    return Run([&] { value = Value(); });
}
Status HostQueryField::SetValue(const Variant& value) {
    return Run([&] { Set(value); });
}
// Getters convert the current row's value with the Variant's As methods; setters wrap their
// argument in a Variant and write through Set.
Status HostQueryField::GetAsString(std::string& text) {
    return Run([&] { text = Value().AsText(); });
}
Status HostQueryField::SetAsString(const std::string& text) {
    return Run([&] { Set(Variant(text)); });
}
Status HostQueryField::GetIsNull(bool& is_null) {
    return Run([&] { is_null = Value().IsNull(); });
}
Status HostQueryField::GetAsInteger(int32_t& value) {
    return Run([&] { value = Value().AsInteger(); });
}
Status HostQueryField::SetAsInteger(int32_t value) {
    return Run([&] { Set(Variant(value)); });
}
Status HostQueryField::GetAsFloat(double& value) {
    return Run([&] { value = Value().AsFloat(); });
}
Status HostQueryField::SetAsFloat(double value) {
    return Run([&] { Set(Variant(value)); });
}
Status HostQueryField::GetAsBoolean(bool& value) {
    return Run([&] { value = Value().AsBoolean(); });
}
Status HostQueryField::SetAsBoolean(bool value) {
    return Run([&] { Set(Variant(value)); });
}

}  // namespace

// Returns a new query object on the connection; SetSQL followed by Open or ExecSQL runs a
// statement.
ComPtr<IQMDataSet> MakeHostQuery(std::shared_ptr<Connection> connection) {
    return MakeRef<HostQuery>(std::move(connection));
}

}  // namespace qm::host
