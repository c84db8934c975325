// A patient list of 30,000 rows written as a record document: DataSetToXML from the memory
// table into the host's XML document service, one Item element per row with the fields as
// attributes. Measured against pugixml filled directly from the same table's values with the
// same texts (money as its number, dates as "yyyy-mm-dd hh:mm:ss:zzz"), the cheapest way to
// build the same document.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "bench/common/ratio.h"
#include "data/dataset_xml.h"
#include "host/services/xml_document.h"
#include "platform/memtable/memtable.h"
#include "platform/text/currency.h"
#include "platform/text/datetime.h"
#include "platform/text/variant.h"

namespace {

constexpr int kPatients = 30000;
constexpr const char* kNode = "Item";

const char* const kSurnames[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
const char* const kGiven[] = {"伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军洋"};

// Patient rows: numbers, Chinese texts, dates with and without a time, money, and nulls in
// the inpatient number, the admission time, the prepayment and the note.
std::unique_ptr<qm::MemTable> MakePatients() {
    auto t = std::make_unique<qm::MemTable>("kbm_Patient");
    t->AddField("VAA01", qm::FieldType::Integer);
    t->AddField("VAA03", qm::FieldType::String, 20);
    t->AddField("VAA04", qm::FieldType::String, 20);
    t->AddField("VAA05", qm::FieldType::String, 30);
    t->AddField("ABW01", qm::FieldType::String, 4);
    t->AddField("VAA10", qm::FieldType::SmallInt);
    t->AddField("VAA12", qm::FieldType::Date);
    t->AddField("VAA34", qm::FieldType::String, 100);
    t->AddField("VAE11", qm::FieldType::DateTime);
    t->AddField("VAE83", qm::FieldType::Currency);
    t->AddField("VAC46", qm::FieldType::Memo);
    t->CreateTable();
    t->BeginBulkLoad(kPatients);
    const qm::DateTime birth_base = qm::DateTime::FromDate(2006, 1, 1);
    const qm::DateTime admit_base = qm::DateTime::FromDateTime(2024, 3, 8, 8, 0, 0);
    char buf[64];
    for (int i = 1; i <= kPatients; ++i) {
        t->AppendRow();
        t->SetCellInteger(0, i);
        std::snprintf(buf, sizeof buf, "%08d", i);
        t->SetCellText(1, buf);
        if (i % 3 != 0) {
            std::snprintf(buf, sizeof buf, "ZY%06d", i);
            t->SetCellText(2, buf);
        }
        t->SetCellText(3, std::string(kSurnames[i % 10]) + kGiven[(i / 10) % 10]);
        t->SetCellText(4, i % 2 ? "男" : "女");
        t->SetCellInteger(5, 18 + i % 70);
        t->SetCellDateTime(6, qm::DateTime(birth_base.Value() - i % 25000));
        t->SetCellText(7, "浙江省杭州市西湖区文三路" + std::to_string(i % 500) + "号 <" +
                              std::to_string(i % 7) + "单元> & \"东\"");
        if (i % 3 != 0)
            t->SetCellDateTime(8, qm::DateTime(admit_base.Value() - i % 7 - (i % 600) / 1440.0));
        if (i % 4 != 0) t->SetCellCurrency(9, qm::Currency::FromScaled(i * 1234LL % 100000000));
        if (i % 5 != 0) t->SetCellText(10, "住院备注" + std::to_string(i % 11));
    }
    t->EndBulkLoad();
    return t;
}

qm::MemTable& Patients() {
    static std::unique_ptr<qm::MemTable> table = MakePatients();
    return *table;
}

qm::ComPtr<qm::IQMXMLDocument> ModuleDocument(qm::MemTable& table) {
    qm::ComPtr<qm::IQMXMLDocument> doc = qm::host::NewXmlDocument();
    qm::DataSetToXML(table, *doc, "/Root/VAA1", false, false, 0, true, kNode);
    return doc;
}

// The same texts DataSetToXML writes, straight into pugixml with one reused buffer.
void DirectDocument(qm::MemTable& table, pugi::xml_document& doc) {
    pugi::xml_node target = doc.append_child("Root").append_child("VAA1");
    const std::vector<qm::Field*>& fields = table.Fields();
    const int rows = table.RecordCount();
    char buf[48];
    std::string text;
    for (int row = 0; row < rows; ++row) {
        pugi::xml_node item = target.append_child(kNode);
        item.append_attribute("RecordID").set_value(row + 1);
        for (qm::Field* field : fields) {
            qm::Variant value = field->ValueAt(row);
            if (value.IsNull()) continue;
            const char* out;
            switch (field->Type()) {
                case qm::FieldType::Currency:
                    text = value.Get<qm::Currency>().Text();
                    out = text.c_str();
                    break;
                case qm::FieldType::Date:
                case qm::FieldType::DateTime: {
                    qm::DateParts p = value.Get<qm::DateTime>().Parts();
                    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d:%03d", p.year,
                                  p.month, p.day, p.hour, p.minute, p.second, p.millisecond);
                    out = buf;
                    break;
                }
                case qm::FieldType::String:
                case qm::FieldType::Memo:
                    out = value.Get<std::string>().c_str();
                    break;
                default:
                    text = value.AsText();
                    out = text.c_str();
                    break;
            }
            item.append_attribute(field->Name().c_str()).set_value(out);
        }
    }
}

// Compares element names, attribute names and values and child elements in order; counts the
// elements and attributes seen.
bool SameTree(pugi::xml_node a, pugi::xml_node b, size_t& elements, size_t& attributes) {
    if (std::string_view(a.name()) != b.name()) return false;
    ++elements;
    pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute(), ++attributes)
        if (std::string_view(x.name()) != y.name() || std::string_view(x.value()) != y.value())
            return false;
    if (x || y) return false;
    pugi::xml_node c = a.first_child(), d = b.first_child();
    for (; c && d; c = c.next_sibling(), d = d.next_sibling())
        if (!SameTree(c, d, elements, attributes)) return false;
    return !c && !d;
}

