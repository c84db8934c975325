#include "platform/db/embedded/sqlite_session.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <ctime>

#include "platform/db/connection.h"
#include "platform/db/embedded/batch_runner.h"
#include "platform/text/strings.h"

namespace qm::embedded {
namespace {

// Whether a statement creates, alters or drops a schema object.
bool ChangesSchema(std::string_view sql) {
    sql = Trim(sql);
    for (std::string_view word : {"CREATE", "ALTER", "DROP"})
        if (sql.size() > word.size() && SameText(sql.substr(0, word.size()), word)) return true;
    return false;
}

constexpr size_t kStatementCacheSize = 128;
// What runs before a command sets its own time-out (a transaction begun first) waits for another
// desk's write as long as a command would by default: several desks taking turns on a busy
// machine can keep one waiting for seconds.
constexpr int kOpenBusyMilliseconds = 30000;
constexpr size_t kParseCacheSize = 256;

}  // namespace

DateTime EngineNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime::FromDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                                  tm.tm_min, tm.tm_sec);
}

namespace {

void GetDateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    std::string text = EngineNow().DateTimeText();
    sqlite3_result_text(ctx, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool IsLostCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_IOERR || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           primary == SQLITE_CANTOPEN;
}

class SqliteRow : public RowReader {
public:
    explicit SqliteRow(sqlite3_stmt* stmt) : stmt_(stmt) {}
    Cell Get(int column) const override {
        Cell c;
        switch (sqlite3_column_type(stmt_, column)) {
            case SQLITE_INTEGER:
                c.kind = Cell::Integer;
                c.integer = sqlite3_column_int64(stmt_, column);
                break;
            case SQLITE_FLOAT:
                c.kind = Cell::Float;
                c.number = sqlite3_column_double(stmt_, column);
                break;
            case SQLITE_TEXT: {
                c.kind = Cell::Text;
                auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
                c.text = std::string_view(p, sqlite3_column_bytes(stmt_, column));
                break;
            }
            case SQLITE_BLOB: {
                c.kind = Cell::Blob;
                auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
                c.text = std::string_view(p ? p : "", sqlite3_column_bytes(stmt_, column));
                break;
            }
            default:
                break;
        }
        return c;
    }

private:
    sqlite3_stmt* stmt_;
};

}  // namespace

// What a prepared statement tells of its columns before any row: names, declared types and the
// table columns they come from. It holds for every run of the statement, so the statement
// cache keeps it beside the statement.
std::shared_ptr<const StatementColumns> DescribeColumns(sqlite3* db, sqlite3_stmt* stmt) {
    auto described = std::make_shared<StatementColumns>();
    const int n = sqlite3_column_count(stmt);
    described->reserve(n);
    for (int i = 0; i < n; ++i) {
        StatementColumn column;
        ColumnInfo& c = column.info;
        c.name = sqlite3_column_name(stmt, i);
        const char* decl = sqlite3_column_decltype(stmt, i);
        column.declared = decl && FieldTypeOfDeclaration(decl, c.type, c.size);
        if (!column.declared) {
            c.type = FieldType::String;
            c.size = 0;
        }
        const char* table = sqlite3_column_table_name(stmt, i);
        const char* origin = sqlite3_column_origin_name(stmt, i);
        const char* dbname = sqlite3_column_database_name(stmt, i);
        if (table && origin) {
            c.base_table = table;
            c.base_column = origin;
            int pk = 0;
            if (sqlite3_table_column_metadata(db, dbname, table, origin, nullptr, nullptr, nullptr,
                                              &pk, nullptr) == SQLITE_OK)
                c.key = pk != 0;
        }
        described->push_back(std::move(column));
    }
    return described;
}

namespace {

// Columns of a statement after its first step: declared types where the column comes from a
// table, otherwise the type of the first row's value.
std::vector<ColumnInfo> Columns(const StatementColumns& described, sqlite3_stmt* stmt,
                                bool has_row) {
    std::vector<ColumnInfo> cols;
    cols.reserve(described.size());
    for (size_t i = 0; i < described.size(); ++i) {
        cols.push_back(described[i].info);
        if (described[i].declared || !has_row) continue;
        ColumnInfo& c = cols.back();
        const int index = static_cast<int>(i);
        switch (sqlite3_column_type(stmt, index)) {
            case SQLITE_INTEGER: {
                int64_t v = sqlite3_column_int64(stmt, index);
                c.type = v >= INT32_MIN && v <= INT32_MAX ? FieldType::Integer : FieldType::LargeInt;
                break;
            }
            case SQLITE_FLOAT:
                c.type = FieldType::Float;
                break;
            case SQLITE_BLOB:
                c.type = FieldType::Blob;
                break;
            default:
                break;
        }
    }
    return cols;
}

}  // namespace

