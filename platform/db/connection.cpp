/*
 * Implements Connection on a DriverSession opened from the driver named in the connection text.
 * Run and CallProcedure are the only paths that start a command. Each opens a CommandScope, so
 * only the outermost call traces and starts the time-out, while statements run by procedures
 * through the same connection join it. Every failure goes through Fail, which marks the connection
 * lost, raises the error event at most once per command and rethrows. Execute and Select bind
 * named values, then go through Run.
 */
#include "platform/db/connection.h"

#include "platform/text/strings.h"

namespace qm {

// One command of the connection: the outermost call starts the time-out and is the one that
// reports failures; calls made while it runs (procedures using the connection) are part of it.
class Connection::CommandScope {
public:
    // outer_ is decided before the increment, so depth_ 0 means no command is running. The
    // destructor restores the depth even when the command throws.
    explicit CommandScope(Connection& c) : c_(c), outer_(c.depth_ == 0) { ++c_.depth_; }
    ~CommandScope() { --c_.depth_; }
    bool Outer() const { return outer_; }

private:
    Connection& c_;
    bool outer_;
};

Connection::Connection() = default;
Connection::Connection(std::string connection_text) : text_(std::move(connection_text)) {}
Connection::~Connection() {
    // A destructor must not let an exception escape, so whatever Close raises is dropped.
    try {
        Close();
    } catch (...) {
    }
}

// The connection is closed first so that an open session never belongs to a text other than text_.
void Connection::SetConnectionString(std::string text) {
    Close();
    text_ = std::move(text);
}

// While a session exists, Open does nothing.
void Connection::Open() {
    if (session_) return;
    ConnectionText parsed(text_);
    std::string name = parsed.Get({"Driver", "Provider"});
    std::shared_ptr<Driver> driver = FindDriver(name);
    // session_ is still null here, so Fail raises the error without setting lost_.
    if (!driver)
        Fail(DbError(kDbErrorConnectionLost, kEmbeddedSource,
                     "Provider cannot be found. It may not be properly installed: " + name));
    try {
        session_ = driver->Open(parsed);
    } catch (const DbError& e) {
        Fail(e);
    }
    // The injector lives on the connection, not the session, so it is handed to every new session.
    session_->SetFaultInjector(faults_.get());
    lost_ = false;
}

void Connection::Close() {
    if (!session_) return;
    // The session is moved out before the rollback, so Connected() is already false if the
    // rollback fails. The session is destroyed when Close returns.
    std::unique_ptr<DriverSession> session = std::move(session_);
    lost_ = false;
    if (session->TranCount() > 0) {
        try {
            session->RollbackTransaction();
        } catch (const Error&) {
            // The session is going away; nothing it held survives it.
        }
    }
}

void Connection::SetFaultInjector(std::shared_ptr<FaultInjector> faults) {
    // The new injector is given to the session before faults_ drops the old one, so the session
    // never keeps a pointer to a released injector.
    if (session_) session_->SetFaultInjector(faults.get());
    faults_ = std::move(faults);
}

void Connection::SetProcedures(std::shared_ptr<const ProcedureRegistry> procedures) {
    procedures_ = std::move(procedures);
}

// Every transaction, key and statement call passes through here. A closed or lost connection
// therefore fails with kDbErrorConnectionLost instead of reaching the session.
DriverSession& Connection::RequireSession() {
    if (!session_)
        Fail(DbError(kDbErrorConnectionLost, kEmbeddedSource,
                     "Operation is not allowed when the object is closed."));
    if (lost_)
        Fail(DbError(kDbErrorConnectionLost, kEmbeddedSource,
                     "Communication link failure: the database is no longer available."));
    return *session_;
}

void Connection::Fail(const DbError& error) {
    if (error.Number() == kDbErrorConnectionLost && session_) lost_ = true;
    // Depth 1 is the outermost command, and depth 0 covers calls outside any command (Open,
    // transactions). A statement failing in a procedure throws at depth 3 without an event, passes
    // CallProcedure at depth 2, and is reported once when Run's catch calls Fail at depth 1.
    if (depth_ <= 1 && on_error_) on_error_(error);
    throw error;
}

BatchOutcome Connection::Run(std::string_view text, Params* params, RowSink* sink,
                             int timeout_seconds) {
    CommandScope scope(*this);
    // The trace comes before RequireSession, so a statement on a closed connection is still
    // traced.
    if (scope.Outer() && on_trace_) on_trace_(std::string(text));
    DriverSession& session = RequireSession();
    if (scope.Outer())
        session.StartCommand(timeout_seconds < 0 ? command_timeout_ : timeout_seconds);
    try {
        // Engines end a statement at a NUL, so the rest of such a text would never be reached.
        if (text.find('\0') != std::string_view::npos)
            ThrowStatementError("A statement text may not hold a NUL character: " +
                                std::string(text.substr(0, text.find('\0'))));
        return session.Run(BatchRequest{text, params, sink}, *this);
    } catch (const DbError& e) {
        Fail(e);
    } catch (const Error& e) {
        Fail(DbError(kDbErrorInCommand, kEmbeddedSource, e.Message()));
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        Fail(DbError(kDbErrorInCommand, kEmbeddedSource, e.what()));
    }
}

namespace {

// Builds the parameters from the sql's :name marks and sets each given value by name. Then every
// mark must have a value matched with SameText. The thrown Error comes before any statement runs,
// so no error event fires.
Params NamedParams(std::string_view sql, const NamedValues& values) {
    Params params;
    params.Assign(ParseParamNames(sql));
    for (const auto& [name, value] : values) params.ParamByName(name).SetValue(value);
    for (const Param& p : params) {
        bool given = false;
        for (const auto& nv : values) given = given || SameText(nv.first, p.Name());
        if (!given)
            throw Error("No value given for parameter '" + p.Name() + "'", "EDatabaseError");
    }
    return params;
}

}  // namespace

int64_t Connection::Execute(std::string_view sql, const NamedValues& values) {
    Params params = NamedParams(sql, values);
    return Run(sql, &params, nullptr).rows_affected;
}

ResultSet Connection::Select(std::string_view sql, const NamedValues& values) {
    Params params = NamedParams(sql, values);
    ResultSet result;
    ResultSetSink sink(result);
    // A statement that returns no columns has already run when this check fails.
    if (!Run(sql, &params, &sink).had_result)
        throw Error("CommandText does not return a result set", "EDatabaseError");
    return result;
}

ProcOutcome Connection::CallProcedure(std::string_view name,
                                      const std::vector<ProcArgument>& args) {
    CommandScope scope(*this);
    if (scope.Outer() && on_trace_) on_trace_("Exec " + std::string(name));
    DriverSession& session = RequireSession();
    // Unlike Run, a direct procedure call always uses the connection's time-out.
    if (scope.Outer()) session.StartCommand(command_timeout_);
    // A missing registry or name is raised inside the try, so it is reported through Fail like a
    // statement error.
    const ProcedureDef* proc = procedures_ ? procedures_->Find(name) : nullptr;
    try {
        if (!proc)
            ThrowStatementError("Could not find stored procedure '" + std::string(name) + "'.");
        // arg_params receives, for each argument, the index of the procedure parameter it was
        // bound to. The batch runner reads output values through it.
        std::vector<size_t> arg_params;
        ProcCall call(*this, proc->params, BindProcArguments(*proc, args, &arg_params));
        session.BeginProcedureScope();
        // On any exception the procedure scope ends without commit, and the exception continues to
        // the handlers below.
        try {
            proc->body(call);
        } catch (...) {
            session.EndProcedureScope(false);
            throw;
        }
        session.EndProcedureScope(true);
        return ProcOutcome{call.Values(), std::move(arg_params), call.ReturnValue(),
                           std::move(call.Result())};
    } catch (const DbError& e) {
        Fail(e);
    } catch (const Error& e) {
        Fail(DbError(kDbErrorInCommand, kEmbeddedSource, e.Message()));
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        Fail(DbError(kDbErrorInCommand, kEmbeddedSource, e.what()));
    }
}

// A closed connection reports 0 instead of failing, unlike the calls below.
int Connection::TranCount() const { return session_ ? session_->TranCount() : 0; }

void Connection::BeginTrans() { RequireSession().BeginTransaction(); }
void Connection::CommitTrans() { RequireSession().CommitTransaction(); }
void Connection::RollbackTrans() { RequireSession().RollbackTransaction(); }

std::vector<std::string> Connection::PrimaryKey(const std::string& table) {
    return RequireSession().PrimaryKey(table);
}

int64_t Connection::LastInsertId() { return RequireSession().LastInsertId(); }

}  // namespace qm
