#pragma once
// The database's own key and parameter procedures:
//   Core_NewID(@ObjectName, @ColName, @Value OUTPUT)   a new key for a table's key column
//   Core_Sequences_NextVal(@ID, @Value OUTPUT)         the next value of a sequence
//   SavedOneUserParameters(@ProductID, @ProgramID, @ParamNo, @UserID, @PName, @PValue,
//                          @PDescrip, @Privilege)      stores one user or workstation parameter
// Each runs in its own transaction that takes the write lock first, so two connections never
// receive the same key or value.

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/db/connection.h"
#include "platform/db/procedure.h"

namespace qm::host {

void RegisterCoreProcedures(ProcedureRegistry& registry);

// Runs `work` inside a write transaction: the caller's when one is open, else one of its own
// that takes the write lock first, so that a read followed by a write is never overtaken by
// another connection (another desk's process).
template <class Work>
auto InWriteTransaction(Connection& db, Work&& work) -> decltype(work()) {
    if (db.TranCount() > 0) return work();
    db.BeginTrans();
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            db.CommitTrans();
        } else {
            auto result = work();
            db.CommitTrans();
            return result;
        }
    } catch (...) {
        if (db.TranCount() > 0) db.RollbackTrans();
        throw;
    }
}

// The bodies of Core_NewID and Core_Sequences_NextVal, for procedures that number their
// records inside their own transaction (which holds the write lock already); called outside
// one, each takes its own.
int64_t NextNewID(Connection& db, const std::string& object, const std::string& column);
int64_t NextSequenceStep(Connection& db, int64_t id);

}  // namespace qm::host
