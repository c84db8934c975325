#pragma once
// The fault harness of the host's stored procedures. A representative successful call of a
// procedure is run once to record the statements it sends to the engine; then it runs again,
// failing at each of those statements in turn, once with an error and once with the connection
// lost, alone and inside a caller's open transaction. Every time, the call must report the
// failure, and afterwards every table of the database (schema, keys and sequences included) must
// hold exactly what it held before the call.

#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace qm::host::testing {

struct ProcedureCall {
    std::string procedure;           // as registered
    std::string what;                // what the call does; names it in failures
    std::vector<std::string> setup;  // statements preparing the database for the call
    std::string batch;               // the call as a caller sends it, values as ":name" marks
    NamedValues values;
    // A function of the database kept as a procedure: it writes nothing, and each of its
    // statements failing must still fail the call.
    bool reads_only = false;
};

// Runs the call and its faults on a database file of its own, reporting each fault that was
// answered with success, reached the caller as another error, or left anything behind as a
// failure of the running test.
void CheckEveryStatementFaultOf(const ProcedureCall& call);

}  // namespace qm::host::testing
