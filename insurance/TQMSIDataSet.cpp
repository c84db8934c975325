/*
 * Maps memory tables to and from host XML documents for the insurance exchange. Each record type
 * declares its fields once in its constructor, and WriteXML hands the table to the shared dataset
 * writer at the record's path. ReadRowsFromXML rebuilds a table from the child elements of a node:
 * it converts each attribute's text to its field's type and raises with the field's name when the
 * text does not fit. TIAR1Helper stores its single row through a database script and takes back
 * the key. TInptRegInfo fills its row from a stay script and resets its diagnoses. TIAJ1Reader
 * answers lookups by category and item.
 */
#include "insurance/TQMSIDataSet.h"

#include <algorithm>
#include <optional>

#include "data/TCoreDM.h"
#include "data/dataset_xml.h"
#include "frame/TQmApplication.h"
#include "platform/db/query.h"
#include "platform/text/currency.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

constexpr int32_t kStoreRegistrationScript = 2194;
constexpr int32_t kStayScript = 2239;

using FT = FieldType;

// Dates come back as written: "yyyy-mm-dd hh:mm:ss:zzz", a colon before the milliseconds.
std::optional<DateTime> InsuranceDateTime(std::string_view text) {
    std::string s(Trim(text));
    const size_t last = s.rfind(':');
    // Only text with exactly three colons has its last colon turned into a decimal point. For
    // example, a time part "10:20:30:500" becomes "10:20:30.500", while text with fewer colons
    // reaches TryParse unchanged.
    if (last != std::string::npos && std::count(s.begin(), s.end(), ':') == 3) s[last] = '.';
    return DateTime::TryParse(s);
}

// The attribute's text as the field's value; text the field cannot hold is refused by name.
Variant AttributeValue(const Field& field, const std::string& text) {
    // Typed to return Variant so each case can write "return refuse();". It always throws.
    auto refuse = [&]() -> Variant {
        throw Error("医保数据[" + field.Name() + "]的值无效: " + text);
    };
    switch (field.Type()) {
        case FT::SmallInt:
        case FT::Integer:
        case FT::Word:
        case FT::LargeInt:
        case FT::AutoInc: {
            int64_t n = 0;
            // Integers are parsed as 64-bit whatever the field's width, so a value too large for a
            // narrower field is caught later, when SetValue converts it.
            if (!TryParseInteger(Trim(text), n)) return refuse();
            return Variant(n);
        }
        case FT::Float: {
            double d = 0;
            if (!TryParseFloat(Trim(text), d)) return refuse();
            return Variant(d);
        }
        case FT::Currency: {
            std::optional<Currency> c = Currency::TryParse(Trim(text));
            if (!c) return refuse();
            return Variant(*c);
        }
        case FT::Boolean: {
            const std::string_view t = Trim(text);
            // Only 1, 0, true and false (in any case) are accepted; blank text or "yes" raises.
            if (t == "1" || SameText(t, "true")) return Variant(true);
            if (t == "0" || SameText(t, "false")) return Variant(false);
            return refuse();
        }
        case FT::Date:
        case FT::Time:
        case FT::DateTime: {
            // Blank date text gives a null value, which clears the field instead of raising.
            if (Trim(text).empty()) return Variant();
            std::optional<DateTime> d = InsuranceDateTime(text);
            if (!d) return refuse();
            return Variant(*d);
        }
        default:
            // Strings and every other field type take the attribute text untrimmed.
            return Variant(text);
    }
}

void SetFieldFromText(Field& field, const std::string& text) {
    try {
        // Both kinds of failure end in the same message shape, naming the field and the offending
        // text.
        field.SetValue(AttributeValue(field, text));
    } catch (const ConvertError&) {
        // Too long for the field or out of its range.
        throw Error("医保数据[" + field.Name() + "]的值无效: " + text);
    }
}

}  // namespace

void CopyMatchingFields(const MemTable& from, MemTable& to, bool non_null_only) {
    for (const Field* source : from.Fields()) {
        Field* target = to.FindField(source->Name());
        // Absent names and read-only targets are skipped silently. The copy writes into to's
        // current row without calling Edit, so the caller must have it in edit state.
        if (!target || target->ReadOnly() || (non_null_only && source->IsNull())) continue;
        target->SetValue(source->Value());
    }
}

