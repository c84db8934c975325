#pragma once
// The T-SQL statements the module sends, parsed: DECLARE, SET, EXEC with its arguments, SELECT
// of variables, IF, transaction statements, and everything else as SQL for the engine.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/param_type.h"
#include "platform/text/variant.h"

namespace qm::tsql {

// A declared type: "int", "varchar(20)", "numeric(18, 6)".
struct TypeSpec {
    ParamType type = ParamType::Unknown;
    int size = 0;   // characters of a text type (0: unlimited)
    int scale = 0;  // decimals of numeric / decimal
    // The value as a variable of this type holds it: converted, texts cut to size, decimals
    // with more than four places kept as floats. Raises ConvertError.
    Variant Convert(const Variant& value) const;
    FieldType ColumnType() const;
};

struct Expr {
    enum Kind : uint8_t {
        Literal,     // value
        Variable,    // name ("@x")
        Param,       // name ("x" of ":x")
        TranCount,   // @@TRANCOUNT
        GetDate,     // getdate()
        IsNull,      // Isnull(args[0], args[1])
        Compare,     // args[0] op args[1], op in name
        IsNullTest,  // args[0] IS [NOT] NULL (value: true for NOT)
        Default,     // DEFAULT as a procedure argument
        Call,        // dbo.name(args): a scalar function kept as a procedure of the database,
                     // whose value is the first column of the first row it returns
        Sql,         // any other expression, evaluated by the engine: sql
    };
    Kind kind = Literal;
    Variant value;
    std::string name;
    std::vector<Expr> args;
    std::string sql;
};

struct Statement;

struct DeclareStmt {
    struct Var {
        std::string name;
        TypeSpec type;
        std::unique_ptr<Expr> init;
    };
    std::vector<Var> vars;
};
struct SetStmt {
    std::string name;
    Expr value;
};
struct ExecStmt {
    struct Arg {
        std::string name;  // "@p" of "@p = value"; empty when positional
        Expr value;
        bool output = false;
    };
    std::string result_variable;  // "@rc" of "EXEC @rc = proc"
    std::string procedure;
    std::vector<Arg> args;
};
struct SelectStmt {
    struct Item {
        Expr value;
        std::string alias;
    };
    std::vector<Item> items;
};
struct IfStmt {
    Expr condition;
    std::unique_ptr<Statement> then_branch;
    std::unique_ptr<Statement> else_branch;
};
struct TransactionStmt {
    enum Op : uint8_t { Begin, Commit, Rollback };
    Op op = Begin;
};
// Statements the engine runs as they stand, with "@var" and ":param" marks bound by name.
struct SqlStmt {
    std::string text;
};
struct OptionStmt {};  // SET NOCOUNT ON and the like: no effect here

struct Statement {
    enum Kind : uint8_t { Declare, Set, Exec, Select, If, Transaction, Sql, Option };
    Kind kind = Sql;
    std::string source;  // the statement as written, for messages
    DeclareStmt declare;
    SetStmt set;
    ExecStmt exec;
    SelectStmt select;
    IfStmt if_stmt;
    TransactionStmt transaction;
    SqlStmt sql;
};

struct Batch {
    std::vector<Statement> statements;
    // Only engine statements without variables or rewrites: the text can run as it stands.
    bool native = false;
};

// IFs inside IFs, parentheses and Isnull calls nest at most this deep in one statement.
inline constexpr int kMaxNestingDepth = 128;

// Raises DbError naming the statement that does not parse or nests too deep.
Batch ParseBatch(std::string_view text);

// The declared type of a T-SQL type name with its size; raises DbError for an unknown type.
TypeSpec TypeFromName(std::string_view name, int size, int scale, bool size_given);

// The name of the hidden parameter that carries @@TRANCOUNT into engine statements.
inline constexpr std::string_view kTranCountParam = "@__trancount";

}  // namespace qm::tsql
