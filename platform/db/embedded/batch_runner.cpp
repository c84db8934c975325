/*
 * Runs one parsed T-SQL batch on a SqliteSession. A native batch is sent whole as text. Otherwise
 * the Runner walks its statements, keeping the batch's declared variables, evaluating expressions
 * itself and sending plain SQL statements through the session, which resolves their marks via
 * Value. EXEC and function calls go back through the owning Connection, sharing its command scope,
 * time-out and error reporting. Only the first result is offered to the request's sink; sink_free_
 * records whether it has been taken.
 */
#include "platform/db/embedded/batch_runner.h"

#include <map>

#include "platform/db/connection.h"
#include "platform/db/embedded/sqlite_session.h"
#include "platform/text/strings.h"

namespace qm::embedded {
namespace {

using tsql::Expr;
using tsql::Statement;

// Gives the column type for a value with no declared type. Any kind not listed becomes String.
FieldType FieldTypeOfValue(const Variant& v) {
    switch (v.Type()) {
        case VarType::Integer:
            return FieldType::Integer;
        case VarType::Int64:
            return FieldType::LargeInt;
        case VarType::Float:
            return FieldType::Float;
        case VarType::Currency:
            return FieldType::Currency;
        case VarType::Boolean:
            return FieldType::Boolean;
        case VarType::DateTime:
            return FieldType::DateTime;
        case VarType::Bytes:
            return FieldType::Blob;
        default:
            return FieldType::String;
    }
}

class FirstValueSink : public RowSink {
public:
    void Begin(const std::vector<ColumnInfo>& columns) override { columns_ = columns; }
    // Only the first cell of the first row is kept. With no rows, value stays a default Variant.
    void Row(const RowReader& row) override {
        if (!got_ && !columns_.empty()) value = CellValue(row.Get(0), columns_[0].type);
        got_ = true;
    }
    Variant value;

private:
    std::vector<ColumnInfo> columns_;
    bool got_ = false;
};

// Holds a reference, so the values must outlive the reader; Select uses it only within one call.
class OneRowReader : public RowReader {
public:
    explicit OneRowReader(const std::vector<Variant>& values) : values_(values) {}
    Cell Get(int column) const override { return CellOf(values_[column]); }

private:
    const std::vector<Variant>& values_;
};

// The session calls Value back for every parameter mark in the SQL text it runs.
class Runner : public Binder {
public:
    Runner(SqliteSession& session, const BatchRequest& request, Connection& owner)
        : session_(session), request_(request), owner_(owner) {}

    BatchOutcome Run(const tsql::Batch& batch) {
        if (batch.native) {
            // A native batch runs once with the sink offered, and its own counts are the outcome.
            TextRun r = session_.RunText(request_.text, *this, request_.sink, true, {});
            return BatchOutcome{r.changes, r.had_result};
        }
        for (const Statement& st : batch.statements) Execute(st);
        return outcome_;
    }

    // Names are resolved in this order: ':x' is a request parameter, then the trancount name, then
    // '@x' as a declared variable (undeclared fails). Anything else is an error.
    Variant Value(std::string_view name) override {
        if (!name.empty() && name.front() == ':') return ParamValue(name.substr(1));
        if (SameText(name, tsql::kTranCountParam)) return Variant(session_.TranCount());
        if (!name.empty() && name.front() == '@') return Var(name).value;
        ThrowStatementError("Unsupported parameter mark " + std::string(name));
    }

private:
    struct Variable {
        // The declared type is kept so that every assignment is converted to it.
        tsql::TypeSpec type;
        Variant value;
    };

    void Execute(const Statement& st) {
        try {
            switch (st.kind) {
                // Non-database errors are rewrapped with this statement's source text. For an IF,
                // the inner statement's wrap is the one the caller sees, because the outer level
                // rethrows DbError unchanged.
                case Statement::Declare:
                    Declare(st);
                    break;
                case Statement::Set: {
                    Variable& v = Var(st.set.name);
                    v.value = v.type.Convert(Eval(st.set.value, st));
                    break;
                }
                case Statement::Exec:
                    Exec(st);
                    break;
                case Statement::Select:
                    Select(st);
                    break;
                case Statement::If:
                    if (Condition(st.if_stmt.condition, st))
                        Execute(*st.if_stmt.then_branch);
                    else if (st.if_stmt.else_branch)
                        Execute(*st.if_stmt.else_branch);
                    break;
                case Statement::Transaction:
                    if (st.transaction.op == tsql::TransactionStmt::Begin)
                        session_.BeginTransaction();
                    else if (st.transaction.op == tsql::TransactionStmt::Commit)
                        session_.CommitTransaction();
                    else
                        session_.RollbackTransaction();
                    break;
                case Statement::Sql: {
                    TextRun r =
                        session_.RunText(st.sql.text, *this, request_.sink, sink_free_, st.source);
                    // Once a statement has used the sink, later statements run with the sink no
                    // longer offered.
                    if (r.sent_to_sink) sink_free_ = false;
                    outcome_.had_result = outcome_.had_result || r.had_result;
                    // Counts add up across statements: two UPDATEs touching 3 and 2 rows give
                    // rows_affected 5.
                    outcome_.rows_affected += r.changes;
                    break;
                }
                case Statement::Option:
                    // Option statements are accepted and have no effect.
                    break;
            }
        } catch (const DbError&) {
            throw;
        } catch (const Error& e) {
            ThrowStatementError(e.Message() + " in statement: " + st.source);
        }
    }

