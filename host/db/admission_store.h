#pragma once
// The admission store, the body of
//   QMPatient_VAE1_Update(@Xml, @PriKey OUTPUT, @VBL01 OUTPUT, @DiagId, @EmpId, @EmpDept,
//                         @FAA01, @EmpCode, @EmpName, @WorkStation, @WardNoLen, @WarNoPre,
//                         @VAA01 OUTPUT, @VAA04 OUTPUT, @VBO01 OUTPUT)
// @Xml is the registration window's record: Root / VAE1 / one Item with an attribute per
// non-null field of the admission record, plus VAC01 (the outpatient visit) and SCF01 (the
// CRM reservation).
//   - The patient: VAA01 0 creates one (key, outpatient number, registration time, registrar
//     @EmpId); otherwise the patient must exist, and the columns the record carries are
//     written back under the patient's names (VAE63 -> VAA34 ...). Fields the record leaves
//     null, numbers, cards and marks other windows keep are never touched.
//   - The stay: VAE01 above 0 updates that stay, which must exist, belong to the record's
//     patient and not be cancelled; a booking named by @DiagId is updated too when the record
//     has no VAE01. Otherwise a new stay is made (key, account VBO1, registrar @EmpId of
//     @EmpDept, in its admitting ward). An update keeps what the wards and other windows own:
//     status and type (a booking becomes a registered stay when the record says so), bed,
//     current ward, and from status 2 on the admitting ward, department and nursing level.
//   - The inpatient number: the record's VAA04 when given, refused when another patient holds
//     it; else the patient's own; else a new one of length @WardNoLen with prefix @WarNoPre.
//   - The reservation: it must exist, be open and not belong to another stay; the stay takes
//     it, and the customer becomes the patient when he was none yet.
// Answers @PriKey (the stay), @VBL01 (0: registration takes no deposit), @VAA01, @VAA04 and
// @VBO01. Anything that would lose or corrupt data is refused with a Chinese message and
// nothing is written.

#include "platform/db/procedure.h"

namespace qm::host {

void StoreAdmission(ProcCall& call);

}  // namespace qm::host
