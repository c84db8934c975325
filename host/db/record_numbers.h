#pragma once
// Keys and numbers the stores give new records: keys from Core_NewID and the outpatient
// number of a new patient. Each runs in the caller's transaction.

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace qm::host {

// A new key for `table`.`column`, as Core_NewID gives it.
int64_t NewKey(Connection& db, const std::string& table, const std::string& column);

// The next outpatient number (the VAA1.VAA03 sequence), zero-padded to the outpatient-number
// length: the host parameter 100/103005/40, 8 when it is not set.
std::string NewOutpatientNumber(Connection& db);

}  // namespace qm::host
