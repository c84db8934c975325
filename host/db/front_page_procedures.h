#pragma once
// The front-page procedure:
//   QMPatient_MedCase_INSERT(@Xml, @VAA01 OUTPUT, @VAE01 OUTPUT, @EmpId, @EmpCode, @EmpName,
//                            @UpVAE26)
//       stores the whole front page of one stay from its document in one go: the record
//       (section VAM1) goes to the patient (VAA1), the stay (VAE1) and the front page (VAM1);
//       each child section present replaces the stay's rows of its table (WVAO1 and CVAO1 the
//       western and traditional other diagnoses of VAO1; VBP1, RAB1, RAC1, RAD1, RAE1, RAG1,
//       RAF1, RAH1, VAN1, RAI1, RAA1 their own tables); a section left out keeps what is
//       stored. The discharge time changes only with @UpVAE26 = 1. Answers the stay and its
//       patient. Refuses, writing nothing, an unknown stay, a diagnosis or operation code the
//       dictionaries do not hold, a date outside the stay, and a diagnosis or operation row
//       without its name.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterFrontPageProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