// ---- Values.

void BindValue(sqlite3_stmt* stmt, int index, const Variant& v) {
    switch (v.Type()) {
        case VarType::Null:
            sqlite3_bind_null(stmt, index);
            break;
        case VarType::Integer:
            sqlite3_bind_int64(stmt, index, v.Get<int32_t>());
            break;
        case VarType::Int64:
            sqlite3_bind_int64(stmt, index, v.Get<int64_t>());
            break;
        case VarType::Float:
            sqlite3_bind_double(stmt, index, v.Get<double>());
            break;
        case VarType::Currency: {
            Currency c = v.Get<Currency>();
            if (c.Scaled() % Currency::kScale == 0)
                sqlite3_bind_int64(stmt, index, c.Scaled() / Currency::kScale);
            else
                sqlite3_bind_double(stmt, index, c.ToDouble());
            break;
        }
        case VarType::Boolean:
            sqlite3_bind_int(stmt, index, v.Get<bool>() ? 1 : 0);
            break;
        case VarType::Text: {
            const std::string& s = v.Get<std::string>();
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::DateTime: {
            std::string s = v.Get<DateTime>().DateTimeText();
            sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::Bytes: {
            const ByteString& b = v.Get<ByteString>();
            sqlite3_bind_blob(stmt, index, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            break;
        }
    }
}

bool FieldTypeOfDeclaration(std::string_view declared, FieldType& type, int& size) {
    std::string d = AsciiUpper(Trim(declared));
    size = 0;
    size_t paren = d.find('(');
    if (paren != std::string::npos) {
        int64_t n = 0;
        size_t end = d.find_first_of(",)", paren);
        if (TryParseInteger(std::string_view(d).substr(paren + 1, end - paren - 1), n))
            size = static_cast<int>(n);
        d = std::string(Trim(std::string_view(d).substr(0, paren)));
    }
    auto has = [&](std::string_view part) { return d.find(part) != std::string::npos; };
    int text_size = size;
    size = 0;
    if (d == "BIGINT")
        type = FieldType::LargeInt;
    else if (d == "SMALLINT" || d == "TINYINT")
        type = FieldType::SmallInt;
    else if (has("INT"))
        type = FieldType::Integer;
    else if (d == "TEXT" || d == "NTEXT" || d == "CLOB" || d == "XML")
        type = FieldType::Memo;
    else if (has("CHAR")) {
        type = FieldType::String;
        size = text_size;
    } else if (d == "DATE")
        type = FieldType::Date;
    else if (d == "TIME")
        type = FieldType::Time;
    else if (has("DATE") || d == "TIMESTAMP")
        type = FieldType::DateTime;
    else if (has("MONEY") || d == "DECIMAL" || d == "NUMERIC" || d == "DEC")
        type = FieldType::Currency;
    else if (d == "FLOAT" || d == "REAL" || has("DOUBLE"))
        type = FieldType::Float;
    else if (d == "BIT" || d == "BOOLEAN" || d == "BOOL")
        type = FieldType::Boolean;
    else if (d == "BLOB" || d == "IMAGE" || has("BINARY"))
        type = FieldType::Blob;
    else
        return false;
    return true;
}

// ---- Session.

SqliteSession::SqliteSession(const ConnectionText& text) {
    path_ = text.Get({"Database", "Data Source", "DataSource"});
    if (path_.empty())
        throw DbError(kDbErrorConnectionLost, kEmbeddedSource,
                      "The connection text names no database (Database=<file>).");
    bool read_only = SameText(text.Get({"Mode"}), "ReadOnly");
    std::string create = text.Get({"Create"});
    int flags = read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (!read_only && create != "0" && !SameText(create, "No")) flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw DbError(kDbErrorConnectionLost, kEmbeddedSource,
                      "Cannot open database '" + path_ + "': " + msg);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process's write lock is waited for, never met with SQLITE_BUSY at once: also by
    // what runs before the first command sets its own time-out (a transaction begun first).
    sqlite3_busy_timeout(db_, kOpenBusyMilliseconds);
    sqlite3_create_function_v2(db_, "getdate", 0, SQLITE_UTF8, nullptr, GetDateFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_progress_handler(db_, 1000, &SqliteSession::Progress, this);
    read_only_ = read_only;
    if (read_only_) sqlite3_set_authorizer(db_, &SqliteSession::Authorize, nullptr);
    file_backed_ = path_ != ":memory:" && !StartsText(path_, "file:");
    if (file_backed_) {
        struct stat st {};
        if (stat(path_.c_str(), &st) == 0) inode_ = st.st_ino;
    }
}

SqliteSession::~SqliteSession() {
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached.stmt);
    sqlite3_close_v2(db_);
}

// A read-only session opens no further database: an attached file could be any the process can
// read, and a copy made with VACUUM INTO could be written anywhere.
int SqliteSession::Authorize(void*, int action, const char*, const char*, const char*,
                             const char*) {
    return action == SQLITE_ATTACH ? SQLITE_DENY : SQLITE_OK;
}

int SqliteSession::Progress(void* self) {
    auto* s = static_cast<SqliteSession*>(self);
    return s->has_deadline_ && std::chrono::steady_clock::now() > s->deadline_ ? 1 : 0;
}

void SqliteSession::StartCommand(int timeout_seconds) {
    has_deadline_ = timeout_seconds > 0;
    if (has_deadline_)
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    sqlite3_busy_timeout(db_, timeout_seconds > 0 ? timeout_seconds * 1000 : INT_MAX);
}

void SqliteSession::ThrowIfLost() const {
    if (lost_)
        throw DbError(kDbErrorConnectionLost, kEmbeddedSource,
                      "Communication link failure: the database is no longer available.");
}

void SqliteSession::CheckFile() {
    ThrowIfLost();
    if (!file_backed_) return;
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0 || st.st_ino != inode_) {
        lost_ = true;
        throw DbError(kDbErrorConnectionLost, kEmbeddedSource,
                      "Communication link failure: the database file '" + path_ + "' is gone.");
    }
}

void SqliteSession::Fail(int rc, std::string_view statement) {
    std::string msg = sqlite3_errmsg(db_);
    int primary = rc & 0xff;
    if (primary == SQLITE_INTERRUPT)
        throw DbError(kDbErrorTimeout, kEmbeddedSource, "Query timeout expired");
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(kDbErrorTimeout, kEmbeddedSource,
                      "Query timeout expired: the database is locked by another connection");
    if (IsLostCode(rc)) {
        lost_ = true;
        throw DbError(kDbErrorConnectionLost, kEmbeddedSource,
                      "Communication link failure: " + msg);
    }
    std::string text = msg;
    if (!statement.empty()) text += " in statement: " + std::string(statement);
    throw DbError(kDbErrorInCommand, kEmbeddedSource, text);
}

void SqliteSession::BeforeStatement(std::string_view sql) {
    ThrowIfLost();
    if (!faults_) return;
    switch (faults_->Before(sql)) {
        case StatementFault::None:
            return;
        case StatementFault::Error:
            throw DbError(kDbErrorInCommand, kEmbeddedSource, FaultInjector::kErrorText);
        case StatementFault::ConnectionLost:
            Drop();
            throw DbError(kDbErrorConnectionLost, kEmbeddedSource, FaultInjector::kLostText);
    }
}

void SqliteSession::Drop() {
    lost_ = true;
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    explicit_ = 0;
    scopes_.clear();
}

void SqliteSession::Exec(const std::string& sql) {
    BeforeStatement(sql);
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) Fail(rc, sql);
}

void SqliteSession::ExecUnbounded(const std::string& sql) {
    // Undoing work must not be cut short by the time-out that may have caused it.
    bool had = has_deadline_;
    has_deadline_ = false;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    has_deadline_ = had;
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_)) Fail(rc, sql);
}

