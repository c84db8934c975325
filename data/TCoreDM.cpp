/*
 * Implements the data module: which connection main_ points to, the standard run of statements,
 * table loading, server time, suspended table events and user parameters. main_ points either to
 * the module's own connection or to the host's shared one. ConfigureConnection and
 * DetachConnection switch it, and each switch moves the three standing queries through
 * SetStandingQueries. StandardRun carries almost every statement: Route picks the main or second
 * connection, the statement is logged and run, a failure may call RollbackPending, and the query's
 * connection and execute option are put back before any rethrow. Result sets reach memory tables
 * through row sinks; StructureFirstSink builds the fields before any row arrives. Handlers saved
 * by SuspendTableEvents stay in save_events_ until the matching ResumeTableEvents call.
 */
#include "data/TCoreDM.h"

#include <chrono>
#include <climits>
#include <ctime>

#include "data/age.h"
#include "data/debug_script.h"
#include "frame/shared_instance.h"
#include "platform/db/table_loader.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// Source name of every log entry this module writes.
const char* const kSource = "CoreDm";
// Command time-out in seconds used when the host's ".TimeOut" setting is missing, does not parse,
// is negative or exceeds INT32_MAX.
constexpr int kDefaultTimeout = 30;

// Default of now_: the local calendar fields come from localtime_r, and the milliseconds are the
// epoch count modulo 1000, so an epoch count ending in 1234567 ms gives 567 ms.
DateTime LocalNow() {
    using namespace std::chrono;
    const system_clock::time_point now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm lt{};
    localtime_r(&t, &lt);
    const int ms =
        static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // A leap second is shown as the last second of its minute.
    return DateTime::FromDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour,
                                  lt.tm_min, lt.tm_sec > 59 ? 59 : lt.tm_sec, ms);
}

