#pragma once
// The insurance registration store:
//   Insure_IAR1_Save(@IAR01 OUTPUT, @Xml)
//       stores the registration record of the document (Root / IAR1 / Ie, the first row): a
//       new record when @IAR01 is 0 or null, else the record @IAR01 with the fields the document
//       names (the others stay as stored); Memo is never kept and IAR32 is 0 when not given.
//       The visit (ACF01, VAA01, VAA07) must be given and stay the same for an existing record.
//       Answers the record's IAR01 in @IAR01. Refuses an unknown record, a field that does not
//       fit its column and a document that is not a registration, and writes nothing then.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterInsuranceProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
