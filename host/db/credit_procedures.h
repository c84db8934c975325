#pragma once
// The credit of a stay: its alarm value, credit limit, charge limit and guarantor.
//   QMpatient_BEP1_Update(@VBW01 OUTPUT, @VAA01, @VAA07, @ACF01, @BEP05A, @BEP06A, @BEP05B,
//       @BEP06B, @BCE03, @VBW10, @VBW14, @BEP07A, @BEP07B, @VAA54A, @VAA54B)
//       sets the stay's alarm value (BEP05), credit limit (BEP06) and charge limit (BEP07) to
//       the "B" values, the patient's guarantor (VAA53) and guarantee amount (VAA54), and
//       records the change in VBW1 with the operator @BCE03 and the server's time; answers the
//       record's id. When the new values are the stay's and patient's values already nothing is
//       written and the answer is 0. Refuses an unknown stay or another patient's, amounts that
//       are no numbers, and a guarantee amount below 0. Empty amounts count as 0.
//   GetCreditLimit(@Deposit, @Guarantee, @BDP02, @VAE01, @VAA01)
//       the credit that a deposit and a guarantee give a patient of class @BDP02: their sum
//       times the class's share BDP1.BDP12 (1 for a class not listed), as money. Kept as a
//       procedure that returns one row; statements call it as the function dbo.GetCreditLimit.
//       Refuses a guarantee below 0.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterCreditProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