// Text that does not parse, or lies outside int32_t, gives 0: "abc" and "3000000000" both become
// 0, while "12" stays 12.
int32_t IntegerOrZero(std::string_view text) {
    int64_t v = 0;
    if (!TryParseInteger(text, v) || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

// Raises the missing-field error with the name inserted; an empty name leaves an empty name in the
// message.
[[noreturn]] void MissingField(const std::string& name) {
    throw Error(Format("字段名称 %s 不存在.", {Variant(name)}));
}

// The column a QueryInteger / QueryString reads: the named one, or the first for no name.
int ColumnOf(const Query& query, const std::string& field_name) {
    // No name means the first column, which exists only when the result has fields; a result with
    // none raises the missing-field error.
    if (field_name.empty()) {
        if (query.FieldCount() == 0) MissingField(field_name);
        return 0;
    }
    int index = query.Result().FindColumn(field_name);
    if (index < 0) MissingField(field_name);
    return index;
}

// Loads a result whose fields a window extends before the rows arrive: the result's
// structure, every field writable, the window's handler, then the rows by column name.
class StructureFirstSink : public RowSink {
public:
    // Keeps references only, so the table and the handler must outlive the sink; OpenSQLToTable's
    // scope holds both.
    StructureFirstSink(MemTable& table, const CreateFieldsHandler& on_create_fields)
        : table_(table), on_create_fields_(on_create_fields), rows_(table, LoadMode::Append) {}

    void Begin(const std::vector<ColumnInfo>& columns) override {
        // Closing and clearing first drops the table's previous fields and rows, so the result's
        // structure replaces them completely.
        table_.Close();
        table_.ClearFields();
        // Each column under the name its field gets: unnamed and repeated columns get names a
        // field can have, as a plain load gives them.
        std::vector<ColumnInfo> named = columns;
        for (size_t i = 0; i < named.size(); ++i) {
            const ColumnInfo& c = columns[i];
            // Example: columns "ID", "ID" and an unnamed third give fields ID, ID_1 and Column3;
            // the counter rises until FindField no longer finds the name.
            std::string name = c.name.empty() ? "Column" + std::to_string(i + 1) : c.name;
            for (int n = 1; table_.FindField(name); ++n) name = c.name + "_" + std::to_string(n);
            // Only string columns carry a size, and a column of unknown type is loaded as a
            // string.
            FieldDef def{name, c.type, c.type == FieldType::String ? c.size : 0, false};
            if (def.type == FieldType::Unknown) def.type = FieldType::String;
            table_.AddField(def);
            // The row sink receives the new names, so each row's values land by name in the
            // renamed fields.
            named[i].name = std::move(name);
        }
        // The order matters: fields must be writable before the handler changes them, the handler
        // runs while the table is closed so it may add fields, and the table opens before the
        // first row is appended.
        table_.MakeAllFieldsWritable();
        on_create_fields_(table_);
        table_.Open();
        rows_.Begin(named);
    }
    void Row(const RowReader& row) override { rows_.Row(row); }
    void End() override { rows_.End(); }

private:
    MemTable& table_;
    const CreateFieldsHandler& on_create_fields_;
    // Appends rows into the fields that Begin built.
    TableSink rows_;
};

}  // namespace

// --- Creation ---

TCoreDM::TCoreDM(TQmApplication& app)
    : app_(app), own_connection_(std::make_unique<Connection>()), now_(LocalNow) {
    // Until ConfigureConnection runs, main_ is the module's own connection, not yet configured.
    main_ = own_connection_.get();
    AttachTraceHandlers();
    // The standing queries check parameters; SetStandingQueries later moves them to whatever main_
    // becomes.
    que_data_set1_ = std::make_unique<Query>(main_, true);
    que_data_set2_ = std::make_unique<Query>(main_, true);
    que_command_ = std::make_unique<Query>(main_, true);
    CreateVisualResources();

    // A host library of version 3.0 or newer may hand out a second, read-only connection.
    if (IQMLibrary3* library = app_.Library3()) {
        double version = 0;
        ComPtr<IInterface> object;
        if (Succeeded(library->GetVersion(version)) && version >= 3.0 &&
            Succeeded(library->GetSlaveConnection(object)) && object) {
            // slave_object_ holds the host interface beside the raw pointer so that the object
            // stays referenced while slave_ is used. Any failed step leaves slave_ null, and
            // SlaveConnection then answers the main connection.
            ComPtr<IQMConnection> slave = object.As<IQMConnection>();
            Connection* connection = nullptr;
            if (slave && Succeeded(slave->GetConnection(connection)) && connection) {
                slave_object_ = slave;
                slave_ = connection;
            }
        }
    }
    // Must follow CreateVisualResources, which creates the image lists this fills.
    FillImageLists();
}

TCoreDM::~TCoreDM() = default;

// --- Connections ---

void TCoreDM::AttachTraceHandlers() {
    // Each statement text is traced at level 4 before it runs on the own connection.
    own_connection_->SetOnWillExecute(
        [this](const std::string& text) { app_.WriteLog(4, kSource, "SQL执行", text); });
    own_connection_->SetOnExecuteError([this](const DbError& error) { OnConnectionError(error); });
}

void TCoreDM::OnConnectionError(const DbError& error) {
    app_.WriteLog(5, kSource, "SQL执行失败",
                  "错误ID:" + std::to_string(error.Number()) + "\r\n" + "来源:" + error.Source() +
                      "\r\n" + "描述:" + error.Description());
    // Only a lost database on a connection that is still connected closes it and notifies the
    // host; once it is closed, later errors skip this branch, and EnsureOpen reconnects on the
    // next statement.
    if (own_connection_->Connected() && error.Number() == kDbErrorConnectionLost) {
        own_connection_->Close();
        try {
            app_.ReportConnectionLost();
        } catch (const std::exception&) {
            // The statement's failure is what its caller must see, not the host's.
        }
    }
}

void TCoreDM::ConfigureConnection() {
    // In shared mode main_ becomes the host's connection, and the own connection loses its trace
    // handlers while it is unused.
    if (app_.GetConnectionMode() == kConnectionShared) {
        ComPtr<IQMConnection> object = app_.GetConnection().As<IQMConnection>();
        Connection* connection = nullptr;
        if (!object || Failed(object->GetConnection(connection)) || !connection)
            throw Error("宿主提供的数据库连接无效.");
        own_connection_->SetOnWillExecute({});
        own_connection_->SetOnExecuteError({});
        // shared_main_ holds the host object that backs the raw pointer stored in main_.
        shared_main_ = object;
        main_ = connection;
    } else {
        std::string text = app_.GetConnectionString();
        std::string timeout_text;
        int64_t seconds = kDefaultTimeout;
        // Example: a ".TimeOut" of " 45 " trims to 45 seconds, while "-5", "abc" or a lookup not
        // answering 1 leave 30.
        if (app_.GetConfigValue(".TimeOut", timeout_text) != 1 ||
            !TryParseInteger(Trim(timeout_text), seconds) || seconds < 0 || seconds > INT32_MAX)
            seconds = kDefaultTimeout;
        shared_main_.Reset();
        main_ = own_connection_.get();
        own_connection_->SetConnectionString(std::move(text));
        own_connection_->SetCommandTimeout(static_cast<int>(seconds));
        // Attached again because an earlier shared configuration removed them.
        AttachTraceHandlers();
        // Procedures are borrowed only when the own connection has none of its own.
        if (!own_connection_->Procedures()) BorrowProcedures();
    }
    SetStandingQueries();
}

void TCoreDM::BorrowProcedures() {
    // The embedded database keeps its stored procedures with the connections the host makes;
    // the module's own connection to the same database runs them from the host's connection
    // object, which is kept alive for as long as they are used.
    try {
        ComPtr<IQMConnection> object = app_.GetConnection().As<IQMConnection>();
        Connection* host = nullptr;
        if (!object || Failed(object->GetConnection(host)) || !host || !host->Procedures()) return;
        // The deleter does nothing; its captured copy of the host object keeps the registry's
        // owner alive for as long as any copy of this pointer exists.
        own_connection_->SetProcedures(std::shared_ptr<const ProcedureRegistry>(
            host->Procedures(), [keep = object](const ProcedureRegistry*) {}));
    } catch (const Error&) {
        // A host without a connection object of its own: the database has the procedures.
    }
}

void TCoreDM::DetachConnection() {
    // Nothing to do unless the host's connection is being shared.
    if (!shared_main_) return;
    main_ = own_connection_.get();
    shared_main_.Reset();
    SetStandingQueries();
}

void TCoreDM::SetStandingQueries() {
    // Called after every change of main_, so the three standing queries always run on it and use
    // its time-out.
    for (Query* q : {que_data_set1_.get(), que_data_set2_.get(), que_command_.get()}) {
        q->SetConnection(main_);
        q->SetCommandTimeout(main_->CommandTimeout());
    }
}

void TCoreDM::EnsureOpen(Connection& connection) {
    // Like the original data layer, a statement on a closed connection connects it first; a
    // connection closed after a lost database reconnects on the next statement.
    if (!connection.Connected()) connection.Open();
}

Connection* TCoreDM::Route(Query& query) {
    Connection* original = query.GetConnection();
    // A query on any third connection is left alone and runs there unchanged.
    if (original != main_ && original != &SlaveConnection()) return original;
    // The mark may appear anywhere in the text, for example as a trailing comment; the target is
    // opened before the query is switched to it.
    Connection* target = Contains(query.SQL(), kUseSlaveMark) ? &SlaveConnection() : main_;
    EnsureOpen(*target);
    query.SetConnection(target);
    // The caller restores this after the run.
    return original;
}

// --- Statements ---

std::unique_ptr<Query> TCoreDM::NewQuery(bool param_check) {
    // The time-out is copied at creation, so a later ConfigureConnection does not change queries
    // already made.
    auto query = std::make_unique<Query>(main_, param_check);
    query->SetCommandTimeout(main_->CommandTimeout());
    return query;
}

void TCoreDM::StandardRun(Query& query, int log_level, const std::string& remark, bool log_before,
                          bool rollback_on_error, const std::function<void()>& run) {
    // Connection and execute option are captured before Route changes them, and restore puts both
    // back on the success and the failure path.
    Connection* const original = query.GetConnection();
    const bool no_records = query.NoRecords();
    auto restore = [&] {
        query.SetNoRecords(no_records);
        query.SetConnection(original);
    };
    try {
        Route(query);
        if (log_before) LogQuery(query, log_level, remark);
        run();
    } catch (...) {
        if (rollback_on_error) {
            // Errors from logging or rollback are swallowed here so that the statement's own
            // exception, rethrown below, reaches the caller.
            try {
                app_.WriteLog(log_level, kSource, "回滚事物",
                              BuildDebugScript(query) + "\r\n备注:" + remark);
                RollbackPending();
            } catch (...) {
                // The statement's own failure is what the caller must see.
            }
        }
        restore();
        throw;
    }
    restore();
}

void TCoreDM::ExecuteQuery(Query& query, bool open, int log_level, const std::string& remark,
                           bool log_before, bool rollback_on_error) {
    StandardRun(query, log_level, remark, log_before, rollback_on_error, [&] {
        // The execute option is set for this run only; StandardRun's restore resets it.
        query.SetNoRecords(!open);
        if (open)
            query.Open();
        else
            query.ExecSQL();
    });
}

void TCoreDM::RunScript(Query& query, int32_t script_no, const std::vector<Variant>& args,
                        int mode) {
    query.SetSQL(FormatScript(script_no, args));
    // Mode 1 opens and mode 2 executes; any other value leaves the query holding the new text,
    // ready to run.
    if (mode == 1 || mode == 2) ExecuteQuery(query, mode == 1, 0, "", true, true);
}

void TCoreDM::RunSQL(Query* query, const std::string& text, bool is_execute) {
    if (!query) {
        std::unique_ptr<Query> temporary = NewQuery(false);
        temporary->SetSQL(text);
        ExecuteQuery(*temporary, false, 0, "", true, true);
        return;
    }
    // Closing first drops any previous result before the text changes.
    query->Close();
    query->SetSQL(text);
    // Only the connection is restored here; a failure is rethrown without a rollback.
    Connection* const original = query->GetConnection();
    try {
        Route(*query);
        LogQuery(*query, 0, "");
        if (is_execute)
            query->ExecSQL();
        else
            query->Open();
    } catch (...) {
        query->SetConnection(original);
        throw;
    }
    query->SetConnection(original);
}

void TCoreDM::OpenSQLToTable(MemTable& table, const std::string& text, bool keep_read_only,
                             bool recreate, const CreateFieldsHandler& on_create_fields) {
    std::unique_ptr<Query> query = NewQuery(false);
    query->SetSQL(text);
    // Loads pass false for rollback, so a failed load never ends an open transaction.
    StandardRun(*query, 0, "", true, false, [&] {
        bool had_result = false;
        // Three cases: append to the table's own fields; recreate from the result when there is no
        // handler or the fields stay read-only; otherwise recreate through StructureFirstSink so
        // the handler can extend writable fields.
        if (!recreate) {
            TableSink sink(table, LoadMode::Append);
            had_result = query->OpenInto(sink);
        } else if (!on_create_fields || keep_read_only) {
            TableSink sink(table, LoadMode::Recreate);
            had_result = query->OpenInto(sink);
            if (had_result && !keep_read_only) table.MakeAllFieldsWritable();
        } else {
            StructureFirstSink sink(table, on_create_fields);
            had_result = query->OpenInto(sink);
        }
        // A statement that returns no result set raises under the class name "EDatabaseError".
        if (!had_result) throw Error("CommandText does not return a result set", "EDatabaseError");
    });
}

void TCoreDM::OpenScriptToTable(MemTable& table, const std::vector<Variant>& args,
                                int32_t script_no, bool keep_read_only, bool recreate,
                                const CreateFieldsHandler& on_create_fields) {
    OpenSQLToTable(table, FormatScript(script_no, args), keep_read_only, recreate,
                   on_create_fields);
}

bool TCoreDM::SQLHasRows(const std::string& text) {
    std::unique_ptr<Query> query = NewQuery(false);
    query->SetSQL(text);
    ExecuteQuery(*query, true, 0, "", true, true);
    return !query->IsEmpty();
}

int32_t TCoreDM::QueryInteger(const std::string& text, const std::string& field_name) {
    std::unique_ptr<Query> query = NewQuery(true);
    query->SetSQL(text);
    ExecuteQuery(*query, true, 0, "", true, true);
    // The field is looked up before the empty check, so a wrong name raises even when no rows come
    // back.
    int column = ColumnOf(*query, field_name);
    if (query->IsEmpty()) return 0;
    return query->FieldValue(column).AsInteger();
}

std::string TCoreDM::QueryString(const std::string& text, const std::string& field_name,
                                 bool all_rows, const std::string& separator) {
    std::unique_ptr<Query> query = NewQuery(true);
    query->SetSQL(text);
    ExecuteQuery(*query, true, 0, "", true, true);
    int column = ColumnOf(*query, field_name);
    if (query->IsEmpty()) return {};
    if (!all_rows) return query->FieldValue(column).AsText();
    // Example: rows "A" and "B" with no separator give "A\r\nB", with nothing after the last row.
    const std::string& between = separator.empty() ? std::string("\r\n") : separator;
    std::string value;
    const auto& rows = query->Result().rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) value += between;
        value += rows[i][column].AsText();
    }
    return value;
}

