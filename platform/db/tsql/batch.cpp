/*
 * Parses a T-SQL batch into a list of statements. The front end runs some of them itself: DECLARE,
 * SET of a variable, session options, EXEC, IF/ELSE, transaction commands and SELECTs of plain
 * values. Everything else is passed on as engine SQL text after a few rewrites. The parser
 * tokenizes once and walks the tokens with the cursor `i_`. An engine statement's end is found
 * from boundary words, not from a grammar. SimpleExpr reads the small expression forms the front
 * end evaluates, and anything larger becomes a Sql expression for the engine. `native` stays true
 * only when every statement is engine SQL with nothing rewritten or bound.
 */
#include "platform/db/tsql/batch.h"

#include <cstdint>
#include <optional>

#include "platform/db/db_error.h"
#include "platform/db/tsql/lexer.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::tsql {

// ---- Declared types.

TypeSpec TypeFromName(std::string_view name, int size, int scale, bool size_given) {
    struct Entry {
        std::string_view name;
        ParamType type;
        int default_size;
    };
    // Names match in any case. `default_size` applies only to String and WideString without a
    // written size: "varchar" gives 1, "varchar(20)" gives 20, "sysname" gives 128.
    static constexpr Entry kTypes[] = {
        {"int", ParamType::Integer, 0},
        {"integer", ParamType::Integer, 0},
        {"bigint", ParamType::LargeInt, 0},
        {"smallint", ParamType::SmallInt, 0},
        {"tinyint", ParamType::SmallInt, 0},
        {"bit", ParamType::Boolean, 0},
        {"varchar", ParamType::String, 1},
        {"char", ParamType::String, 1},
        {"nvarchar", ParamType::WideString, 1},
        {"nchar", ParamType::WideString, 1},
        {"text", ParamType::Memo, 0},
        {"ntext", ParamType::WideMemo, 0},
        {"xml", ParamType::WideMemo, 0},
        {"sysname", ParamType::WideString, 128},
        {"uniqueidentifier", ParamType::String, 36},
        {"money", ParamType::Currency, 0},
        {"smallmoney", ParamType::Currency, 0},
        {"decimal", ParamType::BCD, 0},
        {"numeric", ParamType::BCD, 0},
        {"dec", ParamType::BCD, 0},
        {"float", ParamType::Float, 0},
        {"real", ParamType::Float, 0},
        {"datetime", ParamType::DateTime, 0},
        {"smalldatetime", ParamType::DateTime, 0},
        {"datetime2", ParamType::DateTime, 0},
        {"date", ParamType::Date, 0},
        {"time", ParamType::Time, 0},
        {"varbinary", ParamType::Bytes, 0},
        {"binary", ParamType::Bytes, 0},
        {"image", ParamType::Blob, 0},
    };
    // The first matching name wins. A name not in the table raises a statement error.
    for (const Entry& e : kTypes) {
        if (!SameText(e.name, name)) continue;
        TypeSpec t;
        t.type = e.type;
        bool sized = e.type == ParamType::String || e.type == ParamType::WideString;
        // Types other than String and WideString always get size 0. Scale is kept only for BCD.
        t.size = sized ? (size_given ? size : e.default_size) : 0;
        t.scale = e.type == ParamType::BCD ? scale : 0;
        return t;
    }
    ThrowStatementError("Column, parameter, or variable: Cannot find data type " +
                        std::string(name) + ".");
}

Variant TypeSpec::Convert(const Variant& value) const {
    // A decimal with more than four places is carried as a float. So decimal(18,6) converts to
    // Float, while decimal(10,2) stays BCD.
    if (type == ParamType::BCD && scale > 4) return ConvertToParamType(value, ParamType::Float);
    Variant v = ConvertToParamType(value, type);
    // Size 0, from MAX or an unsized type, never truncates. Otherwise a longer text is cut to
    // `size` characters, so "abcdef" in varchar(3) becomes "abc".
    if (size > 0 && v.Type() == VarType::Text) {
        const std::string& s = v.Get<std::string>();
        if (CharCount(s) > static_cast<size_t>(size)) return Variant(LeftChars(s, size));
    }
    return v;
}

