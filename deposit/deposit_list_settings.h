#pragma once
// Numbers the deposit list and its dialogs share: where their parameters are kept, the scripts
// of the list, and the receipt kind of deposits.

#include <cstdint>

namespace qm::deposit_list {

// The module's own settings.
inline constexpr int32_t kProduct = 100;
// The admission programme keeps the rights and parameters of the deposit windows; the host maps
// the commands 301, 304 and 30401 onto it. The member-card rule is the member programme's.
inline constexpr int32_t kDepositProgram = 104004;
inline constexpr int32_t kMemberProgram = 104006;
// Parameters are read and stored for the current user.
inline constexpr int32_t kUserScope = 1;

inline constexpr int32_t kPrintModeParameter = 104;    // 预交款票据: 0 none, 1 print, 2 ask
inline constexpr int32_t kRefundPrintParameter = 120;  // 预交款退费时允许打单
inline constexpr int32_t kRefundPasswordParameter = 128;  // 退费时第三方密码验证(业务密码)

inline constexpr int32_t kListScript = 917;      // the deposit entries; conditions are appended
inline constexpr int32_t kBatchScript = 898;     // the user's batches of a receipt kind
inline constexpr int32_t kBillUseScript = 1647;  // uses of receipt numbers of a document
inline constexpr int32_t kOperatorScript = 1014;

// The receipt kind of deposits at the receipt services, the report of deposit receipts, and
// the visit kind of a stay's documents (ACF01).
inline constexpr int32_t kReceiptKind = 3;
inline constexpr const char* kReceiptReport = "HIS.S.000003";
inline constexpr int32_t kInpatientVisit = 2;

// The list opens as the admission list's program before its command gives it its own.
inline constexpr int32_t kAdmissionListCommand = 301;

}  // namespace qm::deposit_list