std::string TCoreDM::QueryScriptString(int32_t script_no, const std::vector<Variant>& args,
                                       const std::string& field_name, bool all_rows) {
    return QueryString(FormatScript(script_no, args), field_name, all_rows, "\r\n");
}

void TCoreDM::RollbackPending() {
    // A closed connection holds no transaction; connecting it only to ask would be wrong
    // after a lost database.
    if (!main_->Connected()) return;
    std::unique_ptr<Query> query = NewQuery(false);
    query->SetSQL("IF @@TRANCOUNT>0 ROLLBACK TRAN");
    // Runs without logging first and with rollback off, so a failing rollback cannot call
    // RollbackPending again.
    ExecuteQuery(*query, false, 0, "取消事务", false, false);
}

void TCoreDM::LogQuery(Query& query, int log_level, const std::string& remark) {
    app_.WriteLog(log_level, kSource, "执行详情", BuildDebugScript(query) + "\r\n备注:" + remark);
}

std::string TCoreDM::GetScript(int32_t script_no) { return app_.GetScript(script_no); }

std::string TCoreDM::FormatScript(int32_t script_no, const std::vector<Variant>& args) {
    return app_.FormatScript(script_no, args);
}

int32_t TCoreDM::NewTableID(const std::string& table_code, const std::string& column_name,
                            int32_t extra) {
    return app_.NewTableID(table_code, column_name, extra);
}

