#pragma once
// The scripts and pickers of the deposit bill, by number in the host's script store.

#include <cstdint>

namespace qm {

inline constexpr int32_t kBankScript = 904;
inline constexpr int32_t kHistoryScript = 906;  // (patient, stay, 1); (-1, -1, -1) is empty
inline constexpr int32_t kPatientScript = 914;  // ends in a condition on a.VAA01
inline constexpr int32_t kEntryScript = 920;    // (entry id)
inline constexpr int32_t kMemberStayScript = 1003;
inline constexpr int32_t kRefundableScript = 1010;  // (patient, stay)
inline constexpr int32_t kOutpatientScript = 1034;
inline constexpr int32_t kPaymentScript = 4203;       // ("04", user id)
inline constexpr int32_t kPaymentTransScript = 11487;  // (entry id): FAF01 of its payment
inline constexpr int32_t kBatchScript = 13395;         // (receipt batch id): FAA11

inline constexpr int32_t kPatientPicker = 1003;
inline constexpr int32_t kOutpatientPicker = 1033;
inline constexpr int32_t kCompanyPicker = 600;

// Receipt kind of deposit receipts.
inline constexpr int32_t kDepositReceipts = 3;

}  // namespace qm
