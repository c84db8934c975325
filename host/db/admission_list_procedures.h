#pragma once
// The procedures of the admission list, each on one stay, refusing with a Chinese message and
// writing nothing when the stay is not in a state that allows the step; every step is journaled
// (QMPatient_StayEvents):
//   QMPatient_VAE1_Status(@VAA01, @VAE01, @AType)
//       1-3 accept a booking as an inpatient, outpatient-observation or inpatient-observation
//       stay (admitted now); 4 and 5 take an inpatient- or outpatient-observation stay into
//       hospital; 6 and 7 turn an inpatient stay back into outpatient or inpatient observation.
//   QMPatient_VAE1_Sattus(@VAE01, @Status, @EmpId, @EmpName)
//       6 a discharged patient has left hospital (离院); 4 undoes it.
//   QMPatient_VAE1_Cancel(@VAA01, @VAE01, @EmpID)
//       cancels a booked or registered stay (status 5) that has no bed, no fees and no deposits.
//   QMPatient_VAE1_OverDue(@VAE01, @Memo, @EmpId, @EmpName)
//       marks the stay's patient as owing money.
//   QMPatient_InpatientSerial_Set(@Value)
//       the next new inpatient number is made from @Value.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterAdmissionListProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