    Variable& Var(std::string_view name) {
        // Lookup is by upper-case name, so @Total and @TOTAL are the same variable.
        auto it = vars_.find(AsciiUpper(name));
        if (it == vars_.end())
            ThrowStatementError("Must declare the scalar variable \"" + std::string(name) + "\".");
        return it->second;
    }

    Variant ParamValue(std::string_view name) {
        Param* p = request_.params ? request_.params->Find(name) : nullptr;
        if (!p) throw Error("Parameter '" + std::string(name) + "' not found", "EDatabaseError");
        // Output and return-value parameters read as empty, so only input values enter a
        // statement. A missing parameter is a plain Error, which Execute turns into a statement
        // error when reached through Eval.
        if (p->Direction() == ParamDirection::Output ||
            p->Direction() == ParamDirection::ReturnValue)
            return Variant();
        return p->BoundValue();
    }

    // Each variable is added only after its initializer is evaluated. So DECLARE @a int = @a fails
    // as undeclared, while DECLARE @a int = 1, @b int = @a works.
    void Declare(const Statement& st) {
        for (const auto& d : st.declare.vars) {
            std::string key = AsciiUpper(d.name);
            if (vars_.count(key))
                ThrowStatementError("The variable name '" + d.name +
                                    "' has already been declared. Variable names must be unique "
                                    "within a query batch or stored procedure.");
            Variable v{d.type, Variant()};
            if (d.init) v.value = d.type.Convert(Eval(*d.init, st));
            vars_.emplace(std::move(key), std::move(v));
        }
    }

    Variant Eval(const Expr& e, const Statement& st) {
        switch (e.kind) {
            case Expr::Literal:
                return e.value;
            case Expr::Variable:
                return Var(e.name).value;
            case Expr::Param:
                return ParamValue(e.name);
            case Expr::TranCount:
                return Variant(session_.TranCount());
            case Expr::GetDate:
                return Variant(EngineNow());
            case Expr::IsNull: {
                Variant a = Eval(e.args[0], st);
                // The second argument is evaluated only when the first is null.
                return a.IsNull() ? Eval(e.args[1], st) : a;
            }
            case Expr::Compare:
            case Expr::IsNullTest:
                return Variant(Condition(e, st));
            case Expr::Sql: {
                // Example: a subquery "COUNT(*) FROM t" runs as "SELECT COUNT(*) FROM t". A
                // subquery with no rows gives a default Variant.
                FirstValueSink sink;
                session_.RunText("SELECT " + e.sql, *this, &sink, true, st.source);
                return sink.value;
            }
            case Expr::Call: {
                std::vector<ProcArgument> args;
                // In a function-style call all arguments are positional inputs. The value is the
                // first cell of the first row of the procedure's result.
                for (const Expr& a : e.args) args.push_back({{}, Eval(a, st), false, false});
                ProcOutcome out = owner_.CallProcedure(e.name, args);
                if (!out.result || out.result->rows.empty() || out.result->rows[0].empty())
                    return Variant();
                return out.result->rows[0][0];
            }
            case Expr::Default:
                break;
        }
        // Only Expr::Default reaches this point.
        ThrowStatementError("DEFAULT is allowed only as a procedure argument: " + st.source);
    }

