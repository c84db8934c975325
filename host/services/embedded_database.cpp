/*
 * Implements the host database services on one qm::Connection. Scripts and parameters are read
 * with SQL, while table IDs and sequence values come from the procedures Core_NewID and
 * Core_Sequences_NextVal. Modules receive the connection wrapped in a reference-counted object.
 * The owner callback is asked on every parameter call, so a change of the context's user or HostId
 * applies from the next call. The attach functions build the service, put it in the context and
 * set the connection text and mode that modules read.
 */
#include "host/services/embedded_database.h"

#include "api/connection.h"
#include "host/db/core_procedures.h"
#include "host/db/database.h"
#include "host/db/host_procedures.h"
#include "host/services/host_query.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

// Holds a shared reference to the connection, so the pointer it hands out stays valid at least as
// long as this object lives.
class ConnectionObject : public RefObject<IQMConnection> {
public:
    explicit ConnectionObject(std::shared_ptr<qm::Connection> db) : db_(std::move(db)) {}
    Status GetConnection(qm::Connection*& connection) override {
        connection = db_.get();
        return kOk;
    }

private:
    std::shared_ptr<qm::Connection> db_;
};

Variant FirstValue(const ResultSet& r) { return r.rows.empty() ? Variant() : r.rows[0][0]; }

}  // namespace

EmbeddedHostDatabase::EmbeddedHostDatabase(std::shared_ptr<qm::Connection> db,
                                           std::string read_only_text,
                                           std::function<ParameterOwner()> owner)
    : db_(std::move(db)), read_only_text_(std::move(read_only_text)), owner_(std::move(owner)) {}

// Scope 0 always has owner 0 and scope 2 belongs to the workstation. Every other scope, negative
// ones included, belongs to the user. Without an owner callback both ids are 0, so scope 1 then
// also gets owner 0, but it is still a separate row because Scope is part of the key.
int32_t EmbeddedHostDatabase::OwnerOf(int32_t scope) const {
    if (scope == 0) return 0;
    ParameterOwner o = owner_ ? owner_() : ParameterOwner{};
    return scope == 2 ? o.WorkstationId : o.UserId;
}

std::optional<std::string> EmbeddedHostDatabase::Script(int32_t script_no) {
    return ScriptText(*db_, script_no);
}

std::optional<std::string> EmbeddedHostDatabase::ReadParameter(int32_t product_no,
                                                               int32_t program_no, int32_t param_no,
                                                               int32_t scope) {
    // In one statement, first found first: the value of the scope, the value the user or the
    // workstation saved (the user's before the workstation's, the latest of each), the host's
    // default.
    const ParameterOwner o = owner_ ? owner_() : ParameterOwner{};
    // The Rank, Sub and Stamp columns carry the order described above, and LIMIT 1 keeps the
    // single winner. When scope is 0, the first and third branches match the same row and it comes
    // back at rank 0. If there are two user rows, the one with the later ModifyTime wins.
    const ResultSet r = db_->Select(
        "SELECT Value FROM ("
        " SELECT Value, 0 AS Rank, 0 AS Sub, '' AS Stamp FROM Core_HostParameters"
        " WHERE ProductID = :P AND ProgramID = :G AND ParamNo = :N AND Scope = :S AND OwnerID = :O"
        " UNION ALL"
        " SELECT Value, 1, (Privilege = 2), ModifyTime FROM Core_UserParameters"
        " WHERE ProductID = :P AND ProgramID = :G AND ParamNo = :N"
        " AND ((Privilege <> 2 AND UserID = :U) OR (Privilege = 2 AND UserID = :W))"
        " UNION ALL"
        " SELECT Value, 2, 0, '' FROM Core_HostParameters"
        " WHERE ProductID = :P AND ProgramID = :G AND ParamNo = :N AND Scope = 0 AND OwnerID = 0"
        ") ORDER BY Rank, Sub, Stamp DESC LIMIT 1",
        {{"P", Variant(product_no)},
         {"G", Variant(program_no)},
         {"N", Variant(param_no)},
         {"S", Variant(scope)},
         {"O", Variant(OwnerOf(scope))},
         {"U", Variant(o.UserId)},
         {"W", Variant(o.WorkstationId)}});
    if (!r.Empty()) return FirstValue(r).AsText();
    return std::nullopt;
}

void EmbeddedHostDatabase::SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                                         int32_t scope, const std::string& value,
                                         const std::string& name, const std::string& description) {
    // The key (product, program, number, scope, owner) allows one value per owner and parameter;
    // saving again overwrites name, value and description in place. Core_UserParameters is never
    // written here.
    db_->Execute(
        "INSERT INTO Core_HostParameters (ProductID, ProgramID, ParamNo, Scope, OwnerID, Name, "
        "Value, Description) VALUES (:P, :G, :N, :S, :O, :Name, :Value, :Description) "
        "ON CONFLICT (ProductID, ProgramID, ParamNo, Scope, OwnerID) DO UPDATE SET "
        "Name = excluded.Name, Value = excluded.Value, Description = excluded.Description",
        {{"P", Variant(product_no)},
         {"G", Variant(program_no)},
         {"N", Variant(param_no)},
         {"S", Variant(scope)},
         {"O", Variant(OwnerOf(scope))},
         {"Name", Variant(name)},
         {"Value", Variant(value)},
         {"Description", Variant(description)}});
}

