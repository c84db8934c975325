#pragma once
// The debug script of a statement: the text of a query with its parameters turned into T-SQL
// variables, written to the log so that a failing statement can be replayed by hand.

#include <string>
#include <string_view>

#include "platform/db/query.h"

namespace qm {

// "--脚本:\r\n" + the text, when the query does not parse parameters. Otherwise each
// parameter gets a DECLARE line (by its type) and a SET line (its value), and every ":name"
// of the text becomes "@Debug_name". Values of parameters named like passwords are written as
// '******': the log is read by people who must not learn them.
std::string BuildDebugScript(Query& query);

// Whether a parameter name looks like it carries a password ("pass", "pwd" in any case).
bool IsSecretParamName(std::string_view name);

}  // namespace qm