FieldType TypeSpec::ColumnType() const {
    // Uses the same scale rule as Convert so that a column's type matches the values converted for
    // it.
    if (type == ParamType::BCD && scale > 4) return FieldType::Float;
    return FieldTypeOfParam(type);
}

// ---- Parser.

namespace {

class Parser {
public:
    // Tokens are made once here and refer to positions in `s_`.
    explicit Parser(std::string_view text) : s_(text), t_(Tokenize(text)) {}

    // Stray semicolons are skipped. `native` is cleared by any statement that is not Sql, and also
    // inside ParseStatement when engine text was rewritten. An empty batch is not native.
    Batch Parse() {
        Batch batch;
        bool native = true;
        while (!AtEnd(i_)) {
            if (Sym(i_, ";")) {
                ++i_;
                continue;
            }
            Statement st = ParseStatement(native);
            if (st.kind != Statement::Sql) native = false;
            batch.statements.push_back(std::move(st));
        }
        batch.native = native && !batch.statements.empty();
        return batch;
    }

private:
    // ---- Tokens.
    const Token& Tok(size_t k) const { return t_[k < t_.size() ? k : t_.size() - 1]; }
    // Lookahead past the token list reads the last token, so reads such as k + 3 near the end do
    // not run off the vector.
    bool AtEnd(size_t k) const { return Tok(k).kind == TokenKind::End; }
    bool Word(size_t k, std::string_view w) const { return IsWord(Tok(k), s_, w); }
    bool Sym(size_t k, std::string_view x) const { return IsSymbol(Tok(k), s_, x); }
    TokenKind Kind(size_t k) const { return Tok(k).kind; }
    std::string_view Text(size_t k) const { return Tok(k).Text(s_); }

    bool AnyWord(size_t k, std::initializer_list<std::string_view> words) const {
        for (std::string_view w : words)
            if (Word(k, w)) return true;
        return false;
    }

    // Text of tokens [from, to) as written.
    std::string Source(size_t from, size_t to) const {
        // The result includes spacing and anything else between the tokens exactly as written,
        // from the first token's start to the last token's end.
        if (to <= from) return {};
        size_t a = Tok(from).pos;
        size_t b = Tok(to - 1).pos + Tok(to - 1).len;
        return std::string(s_.substr(a, b - a));
    }

    // IFs, parentheses and Isnull calls are read recursively: deeper nesting than any batch of
    // the module is refused before it can exhaust the stack.
    class NestingGuard {
    public:
        // The counter lives in the parser as `mutable`, so const methods can count. The increment
        // is undone before throwing because a destructor does not run when its constructor throws.
        explicit NestingGuard(const Parser& parser) : depth_(parser.depth_) {
            if (++depth_ > kMaxNestingDepth) {
                --depth_;
                ThrowStatementError("The statement nests deeper than " +
                                    std::to_string(kMaxNestingDepth) + " levels.");
            }
        }
        ~NestingGuard() { --depth_; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        int& depth_;
    };

    [[noreturn]] void SyntaxError(size_t k, size_t stmt_start) const {
        // The message quotes the offending token, or "end of batch", followed by the statement
        // text up to its end.
        std::string near =
            AtEnd(k) ? std::string("end of batch") : "'" + std::string(Text(k)) + "'";
        ThrowStatementError("Incorrect syntax near " + near +
                            " in statement: " + Source(stmt_start, SqlEnd(stmt_start)));
    }

