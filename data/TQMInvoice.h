#pragma once
// Receipts and invoices printed by the host's component "QM.Rate": its two invoice objects
// ("IQMInvoice_SJ" for receipts, "IQMInvoice_PJ" for invoices) print and cancel by XML
// requests; the component itself keeps the receipt batches and numbers.

#include <cstdint>
#include <string>

#include "api/print.h"

namespace qm {

class TQMInvoice {
public:
    // Creates both invoice objects; a failure leaves Ready false and is logged.
    TQMInvoice();
    TQMInvoice(const TQMInvoice&) = delete;
    TQMInvoice& operator=(const TQMInvoice&) = delete;

    bool Ready() const { return ready_; }

    // Runs print command 1, 2 or 3 (kInvoice*) on the receipt object (UseReceipt) or the
    // invoice object. True when done, false when the object declined; a refusal (result 3)
    // raises the object's error text, and so does printing when the objects could not be made.
    bool Print(bool UseReceipt, int32_t Command, int32_t VAA07, int32_t VBL01, int32_t ACF01,
               int32_t PrintMode, int32_t ReportFormID, const std::string& BillNO,
               const std::string& VAI04, const std::string& FAB14);
    // Voids the receipt or invoice number BillNO of receipt kind Mode; results as for Print.
    bool Cancel(bool UseReceipt, int32_t Mode, const std::string& BillNO);

    // The component's current receipt number for a receipt kind (3: deposits); empty when the
    // user has no batch of that kind.
    std::string CurrentBillNo(int32_t kind);
    // Whether the number may be used for the kind; a refusal raises the component's text.
    bool CheckBillNo(int32_t kind, const std::string& bill_no);
    // A named value of the component ("GetBillApply", "GetCurBillId").
    std::string NamedValue(const std::string& name);

    // The request documents, texts escaped for XML.
    static std::string PrintXML(bool UseReceipt, int32_t VAA07, int32_t VBL01, int32_t ACF01,
                                int32_t PrintMode, int32_t ReportFormID, const std::string& BillNO,
                                const std::string& VAI04, const std::string& FAB14);
    static std::string CancelXML(bool UseReceipt, const std::string& BillNO);

private:
    bool Run(bool UseReceipt, int32_t arg2, int32_t command, const std::string& xml);
    int32_t CallComponent(int32_t function, int32_t param, std::string& text);

    ComPtr<IQMInvoice> receipt_;  // "IQMInvoice_SJ"
    ComPtr<IQMInvoice> invoice_;  // "IQMInvoice_PJ"
    bool ready_ = false;
    std::string create_error_;
};

// The shared instance, created on first use.
TQMInvoice& Invoice();
bool InvoiceExists();
// Stages 1 and 2 free the shared instance when it was created.
void InvoiceLifecycle(int stage);

}  // namespace qm
