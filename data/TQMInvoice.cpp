/*
 * Drives the host component QM.Rate for printing receipts and invoices. The constructor makes the
 * two invoice objects once. Print and Cancel build an XML request and send it through Run to the
 * object chosen by UseReceipt, while the bill-number calls go straight to the component through
 * CallComponent. Both paths read result 3 as a refusal and raise the object's error text. Invoice
 * makes one shared TQMInvoice on first use, and InvoiceLifecycle drops it.
 */
#include "data/TQMInvoice.h"

#include <memory>

#include "api/components.h"
#include "data/host_component.h"
#include "frame/TQmApplication.h"
#include "frame/shared_instance.h"
#include "platform/text/error.h"

namespace qm {
namespace {

// Receipt numbers and remarks are typed by people; markup characters in them must not change
// the document the component reads.
std::string XmlText(const std::string& text) {
    // Only &, < and > are replaced, which is enough for element text; for example "A<B" becomes
    // "A&lt;B".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Element(const char* name, const std::string& value) {
    return std::string("<") + name + ">" + value + "</" + name + ">";
}

// BillType is "0" for receipts and "1" for invoices, in both request documents.
std::string BillType(bool use_receipt) { return use_receipt ? "0" : "1"; }

ComPtr<IQMInvoice> MakeInvoiceObject(const char* name) {
    ComPtr<IQMInvoice> object =
        QmApplication().CreateComponent(name, "QM.Rate", 1).As<IQMInvoice>();
    if (!object) throw Error(std::string("组件QM.Rate没有提供对象[") + name + "].");
    return object;
}

}  // namespace

TQMInvoice::TQMInvoice() {
    // Either failure leaves ready_ false, and the message is kept so that every later Run raises
    // it again instead of using an empty object.
    try {
        invoice_ = MakeInvoiceObject("IQMInvoice_PJ");
        receipt_ = MakeInvoiceObject("IQMInvoice_SJ");
        ready_ = true;
    } catch (const std::exception& e) {
        create_error_ = e.what();
        QmApplication().WriteLog(0, "TQMInvoice", "Create", create_error_);
        ready_ = false;
    }
}

std::string TQMInvoice::PrintXML(bool UseReceipt, int32_t VAA07, int32_t VBL01, int32_t ACF01,
                                 int32_t PrintMode, int32_t ReportFormID, const std::string& BillNO,
                                 const std::string& VAI04, const std::string& FAB14) {
    // Numbers go in as decimal text and typed texts are escaped; FAC04 carries the same VBL01
    // value, and ReportCode is fixed.
    return "<Root><Config>" + Element("PrintMode", std::to_string(PrintMode)) +
           Element("BillType", BillType(UseReceipt)) + Element("BillNO", XmlText(BillNO)) +
           Element("VAA07", std::to_string(VAA07)) + Element("VBL01", std::to_string(VBL01)) +
           Element("FAC04", std::to_string(VBL01)) + Element("ACF01", std::to_string(ACF01)) +
           Element("VAI04", XmlText(VAI04)) + Element("FAB14", XmlText(FAB14)) +
           "<ReportCode>HIS.S.000003</ReportCode>" +
           Element("ReportFormID", std::to_string(ReportFormID)) + "</Config></Root>";
}

std::string TQMInvoice::CancelXML(bool UseReceipt, const std::string& BillNO) {
    return "<Root><Config>" + Element("BillType", BillType(UseReceipt)) +
           Element("BillNO", XmlText(BillNO)) + "</Config></Root>";
}

bool TQMInvoice::Run(bool UseReceipt, int32_t arg2, int32_t command, const std::string& xml) {
    if (!ready_) throw Error(create_error_);
    // The receipt object is used when UseReceipt is true and the invoice object otherwise; both
    // are set whenever ready_ holds.
    IQMInvoice& object = UseReceipt ? *receipt_ : *invoice_;
    int32_t result = 0;
    // The first argument is always 0, and a failed call status goes to CheckHostCall before result
    // is looked at.
    CheckHostCall(object.Run(0, arg2, command, xml, result), &object);
    if (result == 3) {
        std::string text;
        object.GetLastError(text);
        throw Error(text);
    }
    // Result 1 means done; any value other than 1 or 3 is a decline and gives false.
    return result == 1;
}

bool TQMInvoice::Print(bool UseReceipt, int32_t Command, int32_t VAA07, int32_t VBL01,
                       int32_t ACF01, int32_t PrintMode, int32_t ReportFormID,
                       const std::string& BillNO, const std::string& VAI04,
                       const std::string& FAB14) {
    // Print always sends 3 as the second argument, while Cancel sends Mode there instead.
    return Run(
        UseReceipt, 3, Command,
        PrintXML(UseReceipt, VAA07, VBL01, ACF01, PrintMode, ReportFormID, BillNO, VAI04, FAB14));
}

bool TQMInvoice::Cancel(bool UseReceipt, int32_t Mode, const std::string& BillNO) {
    return Run(UseReceipt, Mode, kInvoiceCancelNumber, CancelXML(UseReceipt, BillNO));
}

int32_t TQMInvoice::CallComponent(int32_t function, int32_t param, std::string& text) {
    ComPtr<IQMExtention> component = GetHostComponent("QM.Rate");
    int32_t result = 0;
    // text is both input and output: the component reads the number or name from it and may write
    // its answer back.
    CheckHostCall(component->Execute(function, param, text, result), component.Get());
    if (result == 3) {
        std::string error;
        component->GetLastError(error);
        throw Error(error);
    }
    return result;
}

std::string TQMInvoice::CurrentBillNo(int32_t kind) {
    std::string text;
    // Only result 1 counts as a current number; any other non-refusal result gives an empty
    // string.
    return CallComponent(kRateCurrentNumber, kind, text) == 1 ? text : std::string();
}

bool TQMInvoice::CheckBillNo(int32_t kind, const std::string& bill_no) {
    std::string text = bill_no;
    return CallComponent(kRateCheckNumber, kind, text) == 1;
}

std::string TQMInvoice::NamedValue(const std::string& name) {
    std::string text = name;
    // The result code is not checked beyond the refusal in CallComponent, so the text returned is
    // whatever the component left there, which may be the name itself.
    CallComponent(kRateNamedValue, 0, text);
    return text;
}

TQMInvoice& Invoice() {
    // The instance is created on the first call; InvoiceExists lets a caller test for it without
    // creating it.
    if (!SharedInstance<TQMInvoice>())
        SharedInstance<TQMInvoice>() = std::make_unique<TQMInvoice>();
    return *SharedInstance<TQMInvoice>();
}

bool InvoiceExists() { return static_cast<bool>(SharedInstance<TQMInvoice>()); }

void InvoiceLifecycle(int stage) {
    // Either stage frees the instance, and the next Invoice call creates a fresh one, which asks
    // for both objects again.
    if (stage == kStageFree || stage == kStageCloseAll) SharedInstance<TQMInvoice>().reset();
}

}  // namespace qm
