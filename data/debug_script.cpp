/*
 * Turns a query into a T-SQL script that can be replayed by hand. BuildDebugScript declares each
 * parameter as a variable, sets the variable to the parameter's value and renames every reference
 * to it in the text. DeclaredType and IsNumeric pick the declaration and the quoting for each
 * parameter type, and IsSecretParamName hides values of parameters whose names look like
 * passwords.
 */
#include "data/debug_script.h"

#include "platform/text/sql_text.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// The declared type of a parameter's variable; empty for types the script leaves undeclared.
const char* DeclaredType(ParamType type) {
    // Unknown shares VARCHAR(8000) with the text types. A type not listed here gets no DECLARE
    // line, so its variable is set but stays undeclared in the script.
    switch (type) {
        case ParamType::Unknown:
        case ParamType::String:
        case ParamType::Memo:
        case ParamType::FmtMemo:
        case ParamType::WideString:
        case ParamType::WideMemo:
            return " VARCHAR(8000)";
        case ParamType::SmallInt:
        case ParamType::Integer:
        case ParamType::Word:
        case ParamType::LargeInt:
            return " Int";
        case ParamType::Float:
        case ParamType::Currency:
        case ParamType::BCD:
            return " numeric(18, 6)";
        case ParamType::Date:
        case ParamType::Time:
        case ParamType::DateTime:
            return " Datetime";
        default:
            return "";
    }
}

bool IsNumeric(ParamType type) {
    switch (type) {
        case ParamType::SmallInt:
        case ParamType::Integer:
        case ParamType::Word:
        case ParamType::LargeInt:
        case ParamType::Float:
        case ParamType::Currency:
        case ParamType::BCD:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsSecretParamName(std::string_view name) {
    // Lowering first makes the match ignore case: "UserPwd" becomes "userpwd", which contains
    // "pwd".
    std::string lower = AsciiLower(name);
    return Contains(lower, "pass") || Contains(lower, "pwd");
}

std::string BuildDebugScript(Query& query) {
    std::string text = query.SQL();
    // Without parameter parsing the ":name" marks stay as written, so the text only gets the
    // prefix.
    if (!query.ParamCheck()) return "--脚本:\r\n" + text;
    std::string declarations, assignments;
    for (const Param& p : query.Parameters()) {
        const std::string var = "@Debug_" + p.Name();
        // Every ":Name" in the text becomes the variable, so "where VAA01=:Id" turns into "where
        // VAA01=@Debug_Id".
        text = ReplaceAll(text, ":" + p.Name(), var);
        std::string type = DeclaredType(p.DataType());
        if (!type.empty()) declarations += "DECLARE " + var + type + "\r\n";
        // The cases are checked in order. Null comes first, so a null password still shows NULL.
        // Masking comes before numbers, so a numeric password is hidden too. Numbers go unquoted
        // and everything else goes through QuotedStr.
        if (p.Value().IsNull())
            assignments += "SET " + var + " = NULL\r\n";
        else if (IsSecretParamName(p.Name()))
            assignments += "SET " + var + " = '******'\r\n";
        else if (IsNumeric(p.DataType()))
            assignments += "SET " + var + " =" + p.Value().AsText() + "\r\n";
        else
            assignments += "SET " + var + " = " + QuotedStr(p.Value().AsText()) + "\r\n";
    }
    // Declarations come first, then all assignments, then the renamed statement, so each variable
    // is declared and set before the text uses it.
    return "--脚本:\r\n" + declarations + assignments + text;
}

}  // namespace qm
