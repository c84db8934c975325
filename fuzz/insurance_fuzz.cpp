// The insurance component's replies as the module reads them: the input is the reply text,
// loaded into a document of the host's XML service and read into each insurance record. A
// reply is read or refused with a message, never crashes; a record read writes a document that
// reads back to the same rows (or refuses to write a text no document may hold).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/services/xml_document.h"
#include "insurance/TQMSIDataSet.h"
#include "platform/text/error.h"

namespace {

using qm::ComPtr;
using qm::IQMXMLDocument;

std::string Rows(qm::MemTable& table) {
    std::string text;
    for (int i = 0; i < table.RecordCount(); ++i) {
        for (const qm::Field* field : table.Fields()) text += field->DisplayTextAt(i) + "|";
        text += "\n";
    }
    return text;
}

void ReadBack(qm::TQMSIDataSet& record, qm::TQMSIDataSet& copy) {
    ComPtr<IQMXMLDocument> written = qm::host::NewXmlDocument();
    try {
        record.WriteXML(*written);
    } catch (const qm::Error&) {
        return;  // a text the document refuses to hold (a control character) is refused
    }
    std::string xml;
    if (written->GetXML(xml) != qm::kOk) std::abort();
    ComPtr<IQMXMLDocument> again = qm::host::NewXmlDocument();
    if (again->LoadXML(xml) != qm::kOk) {
        std::fprintf(stderr, "a record's document does not load:\n%s\n", xml.c_str());
        std::abort();
    }
    copy.ReadXML(*again);
    if (Rows(copy.Table()) != Rows(record.Table())) {
        std::fprintf(stderr, "a record does not read back:\n%s\n", xml.c_str());
        std::abort();
    }
}

template <class Record>
void Read(IQMXMLDocument& reply) {
    Record record;
    try {
        record.ReadXML(reply);
    } catch (const qm::Error&) {
        return;
    }
    Record copy;
    ReadBack(record, copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ComPtr<IQMXMLDocument> reply = qm::host::NewXmlDocument();
    if (reply->LoadXML(text) != qm::kOk) return 0;
    Read<qm::TIAR1Helper>(*reply);
    Read<qm::TPersonalInfo>(*reply);
    Read<qm::TInptRegInfo>(*reply);
    qm::TIAJ1Reader settings;
    settings.Table().AddField("IAJ03", qm::FieldType::String, 50);
    settings.Table().AddField("IAJ04", qm::FieldType::String, 100);
    settings.Table().AddField("IAJ05", qm::FieldType::String, 255);
    try {
        settings.ReadXML(*reply);
        settings.LookupDef("住院登记", "医保入院登记失败是否转自费", "否");
    } catch (const qm::Error&) {
    }
    return 0;
}