void ReadRowsFromXML(MemTable& table, IQMXMLDocument& document, const std::string& path) {
    // Controls stay disabled for the whole reload, and the guard re-enables them even when a row
    // raises.
    table.DisableControls();
    struct Resume {
        MemTable& t;
        ~Resume() { t.EnableControls(); }
    } resume{table};
    // Existing rows are removed first, so a missing node leaves an empty table, and a raise midway
    // leaves only the rows already posted.
    table.EmptyTable();
    ComPtr<IQMXMLNode> node;
    CheckHostCall(document.SelectNode(path, node), &document);
    if (!node) return;
    int32_t count = 0;
    CheckHostCall(node->GetChildCount(count), node.Get());
    for (int32_t i = 0; i < count; ++i) {
        ComPtr<IQMXMLNode> child;
        CheckHostCall(node->GetChild(i, child), node.Get());
        if (!child) continue;
        table.Append();
        try {
            for (Field* field : table.Fields()) {
                std::string value;
                bool found = false;
                // Fields are matched to attributes by name. A field with no attribute keeps the
                // appended row's default, and attributes with no matching field are ignored.
                CheckHostCall(child->GetAttribute(field->Name(), value, found), child.Get());
                if (found) SetFieldFromText(*field, value);
            }
            table.Post();
        } catch (...) {
            table.Cancel();
            throw;
        }
    }
    // Leaves the cursor on the first row for callers that read the current row.
    table.First();
}

// ---- TQMSIDataSet

TQMSIDataSet::TQMSIDataSet(std::string default_path) : default_path_(std::move(default_path)) {}

void TQMSIDataSet::DefineFields(const std::vector<FieldSpec>& fields) {
    for (const FieldSpec& f : fields) table_.AddField(f.name, f.type, f.size);
    table_.CreateTable();
}

void TQMSIDataSet::WriteXML(IQMXMLDocument& document, const std::string& path) {
    DataSetToXML(table_, document, path.empty() ? default_path_ : path, false, false, 0, true,
                 "Ie");
}

void TQMSIDataSet::ReadXML(IQMXMLDocument& document, const std::string& path) {
    ReadRowsFromXML(table_, document, path.empty() ? default_path_ : path);
}

// ---- TIAR1Helper

TIAR1Helper::TIAR1Helper() : TQMSIDataSet("/Root/IAR1") {
    table_.SetName("kbm_IAR1");
    DefineFields({{"IAR01", FT::Integer},     {"ACF01", FT::Integer},     {"VAA01", FT::Integer},
                  {"VAA07", FT::Integer},     {"IAA01", FT::Integer},     {"IAB02", FT::String, 10},
                  {"IAK04", FT::String, 64},  {"IAK05", FT::String, 50},  {"IAK06", FT::String, 50},
                  {"IAR10", FT::String, 64},  {"IAR11", FT::String, 64},  {"IAR12", FT::String, 20},
                  {"IAR13", FT::String, 64},  {"IAR14", FT::String, 10},  {"IAR15", FT::String, 20},
                  {"IAR16", FT::String, 20},  {"IAR17", FT::String, 20},  {"IAR18", FT::String, 2},
                  {"IAR19", FT::String, 20},  {"IAR20", FT::String, 2},   {"IAR21", FT::String, 2},
                  {"IAR22", FT::DateTime},    {"IAI03", FT::String, 10},  {"IAR24", FT::String, 32},
                  {"IAR25", FT::String, 50},  {"IAR26", FT::Integer},     {"IAR27", FT::String, 50},
                  {"IAR28", FT::String, 50},  {"IAR29", FT::String, 50},  {"IAR30", FT::String, 50},
                  {"IAR31", FT::String, 50},  {"IAR32", FT::Integer},     {"IAR33", FT::Currency},
                  {"IAR34", FT::Currency},    {"IAR35", FT::Currency},    {"IAC02", FT::String, 20},
                  {"IAC03", FT::String, 64},  {"IAD03", FT::String, 20},  {"IAD04", FT::String, 64},
                  {"IAR40", FT::String, 255}, {"IAR41", FT::String, 255}, {"IAK22", FT::Integer},
                  {"IAR43", FT::String, 40},  {"IAR44", FT::String, 50},  {"IAR45", FT::String, 50},
                  {"Memo", FT::String, 500}});
}

