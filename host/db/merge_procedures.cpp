/*
 * Turns a merge document into a merge of patient records inside the caller's transaction.
 * MergePatients first reads the ticked candidates and the operator from the document, checks the
 * kept patient, and keeps only those tables of MergedPatientTables that the database has. Then,
 * for each candidate, it writes one QMPatient_Merges row, records and moves that candidate's rows
 * with MoveRows, and hands over the card number. RenumberStays runs once at the end. Every refusal
 * goes through RefuseMerge, and the checks on the document and on the kept patient all come before
 * the first write.
 */
#include "host/db/merge_procedures.h"

#include <pugixml.hpp>

#include <set>

#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// Unlike Refuse, the message is raised as given, without the "not saved" ending.
[[noreturn]] void RefuseMerge(const std::string& why) { throw Error(why); }

// The operator of the merge as the document's OperInfo names him.
struct MergeOperator {
    // Each field is null when the attribute is missing, and employee is also null when EmpId is
    // not an integer.
    Variant employee;
    Variant name;
    Variant host;
};

// A null OperInfo node gives empty attributes, so a document without OperInfo yields an operator
// whose fields are all null rather than a refusal.
MergeOperator ReadOperator(const std::string& xml) {
    pugi::xml_document doc;
    MergeOperator op;
    // TickedPatients has already refused text that does not parse, so this return is reached only
    // on the parser's own terms.
    if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8))
        return op;
    pugi::xml_node info = doc.child("Root").child("OperInfo");
    auto text = [&info](const char* name) {
        pugi::xml_attribute a = info.attribute(name);
        return a ? Variant(std::string(a.value())) : Variant();
    };
    int64_t id = 0;
    if (TryParseInteger(Trim(info.attribute("EmpId").value()), id)) op.employee = Variant(id);
    op.name = text("EmpName");
    op.host = text("HostName");
    return op;
}

// The ticked candidates of the document, each once, in document order.
std::vector<int64_t> TickedPatients(const std::string& xml) {
    // The set drops a candidate listed twice, so each one is merged once; the vector keeps the
    // document order in which merges are recorded.
    std::vector<int64_t> ticked;
    std::set<int64_t> seen;
    for (const RecordRow& row : ReadRecordRows(xml, {"VAA1"})) {
        int64_t id = 0, selected = 0;
        bool has_id = false;
        for (const RecordField& f : row) {
            // Field names are compared upper-case, so "selected", "Selected" and "SELECTED" all
            // count.
            const std::string name = AsciiUpper(f.name);
            if (name == "VAA01") {
                // An invalid or missing VAA01 refuses the whole merge even for a row that is not
                // ticked.
                if (!TryParseInteger(Trim(f.text), id))
                    RefuseMerge("合并病人[" + f.text + "]不是有效的病人ID");
                has_id = true;
            } else if (name == "SELECTED") {
                // A selected value that is not an integer counts as unticked, and so does any
                // integer other than 1.
                if (!TryParseInteger(Trim(f.text), selected)) selected = 0;
            }
        }
        if (!has_id) RefuseMerge("合并信息中的病人没有病人ID");
        if (selected == 1 && seen.insert(id).second) ticked.push_back(id);
    }
    return ticked;
}

// Counts the table's columns (matched regardless of case) that are either the key or the patient
// column. For VAM1 (key VAE01, patient VAA01) both columns must exist, giving 2. When key and
// patient column are the same name, one match is enough.
bool TableHas(Connection& db, const PatientTable& t) {
    ResultSet found = db.Select(
        "SELECT count(*) FROM sqlite_master m, pragma_table_info(m.name) c WHERE m.type = 'table' "
        "AND m.name = :T COLLATE NOCASE AND (c.name = :K COLLATE NOCASE OR c.name = :P COLLATE "
        "NOCASE)",
        {{"T", Variant(t.table)}, {"K", Variant(t.key)}, {"P", Variant(t.patient_column)}});
    // count(*) always returns exactly one row, so row 0 exists even when nothing matches.
    const int64_t columns = found.rows[0][0].AsInt64();
    return t.key == t.patient_column ? columns == 1 : columns == 2;
}