// The third argument, passed without a value, carries the new ID back and is read from position 2
// of the outcome values; at() throws if fewer come back.
int32_t EmbeddedHostDatabase::NewTableID(const std::string& table_code,
                                         const std::string& column_name, int32_t) {
    ProcOutcome out =
        db_->CallProcedure("Core_NewID", {ProcArgument{"ObjectName", Variant(table_code)},
                                          ProcArgument{"ColName", Variant(column_name)},
                                          ProcArgument{"Value", Variant(), false, true}});
    return out.values.at(2).AsInteger();
}

int32_t EmbeddedHostDatabase::NextSequenceValue(const std::string& table_code,
                                                const std::string& column_name, int32_t increment) {
    if (increment < 1) throw Error("序列增量必须大于0.");
    // One write transaction for the definition and every step: the values taken are
    // consecutive and no other desk defines the same sequence meanwhile.
    return InWriteTransaction(*db_, [&] {
        NamedValues names{{"O", Variant(table_code)}, {"C", Variant(column_name)}};
        const char* find =
            "SELECT ID FROM Core_SequenceObjects WHERE ObjectName = :O AND ColName = :C";
        ResultSet r = db_->Select(find, names);
        // On first use the sequence is defined: its ID is drawn inside the same transaction, the
        // definition gets range 1 to 999999999, and its counter row starts at 0.
        if (r.Empty()) {
            int32_t id = NewTableID("Core_SequenceObjects", "ID", 0);
            db_->Execute(
                "INSERT INTO Core_SequenceObjects (ID, Code, ObjectName, ColName, Description, "
                "MinValue, MaxValue) VALUES (:ID, ' ', :O, :C, ' ', 1, 999999999)",
                {{"ID", Variant(id)}, names[0], names[1]});
            db_->Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (:ID, 0)",
                         {{"ID", Variant(id)}});
            r = db_->Select(find, names);
            if (r.Empty()) throw Error("定义序列[" + table_code + "." + column_name + "]失败.");
        }
        Variant id = FirstValue(r);
        Variant value;
        // The procedure is called increment times and only the last result is kept. With increment
        // 3, three values are taken and the third is returned.
        for (int32_t i = 0; i < increment; ++i) {
            ProcOutcome out = db_->CallProcedure(
                "Core_Sequences_NextVal",
                {ProcArgument{"ID", id}, ProcArgument{"Value", Variant(), false, true}});
            value = out.values.at(1);
        }
        return value.AsInteger();
    });
}

ComPtr<IQMDataSet> EmbeddedHostDatabase::NewQuery() { return MakeHostQuery(db_); }

// Without read-only text, both kinds of request get the main connection. Otherwise the second
// connection is opened on the first read-only request and then reused. If Open throws, read_only_
// stays unset and the next call tries again.
ComPtr<IInterface> EmbeddedHostDatabase::Connection(bool read_only) {
    if (read_only && !read_only_text_.empty()) {
        if (!read_only_) {
            auto c = std::make_shared<qm::Connection>(read_only_text_);
            c->SetProcedures(HostProcedures());
            c->Open();
            read_only_ = std::move(c);
        }
        return MakeRef<ConnectionObject>(read_only_).As<IInterface>();
    }
    return MakeRef<ConnectionObject>(db_).As<IInterface>();
}

namespace {
std::function<ParameterOwner()> OwnerOfContext(HostContext& context) {
    // The context owns the database services, so it outlives them.
    HostContext* ctx = &context;
    // Reads the context at each call; a missing or non-integer HostId leaves WorkstationId 0.
    return [ctx] {
        ParameterOwner o;
        o.UserId = ctx->User.UserId;
        auto it = ctx->UserValues.find("HostId");
        int64_t id = 0;
        if (it != ctx->UserValues.end() && TryParseInteger(it->second, id))
            o.WorkstationId = static_cast<int32_t>(id);
        return o;
    };
}
}  // namespace

void AttachDatabaseFile(HostContext& context, const std::string& path, bool demo_data) {
    DatabaseOptions options;
    options.demo_data = demo_data;
    AttachOpenDatabaseFile(context, OpenHostDatabase(path, options), path);
}

void AttachOpenDatabaseFile(HostContext& context, std::shared_ptr<qm::Connection> db,
                            const std::string& path) {
    // The read-only text names the same quoted path with Mode=ReadOnly added, so both connections
    // use one file.
    context.Database = std::make_shared<EmbeddedHostDatabase>(
        db, "Driver=Embedded;Database=" + ConnectionText::Quote(path) + ";Mode=ReadOnly",
        OwnerOfContext(context));
    context.ConnectionString = "Driver=Embedded;Database=" + ConnectionText::Quote(path);
    context.ConnectionMode = kConnectionOwn;
}

// Empty read-only text makes Connection(true) return this shared connection, and the cleared
// string leaves modules nothing to open.
void AttachDatabaseConnection(HostContext& context, std::shared_ptr<qm::Connection> db) {
    context.Database = std::make_shared<EmbeddedHostDatabase>(std::move(db), std::string(),
                                                              OwnerOfContext(context));
    context.ConnectionString.clear();
    context.ConnectionMode = kConnectionShared;
}

}  // namespace qm::host
