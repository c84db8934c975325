#pragma once
// A session of the embedded engine on one SQLite database: statements prepared and cached,
// values bound and read, the command time-out, lost-file detection, and the transactions the
// server counts (explicit ones and the procedures' own).

#include <sqlite3.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/driver.h"
#include "platform/db/fault_injector.h"
#include "platform/db/tsql/batch.h"

namespace qm::embedded {

// Resolves the "@var" and ":param" marks of a statement to the values to bind.
class Binder {
public:
    virtual ~Binder() = default;
    // `name` as the statement writes it, with its ":" or "@".
    virtual Variant Value(std::string_view name) = 0;
};

// A column of a prepared statement as known before any row: `declared` when its type comes from
// its declaration, else the first row's value decides.
struct StatementColumn {
    ColumnInfo info;
    bool declared = false;
};
using StatementColumns = std::vector<StatementColumn>;
std::shared_ptr<const StatementColumns> DescribeColumns(sqlite3* db, sqlite3_stmt* stmt);

struct TextRun {
    bool had_result = false;
    bool sent_to_sink = false;
    int64_t changes = 0;
};

class SqliteSession : public DriverSession {
public:
    explicit SqliteSession(const ConnectionText& text);
    ~SqliteSession() override;

    BatchOutcome Run(const BatchRequest& request, Connection& owner) override;
    void StartCommand(int timeout_seconds) override;
    int TranCount() const override;
    void BeginTransaction() override;
    void CommitTransaction() override;
    void RollbackTransaction() override;
    void BeginProcedureScope() override;
    void EndProcedureScope(bool commit) override;
    std::vector<std::string> PrimaryKey(const std::string& table) override;
    int64_t LastInsertId() override;
    void SetFaultInjector(FaultInjector* faults) override { faults_ = faults; }

    // Runs every statement of `text`; the first that returns columns goes to `sink` (when given
    // and `sink_free`). `statement` names the statement in errors.
    TextRun RunText(std::string_view text, Binder& binder, RowSink* sink, bool sink_free,
                    std::string_view statement);
    // Error of a failed SQLite call as the connection reports it; marks the session lost when
    // the database is gone.
    [[noreturn]] void Fail(int rc, std::string_view statement);

private:
    struct Scope {
        bool savepoint = false;
    };
    // A cached statement comes with what it said of its columns, unless the schema changed.
    sqlite3_stmt* Acquire(std::string_view sql, std::string_view statement, const char** tail,
                          std::shared_ptr<const StatementColumns>* columns);
    void Release(sqlite3_stmt* stmt, std::string_view sql,
                 std::shared_ptr<const StatementColumns> columns);
    // Every statement the engine is sent passes here first: it fails on a lost connection
    // and raises the fault an injector plans for it.
    void BeforeStatement(std::string_view sql);
    // A lost connection as the server leaves it: the open transaction is rolled back.
    void Drop();
    void ThrowIfLost() const;
    void Exec(const std::string& sql);
    void ExecUnbounded(const std::string& sql);
    void UndoSavepoint(const std::string& name);
    void Sync();
    void CheckFile();
    std::shared_ptr<const tsql::Batch> Parsed(std::string_view text);
    static int Progress(void* self);
    static int Authorize(void*, int action, const char*, const char*, const char*, const char*);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool file_backed_ = false;
    bool read_only_ = false;
    ino_t inode_ = 0;
    bool lost_ = false;
    FaultInjector* faults_ = nullptr;
    bool has_deadline_ = false;
    std::chrono::steady_clock::time_point deadline_;
    int explicit_ = 0;
    std::vector<Scope> scopes_;
    // Prepared statements by their text; `used` orders them for eviction (least recent first).
    struct CachedStatement {
        sqlite3_stmt* stmt;
        uint64_t used;
        std::shared_ptr<const StatementColumns> columns;  // described at its first result
        uint64_t schema;                                  // schema_changes_ then
    };
    std::map<std::string, CachedStatement, std::less<>> cache_;
    uint64_t uses_ = 0;
    uint64_t schema_changes_ = 0;  // statements run that create, alter or drop
    std::map<std::string, std::shared_ptr<const tsql::Batch>, std::less<>> parsed_;
};

// The server's clock: local time to the second, as getdate() answers.
DateTime EngineNow();

// Binds a value: numbers as numbers, money as a float, dates as "YYYY-MM-DD HH:NN:SS".
void BindValue(sqlite3_stmt* stmt, int index, const Variant& value);
// Field type and size of a declared column type ("VARCHAR(20)", "MONEY", "DATETIME").
bool FieldTypeOfDeclaration(std::string_view declared, FieldType& type, int& size);

}  // namespace qm::embedded