int32_t TIAR1Helper::IAA01() const { return FieldByName("IAA01").AsInteger(); }
std::string TIAR1Helper::IAK05() const { return FieldByName("IAK05").DisplayText(); }
int32_t TIAR1Helper::IAR01() const { return FieldByName("IAR01").AsInteger(); }
std::string TIAR1Helper::IAR13() const { return FieldByName("IAR13").DisplayText(); }
int32_t TIAR1Helper::IAR32() const { return FieldByName("IAR32").AsInteger(); }
int32_t TIAR1Helper::VAA07() const { return FieldByName("VAA07").AsInteger(); }
void TIAR1Helper::SetACF01(int32_t value) { FieldByName("ACF01").SetAsInteger(value); }
void TIAR1Helper::SetIAR32(int32_t value) { FieldByName("IAR32").SetAsInteger(value); }
void TIAR1Helper::SetVAA01(int32_t value) { FieldByName("VAA01").SetAsInteger(value); }
void TIAR1Helper::SetVAA07(int32_t value) { FieldByName("VAA07").SetAsInteger(value); }

void TIAR1Helper::Save() {
    // Save works on a single row: an empty table gets its row appended now, otherwise the current
    // row is edited.
    if (table_.IsEmpty())
        table_.Append();
    else
        table_.Edit();
    // Memo is blanked before posting, so its text never reaches the XML handed to the script.
    FieldByName("Memo").Clear();
    table_.Post();
    ComPtr<IQMXMLDocument> document = QmApplication().NewXMLDocument();
    WriteXML(*document);
    std::string xml;
    CheckHostCall(document->GetXML(xml), document.Get());

    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    // The XML is quoted as an SQL string literal and passed with the current IAR01 to script 2194,
    // which must return a row carrying the stored IAR01.
    query->SetSQL(
        dm.FormatScript(kStoreRegistrationScript, {Variant(IAR01()), Variant(QuotedStr(xml))}));
    dm.ExecuteQuery(*query, true, 0, "", true, true);
    if (query->IsEmpty()) throw Error("保存医保登记信息没有返回IAR01");
    const Variant& id = query->FieldByName("IAR01");
    // The returned key is written back in a second edit, so a later Save passes it to the script
    // as IAR01.
    table_.Edit();
    FieldByName("IAR01").SetValue(id);
    table_.Post();
}

// ---- TPersonalInfo

TPersonalInfo::TPersonalInfo() : TQMSIDataSet("/Root/PersonInfo") {
    table_.SetName("kbm_PersonInfo");
    DefineFields({{"Location", FT::Integer},
                  {"PtName", FT::String, 64},
                  {"Sex", FT::Integer},
                  {"BirthDay", FT::DateTime},
                  {"Age", FT::Integer},
                  {"IDNumber", FT::String, 20},
                  {"Folk", FT::String, 34},
                  {"Address", FT::String, 128},
                  {"PtType", FT::String, 50}});
    // The blank row is posted at construction, so there is always one current row to read or edit.
    table_.Append();
    table_.Post();
}

int32_t TPersonalInfo::Location() const { return FieldByName("Location").AsInteger(); }
std::string TPersonalInfo::PtName() const { return FieldByName("PtName").AsString(); }
int32_t TPersonalInfo::Sex() const { return FieldByName("Sex").AsInteger(); }
Variant TPersonalInfo::BirthDay() const { return FieldByName("BirthDay").Value(); }
int32_t TPersonalInfo::Age() const { return FieldByName("Age").AsInteger(); }
std::string TPersonalInfo::IDNumber() const { return FieldByName("IDNumber").AsString(); }
std::string TPersonalInfo::Folk() const { return FieldByName("Folk").AsString(); }
std::string TPersonalInfo::Address() const { return FieldByName("Address").AsString(); }
std::string TPersonalInfo::PtType() const { return FieldByName("PtType").AsString(); }
void TPersonalInfo::SetIDNumber(const std::string& value) {
    FieldByName("IDNumber").SetAsString(value);
}
void TPersonalInfo::SetLocation(int32_t value) { FieldByName("Location").SetAsInteger(value); }
void TPersonalInfo::SetPtName(const std::string& value) {
    FieldByName("PtName").SetAsString(value);
}
void TPersonalInfo::SetPtType(const std::string& value) {
    FieldByName("PtType").SetAsString(value);
}

