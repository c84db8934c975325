#pragma once
// Numbers from the database's sequences (Core_SequenceObjects, Core_Sequences) for procedures
// that number their records, the same sequences the module's NextSequence uses.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/db/connection.h"

namespace qm::host {

// The next value of the sequence of `object`.`column`. A missing sequence is defined (its id
// from Core_NewID) and started at `seed()`, the largest value the column holds, so numbers go
// on after the existing ones. Runs in the caller's transaction; raises what the statements raise.
int64_t NextSequenceValue(Connection& db, const std::string& object, const std::string& column,
                          const std::function<int64_t()>& seed);

// Makes `last` the sequence's last value handed out: the next one is `last` + 1. Defines a
// missing sequence.
void SetSequenceValue(Connection& db, const std::string& object, const std::string& column,
                      int64_t last);

}  // namespace qm::host
