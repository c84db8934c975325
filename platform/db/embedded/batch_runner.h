#pragma once
// Runs a parsed T-SQL batch on an embedded session: variables, procedure calls with their
// output arguments, selects of values, conditions, transactions, and engine statements.

#include "platform/db/driver.h"
#include "platform/db/tsql/batch.h"

namespace qm::embedded {

class SqliteSession;

BatchOutcome RunBatch(SqliteSession& session, const tsql::Batch& batch, const BatchRequest& request,
                      Connection& owner);

}  // namespace qm::embedded