// The patient a record was last merged into; 0 when it never was.
int64_t MergedInto(Connection& db, int64_t patient) {
    // ID DESC picks the latest merge in which this patient was the merged-away record (VAA01A);
    // the answer is the patient it went into.
    ResultSet r = db.Select(
        "SELECT VAA01 FROM QMPatient_Merges WHERE VAA01A = :P ORDER BY ID DESC LIMIT 1",
        {{"P", Variant(patient)}});
    return r.rows.empty() ? 0 : r.rows[0][0].AsInt64();
}

// The moved rows are listed and recorded before the UPDATE, because afterwards the :From filter
// would no longer find them. The key is stored as text so that one column serves every table's key
// type.
void MoveRows(Connection& db, const PatientTable& t, int64_t from, int64_t to, int64_t merge) {
    const std::string table = QuoteName(t.table), key = QuoteName(t.key),
                      patient = QuoteName(t.patient_column);
    // Only stays (VAE1) record their old VAE19 stay number; every other table records a null
    // there.
    const bool stays = AsciiUpper(t.table) == "VAE1";
    ResultSet rows = db.Select("SELECT " + key + (stays ? ", VAE19" : ", NULL") + " FROM " +
                                   table + " WHERE " + patient + " = :From ORDER BY " + key,
                               {{"From", Variant(from)}});
    for (const std::vector<Variant>& row : rows.rows)
        db.Execute(
            "INSERT INTO QMPatient_MergedRows (MergeID, TableName, RowKey, VAE19) VALUES (:M, :T, "
            ":K, :N)",
            {{"M", Variant(merge)},
             {"T", Variant(t.table)},
             {"K", Variant(row[0].AsText())},
             {"N", row[1]}});
    db.Execute("UPDATE " + table + " SET " + patient + " = :To WHERE " + patient + " = :From",
               {{"To", Variant(to)}, {"From", Variant(from)}});
}

// The kept patient's stays numbered by admission time; the count becomes his number of stays.
void RenumberStays(Connection& db, int64_t patient) {
    // Stays with VAE44 = 5 are neither numbered nor counted, and so keep their VAE19. A null VAE44
    // also fails <> 5 in SQL. VAE01 breaks ties between equal admission times.
    ResultSet stays = db.Select(
        "SELECT VAE01 FROM VAE1 WHERE VAA01 = :P AND VAE44 <> 5 ORDER BY VAE11, VAE01",
        {{"P", Variant(patient)}});
    // Three counted stays are numbered 1, 2, 3, and VAA56 becomes 3; with none, VAA56 becomes 0.
    int64_t number = 0;
    for (const std::vector<Variant>& s : stays.rows)
        db.Execute("UPDATE VAE1 SET VAE19 = :N WHERE VAE01 = :S",
                   {{"N", Variant(++number)}, {"S", s[0]}});
    db.Execute("UPDATE VAA1 SET VAA56 = :N WHERE VAA01 = :P",
               {{"N", Variant(number)}, {"P", Variant(patient)}});
}

