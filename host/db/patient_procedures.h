#pragma once
// The patient store:
//   QMPatient_VAA1_Update(@XML, @Id OUTPUT, @State, @lVip, @lVBM04, @lBCE01)
// @XML is the patient record document (Root / VAA / one Ie with an attribute per non-null
// field, plus VAC01 and VAE01 of the visit and stay the editor was opened for). @Id names the
// patient to update, 0 or less to create one; it answers the patient's id.
//   - Creating gives the patient a key (Core_NewID), an outpatient number (the VAA1.VAA03
//     sequence, zero-padded to the outpatient-number length: the host parameter 100/103005/40,
//     8 when it is not set) and the registration time; the patient starts active (VAA61 = 0).
//   - Every column the record carries is written from the document; a column without an
//     attribute becomes null. Columns other procedures keep (numbers, withdrawal, guarantees,
//     cards, stays) are never taken from the document, so a save keeps VAA61.
//   - @State 0 is the only operation; @lVip 1 says the record carries a member card (VAA02),
//     which must then be unused by other patients, and @lVBM04 is the amount pre-stored on it
//     (0 to 1000000); with @lVip 0 the stored amount stays. @lBCE01 is the employee recorded
//     as registrar (on creation) and as the last to change the patient.
// Anything that would lose or corrupt data (an unknown @Id, malformed XML, a value that does
// not convert or fit, a field the patient record does not have) is refused with a Chinese
// message and nothing is written.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterPatientProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