// ---- TInptVAO1Data

TInptVAO1Data::TInptVAO1Data() : TQMSIDataSet("/Root/Data") {
    table_.SetName("kbm_VAO1");
    DefineFields({{"BAK01", FT::Integer},
                  {"BAK02", FT::String, 32},
                  {"BAK05", FT::String, 128},
                  {"VAO11", FT::Integer},
                  {"VAO06", FT::Integer},
                  {"ABX01", FT::String, 3},
                  {"VAO15", FT::String, 150},
                  {"IS_CAM", FT::Boolean},
                  {"ACF01", FT::Integer},
                  {"VAO10", FT::Integer}});
}

// ---- TInptRegInfo

TInptRegInfo::TInptRegInfo()
    : TQMSIDataSet("/Root/RegInfo"), diagnoses_(std::make_unique<TInptVAO1Data>()) {
    table_.SetName("kbm_RegInfo");
    DefineFields({{"VAE01", FT::Integer},
                  {"VAA01", FT::Integer},
                  {"VAA04", FT::String, 20},
                  {"VAA05", FT::String, 64},
                  {"BDP02", FT::String, 50},
                  {"ABW01", FT::String, 1},
                  {"VAA10", FT::Integer},
                  {"VAA12", FT::DateTime},
                  {"AAU01", FT::String, 1},
                  {"VAA15", FT::String, 20},
                  {"VAE02", FT::String, 20},
                  {"VAE11", FT::DateTime},
                  {"ABO01", FT::String, 3},
                  {"VAE15", FT::String, 64},
                  {"WardID", FT::Integer},
                  {"WardCode", FT::String, 10},
                  {"WardName", FT::String, 64},
                  {"InpDeptID", FT::Integer},
                  {"InDeptCode", FT::String, 10},
                  {"InDeptName", FT::String, 64},
                  {"BedNo", FT::String, 20},
                  {"VAE26", FT::DateTime},
                  {"VAE27", FT::Integer},
                  {"OutDoctor", FT::String, 64},
                  {"InDoctorCode", FT::String, 20},
                  {"InDoctor", FT::String, 64},
                  {"VAE83", FT::String, 255},
                  {"VAE44", FT::Integer},
                  {"VAE58", FT::String, 6},
                  {"VAE62", FT::String, 64},
                  {"VAE63", FT::String, 20},
                  {"VAE64", FT::String, 13},
                  {"VAE68", FT::String, 20},
                  {"VAE71", FT::String, 20},
                  {"VAE72", FT::String, 16},
                  {"VBM04", FT::Currency},
                  {"VBM05", FT::Currency},
                  {"VAE19", FT::Integer},
                  {"VBM08", FT::Currency},
                  {"VBM09", FT::Currency},
                  {"VBM10", FT::Currency},
                  {"InWardID", FT::Integer},
                  {"InWardCode", FT::String, 10},
                  {"InWardName", FT::String, 64},
                  {"InpDeptID_New", FT::Integer},
                  {"InDeptCode_New", FT::String, 10},
                  {"InDeptName_New", FT::String, 64},
                  {"BCQ04A", FT::String, 20},
                  {"ABR01", FT::String, 2},
                  {"ABV01", FT::String, 2},
                  {"ACK01", FT::String, 2},
                  {"AAZ02", FT::String, 32}});
    // The diagnoses table starts inactive; LoadStay empties it and makes it inactive again after
    // each load.
    diagnoses_->SetActive(false);
}

