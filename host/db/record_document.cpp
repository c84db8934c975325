/*
 * Reads the record documents that windows pass to stored procedures and converts field texts into
 * column values. ParsedRoot checks the XML and its Root. RowsOfSection turns each row element into
 * a list of name and text pairs, keeping their order. ReadRecordRows picks one section from these,
 * while ReadRecordSections maps all of them. Every failure goes through Refuse, so all of them
 * raise the same kind of error.
 */
#include "host/db/record_document.h"

#include <pugixml.hpp>
#include <set>

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {

// Every refusal in this file, NotA included, ends with this suffix.
void Refuse(const std::string& why) { throw Error(why + "，未能保存。"); }

namespace {

// Any other element directly under a section makes RowsOfSection refuse the document.
bool IsRowElement(const pugi::xml_node& node) {
    return SameText(node.name(), "Ie") || SameText(node.name(), "Item");
}

// The table-to-XML writer puts the milliseconds after a colon ("2024-03-08 10:15:00:250").
std::string DateTextWithDotMilliseconds(std::string_view text) {
    std::string s(Trim(text));
    size_t space = s.find(' ');
    if (space == std::string::npos) return s;
    size_t colons = 0, last = std::string::npos;
    for (size_t i = space; i < s.size(); ++i)
        if (s[i] == ':') {
            ++colons;
            last = i;
        }
    if (colons == 3) s[last] = '.';
    return s;
}

// Never returns, because Refuse always throws.
[[noreturn]] void NotA(const RecordField& field, const char* kind) {
    Refuse("字段[" + field.name + "]的值[" + field.text + "]不是有效的" + kind);
}

}  // namespace

namespace {

// The returned node lives inside doc, so the caller must keep doc alive for as long as it uses the
// node.
pugi::xml_node ParsedRoot(pugi::xml_document& doc, std::string_view xml) {
    pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    // The parser's offset counts from zero, hence the +1 in the position it reports.
    if (!parsed)
        Refuse("XML文档格式有误(第" + std::to_string(parsed.offset + 1) +
               "个字符附近: " + parsed.description() + ")");
    pugi::xml_node root = doc.document_element();
    if (!SameText(root.name(), "Root")) Refuse("XML文档的根节点不是Root");
    return root;
}

std::vector<RecordRow> RowsOfSection(const pugi::xml_node& section) {
    std::vector<RecordRow> rows;
    for (pugi::xml_node element : section.children()) {
        // Text, comments and other non-element nodes between rows are ignored; only elements are
        // checked.
        if (element.type() != pugi::node_element) continue;
        if (!IsRowElement(element))
            Refuse("XML文档的[" + std::string(section.name()) + "]节点下有无法识别的节点[" +
                   element.name() + "]");
        RecordRow row;
        std::set<std::string> seen;
        for (pugi::xml_attribute a : element.attributes()) {
            // Attribute names are compared upper-case, so "vaa05" and "VAA05" in one row are
            // refused as duplicates.
            if (!seen.insert(AsciiUpper(a.name())).second)
                Refuse("XML文档中同一行的字段[" + std::string(a.name()) + "]重复");
            row.push_back(RecordField{a.name(), a.value()});
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::vector<RecordRow> ReadRecordRows(std::string_view xml,
                                      std::initializer_list<std::string_view> sections) {
    pugi::xml_document doc;
    pugi::xml_node root = ParsedRoot(doc, xml);
    pugi::xml_node section;
    // The order of the sections argument decides priority, not their order in the document: with
    // {"VAA", "VAA1"}, a VAA section wins even when VAA1 comes first.
    for (std::string_view name : sections) {
        for (pugi::xml_node child : root.children())
            if (child.type() == pugi::node_element && SameText(child.name(), name)) {
                section = child;
                break;
            }
        if (section) break;
    }
    if (!section)
        Refuse("XML文档中没有[" + std::string(sections.size() ? *sections.begin() : "") + "]节点");
    return RowsOfSection(section);
}

std::map<std::string, std::vector<RecordRow>, std::less<>> ReadRecordSections(
    std::string_view xml) {
    pugi::xml_document doc;
    pugi::xml_node root = ParsedRoot(doc, xml);
    std::map<std::string, std::vector<RecordRow>, std::less<>> sections;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        // Keys are upper-cased first, so "vae1" and "VAE1" count as the same section and are
        // refused as duplicates.
        if (!sections.emplace(AsciiUpper(child.name()), RowsOfSection(child)).second)
            Refuse("XML文档中的[" + std::string(child.name()) + "]节点重复");
    }
    return sections;
}

Variant RecordFieldValue(const ColumnInfo& column, const RecordField& field) {
    std::string_view trimmed = Trim(field.text);
    switch (column.type) {
        case FieldType::String:
        case FieldType::Memo:
        case FieldType::Unknown:
            // Texts keep their untrimmed content, and a blank text becomes an empty string rather
            // than null. The length is counted in characters, and a size of 0 or less is not
            // checked at all.
            if (column.size > 0 && CharCount(field.text) > static_cast<size_t>(column.size))
                Refuse("字段[" + field.name + "]的内容超过了" + std::to_string(column.size) +
                       "个字符");
            return Variant(field.text);
        default:
            break;
    }
    // For every type that is not text, blank or whitespace-only text means null.
    if (trimmed.empty()) return Variant();
    switch (column.type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
        case FieldType::LargeInt: {
            int64_t n = 0;
            if (!TryParseInteger(trimmed, n)) NotA(field, "整数");
            // "3000000000" is refused for an Integer column but accepted for a LargeInt column.
            if (column.type != FieldType::LargeInt && (n < INT32_MIN || n > INT32_MAX))
                NotA(field, "整数");
            return column.type == FieldType::LargeInt ? Variant(n)
                                                      : Variant(static_cast<int32_t>(n));
        }
        case FieldType::Currency: {
            std::optional<Currency> c = Currency::TryParse(trimmed);
            if (!c) NotA(field, "金额");
            return Variant(*c);
        }
        case FieldType::Float: {
            double d = 0;
            if (!TryParseFloat(trimmed, d)) NotA(field, "数值");
            return Variant(d);
        }
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime: {
            std::optional<DateTime> d = DateTime::TryParse(DateTextWithDotMilliseconds(trimmed));
            if (!d) NotA(field, "日期");
            return Variant(*d);
        }
        case FieldType::Boolean:
            // Only True and False (compared through SameText) or 1 and 0 are accepted; "yes", for
            // example, is refused.
            if (SameText(trimmed, "True") || trimmed == "1") return Variant(true);
            if (SameText(trimmed, "False") || trimmed == "0") return Variant(false);
            NotA(field, "逻辑值");
        // Column types not handled above get the raw, untrimmed text.
        default:
            return Variant(field.text);
    }
}

}  // namespace qm::host
