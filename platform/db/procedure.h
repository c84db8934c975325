#pragma once
// Stored procedures of the embedded database: C++ functions registered by name, each receiving
// its arguments and the connection it runs on. A call runs in its own transaction; an error
// rolls back everything the procedure wrote and surfaces as the statement's error.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/param_type.h"
#include "platform/db/result_set.h"
#include "platform/text/variant.h"

namespace qm {

class Connection;

struct ProcParam {
    std::string name;  // without "@"
    ParamType type = ParamType::Unknown;
    int size = 0;  // characters of a text parameter; longer texts are cut, 0 = unlimited
    bool output = false;
    std::optional<Variant> default_value;  // none: the argument is required

    // A required input parameter, and an output parameter (which callers may also pass in).
    static ProcParam In(std::string name, ParamType type) {
        return {std::move(name), type, 0, false, std::nullopt};
    }
    static ProcParam Out(std::string name, ParamType type) {
        return {std::move(name), type, 0, true, std::nullopt};
    }
};

// What a procedure sees while it runs.
class ProcCall {
public:
    ProcCall(Connection& connection, const std::vector<ProcParam>& params,
             std::vector<Variant> values)
        : connection_(connection), params_(params), values_(std::move(values)) {}

    Connection& Db() const { return connection_; }
    // Argument by parameter name (any case, with or without "@"); Error when there is none.
    const Variant& Arg(std::string_view name) const;
    // An integer argument (an id, a code), 0 when it is null.
    int64_t IntegerArg(std::string_view name) const;
    // Sets an output parameter, converted to its type; Error for an input parameter.
    void SetOutput(std::string_view name, const Variant& value);
    void SetReturnValue(int32_t value) { return_value_ = value; }
    // Rows the procedure returns to the caller (the batch's result when it is the first).
    void SetResult(ResultSet rows) { result_ = std::move(rows); }

    const std::vector<Variant>& Values() const { return values_; }
    std::optional<int32_t> ReturnValue() const { return return_value_; }
    std::optional<ResultSet>& Result() { return result_; }

private:
    int IndexOf(std::string_view name) const;

    Connection& connection_;
    const std::vector<ProcParam>& params_;
    std::vector<Variant> values_;
    std::optional<int32_t> return_value_;
    std::optional<ResultSet> result_;
};

using ProcFunction = std::function<void(ProcCall&)>;

struct ProcedureDef {
    std::string name;
    std::vector<ProcParam> params;
    ProcFunction body;
};

class ProcedureRegistry {
public:
    // Raises Error when a procedure of that name (any case) is registered already.
    void Add(ProcedureDef def);
    // Any case; "dbo." and brackets around the name are ignored. Null when absent.
    const ProcedureDef* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

private:
    std::map<std::string, ProcedureDef> procs_;  // by upper-case name
};

// One argument of a call: positional (empty name) or named; DEFAULT takes the parameter's
// default. Output asks for the parameter's value after the call.
struct ProcArgument {
    std::string name;
    Variant value;
    bool is_default = false;
    bool output = false;
};

struct ProcOutcome {
    std::vector<Variant> values;     // every parameter of the procedure after the call, in order
    std::vector<size_t> arg_params;  // the parameter each argument of the call went to
    std::optional<int32_t> return_value;
    std::optional<ResultSet> result;
};

// Matches the arguments to the procedure's parameters (positional first, then by name),
// fills defaults and converts each value to its parameter's type. Raises DbError with the
// server's wording for a missing or surplus argument, an output request on an input
// parameter, or a value that does not convert.
// `arg_params` receives the parameter index of each argument.
std::vector<Variant> BindProcArguments(const ProcedureDef& proc,
                                       const std::vector<ProcArgument>& args,
                                       std::vector<size_t>* arg_params = nullptr);

}  // namespace qm
