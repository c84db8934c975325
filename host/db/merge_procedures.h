#pragma once
// The patient merge:
//   QMPatient_VAA1_Merage(@VAA01, @XML)
// @VAA01 is the patient to keep; @XML the merge document (Root / VAA1 / one Ie per candidate
// with VAA01 and selected, then OperInfo with the operator). Every candidate with selected 1 is
// merged into the kept patient, in one transaction:
//   - the rows of the tables in MergedPatientTables() that belong to the merged patient (stays,
//     visits, accounts, deposits, credit changes, bills, cards, insurance records, front pages,
//     CRM links) move to the kept patient; tables the database does not have are passed over;
//   - each moved row is recorded in QMPatient_MergedRows (a moved stay with the stay number it
//     had), the merge itself in QMPatient_Merges; the merged master record stays in VAA1;
//   - the kept patient's stays are numbered again in order of admission, VAA56 the count;
//   - a card number moves with its card when the kept patient has none.
// Refused, writing nothing: an unknown kept patient, a kept patient that was itself merged
// away ("被保留的病人信息存在合并记录."), no candidate ticked, a ticked candidate that is unknown
// or the kept patient himself, and a document that is not a merge document.

#include <string>
#include <vector>

#include "platform/db/procedure.h"

namespace qm::host {

// A table whose rows follow their patient, the column that names the patient, and the row's key.
struct PatientTable {
    std::string table;
    std::string key;
    std::string patient_column;
};

// The tables a merge moves, in the order it moves them.
const std::vector<PatientTable>& MergedPatientTables();

void RegisterMergeProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
