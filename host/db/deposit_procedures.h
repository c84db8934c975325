#pragma once
// The deposit procedures, each in one transaction: a refusal or a failure writes nothing.
//   QMPatient_PrePay_Entry(@VBL01 OUTPUT, @VBL02, @VBL03, @VBL04, @VBL05, @VAA01, @VAA07,
//       @BCK01, @BAQ03, @BBO02, @VBL11, @VBL12, @VBL13, @VBL14, @VBL18, @VBL19, @BCE01,
//       @BCE02, @BCE03, @FAA01, @FAF01, @VBU01)
//       records a collection (VBL05 0) for a stay of the patient and adds it to the stay's
//       account (VBO1.VBO03); the entry takes the kind of its payment method (VBL15 = AAO01).
//       Answers the new entry's id. Refuses an amount that is not above 0, above 99999999.99
//       or finer than a cent, an unknown stay or another patient's, an unknown payment method,
//       and a document number (VBL02) that is empty, already used or more than letters and
//       digits (the receipt list pastes it into its statement).
//   QMPatient_PrePay_Delete(@VBL01 OUTPUT, @EmpId, @VBM03, @VBL14, @VBL15, @EmpNo, @EmpName)
//       refunds the collection @VBL01: writes the refund entry (VBL05 1, VBL01A 0, the amount
//       negated, a document number of today from the VBL1.VBL02 sequence, by the operator
//       given), marks the collection refunded (VBL05 1, VBL01A = the refund entry) and takes the
//       amount off the stay's account. The refund is paid by @VBL14 (empty: the collection's
//       method), of the kind the method has (@VBL15 is the window's copy of it). Answers the refund
//       entry's id in @VBL01. Refuses an entry that does not exist, a refund entry, a collection
//       already refunded or settled (VAK01 > 0) and an unknown payment method. @VBM03 names the
//       kind of account (2, a stay's); one kind is kept here.

#include "platform/db/procedure.h"
#include "platform/text/currency.h"

namespace qm::host {

// The largest amount one deposit entry takes.
inline constexpr Currency kLargestDeposit = Currency::FromScaled(999'999'999'900);

void RegisterDepositProcedures(ProcedureRegistry& registry);

}  // namespace qm::host
