#pragma once
// Rows that several tests share, kept once as SQL files in tests/common/seed/: the patient
// window tests and the window scenarios load the same wards, patients and stays.

#include <string>
#include <vector>

namespace qm::testing {

// The statements of seed/<name>.sql, in order; raises Error when there is no such file.
std::vector<std::string> SeedStatements(const std::string& name);

}  // namespace qm::testing
