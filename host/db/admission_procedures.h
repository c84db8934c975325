#pragma once
// The admission procedures:
//   QMPatient_VAE1_Update(...)                    stores a registration (admission_store.h)
//   QMPatient_VAB1_Update(@VAA01, @VAB02, @VAB03, @VAB04, @VAB05)
//       keeps the identity-card details of a patient: the photo's bytes, the issuing
//       authority and the validity, replacing what an earlier card gave.
//   QMInterface_HpRegistration_After(@VAE01, @Status)
//       tells the systems that follow admissions: Status 0 after a registration, 1 after a
//       cancellation. Journals the event (QMInterface_HpRegistrations); the stay's CRM
//       reservation becomes admitted on 0 and open again on 1.
//   Insure_IAR1_After(@IAR01, @ShowInfo OUTPUT, @DoStyle OUTPUT)
//       after the insurance centre refused a registration: the stay goes on as self-pay (the
//       registration given up, the stay without institution, charged by the default fee class)
//       unless the centre had registered it after all. Answers the message for the desk and
//       DoStyle 1 (show it and go on).
// Each refuses an unknown patient, stay or registration with a Chinese message and writes
// nothing then.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterAdmissionProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
