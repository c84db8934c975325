#pragma once
// The database's own key and parameter procedures:
//   Core_NewID(@ObjectName, @ColName, @Value OUTPUT)   a new key for a table's key column
//   Core_Sequences_NextVal(@ID, @Value OUTPUT)         the next value of a sequence
//   SavedOneUserParameters(@ProductID, @ProgramID, @ParamNo, @UserID, @PName, @PValue,
//                          @PDescrip, @Privilege)      stores one user or workstation parameter
// Each runs in its own transaction that takes the write lock first, so two connections never
// receive the same key or value.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterCoreProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