void SqliteSession::UndoSavepoint(const std::string& name) {
    ExecUnbounded("ROLLBACK TO " + name);
    ExecUnbounded("RELEASE " + name);
}

sqlite3_stmt* SqliteSession::Acquire(std::string_view sql, std::string_view statement,
                                     const char** tail,
                                     std::shared_ptr<const StatementColumns>* columns) {
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        sqlite3_stmt* stmt = it->second.stmt;
        if (it->second.schema == schema_changes_) *columns = std::move(it->second.columns);
        cache_.erase(it);  // in use: a nested run of the same text prepares its own
        *tail = sql.data() + sql.size();
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, tail);
    if (rc != SQLITE_OK) Fail(rc, statement.empty() ? sql : statement);
    return stmt;
}

void SqliteSession::Release(sqlite3_stmt* stmt, std::string_view sql,
                            std::shared_ptr<const StatementColumns> columns) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (cache_.count(sql)) {  // a nested run's copy
        sqlite3_finalize(stmt);
        return;
    }
    // A full cache gives up its least recently used statement: the statements a desk runs over
    // and over stay prepared, whatever ran once (the schema's set-up, say) before them.
    if (cache_.size() >= kStatementCacheSize) {
        auto oldest = cache_.begin();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.used < oldest->second.used) oldest = it;
        sqlite3_finalize(oldest->second.stmt);
        cache_.erase(oldest);
    }
    cache_.emplace(std::string(sql),
                   CachedStatement{stmt, ++uses_, std::move(columns), schema_changes_});
}