// --- Time and age ---

DateTime TCoreDM::ServerNow() {
    std::unique_ptr<Query> query = NewQuery(false);
    query->SetSQL("SELECT getdate()");
    ExecuteQuery(*query, true, 0, "获取服务器时间", true, true);
    // Reads the first column of the first row.
    return query->FieldValue(0).AsDateTime();
}

DateTime TCoreDM::ServerDateBefore(int count, const std::string& unit_letter) {
    // Each branch queries the server once, and the letters are case-sensitive. Example: count 2
    // with "W" gives midnight of the server date minus 14 days.
    if (unit_letter == "Y") return ServerNow().DateOnly().AddYears(-count);
    if (unit_letter == "M") return ServerNow().DateOnly().AddMonths(-count);
    if (unit_letter == "W") return ServerNow().DateOnly().AddDays(-7.0 * count);
    if (unit_letter == "D") return ServerNow().DateOnly().AddDays(-count);
    // Hours and minutes go through fractional days: count 3 with "H" subtracts 0.125 days from the
    // server time and keeps its time of day.
    if (unit_letter == "H") return ServerNow().AddDays(-count / 24.0);
    if (unit_letter == "N") return ServerNow().AddDays(-count / 1440.0);
    // Any other letter, including a lower-case one, falls back to the workstation clock.
    return WorkstationNow();
}