void MergePatients(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t kept = call.IntegerArg("VAA01");
    const std::string xml = call.Arg("XML").IsNull() ? "" : call.Arg("XML").AsText();
    // Parsed before any database read, so a malformed document is refused before anything is
    // checked or written.
    const std::vector<int64_t> ticked = TickedPatients(xml);

    // The database's current time is fetched once with the kept patient, so every merge of this
    // call carries the same MergeTime.
    ResultSet kept_row = db.Select("SELECT VAA65, getdate() FROM VAA1 WHERE VAA01 = :P",
                                   {{"P", Variant(kept)}});
    if (kept_row.rows.empty()) RefuseMerge("被保留的病人[" + std::to_string(kept) + "]不存在");
    // A kept patient that itself appears as merged away in QMPatient_Merges cannot receive more
    // records.
    if (MergedInto(db, kept) > 0) RefuseMerge("被保留的病人信息存在合并记录.");
    if (ticked.empty()) RefuseMerge("请选择需要合并的病人记录！");
    const Variant now = kept_row.rows[0][1];
    std::string kept_card(Trim(kept_row.rows[0][0].IsNull() ? "" : kept_row.rows[0][0].AsText()));
    const MergeOperator op = ReadOperator(xml);

    // Filtered once per call, so every candidate moves through the same tables in list order.
    std::vector<PatientTable> tables;
    for (const PatientTable& t : MergedPatientTables())
        if (TableHas(db, t)) tables.push_back(t);

    for (int64_t merged : ticked) {
        // Checked inside the loop, so any candidates before the kept patient in the document have
        // already been written by the time this refuses.
        if (merged == kept) RefuseMerge("不能将病人合并到他自己");
        ResultSet m = db.Select("SELECT VAA05, VAA03, VAA04, VAA65 FROM VAA1 WHERE VAA01 = :P",
                                {{"P", Variant(merged)}});
        if (m.rows.empty()) RefuseMerge("被合并的病人[" + std::to_string(merged) + "]不存在");
        const std::vector<Variant>& row = m.rows[0];
        // Each candidate gets its own merge ID, which is the MergeID of the rows MoveRows records
        // for it.
        const int64_t merge = NewKey(db, "QMPatient_Merges", "ID");
        db.Execute(
            "INSERT INTO QMPatient_Merges (ID, VAA01, VAA01A, VAA05A, VAA03A, VAA04A, MergeTime, "
            "BCE01, BCE03, HostName) VALUES (:Id, :Kept, :Merged, :Name, :Outpatient, :Inpatient, "
            ":Now, :Emp, :EmpName, :Host)",
            {{"Id", Variant(merge)},
             {"Kept", Variant(kept)},
             {"Merged", Variant(merged)},
             {"Name", row[0]},
             {"Outpatient", row[1]},
             {"Inpatient", row[2]},
             {"Now", now},
             {"Emp", op.employee},
             {"EmpName", op.name},
             {"Host", op.host}});
        for (const PatientTable& t : tables) MoveRows(db, t, merged, kept, merge);
        // The card number goes with the card: kept by the kept patient when he has none, and no
        // longer held by the merged record either way, so that the number stays one person's.
        const std::string card(Trim(row[3].IsNull() ? "" : row[3].AsText()));
        if (!card.empty()) {
            db.Execute("UPDATE VAA1 SET VAA65 = NULL WHERE VAA01 = :P", {{"P", Variant(merged)}});
            // kept_card is updated after the first hand-over. With a kept patient without a card
            // and candidates carrying cards X and then Y, the kept patient takes X, and Y is still
            // cleared from its own record.
            if (kept_card.empty()) {
                db.Execute("UPDATE VAA1 SET VAA65 = :N WHERE VAA01 = :P",
                           {{"N", Variant(card)}, {"P", Variant(kept)}});
                kept_card = card;
            }
        }
    }
    // Runs after all candidates have moved, so the stays of every merged patient are numbered
    // together with the kept patient's own.
    RenumberStays(db, kept);
}

}  // namespace

// The list is built once and shared; MergePatients moves tables in this order after dropping those
// that TableHas rejects.
const std::vector<PatientTable>& MergedPatientTables() {
    // Front-page tables join this list as they are created; a table or column the database does
    // not have is passed over.
    static const std::vector<PatientTable> tables{
        {"VAE1", "VAE01", "VAA01"},  // stays
        {"VAC1", "VAC01", "VAA01"},  // outpatient visits
        {"VBO1", "VBO01", "VAA01"},  // accounts of the stays
        {"VBL1", "VBL01", "VAA01"},  // deposits
        {"VBN1", "VBN01", "VAA01"},  // guarantees
        {"VBW1", "VBW01", "VAA01"},  // alarm value and credit limit changes
        {"VAI1", "VAI01", "VAA01"},  // fee bills
        {"VBR1", "VBR01", "VAA01"},  // visit cards
        {"IAR1", "IAR01", "VAA01"},  // insurance registrations
        {"QMInterface_HpRegistrations", "ID", "VAA01"},
        {"SCA1", "SCA01", "VAA01"},  // CRM customers
        {"VAM1", "VAE01", "VAA01"},  // front pages
    };
    return tables;
}

// The procedure is registered under this exact name, with VAA01 and XML as its only parameters,
// both inputs.
void RegisterMergeProcedures(ProcedureRegistry& registry) {
    registry.Add(ProcedureDef{"QMPatient_VAA1_Merage",
                              {ProcParam::In("VAA01", ParamType::Integer),
                               ProcParam::In("XML", ParamType::WideMemo)},
                              MergePatients});
}

}  // namespace qm::host
