#pragma once
// The seam between connections and database engines. A driver opens sessions from a
// connection text; a session runs batches, reports its open transactions and wraps procedure
// calls in their own transaction. The embedded engine is the default driver.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/params.h"
#include "platform/db/result_set.h"

namespace qm {

class Connection;
class FaultInjector;

// "Key=Value;Key=Value" with keys in any case; blanks around keys and values are dropped. A
// value in double quotes may hold ";" and blanks (a quote inside is doubled).
class ConnectionText {
public:
    explicit ConnectionText(std::string_view text);
    // The value as it must be written into a connection text: quoted when it holds ";", a quote
    // or blanks at either end (a folder named "a;b" must not cut the text).
    static std::string Quote(std::string_view value);
    // Value of the first of the keys present; empty when none is.
    std::string Get(std::initializer_list<std::string_view> keys) const;

private:
    std::vector<std::pair<std::string, std::string>> items_;
};

struct BatchRequest {
    std::string_view text;
    Params* params = nullptr;  // the query's ":name" parameters; none when it parses none
    RowSink* sink = nullptr;   // receives the batch's first result; null: rows are discarded
};

struct BatchOutcome {
    int64_t rows_affected = 0;  // rows written by the batch's own statements
    bool had_result = false;    // a statement of the batch returned rows (columns)
};

class DriverSession {
public:
    virtual ~DriverSession() = default;

    // Runs the batch. Errors are DbError; a lost database reports kDbErrorConnectionLost.
    virtual BatchOutcome Run(const BatchRequest& request, Connection& owner) = 0;
    // Starts a command of the connection: `timeout_seconds` (0: none) bounds it from now.
    virtual void StartCommand(int timeout_seconds) = 0;
    // Open transactions as the server counts them (@@TRANCOUNT).
    virtual int TranCount() const = 0;
    virtual void BeginTransaction() = 0;
    virtual void CommitTransaction() = 0;
    virtual void RollbackTransaction() = 0;
    // A procedure's own transaction: nested inside an open one, or a new one that takes the
    // write lock at once so that two connections never interleave their read-and-write steps.
    virtual void BeginProcedureScope() = 0;
    virtual void EndProcedureScope(bool commit) = 0;
    // The primary key columns of a table in key order; empty when it has none or is unknown.
    virtual std::vector<std::string> PrimaryKey(const std::string& table) = 0;
    // Key of the row the last insert created (an integer key the database assigned).
    virtual int64_t LastInsertId() = 0;
    // Tests: every statement sent to the engine asks `faults` first (null: none is asked).
    // The injector outlives the session or is taken away first.
    virtual void SetFaultInjector(FaultInjector* faults) = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual std::unique_ptr<DriverSession> Open(const ConnectionText& text) = 0;
};

// Drivers by name (any case). "Embedded" is always present and is the default.
void RegisterDriver(const std::string& name, std::shared_ptr<Driver> driver);
std::shared_ptr<Driver> FindDriver(std::string_view name);

}  // namespace qm