void TCoreDM::CalcAge(DateTime birth_date, int mode, int& age, std::string& age_unit) {
    CalcAgeAsOf(WorkstationNow(), birth_date, mode, age, age_unit);
}

// --- Table events ---

void TCoreDM::SuspendTableEvents(MemTable& table) {
    TDBSaveEvent* saved = nullptr;
    for (const auto& e : save_events_)
        if (e->Table == &table) saved = e.get();
    // Only the first suspension records handlers; a repeated call finds the record and clears the
    // already cleared handlers, so the saved originals are never overwritten with nulls.
    if (!saved) {
        auto e = std::make_unique<TDBSaveEvent>();
        e->Table = &table;
        e->AfterScroll = table.AfterScroll;
        e->BeforeScroll = table.BeforeScroll;
        e->AfterPost = table.AfterPost;
        e->BeforePost = table.BeforePost;
        save_events_.push_back(std::move(e));
    }
    table.AfterScroll = nullptr;
    table.BeforeScroll = nullptr;
    table.AfterPost = nullptr;
    table.BeforePost = nullptr;
}

void TCoreDM::ResumeTableEvents(MemTable& table, int fire_flags) {
    auto it = save_events_.begin();
    while (it != save_events_.end() && (*it)->Table != &table) ++it;
    if (it == save_events_.end()) return;
    table.AfterScroll = (*it)->AfterScroll;
    table.BeforeScroll = (*it)->BeforeScroll;
    table.AfterPost = (*it)->AfterPost;
    table.BeforePost = (*it)->BeforePost;
    // The record is removed before firing, so a handler that suspends the table again starts a
    // fresh record.
    save_events_.erase(it);

    // Handlers fire in this order. Example: fire_flags 5 fires AfterScroll and then AfterPost. The
    // delete handlers are never saved or cleared, but their flags still fire them.
    const std::pair<int, MemTable::Event*> handlers[] = {
        {kFireAfterScroll, &table.AfterScroll}, {kFireBeforeScroll, &table.BeforeScroll},
        {kFireAfterPost, &table.AfterPost},     {kFireBeforePost, &table.BeforePost},
        {kFireAfterDelete, &table.AfterDelete}, {kFireBeforeDelete, &table.BeforeDelete},
    };
    for (const auto& [flag, handler] : handlers)
        if ((fire_flags & flag) && *handler) (*handler)(table);
}