// Empty when both ways give the same document, otherwise what differs.
std::string Mismatch() {
    qm::MemTable& table = Patients();
    std::string xml;
    if (qm::Failed(ModuleDocument(table)->GetXML(xml))) return "module document has no text";
    pugi::xml_document module_doc, direct_doc;
    if (!module_doc.load_buffer(xml.data(), xml.size())) return "module document does not parse";
    DirectDocument(table, direct_doc);
    size_t elements = 0, attributes = 0;
    if (!SameTree(module_doc.document_element(), direct_doc.document_element(), elements,
                  attributes))
        return "documents differ";
    // Root, VAA1, one Item per row; at least RecordID and the never-null fields per row.
    if (elements != kPatients + 2 || attributes < static_cast<size_t>(kPatients) * 8)
        return "documents hold " + std::to_string(elements) + " elements and " +
               std::to_string(attributes) + " attributes";
    return {};
}

bool CheckedOnce(benchmark::State& state) {
    static const std::string mismatch = Mismatch();
    if (!mismatch.empty()) state.SkipWithError(mismatch.c_str());
    return mismatch.empty();
}

void BM_DataSetToXML(benchmark::State& state) {
    qm::MemTable& table = Patients();
    if (!CheckedOnce(state)) return;
    for (auto _ : state) {
        qm::ComPtr<qm::IQMXMLDocument> doc = ModuleDocument(table);
        benchmark::DoNotOptimize(doc);
    }
}

void BM_DirectPugixml(benchmark::State& state) {
    qm::MemTable& table = Patients();
    if (!CheckedOnce(state)) return;
    for (auto _ : state) {
        pugi::xml_document doc;
        DirectDocument(table, doc);
        benchmark::DoNotOptimize(doc);
    }
}

BENCHMARK(BM_DataSetToXML)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectPugixml)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("dataset_xml_30000", "BM_DataSetToXML", "BM_DirectPugixml");
    return qm::bench::Main(argc, argv);
}