TextRun SqliteSession::RunText(std::string_view text, Binder& binder, RowSink* sink, bool sink_free,
                               std::string_view statement) {
    TextRun out;
    while (!Trim(text).empty()) {
        const std::string_view whole = text;
        const char* tail = nullptr;
        std::shared_ptr<const StatementColumns> described;
        sqlite3_stmt* stmt = Acquire(whole, statement, &tail, &described);
        std::string_view sql = text.substr(0, static_cast<size_t>(tail - text.data()));
        if (sql.empty())  // nothing taken: a text the engine cannot split any further
            ThrowStatementError("The statement text cannot be split after: " +
                                std::string(text.substr(0, 40)));
        text.remove_prefix(sql.size());
        if (!stmt) continue;  // only blanks or comments
        // A text of one statement is kept prepared for its next run.
        struct Guard {
            SqliteSession* s;
            sqlite3_stmt* st;
            std::string_view key;
            bool single;
            std::shared_ptr<const StatementColumns>& columns;
            ~Guard() {
                if (single)
                    s->Release(st, key, std::move(columns));
                else
                    sqlite3_finalize(st);
            }
        } guard{this, stmt, whole, Trim(text).empty(), described};
        BeforeStatement(sql);
        std::string_view name_for_errors = statement.empty() ? sql : statement;
        // The open mode alone lets VACUUM INTO and changes to the temporary schema through.
        if (read_only_ && !sqlite3_stmt_readonly(stmt))
            throw DbError(kDbErrorInCommand, kEmbeddedSource,
                          "attempt to write a readonly database in statement: " +
                              std::string(name_for_errors));
        int count = sqlite3_bind_parameter_count(stmt);
        for (int i = 1; i <= count; ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            if (!name)
                ThrowStatementError("Unnamed parameter marks are not supported in statement: " +
                                    std::string(name_for_errors));
            Variant value;
            try {
                value = binder.Value(name);
            } catch (const DbError&) {
                throw;
            } catch (const Error& e) {
                ThrowStatementError(e.Message() + " (parameter " + name +
                                    ") in statement: " + std::string(name_for_errors));
            }
            BindValue(stmt, i, value);
        }
        int columns = sqlite3_column_count(stmt);
        bool to_sink = columns > 0 && sink && sink_free && !out.sent_to_sink;
        int rc = sqlite3_step(stmt);
        if (columns > 0) out.had_result = true;
        if (to_sink) {
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail(rc, name_for_errors);
            // Another connection's change of the schema shows at least in the column count.
            if (!described || described->size() != static_cast<size_t>(columns))
                described = DescribeColumns(db_, stmt);
            sink->Begin(Columns(*described, stmt, rc == SQLITE_ROW));
            SqliteRow row(stmt);
            while (rc == SQLITE_ROW) {
                sink->Row(row);
                rc = sqlite3_step(stmt);
            }
            out.sent_to_sink = true;
        } else {
            while (rc == SQLITE_ROW) rc = sqlite3_step(stmt);
        }
        if (rc != SQLITE_DONE) Fail(rc, name_for_errors);
        if (to_sink) sink->End();
        if (columns == 0 && !sqlite3_stmt_readonly(stmt)) {
            out.changes += sqlite3_changes(db_);
            // A change of the schema may change what cached statements say of their columns.
            if (ChangesSchema(sql)) ++schema_changes_;
        }
    }
    return out;
}