// --- User parameters ---

void TCoreDM::LoadUserParameters(MemTable& table, int32_t product_no, int32_t program_no,
                                 int32_t param_no) {
    const int32_t user = app_.GetUserInfo().UserId;
    // Recreates the table from the script with keep_read_only set, so the loaded fields stay
    // read-only.
    OpenSQLToTable(table,
                   FormatScript(1052, {Variant(user), Variant(product_no), Variant(program_no),
                                       Variant(param_no)}),
                   true, true);
}

void TCoreDM::LoadUserParametersEx(MemTable& table, int32_t product_no, int32_t program_no,
                                   int32_t scope, int32_t user_id) {
    // Only scope 1 replaces user 0 with the current user; other scopes pass user_id as given.
    if (scope == 1 && user_id == 0) user_id = app_.GetUserInfo().UserId;
    OpenSQLToTable(table,
                   FormatScript(2094, {Variant(user_id), Variant(product_no), Variant(program_no),
                                       Variant(scope)}),
                   true, true);
}

void TCoreDM::SaveUserParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                                int32_t scope, int32_t user_id, const std::string& name,
                                const std::string& value, const std::string& description) {
    int32_t owner = 0;
    // Scope 2 takes the host's "HostId" user value, or 0 when it is not an integer.
    if (scope == 2)
        owner = IntegerOrZero(app_.GetUserValue("HostId"));
    else if (scope == 3)
        owner = user_id;
    else
        owner = app_.GetUserInfo().UserId;

    std::unique_ptr<Query> query = NewQuery(true);
    query->SetSQL(
        "Exec SavedOneUserParameters :ProductID, :ProgramID, :ParamNo, :UserID, :PName, "
        ":PValue, :PDescrip, :Privilege");
    query->ParamByName("ProductID").SetValue(Variant(product_no));
    query->ParamByName("ProgramID").SetValue(Variant(program_no));
    query->ParamByName("ParamNo").SetValue(Variant(param_no));
    query->ParamByName("UserID").SetValue(Variant(owner));
    query->ParamByName("PName").SetValue(Variant(name));
    query->ParamByName("PValue").SetValue(Variant(value));
    // Only the emptiness test trims: a description of blanks sends the name instead, while any
    // other description is sent untrimmed.
    query->ParamByName("PDescrip")
        .SetValue(Variant(Trim(description).empty() ? name : description));
    query->ParamByName("Privilege").SetValue(Variant(scope));
    ExecuteQuery(*query, false, 0, "", true, true);
}