void TInptRegInfo::LoadStay(int32_t vae01) {
    // Returns early only when the row holds a non-null VAE01 equal to vae01. Loading stay 5 twice
    // runs the script once, and loading 6 after it loads again.
    if (!table_.IsEmpty() && !FieldByName("VAE01").IsNull() &&
        FieldByName("VAE01").AsInteger() == vae01)
        return;
    // Required names are read from the result unconditionally. Optional ones are copied only when
    // FindField finds them in the result.
    static const char* const kRequired[] = {
        "VAA01",  "VAA04",    "VAA05",     "BDP02",        "ABW01",      "VAA10",      "VAA12",
        "AAU01",  "VAA15",    "VAE02",     "VAE11",        "VAE19",      "ABO01",      "VAE15",
        "WardID", "WardCode", "WardName",  "InpDeptID",    "InDeptCode", "InDeptName", "BedNo",
        "VAE26",  "VAE27",    "OutDoctor", "InDoctorCode", "InDoctor",   "VAE83",      "VAE44",
        "VAE58",  "VAE62",    "VAE63",     "VAE64"};
    static const char* const kOptional[] = {
        "VAE68",          "VAE71",      "VAE72",      "VBM04",         "VBM05",
        "InWardID",       "InWardCode", "InWardName", "InpDeptID_New", "InDeptCode_New",
        "InDeptName_New", "BCQ04A",     "ABR01",      "ABV01",         "ACK01"};

    TCoreDM& dm = CoreDM();
    std::unique_ptr<Query> query = dm.NewQuery(false);
    dm.RunSQL(query.get(), dm.FormatScript(kStayScript, {Variant(vae01)}), false);
    // An empty result raises before the table is touched, so the previously loaded stay remains.
    if (query->IsEmpty()) throw Error(Format("无效的住院就诊ID，VAE01=%d", {Variant(vae01)}));

    const DataSetState state = table_.State();
    // If the caller already has the row in edit or insert state, the values go into that edit, and
    // posting or cancelling is left to the caller.
    const bool opened_edit = state != DataSetState::Edit && state != DataSetState::Insert;
    if (opened_edit) {
        if (table_.IsEmpty())
            table_.Append();
        else
            table_.Edit();
    }
    try {
        FieldByName("VAE01").SetAsInteger(vae01);
        for (const char* name : kRequired) FieldByName(name).SetValue(query->FieldByName(name));
        for (const char* name : kOptional)
            if (const Variant* v = query->FindField(name)) FieldByName(name).SetValue(*v);
        if (opened_edit) table_.Post();
    } catch (...) {
        // Only an edit opened here is cancelled, so a caller's own edit survives a failing copy.
        if (opened_edit) table_.Cancel();
        throw;
    }
    // Runs only after a successful load: the diagnoses of the previous stay are emptied and the
    // table is made inactive.
    diagnoses_->EmptyTable();
    diagnoses_->SetActive(false);
}

// ---- TIAJ1Reader

TIAJ1Reader::TIAJ1Reader() = default;

void TIAJ1Reader::ReadXML(IQMXMLDocument& document) {
    // Opens the table with whatever fields it already has; the adapter loads the structure from
    // its script before the first read.
    if (!table_.Active()) table_.Open();
    ReadRowsFromXML(table_, document, "/Root/IAJ1");
}

std::string TIAJ1Reader::Lookup(const std::string& category, const std::string& item) {
    if (!table_.Active() || !table_.FindField("IAJ03") || !table_.FindField("IAJ04") ||
        !table_.FindField("IAJ05"))
        return {};
    // Scans by record index with DisplayTextAt, so the current row does not move. When a category
    // and item pair repeats, the first matching row wins.
    for (int i = 0; i < table_.RecordCount(); ++i) {
        if (SameText(table_.FieldByName("IAJ03").DisplayTextAt(i), category) &&
            SameText(table_.FieldByName("IAJ04").DisplayTextAt(i), item))
            return table_.FieldByName("IAJ05").DisplayTextAt(i);
    }
    return {};
}

std::string TIAJ1Reader::LookupDef(const std::string& category, const std::string& item,
                                   const std::string& fallback) {
    std::string value = Lookup(category, item);
    // A matching row whose IAJ05 is empty also yields the fallback, not only a missing row.
    return value.empty() ? fallback : value;
}

}  // namespace qm
