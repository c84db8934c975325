#pragma once
// Function numbers of the host's named components, called through IQMExtention::Execute of
// the component's extension, and the commands of the invoice objects of "QM.Rate".

#include <cstdint>

namespace qm {

// "QM.System": runs a report query. Param: the report's ID; text in: "name=value" lines
// (a line "##NoDialog=1" skips the dialog); text out: the line "$SQL" (the statement as
// hexadecimal text of its Chinese code-page bytes) and the final parameter lines. Result 1
// when the query may run, 2 when the user cancelled.
inline constexpr int32_t kSystemRunReport = 23;

// "QM.Rate" functions.
// Reprint of a deposit receipt; text "VBL01=..\r\nAType=..\r\nVAA07=..\r\nAPlace=..". Uses the
// user's current receipt number for the entry; the call fails with the reason when it cannot.
inline constexpr int32_t kRateReprint = 40;
// Choice of the current receipt batch; text "AAK01=<kind>\r\n"; result 1 when one is chosen.
inline constexpr int32_t kRateChooseBatch = 42;
// The current receipt number of the kind in param: text out (empty, result 0, when none).
inline constexpr int32_t kRateCurrentNumber = 43;
// Checks that the receipt number in text may be used for the kind in param: result 1, or 3
// with the reason in GetLastError.
inline constexpr int32_t kRateCheckNumber = 44;
// A named value ("GetBillApply", "GetCurBillId") asked in text, answered in text.
inline constexpr int32_t kRateNamedValue = 45;
// Business-password verification: the component asks the user; result 1 when verified.
inline constexpr int32_t kRateVerifyPassword = 46;

// Commands of IQMInvoice::Run ("IQMInvoice_SJ" receipts, "IQMInvoice_PJ" invoices).
inline constexpr int32_t kInvoicePrintCollection = 1;  // receipt of a collection; uses BillNO
inline constexpr int32_t kInvoicePrintRefund = 2;      // refund slip
inline constexpr int32_t kInvoicePreviewDesign = 3;    // PrintMode 1 preview, 2 design
inline constexpr int32_t kInvoiceCancelNumber = 7;     // voids BillNO

}  // namespace qm
