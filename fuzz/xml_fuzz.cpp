// The XML the host reads, picked by the first byte of the input (fuzz_selector.h); the rest is
// the document:
//   r  a patient's record document, stored by QMPatient_VAA1_Update (record_document.h) in a
//      transaction that is rolled back
//   d  a document of the XML service, walked node by node; what it writes must read back the same
//   p  the same with a path and a text on the first two lines: the node is selected, made, given
//      the text and an attribute, and the document must still read back
//   m  the menu document of the module (FormList)
//   i  a receipt printer's request, command by the second byte
// Each must answer or refuse with a message, never crash.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "api/components.h"
#include "api/print.h"
#include "api/xml.h"
#include "fuzz/fuzz_host_context.h"
#include "fuzz/fuzz_selector.h"
#include "host/services/host_session.h"
#include "host/services/xml_document.h"
#include "platform/text/error.h"

namespace {

using qm::ComPtr;
using qm::IQMXMLDocument;
using qm::IQMXMLNode;

void StoreRecord(const std::string& xml) {
    qm::Connection& db = *qm::fuzz::TheFuzzHost().db;
    db.BeginTrans();
    try {
        db.CallProcedure("QMPatient_VAA1_Update", {{"XML", qm::Variant(xml)},
                                                   {"Id", qm::Variant(), false, true},
                                                   {"State", qm::Variant(0)},
                                                   {"lVip", qm::Variant(0)},
                                                   {"lVBM04", qm::Variant()},
                                                   {"lBCE01", qm::Variant(1)}});
    } catch (const qm::Error&) {
    }
    db.RollbackTrans();
}

// Every node once, without recursion: a document may nest as deep as its text allows.
void Walk(IQMXMLDocument& doc) {
    std::vector<ComPtr<IQMXMLNode>> pending(1);
    doc.GetRoot(pending[0]);
    for (size_t visited = 0; !pending.empty() && visited < 10000; ++visited) {
        ComPtr<IQMXMLNode> node = std::move(pending.back());
        pending.pop_back();
        if (!node) continue;
        std::string name, text, value, xml;
        node->GetName(name);
        node->GetText(text);
        int32_t attributes = 0, children = 0;
        node->GetAttributeCount(attributes);
        for (int32_t i = 0; i < attributes; ++i) node->GetAttributeAt(i, name, value);
        bool found = false;
        node->GetAttribute(name, value, found);
        if (visited == 0) node->GetXML(xml);
        node->GetChildCount(children);
        for (int32_t i = children; i-- > 0;) {
            ComPtr<IQMXMLNode> child;
            node->GetChild(i, child);
            pending.push_back(std::move(child));
        }
    }
}

// What the service writes must load again, and from then on come out the same (the first
// round may still drop what does not change the document, as an empty text).
std::string WrittenAndReadBack(IQMXMLDocument& doc) {
    std::string written, again;
    if (qm::Failed(doc.GetXML(written)) || written.empty()) return written;
    ComPtr<IQMXMLDocument> copy = qm::host::NewXmlDocument();
    if (qm::Failed(copy->LoadXML(written)) || qm::Failed(copy->GetXML(again))) {
        std::string error;
        copy->GetLastError(error);
        std::fprintf(stderr, "the document written does not read back (%s):\n%s\n", error.c_str(),
                     written.c_str());
        std::abort();
    }
    return again;
}

void CheckReadsBack(IQMXMLDocument& doc) {
    const std::string once = WrittenAndReadBack(doc);
    if (once.empty()) return;
    ComPtr<IQMXMLDocument> copy = qm::host::NewXmlDocument();
    copy->LoadXML(once);
    if (WrittenAndReadBack(*copy) != once) {
        std::fprintf(stderr, "the document changes each time it is read back:\n%s\n", once.c_str());
        std::abort();
    }
}

void Document(const std::string& xml) {
    ComPtr<IQMXMLDocument> doc = qm::host::NewXmlDocument();
    if (qm::Failed(doc->LoadXML(xml))) return;
    Walk(*doc);
    CheckReadsBack(*doc);
}

std::string_view CutLine(std::string_view& text) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return line;
}

void PathInDocument(std::string_view input) {
    const std::string path(CutLine(input));
    const std::string text(CutLine(input));
    ComPtr<IQMXMLDocument> doc = qm::host::NewXmlDocument();
    doc->LoadXML(std::string(input));
    ComPtr<IQMXMLNode> node;
    doc->SelectNode(path, node);
    if (qm::Succeeded(doc->SelectOrCreateNode(path, node)) && node) {
        node->SetText(text);
        node->SetAttribute(text, text);
        ComPtr<IQMXMLNode> child;
        node->AppendChild(text, child);
    }
    CheckReadsBack(*doc);
}

void InvoiceRequest(uint8_t command_byte, const std::string& xml) {
    static const int32_t kCommands[] = {qm::kInvoicePrintCollection, qm::kInvoicePrintRefund,
                                        qm::kInvoicePreviewDesign, qm::kInvoiceCancelNumber};
    ComPtr<qm::IQMInvoice> invoice =
        qm::fuzz::TheFuzzHost().services->Rate->MakeObject("IQMInvoice_SJ").As<qm::IQMInvoice>();
    int32_t result = 0;
    invoice->Run(0, 3, kCommands[command_byte % 4], xml, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (qm::fuzz::SelectedParser("rdpmi", data[0])) {
        case 0:
            StoreRecord(std::string(rest));
            break;
        case 1:
            Document(std::string(rest));
            break;
        case 2:
            PathInDocument(rest);
            break;
        case 3:
            qm::host::ParseMenu(std::string(rest));
            break;
        default:
            if (!rest.empty())
                InvoiceRequest(static_cast<uint8_t>(rest[0]), std::string(rest.substr(1)));
            break;
    }
    return 0;
}
