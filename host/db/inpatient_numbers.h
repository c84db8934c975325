#pragma once
// Inpatient numbers (VAA1.VAA04): a patient keeps one for all stays. A new one is the prefix
// followed by the next value of the VAA1.VAA04 sequence, zero-padded so that the number has
// the configured length (the prefix counts); a value too wide for that is written in full,
// never cut. The sequence starts after the largest number of that prefix the patients hold,
// and a value some patient holds already (typed by hand) is skipped.

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace qm::host {

constexpr int kInpatientNumberMaxLength = 20;

// Whether a patient other than `patient` (0: any) holds `number`.
bool InpatientNumberTaken(Connection& db, const std::string& number, int64_t patient);

// A number no patient holds. Runs in the caller's transaction, which must hold the write lock
// (as procedures do) so that two connections never receive the same number. Raises qm::Error
// when the length is above 20 or the prefix leaves no room for a digit.
std::string NewInpatientNumber(Connection& db, int length, const std::string& prefix);

}  // namespace qm::host
