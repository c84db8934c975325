/*
 * Converts a query window's fields to and from the saved-conditions document through the host's
 * XML service: writing creates the item element and sets one attribute per field in order, while
 * reading finds that element and collects its attributes.
 */
#include "ui/saved_conditions.h"

#include "api/xml.h"
#include "frame/TQmApplication.h"

namespace qm {
namespace {

constexpr const char* kSavedItem = "/Parameters/Item";

}  // namespace

std::string SavedConditionsXML(const SavedFields& fields) {
    ComPtr<IQMXMLDocument> doc = QmApplication().NewXMLDocument();
    ComPtr<IQMXMLNode> item;
    CheckHostCall(doc->SelectOrCreateNode(kSavedItem, item), doc.Get());
    for (const auto& [name, value] : fields)
        CheckHostCall(item->SetAttribute(name, value), doc.Get());
    std::string xml;
    CheckHostCall(doc->GetXML(xml), doc.Get());
    return xml;
}

std::optional<std::map<std::string, std::string>> ReadSavedConditions(const std::string& xml) {
    ComPtr<IQMXMLDocument> doc = QmApplication().NewXMLDocument();
    CheckHostCall(doc->LoadXML(xml), doc.Get());
    ComPtr<IQMXMLNode> item;
    CheckHostCall(doc->SelectNode(kSavedItem, item), doc.Get());
    if (!item) return std::nullopt;
    int32_t count = 0;
    CheckHostCall(item->GetAttributeCount(count), item.Get());
    std::map<std::string, std::string> fields;
    for (int32_t i = 0; i < count; ++i) {
        std::string name, value;
        CheckHostCall(item->GetAttributeAt(i, name, value), item.Get());
        // A repeated attribute name keeps its last value, and the map orders fields by name, not
        // in saved order.
        fields[name] = value;
    }
    return fields;
}

}  // namespace qm