    bool Condition(const Expr& e, const Statement& st) {
        // e.value marks the negated test. With false the condition means IS NULL, with true IS NOT
        // NULL.
        if (e.kind == Expr::IsNullTest) return Eval(e.args[0], st).IsNull() != e.value.AsBoolean();
        // Any other expression is true when its integer value is not zero; IF @@TRANCOUNT with one
        // open transaction is true.
        if (e.kind != Expr::Compare) return Eval(e, st).AsInteger() != 0;
        Variant a = Eval(e.args[0], st), b = Eval(e.args[1], st);
        if (a.IsNull() || b.IsNull()) return false;  // a comparison with NULL is never true
        int c = Variant::Compare(a, b, true);
        const std::string& op = e.name;
        if (op == "=") return c == 0;
        if (op == "<>" || op == "!=") return c != 0;
        if (op == "<") return c < 0;
        if (op == ">") return c > 0;
        if (op == "<=") return c <= 0;
        return c >= 0;
    }

    // DEFAULT arguments are flagged, not evaluated. After the call, OUTPUT arguments are copied
    // back: to a variable converted to its type, or to a request parameter as its returned value.
    // The return status goes to the result variable, with 0 when the procedure set none.
    void Exec(const Statement& st) {
        const tsql::ExecStmt& x = st.exec;
        std::vector<ProcArgument> args;
        args.reserve(x.args.size());
        for (const auto& a : x.args) {
            ProcArgument pa;
            pa.name = a.name;
            pa.output = a.output;
            if (a.value.kind == Expr::Default)
                pa.is_default = true;
            else
                pa.value = Eval(a.value, st);
            args.push_back(std::move(pa));
        }
        ProcOutcome out = owner_.CallProcedure(x.procedure, args);
        for (size_t i = 0; i < x.args.size(); ++i) {
            if (!x.args[i].output) continue;
            // The argument's position maps to the procedure parameter it was bound to, and that
            // parameter's value is read.
            const Variant& value = out.values[out.arg_params[i]];
            const Expr& target = x.args[i].value;
            if (target.kind == Expr::Variable) {
                Variable& v = Var(target.name);
                v.value = v.type.Convert(value);
            } else if (Param* p = request_.params ? request_.params->Find(target.name) : nullptr) {
                p->SetReturnedValue(value);
            }
        }
        if (!x.result_variable.empty()) {
            Variable& v = Var(x.result_variable);
            v.value = v.type.Convert(Variant(out.return_value.value_or(0)));
        }
        if (out.result) {
            outcome_.had_result = true;
            // A procedure's result is sent only if no earlier statement has taken the sink.
            if (request_.sink && sink_free_) {
                SendResult(*out.result, *request_.sink);
                sink_free_ = false;
            }
        }
    }

    // A SELECT without FROM builds one row. A column's type comes from a variable's declared type
    // (also through ISNULL's first argument), GETDATE, the trancount, a typed parameter, or else
    // the value itself. Example: SELECT ISNULL(@n, 0) AS n, with @n declared int, takes @n's type
    // even when 0 is returned.
    void Select(const Statement& st) {
        std::vector<ColumnInfo> columns;
        std::vector<Variant> row;
        for (const auto& item : st.select.items) {
            Variant v = Eval(item.value, st);
            ColumnInfo c;
            c.name = item.alias;
            const Expr& e = item.value.kind == Expr::IsNull ? item.value.args[0] : item.value;
            if (e.kind == Expr::Variable) {
                const tsql::TypeSpec& t = Var(e.name).type;
                c.type = t.ColumnType();
                c.size = t.size;
            } else if (e.kind == Expr::GetDate) {
                c.type = FieldType::DateTime;
            } else if (e.kind == Expr::TranCount) {
                c.type = FieldType::Integer;
            } else if (const Param* p = e.kind == Expr::Param && request_.params
                                            ? request_.params->Find(e.name)
                                            : nullptr;
                       p && p->DataType() != ParamType::Unknown) {
                c.type = FieldTypeOfParam(p->DataType());
            } else {
                c.type = FieldTypeOfValue(v);
            }
            row.push_back(ConvertToFieldType(v, c.type));
            columns.push_back(std::move(c));
        }
        // had_result is set even when no sink is offered.
        outcome_.had_result = true;
        if (!request_.sink || !sink_free_) return;
        sink_free_ = false;
        request_.sink->Begin(columns);
        request_.sink->Row(OneRowReader(row));
        request_.sink->End();
    }

    SqliteSession& session_;
    const BatchRequest& request_;
    Connection& owner_;
    std::map<std::string, Variable> vars_;  // by upper-case name: names match in any case
    BatchOutcome outcome_;
    // True until some statement has sent a result to the request's sink.
    bool sink_free_ = true;
};

}  // namespace

BatchOutcome RunBatch(SqliteSession& session, const tsql::Batch& batch, const BatchRequest& request,
                      Connection& owner) {
    // A fresh Runner per batch, so variables never carry over from one batch to the next.
    return Runner(session, request, owner).Run(batch);
}

}  // namespace qm::embedded