std::shared_ptr<const tsql::Batch> SqliteSession::Parsed(std::string_view text) {
    auto it = parsed_.find(text);
    if (it != parsed_.end()) return it->second;
    auto batch = std::make_shared<const tsql::Batch>(tsql::ParseBatch(text));
    if (parsed_.size() >= kParseCacheSize) parsed_.clear();
    parsed_.emplace(std::string(text), batch);
    return batch;
}

BatchOutcome SqliteSession::Run(const BatchRequest& request, Connection& owner) {
    CheckFile();
    Sync();
    std::shared_ptr<const tsql::Batch> batch = Parsed(request.text);
    return RunBatch(*this, *batch, request, owner);
}

// ---- Transactions.

void SqliteSession::Sync() {
    // A statement outside our counting (a plain COMMIT, an error that rolled back) may have
    // ended the transaction; then nothing of ours is open any more.
    if (sqlite3_get_autocommit(db_)) {
        explicit_ = 0;
        scopes_.clear();
    }
}

int SqliteSession::TranCount() const {
    if (sqlite3_get_autocommit(db_)) return 0;
    int n = explicit_ + static_cast<int>(scopes_.size());
    return n > 0 ? n : 1;
}

void SqliteSession::BeginTransaction() {
    Sync();
    if (sqlite3_get_autocommit(db_)) Exec("BEGIN IMMEDIATE");
    ++explicit_;
}

void SqliteSession::CommitTransaction() {
    Sync();
    if (explicit_ == 0)
        ThrowStatementError(
            "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    if (--explicit_ == 0 && scopes_.empty()) Exec("COMMIT");
}

void SqliteSession::RollbackTransaction() {
    Sync();
    if (sqlite3_get_autocommit(db_))
        ThrowStatementError(
            "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    ExecUnbounded("ROLLBACK");
    explicit_ = 0;
}

namespace {

// Each nesting depth has its savepoint, so that undoing one never reaches another left behind.
std::string SavepointName(size_t depth) { return "qm_procedure_" + std::to_string(depth); }

}  // namespace

void SqliteSession::BeginProcedureScope() {
    Sync();
    if (sqlite3_get_autocommit(db_)) {
        // Taking the write lock first means a read followed by a write in the procedure can
        // never be overtaken by another connection; waiting for it counts against the time-out.
        Exec("BEGIN IMMEDIATE");
        scopes_.push_back(Scope{false});
    } else {
        Exec("SAVEPOINT " + SavepointName(scopes_.size()));
        scopes_.push_back(Scope{true});
    }
}

void SqliteSession::EndProcedureScope(bool commit) {
    if (scopes_.empty() || sqlite3_get_autocommit(db_)) {
        // The procedure's transaction is already gone (rolled back inside it, or lost).
        Sync();
        if (!scopes_.empty()) scopes_.pop_back();
        return;
    }
    Scope scope = scopes_.back();
    scopes_.pop_back();
    if (scope.savepoint) {
        const std::string name = SavepointName(scopes_.size());
        if (!commit) {
            UndoSavepoint(name);
            return;
        }
        try {
            Exec("RELEASE " + name);
        } catch (const DbError&) {
            // The caller sees the error: nothing the procedure wrote may stay in its transaction.
            UndoSavepoint(name);
            throw;
        }
        return;
    }
    if (!commit) {
        ExecUnbounded("ROLLBACK");
        return;
    }
    try {
        Exec("COMMIT");
    } catch (const DbError&) {
        // A transaction whose commit failed is never left open to the statements that follow.
        try {
            ExecUnbounded("ROLLBACK");
        } catch (const DbError&) {
            // The commit's failure is the one the caller must see.
        }
        throw;
    }
}

std::vector<std::string> SqliteSession::PrimaryKey(const std::string& table) {
    std::vector<std::pair<int, std::string>> keys;
    sqlite3_stmt* stmt = nullptr;
    std::string sql = "SELECT name, pk FROM pragma_table_info(?) WHERE pk > 0";
    BeforeStatement(sql);
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        Fail(sqlite3_errcode(db_), sql);
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt))
        keys.emplace_back(sqlite3_column_int(stmt, 1),
                          reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    // A key read halfway would let an update find the wrong row.
    if (rc != SQLITE_DONE) Fail(rc, sql);
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> names;
    for (auto& k : keys) names.push_back(std::move(k.second));
    return names;
}

int64_t SqliteSession::LastInsertId() { return sqlite3_last_insert_rowid(db_); }

}  // namespace qm::embedded
