#pragma once
// Scripts of the host's store that several parts of the admission window run.

#include <cstdint>

namespace qm::admission_scripts {

// The admission record of a stay (-1 gives the structure alone).
inline constexpr int32_t kRecord = 633;
// The name (BCK03) of a ward.
inline constexpr int32_t kWardName = 169;
// Rows when an inpatient number (quoted) is used by a patient other than the one given.
inline constexpr int32_t kNumberInUse = 1067;

}  // namespace qm::admission_scripts
