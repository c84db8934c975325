#pragma once
// A connection to a database: connection text, open and close, command time-out, the trace
// event before every statement and the error event after a failed one, lost-connection
// detection, open transactions, and the stored procedures the embedded engine runs.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/db_error.h"
#include "platform/db/driver.h"
#include "platform/db/fault_injector.h"
#include "platform/db/procedure.h"
#include "platform/db/result_set.h"

namespace qm {

using NamedValues = std::vector<std::pair<std::string, Variant>>;

// A connection is used by one thread at a time; two connections to the same file may run on
// two threads (the database's locks order their writes).
class Connection {
public:
    using TraceHandler = std::function<void(const std::string& text)>;
    using ErrorHandler = std::function<void(const DbError& error)>;

    Connection();
    explicit Connection(std::string connection_text);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Driver=Embedded;Database=<file or :memory:>" (Driver may be left out; "Data Source"
    // names the database too). Changing it closes the connection.
    const std::string& ConnectionString() const { return text_; }
    void SetConnectionString(std::string text);

    // Raises DbError (kDbErrorConnectionLost) when the database cannot be opened.
    void Open();
    // Rolls back what is still open and forgets the session; also clears the lost mark.
    void Close();
    bool Connected() const { return session_ != nullptr; }
    // Set when a statement found the database gone; every later statement fails the same way
    // until the connection is closed and opened again.
    bool Lost() const { return lost_; }

    // Seconds a command may take, waiting for locks included; 0 means no limit. Default 30.
    int CommandTimeout() const { return command_timeout_; }
    void SetCommandTimeout(int seconds) { command_timeout_ = seconds < 0 ? 0 : seconds; }

    // The procedures EXEC finds on this connection.
    void SetProcedures(std::shared_ptr<const ProcedureRegistry> procedures);
    const ProcedureRegistry* Procedures() const { return procedures_.get(); }

    // Trace: the text of every statement the connection is asked to run, before it runs.
    // Error: number, source and description of every statement that failed. Statements run
    // by procedures on the connection's behalf are part of their caller's statement.
    void SetOnWillExecute(TraceHandler handler) { on_trace_ = std::move(handler); }
    void SetOnExecuteError(ErrorHandler handler) { on_error_ = std::move(handler); }

    // Runs a batch within `timeout_seconds` (-1: the connection's CommandTimeout). Every
    // failure is a DbError (after the error event).
    BatchOutcome Run(std::string_view text, Params* params, RowSink* sink,
                     int timeout_seconds = -1);
    // A statement with ":name" parameters given by name; each mark needs a value and each
    // value a mark. Answers rows affected / the first result.
    int64_t Execute(std::string_view sql, const NamedValues& values = {});
    ResultSet Select(std::string_view sql, const NamedValues& values = {});
    // Calls a registered procedure directly, in its own transaction.
    ProcOutcome CallProcedure(std::string_view name, const std::vector<ProcArgument>& args);

    int TranCount() const;
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();

    std::vector<std::string> PrimaryKey(const std::string& table);
    int64_t LastInsertId();

    // Tests: faults the driver raises instead of running statements; kept across Close and
    // Open. Null, the default, asks nothing.
    void SetFaultInjector(std::shared_ptr<FaultInjector> faults);

private:
    class CommandScope;
    DriverSession& RequireSession();
    [[noreturn]] void Fail(const DbError& error);

    std::string text_;
    std::shared_ptr<FaultInjector> faults_;  // before session_: it outlives the session
    std::unique_ptr<DriverSession> session_;
    std::shared_ptr<const ProcedureRegistry> procedures_;
    TraceHandler on_trace_;
    ErrorHandler on_error_;
    int command_timeout_ = 30;
    int depth_ = 0;
    bool lost_ = false;
};

}  // namespace qm
