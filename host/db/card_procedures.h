#pragma once
// The visit-card procedures, each in one transaction: a refusal or a failure writes nothing.
//   QMPatient_Card_Entry(@CardNo, @CardZh, @Password, @FAB03, @VAA01, @VAA07, @BDN01, @BBY01,
//       @BBY25, @BCK01A, @BCK01B, @ACF01, @BCE01, @BCE02, @BCE03, @AType)
//       gives the patient the card @CardNo: the cards the patient holds leave use (state 2,
//       replaced), the new card is recorded in use with its password kept only as a salted
//       verifier (none for an empty password), and the number becomes the patient's VAA65.
//       An amount above 0 is charged as a fee bill of the fee item @BBY01, paid at the desk
//       (@AType 0, settled) or charged to the account (@AType 1, VAK01 0). @CardZh and @FAB03
//       are other names the callers give the number; @BDN01 is not used. Refuses an empty
//       number, an unknown or withdrawn patient, a number in use by another card or patient,
//       an amount that is no money, below 0 or finer than a cent, and an amount without a
//       card-fee item.
//   QMPatient_Card_Back(@VAA01, @CardNo)
//       takes the patient's card record @CardNo (its VBR01, as text) out of use (state 3) and
//       clears the patient's VAA65 when it is that card's number. Refuses a card that is not
//       the patient's or not in use. The fee paid stays charged.

#include "platform/db/procedure.h"

namespace qm::host {

void RegisterCardProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
