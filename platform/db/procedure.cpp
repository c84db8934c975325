/*
 * Runs the registry of procedures and binds call arguments to their parameters. Registered names
 * are normalized to one key: trimmed, stripped of a "dbo." prefix and brackets, and upper-cased.
 * BindProcArguments turns a call's argument list into one value per parameter, converting each
 * value and cutting texts to length. ProcCall then gives the procedure body access to those values
 * by name and lets it set outputs under the same conversion rules. Binding errors are raised with
 * the server's wording, while lookup errors inside ProcCall raise a plain Error.
 */
#include "platform/db/procedure.h"

#include "platform/db/db_error.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

std::string_view BareName(std::string_view name) {
    // Only a single leading "@" is removed, so "@a" and "a" name the same parameter.
    if (!name.empty() && name.front() == '@') name.remove_prefix(1);
    return name;
}

// Example: " [dbo].[Orders] " trims to "[dbo].[Orders]", loses "[dbo]." to become "[Orders]",
// loses its brackets and yields "ORDERS".
std::string RegistryKey(std::string_view name) {
    name = Trim(name);
    if (StartsText(name, "dbo.")) name.remove_prefix(4);
    if (StartsText(name, "[dbo].")) name.remove_prefix(6);
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    return AsciiUpper(name);
}

Variant CutText(Variant value, int size) {
    // A size of 0 or less means no limit, and only text values are cut. The count is in characters
    // as CharCount measures them, so with size 3, "abcdef" becomes "abc".
    if (size > 0 && value.Type() == VarType::Text) {
        const std::string& s = value.Get<std::string>();
        if (CharCount(s) > static_cast<size_t>(size)) return Variant(LeftChars(s, size));
    }
    return value;
}

Variant ConvertArgument(const ProcedureDef& proc, const ProcParam& p, const Variant& value) {
    try {
        return CutText(ConvertToParamType(value, p.type), p.size);
    } catch (const ConvertError& e) {
        // A ConvertError is rethrown as a statement error that names both types and the parameter,
        // for example "Error converting data type nvarchar to int (parameter @id of P): ...".
        ThrowStatementError(std::string("Error converting data type ") +
                            ServerTypeName(value.Type()) + " to " + ServerTypeName(p.type) +
                            " (parameter @" + p.name + " of " + proc.name + "): " + e.Message());
    }
}

}  // namespace

int ProcCall::IndexOf(std::string_view name) const {
    name = BareName(name);
    // Parameter names are compared without regard to case, and the first match gives the index
    // into values_.
    for (size_t i = 0; i < params_.size(); ++i)
        if (SameText(params_[i].name, name)) return static_cast<int>(i);
    throw Error("Procedure has no parameter '@" + std::string(name) + "'");
}

const Variant& ProcCall::Arg(std::string_view name) const { return values_[IndexOf(name)]; }

int64_t ProcCall::IntegerArg(std::string_view name) const {
    const Variant& v = Arg(name);
    // A null argument reads as 0, so an optional id that was left unset cannot be told apart from
    // an explicit 0.
    return v.IsNull() ? 0 : v.AsInt64();
}

void ProcCall::SetOutput(std::string_view name, const Variant& value) {
    int i = IndexOf(name);
    const ProcParam& p = params_[i];
    // Only parameters declared as output can be set. The value gets the same conversion and cut as
    // an incoming argument, so ConvertError can escape from here.
    if (!p.output) throw Error("Parameter '@" + p.name + "' is not an output parameter");
    values_[i] = CutText(ConvertToParamType(value, p.type), p.size);
}

void ProcedureRegistry::Add(ProcedureDef def) {
    std::string key = RegistryKey(def.name);
    // Duplicates are checked on the normalized key, so "dbo.Foo" and "FOO" count as the same
    // procedure.
    if (procs_.count(key)) throw Error("Procedure '" + def.name + "' is registered twice");
    procs_.emplace(std::move(key), std::move(def));
}

const ProcedureDef* ProcedureRegistry::Find(std::string_view name) const {
    auto it = procs_.find(RegistryKey(name));
    return it == procs_.end() ? nullptr : &it->second;
}

std::vector<std::string> ProcedureRegistry::Names() const {
    std::vector<std::string> names;
    // Names come back as they were registered, ordered by their upper-case key because procs_ is a
    // std::map.
    for (const auto& [key, def] : procs_) names.push_back(def.name);
    return names;
}

std::vector<Variant> BindProcArguments(const ProcedureDef& proc,
                                       const std::vector<ProcArgument>& args,
                                       std::vector<size_t>* arg_params) {
    if (arg_params) arg_params->clear();
    const size_t n = proc.params.size();
    std::vector<Variant> values(n);
    std::vector<bool> given(n, false);
    size_t positional = 0;
    bool named_seen = false;
    for (const ProcArgument& a : args) {
        size_t index;
        if (a.name.empty()) {
            // Once a named argument has appeared, any positional argument is rejected. That is why
            // positional indexes never collide and need no given check.
            if (named_seen)
                ThrowStatementError("Must pass parameter number " + std::to_string(positional + 1) +
                                    " and subsequent parameters as '@name = value'. After the form "
                                    "'@name = value' has been used, all subsequent parameters "
                                    "must be passed in the form '@name = value'.");
            // A surplus positional argument is reported with the same message the server uses for
            // too many arguments.
            if (positional >= n)
                ThrowStatementError("Procedure or function " + proc.name +
                                    " has too many arguments specified.");
            index = positional++;
        } else {
            named_seen = true;
            std::string_view name = BareName(a.name);
            index = n;
            // There is no break here, so if two parameters differ only in case the last one
            // matches.
            for (size_t i = 0; i < n; ++i)
                if (SameText(proc.params[i].name, name)) index = i;
            if (index == n)
                ThrowStatementError(std::string("@").append(name) +
                                    " is not a parameter for procedure " + proc.name + ".");
            // Naming the same parameter twice, or naming one already filled by position, is
            // reported as too many arguments.
            if (given[index])
                ThrowStatementError("Procedure or function " + proc.name +
                                    " has too many arguments specified.");
        }
        // arg_params is filled in the order of the arguments, so arg_params[j] is the parameter
        // that argument j went to.
        if (arg_params) arg_params->push_back(index);
        const ProcParam& p = proc.params[index];
        if (a.output && !p.output)
            ThrowStatementError("The formal parameter \"@" + p.name +
                                "\" was not declared as an OUTPUT parameter, but the actual "
                                "parameter passed in requested output.");
        given[index] = true;
        // DEFAULT copies the stored default without converting or cutting it. A parameter with no
        // default raises the server's error for a missing parameter.
        if (a.is_default) {
            if (!p.default_value)
                ThrowStatementError("Procedure or function '" + proc.name +
                                    "' expects parameter '@" + p.name +
                                    "', which was not supplied.");
            values[index] = *p.default_value;
        } else {
            values[index] = ConvertArgument(proc, p, a.value);
        }
    }
    // Parameters not passed fall back to their defaults. For params (@a, @b = 5) and args (1),
    // values become [1, 5] and arg_params becomes [0].
    for (size_t i = 0; i < n; ++i) {
        if (given[i]) continue;
        const ProcParam& p = proc.params[i];
        if (!p.default_value)
            ThrowStatementError("Procedure or function '" + proc.name + "' expects parameter '@" +
                                p.name + "', which was not supplied.");
        values[i] = *p.default_value;
    }
    return values;
}

}  // namespace qm