// --- Formats ---

std::string TCoreDM::FormatSettingsReport() const {
    const QmFormatSettings& f = app_.FormatSettings();
    std::string report;
    auto line = [&](const char* key, const std::string& value) {
        report += std::string(key) + "=" + value + "\r\n";
    };
    line("CurrencyString", f.CurrencySymbol);
    line("CurrencyDecimals", std::to_string(f.CurrencyDecimals));
    line("DateSeparator", std::string(1, f.DateSeparator));
    line("TimeSeparator", std::string(1, f.TimeSeparator));
    line("LongDateFormat", f.LongDateFormat);
    line("ShortDateFormat", f.ShortDateFormat);
    line("LongTimeFormat", f.LongTimeFormat);
    line("ShortTimeFormat", f.ShortTimeFormat);
    // The toolkit's date, time and money editors have no formats of their own: they show the
    // module's fixed text forms, which are the settings above.
    line("EditorCurrencyFormat", "0.00");
    line("EditorDateFormat", f.ShortDateFormat);
    line("EditorDateTimeFormat", f.LongDateFormat);
    line("EditorsUseRuntimeFormats", "True");
    return report;
}

void TCoreDM::ApplyFormatSettings() {
    // Both entries carry the same report because nothing changes between them.
    app_.WriteLog(0, kSource, std::string("(") + "系统" + ")系统环境变量", FormatSettingsReport());
    // The editors already read the module's fixed settings, so there is nothing to switch;
    // the second entry records the settings in force from here on.
    app_.WriteLog(0, kSource, std::string("(") + "修正后" + ")系统环境变量",
                  FormatSettingsReport());
}

// --- The single instance ---

TCoreDM& CoreDM() { return ExistingInstance<TCoreDM>("CoreDM"); }

bool CoreDMExists() { return static_cast<bool>(SharedInstance<TCoreDM>()); }

void CoreDMLifecycle(int stage) {
    // The create stage builds the instance only when none exists, so a repeated call keeps the
    // first; the free stage destroys it; other stages do nothing.
    if (stage == kStageCreate && !SharedInstance<TCoreDM>())
        SharedInstance<TCoreDM>() = std::make_unique<TCoreDM>(QmApplication());
    else if (stage == kStageFree)
        SharedInstance<TCoreDM>().reset();
}

}  // namespace qm
