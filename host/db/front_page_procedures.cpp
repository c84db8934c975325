/*
 * Stores the front page of one stay from a sectioned record document. StoreFrontPage takes the
 * single VAM1 record, finds the stay it names and loads that stay's patient and dates. StoreRecord
 * then spreads the record's fields over the patient (VAA1), stay (VAE1) and front-page (VAM1)
 * rows, checks diagnosis codes and dates, and writes the three rows. Each child section present
 * goes to StoreChildren, which builds all rows, checks them against the dictionaries and the
 * stay's dates, and only then deletes the stay's old rows of that table and inserts the new ones.
 * One Stay value is shared by all these steps, and the record may move its dates before the child
 * rows are checked.
 */
#include "host/db/front_page_procedures.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/db/record_document.h"
#include "host/db/table_row.h"
#include "platform/db/connection.h"
#include "platform/text/datetime.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {
namespace front_page_store {

// Used with a plain Error rather than Refuse when a VAO1 row has an empty name (BAK05).
constexpr const char* kNoDischargeName = "出院诊断不能为空!";

// The record's fields that belong to the patient; the rest of the record goes to the front
// page where it has the column (the diagnosis slots are the front page's, whatever the
// admission wrote into the stay's), otherwise to the stay.
const std::set<std::string, std::less<>>& PatientFields() {
    // Built once on first call; keys are upper case because StoreRecord upper-cases each field
    // name before looking it up.
    static const std::set<std::string, std::less<>> fields = {
        "VAA04", "VAA05", "VAA66", "ABW01", "VAA12", "ACK01", "AAT02", "ACC02", "ABQ02",
        "VAA15", "ABL01", "VAA78", "VAA50", "IAK05", "IAA05", "VAA28", "VAA31", "VAA32",
        "VAA33", "VAA47", "VAA48", "VAA49", "VAA51", "VAA52"};
    return fields;
}

// Shown in the record but kept by the admission side: names of departments, the bed, the
// current department and the keys.
const std::set<std::string, std::less<>>& DisplayedFields() {
    // StoreRecord skips these fields entirely; VAE01 and VAA01 are set from the loaded stay
    // instead.
    static const std::set<std::string, std::less<>> fields = {
        "VAE01", "VAA01", "INDEPT", "OUTDEPT", "BCQ04B", "BCK01D", "RECORDID"};
    return fields;
}

// The diagnosis slots and the dictionary kinds each may hold.
struct Slot {
    char letter;
    const char* kinds;
};
// Each letter names the front-page column ICD10 plus that letter, e.g. 'H' is ICD10H; a code there
// passes only if one of its dictionary kinds (BAK06) is among the slot's letters.
constexpr Slot kSlots[] = {{'A', "DM"}, {'B', "DM"}, {'C', "DM"}, {'D', "DM"},
                           {'H', "Y"},  {'N', "DM"}, {'P', "DM"}, {'S', "DM"},
                           {'E', "B"},  {'F', "B"},  {'G', "Z"}};

// WVAO1 and CVAO1 both fill VAO1 and are told apart by traditional, so the delete in StoreChildren
// clears only the rows of its own kind.
struct ChildTable {
    const char* section;
    const char* table;
    int traditional;  // VAO1 only: VAO10 of the section's rows; -1 for other tables
};
constexpr ChildTable kChildren[] = {
    {"WVAO1", "VAO1", 0}, {"CVAO1", "VAO1", 1}, {"VBP1", "VBP1", -1}, {"RAB1", "RAB1", -1},
    {"RAC1", "RAC1", -1}, {"RAD1", "RAD1", -1}, {"RAE1", "RAE1", -1}, {"RAG1", "RAG1", -1},
    {"RAF1", "RAF1", -1}, {"RAH1", "RAH1", -1}, {"VAN1", "VAN1", -1}, {"RAI1", "RAI1", -1},
    {"RAA1", "RAA1", -1}};

// Dates of a child table that must fall within the stay, with the name the refusal uses.
struct DatedField {
    const char* table;
    const char* field;
    const char* caption;
};
// An entry is checked only where its table matches: the VAE1 and VAM1 entries against the record's
// stay and front-page rows, the others against child rows of that table.
constexpr DatedField kDatedFields[] = {
    {"VAO1", "VAO19", "发生(现)日期"}, {"RAB1", "RAB03", "手术日期"},
    {"VBP1", "VBP06", "转科日期"},     {"RAA1", "RAA06", "转科日期"},
    {"VAE1", "VAE30", "入院后确诊日期"}, {"VAM1", "VAM39", "死亡时间"}};

// Filled by LoadStay; StoreRecord moves admitted or discharged when the record sets VAE11 or
// VAE26.
struct Stay {
    int64_t id = 0, patient = 0;
    DateTime admitted, discharged;  // days; discharged is today for a stay still in
};

// A null date passes; otherwise only the day is compared and both bounds are inclusive, so a date
// on the discharge day itself is accepted.
void CheckDate(const Stay& stay, const char* caption, const Variant& value) {
    if (value.IsNull()) return;
    const DateTime day = value.AsDateTime().DateOnly();
    if (day < stay.admitted || day > stay.discharged)
        Refuse(std::string(caption) + "[" + day.DateText() + "]不在住院期间(" +
               stay.admitted.DateText() + "至" + stay.discharged.DateText() + ")");
}

// The dictionary kinds of the codes a section names, read in one statement: code → kinds.
using KindsOfCodes = std::map<std::string, std::string, std::less<>>;

// Each code gets its own parameter (C0, C1, ...) in the IN list, e.g. codes {"A1","B2"} give "...
// IN (:C0, :C1)". An empty set returns at once, before an empty list could reach the statement. A
// code with several dictionary rows gets their kinds concatenated, e.g. "D" and "M" give "DM".
KindsOfCodes ReadKinds(Connection& db, const char* sql_head, const std::set<std::string>& codes) {
    KindsOfCodes kinds;
    if (codes.empty()) return kinds;
    std::string sql = sql_head;
    NamedValues values;
    for (const std::string& code : codes) {
        const std::string name = "C" + std::to_string(values.size());
        sql += (values.empty() ? ":" : ", :") + name;
        values.push_back({name, Variant(code)});
    }
    sql += ")";
    for (const auto& row : db.Select(sql, values).rows) kinds[row[0].AsText()] += row[1].AsText();
    return kinds;
}

// Maps each code to its BAK06 kinds from the diagnosis dictionary BAK1.
KindsOfCodes DiagnosisKinds(Connection& db, const std::set<std::string>& codes) {
    return ReadKinds(db, "SELECT BAK02, BAK06 FROM BAK1 WHERE BAK02 IN (", codes);
}

// Each operation code found in BAO1 maps to the constant kind "O"; only its presence is used.
KindsOfCodes OperationCodes(Connection& db, const std::set<std::string>& codes) {
    return ReadKinds(db, "SELECT BAO02, 'O' FROM BAO1 WHERE BAO02 IN (", codes);
}

// A blank code is not checked. Otherwise one matching kind is enough: known kinds "B" against
// allowed "DM" refuses, while "MB" passes on the M; a code missing from the dictionary refuses.
void CheckDiagnosisCode(const KindsOfCodes& known, const std::string& code,
                        std::string_view kinds) {
    if (Trim(code).empty()) return;
    auto found = known.find(code);
    if (found != known.end())
        for (char kind : found->second)
            if (kinds.find(kind) != std::string_view::npos) return;
    Refuse("诊断编码[" + code + "]不在诊断字典中");
}

void CheckOperationCode(const KindsOfCodes& known, const std::string& code) {
    if (Trim(code).empty()) return;
    if (!known.count(code)) Refuse("手术编码[" + code + "]不在手术操作分类中");
}

// A column the table lacks, a column not set and a null value all give empty text, so callers
// treat the three alike as blank.
std::string TextOf(const TableRow& row, std::string_view column) {
    if (row.Find(column) < 0 || !row.IsSet(column)) return {};
    const std::optional<Variant>& v = row.Get(column);
    return v && !v->IsNull() ? v->AsText() : std::string();
}

// coalesce makes a stay not yet discharged end today; a null admission date becomes DateTime(0) as
// the lower bound.
Stay LoadStay(Connection& db, int64_t stay_id) {
    ResultSet r = db.Select("SELECT VAA01, VAE11, coalesce(VAE26, getdate()) FROM VAE1 WHERE VAE01 = :S",
                            {{"S", Variant(stay_id)}});
    if (r.rows.empty())
        Refuse("住院记录[" + std::to_string(stay_id) + "]不存在，可能已被合并或删除");
    Stay stay;
    stay.id = stay_id;
    stay.patient = r.rows[0][0].AsInt64();
    const Variant& admitted = r.rows[0][1];
    const Variant& discharged = r.rows[0][2];
    stay.admitted = admitted.IsNull() ? DateTime(0) : admitted.AsDateTime().DateOnly();
    stay.discharged = discharged.AsDateTime().DateOnly();
    return stay;
}

// Only the first VAE01 field counts: if its text is not a positive integer the search stops and
// the record is refused, even when a later field would parse.
int64_t StayOfRecord(const RecordRow& record) {
    for (const RecordField& f : record)
        if (SameText(f.name, "VAE01")) {
            int64_t id = 0;
            if (TryParseInteger(Trim(f.text), id) && id > 0) return id;
            break;
        }
    Refuse("首页记录中没有住院ID[VAE01]");
}

// The record: patient, stay and front-page columns.
void StoreRecord(Connection& db, const RecordRow& record, Stay& stay, bool discharge_editable) {
    TableRow patient(db, "VAA1"), visit(db, "VAE1"), page(db, "VAM1");
    // The order of tests decides each field's row: patient fields first, then VAE26, then a VAM1
    // column, then a VAE1 column, so a column both VAE1 and VAM1 have goes to the front page. An
    // unknown name refuses the whole store.
    for (const RecordField& field : record) {
        const std::string key = AsciiUpper(field.name);
        if (DisplayedFields().count(key)) continue;
        TableRow* target = nullptr;
        if (PatientFields().count(key)) {
            target = &patient;
        } else if (key == "VAE26") {
            // Without UpVAE26 = 1 the record's discharge time is dropped without a refusal.
            if (!discharge_editable) continue;
            target = &visit;
        } else if (page.Find(key) >= 0) {
            target = &page;
        } else if (visit.Find(key) >= 0) {
            target = &visit;
        } else {
            Refuse("首页中的[" + field.name + "]不是首页的项目");
        }
        const int column = target->Find(key);
        target->SetAt(column, RecordFieldValue(target->Columns()[column], field));
    }

    // A discharge time changed here moves the end of the stay the other dates are held to.
    if (visit.IsSet("VAE26")) {
        const std::optional<Variant>& end = visit.Get("VAE26");
        if (end && !end->IsNull()) stay.discharged = end->AsDateTime().DateOnly();
    }
    if (visit.IsSet("VAE11")) {
        const std::optional<Variant>& start = visit.Get("VAE11");
        if (start && !start->IsNull()) stay.admitted = start->AsDateTime().DateOnly();
    }
    // Blank slots yield the empty string, which is erased so one query reads only real codes; the
    // next loop then checks each slot against its own kinds.
    std::set<std::string> codes;
    for (const Slot& slot : kSlots) codes.insert(TextOf(page, std::string("ICD10") + slot.letter));
    codes.erase(std::string());
    const KindsOfCodes known = DiagnosisKinds(db, codes);
    for (const Slot& slot : kSlots)
        CheckDiagnosisCode(known, TextOf(page, std::string("ICD10") + slot.letter), slot.kinds);
    // Pairs each row with its own table's dated fields, VAE30 for the stay row and VAM39 for the
    // front page; a field not set is not checked.
    for (TableRow* row : {&visit, &page})
        for (const DatedField& d : kDatedFields)
            if (row->Find(d.field) >= 0 && row->IsSet(d.field) &&
                (row == &visit ? std::string("VAE1") : std::string("VAM1")) == d.table)
                CheckDate(stay, d.caption, *row->Get(d.field));

    // Keys are set from the loaded stay after the fields, so the updates hit the stay and patient
    // the document named, and the front page carries both keys.
    patient.Set("VAA01", Variant(stay.patient));
    patient.Update(db, "VAA01");
    visit.Set("VAE01", Variant(stay.id));
    visit.Update(db, "VAE01");
    page.Set("VAE01", Variant(stay.id));
    page.Set("VAA01", Variant(stay.patient));
    // The stay may have no front-page row yet, in which case it is inserted; otherwise it is
    // updated by VAE01.
    const bool stored = !db.Select("SELECT 1 FROM VAM1 WHERE VAE01 = :S", {{"S", Variant(stay.id)}})
                             .rows.empty();
    if (stored)
        page.Update(db, "VAE01");
    else
        page.Insert(db);
}

// A VAO1 row of class VAO11 "7" must be of kind Y; otherwise a traditional row (CVAO1) needs kind
// B and a western one D or M. RAB1 rows need an operation name and a code BAO1 holds. Dated fields
// of the row's table are then checked against the stay.
void CheckChildRow(const KindsOfCodes& known, const ChildTable& child, const TableRow& row,
                   const Stay& stay) {
    const std::string table = child.table;
    if (table == "VAO1") {
        if (Trim(TextOf(row, "BAK05")).empty()) throw Error(kNoDischargeName);
        const std::string cls = TextOf(row, "VAO11");
        CheckDiagnosisCode(known, TextOf(row, "BAK02"),
                           cls == "7" ? "Y" : (child.traditional == 1 ? "B" : "DM"));
    } else if (table == "RAB1") {
        if (Trim(TextOf(row, "BAK05")).empty()) Refuse("手术名称不能为空");
        CheckOperationCode(known, TextOf(row, "BAK02"));
    }
    for (const DatedField& d : kDatedFields)
        if (table == d.table && row.IsSet(d.field)) CheckDate(stay, d.caption, *row.Get(d.field));
}

void StoreChildren(Connection& db, const ChildTable& child, const std::vector<RecordRow>& rows,
                   const Stay& stay) {
    const std::string table = child.table;
    std::vector<TableRow> made;
    made.reserve(rows.size());
    int order = 0;
    // Each row starts as a copy of one blank row of the table, so the table's columns are looked
    // up once.
    const TableRow blank(db, table);
    for (const RecordRow& record : rows) {
        TableRow row = blank;
        for (const RecordField& field : record) {
            const int column = row.Find(field.name);
            // The table's key and anything the table does not keep (display columns such as a
            // grid's lookups) are not stored; the stay is this one whatever the row says.
            if (column < 0 || column == 0 || SameText(field.name, "VAA07")) continue;
            row.SetAt(column, RecordFieldValue(row.Columns()[column], field));
        }
        row.Set("VAA07", Variant(stay.id));
        // ACF01 3 and the section's VAO10 are exactly the keys the later delete uses; VAO30
        // numbers the rows from 1 in document order; VAF01 and VAO11 default to 0 and 3 when left
        // empty.
        if (table == "VAO1") {
            row.Set("ACF01", Variant(3));
            row.Set("VAO10", Variant(child.traditional));
            row.Set("VAO30", Variant(++order));
            if (!row.IsSet("VAF01") || row.Get("VAF01")->IsNull()) row.Set("VAF01", Variant(0));
            if (!row.IsSet("VAO11") || row.Get("VAO11")->IsNull()) row.Set("VAO11", Variant(3));
        }
        made.push_back(std::move(row));
    }
    std::set<std::string> codes;
    for (const TableRow& row : made) codes.insert(TextOf(row, "BAK02"));
    codes.erase(std::string());
    // The dictionary for the table is read once for all its rows; other tables need none, so their
    // map stays empty and CheckChildRow never consults it.
    const KindsOfCodes known = table == "VAO1"   ? DiagnosisKinds(db, codes)
                               : table == "RAB1" ? OperationCodes(db, codes)
                                                 : KindsOfCodes{};
    // Every row is checked before this table's delete runs, so a refused row stops the store
    // before the stay's rows of this table are touched.
    for (const TableRow& row : made) CheckChildRow(known, child, row, stay);
    // VAO1 is cleared only for ACF01 3 and the section's VAO10, so WVAO1 and CVAO1 keep each
    // other's rows and VAO1 rows of other ACF01 values stay; every other table loses all of the
    // stay's rows.
    if (table == "VAO1")
        db.Execute("DELETE FROM VAO1 WHERE VAA07 = :S AND ACF01 = 3 AND VAO10 = :K",
                   {{"S", Variant(stay.id)}, {"K", Variant(child.traditional)}});
    else
        db.Execute("DELETE FROM " + table + " WHERE VAA07 = :S", {{"S", Variant(stay.id)}});
    for (const TableRow& row : made) row.Insert(db);
}

void StoreFrontPage(ProcCall& call) {
    Connection& db = call.Db();
    auto sections = ReadRecordSections(call.Arg("Xml").AsText());
    auto record = sections.find("VAM1");
    // Refused unless the document has exactly one VAM1 record.
    if (record == sections.end() || record->second.size() != 1)
        Refuse("首页XML中应有一条首页记录[VAM1]");
    Stay stay = LoadStay(db, StayOfRecord(record->second[0]));
    StoreRecord(db, record->second[0], stay, call.IntegerArg("UpVAE26") == 1);
    // A section present with no rows still clears the stay's rows of that table; only an absent
    // section leaves them.
    for (const ChildTable& child : kChildren) {
        auto rows = sections.find(child.section);
        if (rows != sections.end()) StoreChildren(db, child, rows->second, stay);
    }
    // The ids are answered cast to 32 bits to match the Integer output parameters.
    call.SetOutput("VAE01", Variant(static_cast<int32_t>(stay.id)));
    call.SetOutput("VAA01", Variant(static_cast<int32_t>(stay.patient)));
}

}  // namespace front_page_store
}  // namespace

void RegisterFrontPageProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    registry.Add(ProcedureDef{
        "QMPatient_MedCase_INSERT",
        {ProcParam::In("Xml", T::WideMemo), ProcParam::Out("VAA01", T::Integer),
         ProcParam::Out("VAE01", T::Integer), ProcParam::In("EmpId", T::Integer),
         ProcParam::In("EmpCode", T::WideString), ProcParam::In("EmpName", T::WideString),
         ProcParam::In("UpVAE26", T::Integer)},
        front_page_store::StoreFrontPage});
}

}  // namespace qm::host