    // ---- Statement boundaries. A statement ends at ";", at the end of the batch, or where the
    // next statement of the module's batches begins (at nesting depth 0).
    bool IsBoundary(size_t k, size_t stmt_start) const {
        // The statement's own first word never ends it, and only words start a new statement.
        if (AtEnd(k) || Sym(k, ";")) return true;
        if (Kind(k) != TokenKind::Word || k == stmt_start) return false;
        if (AnyWord(k, {"DECLARE", "EXEC", "EXECUTE", "ELSE"})) return true;
        // After OR or CONFLICT these words are conflict clauses, as in INSERT OR ROLLBACK.
        if (AnyWord(k, {"COMMIT", "ROLLBACK"})) return !AnyWord(k - 1, {"OR", "CONFLICT"});
        // IF after TABLE, INDEX, VIEW or TRIGGER belongs to an IF EXISTS or IF NOT EXISTS clause.
        if (Word(k, "IF")) return !AnyWord(k - 1, {"TABLE", "INDEX", "VIEW", "TRIGGER"});
        // Only BEGIN TRAN or BEGIN TRANSACTION starts a statement.
        if (Word(k, "BEGIN")) return AnyWord(k + 1, {"TRAN", "TRANSACTION"});
        // SET followed by a column name, as in UPDATE t SET a = 1, stays in the statement.
        if (Word(k, "SET")) return Kind(k + 1) == TokenKind::Variable || Word(k + 1, "NOCOUNT");
        if (AnyWord(k, {"INSERT", "UPDATE", "DELETE"}))
            // Not the events of triggers and keys (ON DELETE, AFTER INSERT, DO UPDATE).
            return !AnyWord(k - 1, {"ON", "OF", "AFTER", "BEFORE", "INSTEAD", "FOR", "DO"});
        if (Word(k, "SELECT")) {
            // A SELECT after a set operator or after AS (as in a view body) continues the
            // statement, and statements begun by WITH or CREATE own every SELECT inside them.
            if (AnyWord(k - 1, {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS"})) return false;
            if (AnyWord(stmt_start, {"WITH", "CREATE"})) return false;
            if (AnyWord(stmt_start, {"INSERT", "REPLACE"})) {
                // INSERT ... SELECT is one statement; a SELECT after its rows starts another.
                int depth = 0;
                // Trace of "INSERT INTO t (a) SELECT 1 SELECT 2". At the first SELECT, the scan
                // over INTO, t and the parenthesised "(a)" finds no row keyword at depth 0, so the
                // statement continues. At the second SELECT, the first SELECT is found at depth 0,
                // so a new statement begins.
                for (size_t j = stmt_start + 1; j < k; ++j) {
                    if (Sym(j, "(")) ++depth;
                    if (Sym(j, ")")) --depth;
                    if (depth == 0 && AnyWord(j, {"VALUES", "SELECT", "DEFAULT"})) return true;
                }
                return false;
            }
            return true;
        }
        return false;
    }

    // End of the engine statement that begins at `start`; an expression (`from` past the
    // statement's start) also ends where any statement begins.
    size_t SqlEnd(size_t start, size_t from = 0) const {
        int depth = 0;
        // With `from`, the scan starts there, but boundaries are still judged relative to the
        // statement's start. At the end of the batch the answer is `start`, an empty range.
        size_t k = from > start ? from : start + 1;
        if (AtEnd(start)) return start;
        for (; !AtEnd(k); ++k) {
            // CASE ... END nests like parentheses, so its ELSE never ends the statement.
            if (Sym(k, "(") || Word(k, "CASE")) ++depth;
            if ((Sym(k, ")") || Word(k, "END")) && depth > 0) --depth;
            // An expression also stops at any statement word from StartsStatement, even where the
            // context rules would let a statement keep that word.
            if (depth == 0 && (IsBoundary(k, start) || (from > start && StartsStatement(k)))) break;
        }
        return k;
    }

    // After a statement the front end reads itself, the next one may begin with any word.
    bool EndsHere(size_t k, size_t stmt_start) const {
        // Any word that cannot continue an expression starts the next statement. So in "DECLARE @n
        // int PRINT @n", PRINT ends the DECLARE, while a following FROM would not.
        if (IsBoundary(k, stmt_start)) return true;
        return Kind(k) == TokenKind::Word &&
               !AnyWord(k, {"AND",     "OR",      "NOT",   "IS",     "IN",        "LIKE",
                            "BETWEEN", "COLLATE", "AS",    "FROM",   "WHERE",     "GROUP",
                            "ORDER",   "HAVING",  "UNION", "EXCEPT", "INTERSECT", "INTO",
                            "LIMIT",   "THEN",    "WHEN",  "END"});
    }

    // Engine text of tokens [from, to): Isnull( becomes ifnull(, N'..' a plain literal,
    // @@TRANCOUNT a bound value. `plain` is cleared when anything was changed or bound.
    std::string EngineText(size_t from, size_t to, size_t stmt_start, bool& plain) const {
        // `copied` is the source offset copied so far. `replace` appends the gap before the token
        // and then the substitution.
        std::string out;
        size_t copied = Tok(from).pos;
        auto replace = [&](size_t k, std::string_view with) {
            out.append(s_.substr(copied, Tok(k).pos - copied));
            out.append(with);
            copied = Tok(k).pos + Tok(k).len;
            plain = false;
        };
        for (size_t k = from; k < to; ++k) {
            const Token& tok = Tok(k);
            if (Word(k, "ISNULL") && Sym(k + 1, "(")) {
                replace(k, "ifnull");
            } else if (tok.kind == TokenKind::String && tok.national) {
                // Dropping the first character removes the N prefix and keeps the quotes.
                replace(k, Text(k).substr(1));
            } else if (tok.kind == TokenKind::SystemVariable) {
                if (!SameText(Text(k), "@@TRANCOUNT"))
                    ThrowStatementError("Unknown system variable " + std::string(Text(k)) +
                                        " in statement: " + Source(stmt_start, SqlEnd(stmt_start)));
                // @@TRANCOUNT becomes a bound parameter; any other system variable is refused.
                replace(k, kTranCountParam);
            } else if (tok.kind == TokenKind::Variable) {
                // Variables stay in the text as written, but they make the statement not plain
                // because they must be bound.
                plain = false;
            }
        }
        // Copies the rest up to the last token of the range. An empty range copies nothing.
        size_t end = to > from ? Tok(to - 1).pos + Tok(to - 1).len : copied;
        out.append(s_.substr(copied, end - copied));
        return out;
    }

    // ---- Expressions.
    std::optional<Expr> SimpleExpr(size_t& k) const {
        NestingGuard nesting(*this);
        Expr e;
        const Token& tok = Tok(k);
        switch (tok.kind) {
            case TokenKind::Number: {
                std::string_view text = Text(k);
                int64_t iv;
                double dv;
                // A number without '.', 'e' or 'E' is an integer, narrowed like the result values,
                // so "10" becomes an Integer variant. "1e3" becomes the float 1000.
                if (text.find_first_of(".eE") == std::string_view::npos &&
                    TryParseInteger(text, iv))
                    e.value = iv >= INT32_MIN && iv <= INT32_MAX ? Variant(static_cast<int32_t>(iv))
                                                                 : Variant(iv);
                else if (TryParseFloat(text, dv))
                    e.value = dv;
                else
                    return std::nullopt;
                ++k;
                return e;
            }
            case TokenKind::String:
                e.value = StringValue(tok, s_);
                ++k;
                return e;
            case TokenKind::Variable:
                e.kind = Expr::Variable;
                e.name = std::string(Text(k));
                ++k;
                return e;
            case TokenKind::Param:
                e.kind = Expr::Param;
                e.name = std::string(NameOf(tok, s_));
                ++k;
                return e;
            case TokenKind::SystemVariable:
                if (!SameText(Text(k), "@@TRANCOUNT")) return std::nullopt;
                e.kind = Expr::TranCount;
                ++k;
                return e;
            case TokenKind::Word:
                // NULL returns the expression as freshly made, with no kind or value set.
                if (Word(k, "NULL")) {
                    ++k;
                    return e;
                }
                if (Word(k, "DEFAULT")) {
                    e.kind = Expr::Default;
                    ++k;
                    return e;
                }
                // GETDATE must be written with exactly the three tokens GETDATE ( ).
                if (Word(k, "GETDATE") && Sym(k + 1, "(") && Sym(k + 2, ")")) {
                    e.kind = Expr::GetDate;
                    k += 3;
                    return e;
                }
                // Only functions written as dbo.name(...) are calls. The argument list may be
                // empty, and each argument must itself be a simple expression other than DEFAULT.
                if (Word(k, "DBO") && Sym(k + 1, ".") &&
                    (Kind(k + 2) == TokenKind::Word || Kind(k + 2) == TokenKind::QuotedName) &&
                    Sym(k + 3, "(")) {
                    e.kind = Expr::Call;
                    e.name = std::string(NameOf(Tok(k + 2), s_));
                    size_t j = k + 4;
                    if (!Sym(j, ")")) {
                        for (;;) {
                            auto arg = SimpleExpr(j);
                            if (!arg || arg->kind == Expr::Default) return std::nullopt;
                            e.args.push_back(std::move(*arg));
                            if (!Sym(j, ",")) break;
                            ++j;
                        }
                        if (!Sym(j, ")")) return std::nullopt;
                    }
                    k = j + 1;
                    return e;
                }
                // ISNULL takes exactly two simple arguments.
                if (Word(k, "ISNULL") && Sym(k + 1, "(")) {
                    size_t j = k + 2;
                    auto a = SimpleExpr(j);
                    if (!a || !Sym(j, ",")) return std::nullopt;
                    ++j;
                    auto b = SimpleExpr(j);
                    if (!b || !Sym(j, ")")) return std::nullopt;
                    e.kind = Expr::IsNull;
                    e.args.push_back(std::move(*a));
                    e.args.push_back(std::move(*b));
                    k = j + 1;
                    return e;
                }
                return std::nullopt;
            case TokenKind::Symbol:
                // A minus sign applies only directly before a number and is negated according to
                // the number's type, so "-5" gives the Integer -5.
                if (Sym(k, "-") && Kind(k + 1) == TokenKind::Number) {
                    size_t j = k + 1;
                    auto v = SimpleExpr(j);
                    if (!v) return std::nullopt;
                    if (v->value.Type() == VarType::Integer)
                        v->value = -v->value.Get<int32_t>();
                    else if (v->value.Type() == VarType::Int64)
                        v->value = -v->value.Get<int64_t>();
                    else
                        v->value = -v->value.AsFloat();
                    k = j;
                    return v;
                }
                // Parentheses are accepted only around a single simple expression.
                if (Sym(k, "(")) {
                    size_t j = k + 1;
                    auto v = SimpleExpr(j);
                    if (!v || !Sym(j, ")")) return std::nullopt;
                    k = j + 1;
                    return v;
                }
                return std::nullopt;
            default:
                return std::nullopt;
        }
    }

    // An expression that ends where the statement ends; the engine evaluates what the front end
    // does not read itself.
    Expr ValueExpr(size_t& k, size_t stmt_start) const {
        // A simple expression is kept only if the statement ends right after it. In "SET @a = 1 +
        // 2", the symbol "+" follows the 1, so "1 + 2" becomes a Sql expression for the engine
        // instead.
        size_t j = k;
        if (auto e = SimpleExpr(j); e && e->kind != Expr::Default && EndsHere(j, stmt_start)) {
            k = j;
            return std::move(*e);
        }
        size_t end = SqlEnd(stmt_start, k);
        // Raised when nothing follows the "=", for example "SET @a =" at the end of the batch.
        if (end <= k) SyntaxError(k, stmt_start);
        Expr e;
        e.kind = Expr::Sql;
        bool plain = true;
        e.sql = EngineText(k, end, stmt_start, plain);
        k = end;
        return e;
    }

    // ---- Statements.
    Statement ParseStatement(bool& native) {
        // The leading words choose the statement kind. A SELECT that TrySelect cannot read falls
        // through to the engine branch.
        NestingGuard nesting(*this);
        size_t start = i_;
        Statement st;
        if (Word(i_, "DECLARE")) {
            ParseDeclare(st, start);
        } else if (Word(i_, "SET") && Kind(i_ + 1) == TokenKind::Variable) {
            ParseSet(st, start);
        } else if (Word(i_, "SET") && Kind(i_ + 1) == TokenKind::Word &&
                   AnyWord(i_ + 1, {"NOCOUNT", "XACT_ABORT", "ANSI_NULLS", "QUOTED_IDENTIFIER",
                                    "ANSI_WARNINGS", "ARITHABORT"}) &&
                   AnyWord(i_ + 2, {"ON", "OFF"})) {
            // Recognised session options are skipped as exactly three tokens, such as SET NOCOUNT
            // ON.
            st.kind = Statement::Option;
            i_ += 3;
        } else if (Word(i_, "EXEC") || Word(i_, "EXECUTE")) {
            ParseExec(st, start);
        } else if (Word(i_, "IF")) {
            ParseIf(st, start, native);
        } else if (Word(i_, "BEGIN") && AnyWord(i_ + 1, {"TRAN", "TRANSACTION"})) {
            st.kind = Statement::Transaction;
            st.transaction.op = TransactionStmt::Begin;
            i_ += 2;
            SkipTransactionName();
        } else if (AnyWord(i_, {"COMMIT", "ROLLBACK"})) {
            st.kind = Statement::Transaction;
            st.transaction.op =
                Word(i_, "COMMIT") ? TransactionStmt::Commit : TransactionStmt::Rollback;
            ++i_;
            if (AnyWord(i_, {"TRAN", "TRANSACTION", "WORK"})) ++i_;
            SkipTransactionName();
        } else if (Word(i_, "SELECT") && TrySelect(st, start)) {
            // a select of variables and values
        } else {
            size_t end = SqlEnd(start);
            st.kind = Statement::Sql;
            bool plain = true;
            st.sql.text = EngineText(start, end, start, plain);
            // Engine text that needed rewriting or binding makes the whole batch not native.
            if (!plain) native = false;
            i_ = end;
        }
        // Statements read by the front end must be followed by a boundary. IF and Sql statements
        // set their own ends.
        if (st.kind != Statement::If && st.kind != Statement::Sql && !EndsHere(i_, start))
            SyntaxError(i_, start);
        st.source = Source(start, i_);
        return st;
    }

    void SkipTransactionName() {
        // A following word is taken as the transaction name only when it does not start the next
        // statement. Passing `i_ - 1` as the start keeps IsBoundary from treating that word as the
        // statement's own first word.
        if ((Kind(i_) == TokenKind::Word && !IsBoundary(i_, i_ - 1) &&
             !AnyWord(i_, {"SELECT", "INSERT", "UPDATE", "DELETE"})) ||
            Kind(i_) == TokenKind::Variable)
            ++i_;
    }

    TypeSpec ParseType(size_t stmt_start) {
        if (Kind(i_) != TokenKind::Word) SyntaxError(i_, stmt_start);
        std::string_view name = Text(i_++);
        int size = 0, scale = 0;
        bool sized = false;
        if (Sym(i_, "(")) {
            ++i_;
            sized = true;
            // MAX gives size 0 with a size marked as written, so "varchar(MAX)" is unlimited
            // instead of taking the default 1.
            if (Word(i_, "MAX")) {
                size = 0;
                ++i_;
            } else if (Kind(i_) == TokenKind::Number) {
                // In "decimal(18,6)", 18 becomes the size and 6 the scale.
                size = static_cast<int>(ParseInteger(Text(i_++)));
                if (Sym(i_, ",")) {
                    ++i_;
                    if (Kind(i_) != TokenKind::Number) SyntaxError(i_, stmt_start);
                    scale = static_cast<int>(ParseInteger(Text(i_++)));
                }
            } else {
                SyntaxError(i_, stmt_start);
            }
            if (!Sym(i_, ")")) SyntaxError(i_, stmt_start);
            ++i_;
        }
        return TypeFromName(name, size, scale, sized);
    }

    // Several variables may be declared, separated by commas, and AS is optional. An initializer
    // must be a simple expression. In "DECLARE @a int = 1 + 2", the loop stops at "+", and the
    // boundary check in ParseStatement then raises a syntax error.
    void ParseDeclare(Statement& st, size_t start) {
        st.kind = Statement::Declare;
        ++i_;
        for (;;) {
            if (Kind(i_) != TokenKind::Variable) SyntaxError(i_, start);
            DeclareStmt::Var var;
            var.name = std::string(Text(i_++));
            if (Word(i_, "AS")) ++i_;
            var.type = ParseType(start);
            if (Sym(i_, "=")) {
                ++i_;
                size_t j = i_;
                auto e = SimpleExpr(j);
                if (!e || e->kind == Expr::Default) SyntaxError(i_, start);
                var.init = std::make_unique<Expr>(std::move(*e));
                i_ = j;
            }
            st.declare.vars.push_back(std::move(var));
            if (!Sym(i_, ",")) break;
            ++i_;
        }
    }

    void ParseSet(Statement& st, size_t start) {
        st.kind = Statement::Set;
        // The caller has already checked that the token after SET is a variable.
        st.set.name = std::string(Text(i_ + 1));
        i_ += 2;
        if (!Sym(i_, "=")) SyntaxError(i_, start);
        ++i_;
        st.set.value = ValueExpr(i_, start);
    }

    void ParseExec(Statement& st, size_t start) {
        st.kind = Statement::Exec;
        ++i_;
        // "EXEC @r = proc" stores the procedure's result in @r.
        if (Kind(i_) == TokenKind::Variable && Sym(i_ + 1, "=")) {
            st.exec.result_variable = std::string(Text(i_));
            i_ += 2;
        }
        if (Kind(i_) != TokenKind::Word && Kind(i_) != TokenKind::QuotedName)
            SyntaxError(i_, start);
        std::string name(NameOf(Tok(i_++), s_));
        // Dotted parts are joined, so "dbo.proc" keeps both names.
        while (Sym(i_, ".") &&
               (Kind(i_ + 1) == TokenKind::Word || Kind(i_ + 1) == TokenKind::QuotedName)) {
            name += ".";
            name += NameOf(Tok(i_ + 1), s_);
            i_ += 2;
        }
        st.exec.procedure = std::move(name);
        if (EndsHere(i_, start)) return;
        for (;;) {
            ExecStmt::Arg arg;
            if (Kind(i_) == TokenKind::Variable && Sym(i_ + 1, "=")) {
                arg.name = std::string(Text(i_));
                i_ += 2;
            }
            size_t j = i_;
            auto value = SimpleExpr(j);
            // Arguments may be named or positional. GETDATE and ISNULL are refused as arguments.
            if (!value || value->kind == Expr::GetDate || value->kind == Expr::IsNull)
                SyntaxError(i_, start);
            i_ = j;
            arg.value = std::move(*value);
            if (AnyWord(i_, {"OUT", "OUTPUT"})) {
                // OUTPUT is allowed only on a variable or parameter, because a value must be
                // written back to it.
                if (arg.value.kind != Expr::Variable && arg.value.kind != Expr::Param)
                    ThrowStatementError(
                        "Cannot use the OUTPUT option when passing a constant to a "
                        "stored procedure: " +
                        Source(start, SqlEnd(start)));
                arg.output = true;
                ++i_;
            }
            st.exec.args.push_back(std::move(arg));
            if (!Sym(i_, ",")) break;
            ++i_;
        }
    }

    bool TrySelect(Statement& st, size_t start) {
        // Works on a local index and sets `i_` only on success. A false answer leaves the
        // statement to be read again as engine SQL, so "SELECT a FROM t" fails at the column `a`
        // and goes to the engine.
        size_t k = start + 1;
        SelectStmt select;
        for (;;) {
            auto value = SimpleExpr(k);
            if (!value || value->kind == Expr::Default) return false;
            SelectStmt::Item item{std::move(*value), {}};
            bool as = Word(k, "AS");
            if (as) ++k;
            // An alias is a quoted name, a string, or a word that is neither a boundary nor a
            // clause keyword. AS followed by no alias fails the select.
            bool alias_token = Kind(k) == TokenKind::QuotedName || Kind(k) == TokenKind::String ||
                               (Kind(k) == TokenKind::Word && !IsBoundary(k, start) &&
                                !AnyWord(k, {"FROM", "WHERE", "GROUP", "ORDER", "HAVING", "UNION",
                                             "EXCEPT", "INTERSECT", "INTO", "LIMIT"}));
            if (alias_token) {
                item.alias = Kind(k) == TokenKind::String ? StringValue(Tok(k), s_)
                                                          : std::string(NameOf(Tok(k), s_));
                ++k;
            } else if (as) {
                return false;
            }
            select.items.push_back(std::move(item));
            if (!Sym(k, ",")) break;
            ++k;
        }
        if (!EndsHere(k, start)) return false;
        st.kind = Statement::Select;
        st.select = std::move(select);
        i_ = k;
        return true;
    }

    Expr Condition(size_t stmt_start) {
        size_t j = i_;
        // The front end reads only "x IS [NOT] NULL" and "x op y", and only when a statement word
        // follows immediately. `value` records the negation.
        if (auto left = SimpleExpr(j)) {
            Expr e;
            if (Word(j, "IS")) {
                size_t m = j + 1;
                bool negated = Word(m, "NOT");
                if (negated) ++m;
                if (Word(m, "NULL") && StartsStatement(m + 1)) {
                    e.kind = Expr::IsNullTest;
                    e.value = negated;
                    e.args.push_back(std::move(*left));
                    i_ = m + 1;
                    return e;
                }
            }
            for (std::string_view op : {"=", "<>", "!=", "<", ">", "<=", ">="}) {
                if (!Sym(j, op)) continue;
                size_t m = j + 1;
                auto right = SimpleExpr(m);
                if (right && StartsStatement(m)) {
                    e.kind = Expr::Compare;
                    e.name = std::string(op);
                    e.args.push_back(std::move(*left));
                    e.args.push_back(std::move(*right));
                    i_ = m;
                    return e;
                }
            }
        }
        // Any other condition is the engine's: it ends where the statement it guards begins.
        int depth = 0;
        // Trace of "IF EXISTS (SELECT 1 FROM t) DELETE FROM t". The SELECT at depth 1 is passed,
        // DELETE ends the condition, and the engine gets "CASE WHEN EXISTS (SELECT 1 FROM t) THEN
        // 1 ELSE 0 END".
        size_t k = i_;
        for (; !AtEnd(k); ++k) {
            if (Sym(k, "(")) ++depth;
            if (Sym(k, ")") && depth > 0) --depth;
            if (depth == 0 && k > i_ && StartsStatement(k)) break;
        }
        // A condition with no statement after it is a syntax error.
        if (AtEnd(k) || k == i_) SyntaxError(k, stmt_start);
        Expr e;
        e.kind = Expr::Sql;
        bool plain = true;
        e.sql = "CASE WHEN " + EngineText(i_, k, stmt_start, plain) + " THEN 1 ELSE 0 END";
        i_ = k;
        return e;
    }

    // Unlike IsBoundary, these words count wherever they appear, whatever precedes them.
    bool StartsStatement(size_t k) const {
        return AnyWord(k, {"SELECT", "INSERT", "UPDATE", "DELETE", "EXEC", "EXECUTE", "SET",
                           "DECLARE", "BEGIN", "COMMIT", "ROLLBACK", "IF"});
    }

    void ParseIf(Statement& st, size_t start, bool& native) {
        st.kind = Statement::If;
        ++i_;
        st.if_stmt.condition = Condition(start);
        // Each branch is one statement, read recursively under the nesting guard. An inner IF
        // checks for ELSE first, so an ELSE binds to the nearest IF.
        st.if_stmt.then_branch = std::make_unique<Statement>(ParseStatement(native));
        if (Word(i_, "ELSE")) {
            ++i_;
            st.if_stmt.else_branch = std::make_unique<Statement>(ParseStatement(native));
        }
    }

    // The tokens and every Source and Text read refer into `s_`, so the text must outlive the
    // parser.
    std::string_view s_;
    std::vector<Token> t_;
    size_t i_ = 0;
    mutable int depth_ = 0;
};

}  // namespace

// The parser and its tokens live only for this call.
Batch ParseBatch(std::string_view text) { return Parser(text).Parse(); }

}  // namespace qm::tsql
