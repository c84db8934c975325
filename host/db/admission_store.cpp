/*
 * Stores an admission registration from the window's XML record. ReadRecord routes each field: the
 * id fields go to AdmissionRecord, other fields go to an empty VAE1 stay row, to the VAA1 patient
 * row through PatientColumnOf, or to both. Fields matching none of these refuse the record.
 * StoreAdmission then settles which stay and patient are meant (the record's stay, a booking named
 * by DiagId, or new ones) and picks the inpatient number. It writes the patient, creates the
 * stay's account when missing, inserts or updates the stay, and links the reservation and its
 * customer to the stay and patient. TableRow carries which columns were set, so updates skip what
 * the record left out.
 */
#include "host/db/admission_store.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "host/db/inpatient_numbers.h"
#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "host/db/table_row.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

using NameSet = std::set<std::string>;  // upper-case field names

// Fields of the record that belong to the patient, by the patient's column: the window's
// patient load read backwards.
const std::map<std::string, std::string>& PatientColumnOf() {
    // Keys are record field names in upper case; values are VAA1 columns. For example, a VAE63
    // field is written to VAA34. A key that is also a VAE1 column lands in both rows.
    static const std::map<std::string, std::string> columns = {
        {"VAA05", "VAA05"}, {"ABBRP", "ABBRP"}, {"ABBRW", "ABBRW"}, {"VAA15", "VAA15"},
        {"VAA16", "VAA16"}, {"ABW01", "ABW01"}, {"VAA12", "VAA12"}, {"VAE46", "VAA10"},
        {"AAU01", "AAU01"}, {"ABL01", "ABL01"}, {"ACK01", "ACK01"}, {"ACC02", "ACC02"},
        {"AAY02", "VAA38"}, {"ABQ02", "ABQ02"}, {"ACM02", "ACM02"}, {"AAT02", "AAT02"},
        {"BDP02", "BDP02"}, {"ABC02", "ABC02"}, {"ABJ01", "ABJ01"}, {"VAA82", "VAA82"},
        {"VAA20", "VAA20"}, {"VAA25", "VAA25"}, {"BAQ01", "BAQ01"}, {"BAQ02", "BAQ02"},
        {"BAQ03", "VAA47"}, {"VAA50", "VAA50"}, {"VAA51", "VAA51"}, {"VAA52", "VAA52"},
        {"BDX02", "BDX02"}, {"VAE58", "VAA29"}, {"VAE60", "VAA31"}, {"VAE63", "VAA34"},
        {"VAE64", "VAA35"}, {"VAE65", "VAA36"}, {"VAE68", "VAA40"}, {"AAZ02", "VAA41"},
        {"VAE70", "VAA42"}, {"VAE71", "VAA43"}, {"VAE72", "VAA44"}, {"VAE57", "VAA28"},
        {"VAE62", "VAA33"}};
    return columns;
}

// Stay columns the store sets itself, whatever the record says.
const NameSet& StoreOwnedStayColumns() {
    // ReadRecord treats these as known but never copies them into the stay row. The store then
    // sets key, patient, account, timestamp, registrar, current ward, visit and reservation from
    // its own decisions.
    static const NameSet names{"VAE01",  "VAA01",  "VBO01",  "VAE26",  "VAE82", "BCK01C",
                               "BCK01D", "BCQ04B", "BCE01E", "BCK01E", "VAC01", "SCF01"};
    return names;
}

// Fields the record shows but stores elsewhere or derives: names joined in for display, the
// member card and identity card (their own windows and procedures), the age as a card read it
// (VAE46 carries the age), and the insurance registration (saved with the insurance record).
const NameSet& ShownFields() {
    // These are accepted and dropped; without this list ReadRecord would refuse them as unknown
    // fields.
    static const NameSet names{"RECORDID", "SEARCH", "VAA10",  "VAA02",   "VCB04",       "VBU14",
                               "ABL02",    "ACK02",  "INDEPT", "INWARD",  "BCK03C",      "BBY05",
                               "VAM31",    "VAM27",  "SCA01",  "CMANAGE", "QUERYPEOPLE", "VAB03",
                               "VAB04",    "VAB05",  "IAB02",  "IAI03",   "IAK05",       "IAK04",
                               "IAR43",    "IAR45",  "IAR25",  "IAR15",   "IAD04",       "IAD03",
                               "IAR33",    "IAK22",  "IAR26",  "IAC03",   "IAC02",       "IAR27",
                               "IAR31",    "IAR28",  "IAR30",  "IAR01",   "IAR13",       "IAR32"};
    return names;
}

// VAE44 values. Only kStayBooked and kStayRegistered are accepted for a new stay, and a cancelled
// stay cannot be stored.
constexpr int kStayBooked = 0;
constexpr int kStayRegistered = 1;
constexpr int kStayInWard = 2;  // from here on the ward owns department, ward and nursing level
constexpr int kStayCancelled = 5;

// The columns of an existing stay the store needs. A null account or reservation loads as 0, so
// later tests use > 0 for "has one".
struct StoredStay {
    int64_t patient = 0;
    int status = 0;
    int64_t account = 0;
    int64_t reservation = 0;
};

std::optional<StoredStay> LoadStay(Connection& db, int64_t id) {
    ResultSet r = db.Select("SELECT VAA01, VAE44, VBO01, SCF01 FROM VAE1 WHERE VAE01 = :Id",
                            {{"Id", Variant(id)}});
    if (r.rows.empty()) return std::nullopt;
    const auto& row = r.rows[0];
    return StoredStay{row[0].AsInt64(), row[1].AsInteger(), row[2].IsNull() ? 0 : row[2].AsInt64(),
                      row[3].IsNull() ? 0 : row[3].AsInt64()};
}

// Converts the field as if it were a LargeInt column, so ids get the same parsing checks as other
// values. A null value yields 0, which callers read as "none given".
int64_t IdField(const RecordField& field) {
    ColumnInfo id;
    id.name = field.name;
    id.type = FieldType::LargeInt;
    Variant v = RecordFieldValue(id, field);
    return v.IsNull() ? 0 : v.AsInt64();
}

// Answers nullopt both when the row never set the column and when it set null, so the callers'
// value_or defaults cover both.
std::optional<int64_t> IntegerOf(const TableRow& row, const char* column) {
    const std::optional<Variant>& v = row.Get(column);
    if (!v || v->IsNull()) return std::nullopt;
    return v->AsInt64();
}

std::string TrimmedText(const std::optional<Variant>& v) {
    return v && !v->IsNull() ? std::string(Trim(v->AsText())) : std::string();
}

// The record split by where its fields go.
struct AdmissionRecord {
    // OfTables answers the rows in the order asked, VAE1 then VAA1; at() throws if fewer came
    // back.
    explicit AdmissionRecord(std::vector<TableRow> rows)
        : stay(std::move(rows.at(0))), patient(std::move(rows.at(1))) {}
    TableRow stay, patient;
    // 0 means the record gave no such id.
    int64_t stay_id = 0, patient_id = 0, visit = 0, reservation = 0;
    std::string typed_number;
};

// Exactly one VAE1 item is allowed; an XML with none or two is refused. Field names are matched
// case-insensitively through AsciiUpper.
void ReadRecord(const std::string& xml, AdmissionRecord& record) {
    std::vector<RecordRow> rows = ReadRecordRows(xml, {"VAE1"});
    if (rows.size() != 1)
        Refuse("入院信息XML中应有一条入院记录，实有" + std::to_string(rows.size()) + "条");
    const int number_column = record.patient.Find("VAA04");
    for (const RecordField& field : rows[0]) {
        const std::string key = AsciiUpper(field.name);
        if (key == "VAE01") {
            record.stay_id = IdField(field);
        } else if (key == "VAA01") {
            record.patient_id = IdField(field);
        } else if (key == "VAC01") {
            record.visit = IdField(field);
        } else if (key == "SCF01") {
            record.reservation = IdField(field);
        } else if (key == "VAA04") {
            // The conversion only checks the length against the VAA04 column and its result is
            // dropped. The trimmed text is kept apart because StoreAdmission decides the number
            // later.
            RecordFieldValue(record.patient.Columns()[number_column], field);  // checks the size
            record.typed_number = std::string(Trim(field.text));
        } else {
            // One field may go to the stay row, the patient row, or both; it counts as known if
            // any of these applies.
            bool known = ShownFields().count(key) > 0;
            int column = record.stay.Find(key);
            if (column >= 0) {
                known = true;
                if (!StoreOwnedStayColumns().count(key))
                    record.stay.SetAt(column,
                                      RecordFieldValue(record.stay.Columns()[column], field));
            }
            auto patient_column = PatientColumnOf().find(key);
            if (patient_column != PatientColumnOf().end()) {
                known = true;
                int c = record.patient.Find(patient_column->second);
                // A mapping to a column VAA1 lacks refuses the record instead of silently losing
                // the value.
                if (c < 0) Refuse("病人资料没有[" + patient_column->second + "]项目");
                record.patient.SetAt(c, RecordFieldValue(record.patient.Columns()[c], field));
            }
            if (!known) Refuse("入院信息中的[" + field.name + "]不是入院登记的项目");
        }
    }
}

// The reservation the stay takes; its number is the reservation's own.
void TakeReservation(Connection& db, AdmissionRecord& record, int64_t stay_id) {
    ResultSet r = db.Select("SELECT SCF04, SCF06, VAE01, SCA01 FROM SCF1 WHERE SCF01 = :Id",
                            {{"Id", Variant(record.reservation)}});
    const std::string id = std::to_string(record.reservation);
    if (r.rows.empty()) Refuse("预约记录[" + id + "]不存在");
    const auto& row = r.rows[0];
    const std::string number = row[0].AsText();
    // An SCF06 of 2 is refused with the cancelled-reservation message.
    if (row[1].AsInteger() == 2) Refuse("预约[" + number + "]已撤销");
    // A reservation already linked to this stay passes, so resaving works. When no existing stay
    // was found the id passed is 0, so any linked reservation is refused.
    if (!row[2].IsNull() && row[2].AsInt64() != stay_id)
        Refuse("预约[" + number + "]已经办理入院，不能重复使用");
    // The stay takes the reservation's own number SCF04.
    record.stay.Set("SCF01", Variant(record.reservation));
    record.stay.Set("SCF04", Variant(number));
}

}  // namespace

void StoreAdmission(ProcCall& call) {
    Connection& db = call.Db();
    AdmissionRecord record(TableRow::OfTables(db, {"VAE1", "VAA1"}));
    ReadRecord(call.Arg("Xml").AsText(), record);

    // Which stay: the record's own, or the booking the search row started from.
    std::optional<StoredStay> stored;
    // A stay id in the record wins over DiagId. It must exist and must not be cancelled.
    if (record.stay_id > 0) {
        stored = LoadStay(db, record.stay_id);
        const std::string id = std::to_string(record.stay_id);
        if (!stored) Refuse("入院记录[" + id + "]不存在，可能已被合并或删除");
        if (stored->status == kStayCancelled) Refuse("入院记录[" + id + "]已取消");
    } else if (int64_t booking = call.IntegerArg("DiagId"); booking > 0) {
        std::optional<StoredStay> s = LoadStay(db, booking);
        if (s && s->status == kStayBooked &&
            (record.patient_id <= 0 || s->patient == record.patient_id)) {
            stored = s;
            record.stay_id = booking;
        }
    }
    if (stored) {
        // A stay of a different patient is refused; otherwise the patient id always comes from the
        // stored stay.
        if (record.patient_id > 0 && record.patient_id != stored->patient)
            Refuse("入院记录[" + std::to_string(record.stay_id) + "]不属于病人[" +
                   std::to_string(record.patient_id) + "]，可能已被合并");
        record.patient_id = stored->patient;
    }

    // A patient id of 0 or below means a new patient; an existing one must still be in VAA1.
    const bool new_patient = record.patient_id <= 0;
    std::string current_number;
    if (!new_patient) {
        ResultSet r = db.Select("SELECT VAA04 FROM VAA1 WHERE VAA01 = :Id",
                                {{"Id", Variant(record.patient_id)}});
        if (r.rows.empty())
            Refuse("病人ID[" + std::to_string(record.patient_id) + "]不存在，可能已被合并或删除");
        current_number = TrimmedText(r.rows[0][0]);
    }
    // A new patient needs a name. An existing one is checked only when the record sets VAA05, so
    // omitting the name keeps it, while sending a blank one is refused.
    if ((new_patient || record.patient.IsSet("VAA05")) &&
        TrimmedText(record.patient.Get("VAA05")).empty())
        Refuse("病人姓名不能为空");

    const bool new_stay = !stored;
    if (new_stay) {
        // A new stay defaults to registered with type 0. For example, a record without VAE44 is
        // stored as status 1; status 2 or type 3 is refused.
        int64_t status = IntegerOf(record.stay, "VAE44").value_or(kStayRegistered);
        int64_t type = IntegerOf(record.stay, "VAE04").value_or(0);
        if (status != kStayBooked && status != kStayRegistered)
            Refuse("新登记的病人状态[" + std::to_string(status) + "]无效");
        if (type < 0 || type > 2) Refuse("登记类型[" + std::to_string(type) + "]无效");
        record.stay.Set("VAE44", Variant(status));
        record.stay.Set("VAE04", Variant(type));
    }
    // The reservation is checked before the number is drawn and before the first write.
    if (record.reservation > 0) TakeReservation(db, record, record.stay_id);

    // The inpatient number, checked and drawn under the procedure's write lock.
    std::string number;
    // The number is picked in this order: typed number, the patient's current number, a new one.
    // The typed number is refused when another patient holds it; a new patient passes 0, so any
    // holder counts.
    if (!record.typed_number.empty()) {
        if (InpatientNumberTaken(db, record.typed_number, new_patient ? 0 : record.patient_id))
            throw Error("住院号[" + record.typed_number + "]已经使用，请重新生成！");
        number = record.typed_number;
    } else if (!current_number.empty()) {
        number = current_number;
    } else {
        const int64_t length = call.IntegerArg("WardNoLen");
        // The length is clamped into 1..1000, so a WardNoLen of 0 asks for length 1.
        number = NewInpatientNumber(db, static_cast<int>(std::clamp<int64_t>(length, 1, 1000)),
                                    std::string(Trim(call.Arg("WarNoPre").AsText())));
    }

    // One database timestamp is used for every row this call writes.
    const Variant now = db.Select("SELECT getdate() AS Now").rows[0][0];
    const Variant employee = call.Arg("EmpId");
    TableRow& patient = record.patient;
    patient.Set("VAA04", Variant(number));
    // BCE01B records who last saved the patient; BCE01A is set only when the patient is created.
    patient.Set("BCE01B", employee);
    if (new_patient) {
        record.patient_id = NewKey(db, "VAA1", "VAA01");
        patient.Set("VAA01", Variant(record.patient_id));
        // VAA61 starts at 0; IssueCard refuses a patient whose VAA61 is not 0.
        patient.Set("VAA03", Variant(NewOutpatientNumber(db)));
        patient.Set("VAA61", Variant(0));
        patient.Set("VAA75", now);
        patient.Set("BCE01A", employee);
        if (record.visit > 0) patient.Set("VAA07", Variant(record.visit));
        patient.Insert(db);
    } else {
        patient.Set("VAA01", Variant(record.patient_id));
        patient.Update(db, "VAA01");
    }

    TableRow& stay = record.stay;
    stay.Set("VAA01", Variant(record.patient_id));
    stay.Set("VAE82", now);
    // An existing stay keeps its account; 0 makes one below.
    int64_t account = stored ? stored->account : 0;
    if (new_stay) {
        record.stay_id = NewKey(db, "VAE1", "VAE01");
        stay.Set("VAE01", Variant(record.stay_id));
        // VAE19 and VAE08 get defaults only when the record left them absent or null.
        if (!IntegerOf(stay, "VAE19")) stay.Set("VAE19", Variant(1));
        if (!IntegerOf(stay, "VAE08")) stay.Set("VAE08", Variant(0));
        stay.Set("BCE01E", employee);
        stay.Set("BCK01E", call.Arg("EmpDept"));
        // A registrar name from the record is kept; the caller's EmpName fills in only a blank.
        if (TrimmedText(stay.Get("BCE03E")).empty()) stay.Set("BCE03E", call.Arg("EmpName"));
        if (record.visit > 0) stay.Set("VAC01", Variant(record.visit));
    } else {
        stay.Set("VAE01", Variant(record.stay_id));
        // Accepting means the stored stay is booked and the record sends a status other than
        // booked (absent counts as booked). The status is then forced to 1 whatever was sent;
        // otherwise status and type are unset so the update keeps the stored ones.
        const bool accepting = stored->status == kStayBooked &&
                               IntegerOf(stay, "VAE44").value_or(kStayBooked) != kStayBooked;
        if (accepting) {
            stay.Set("VAE44", Variant(kStayRegistered));
            int64_t type = IntegerOf(stay, "VAE04").value_or(0);
            if (type < 0 || type > 2) Refuse("登记类型[" + std::to_string(type) + "]无效");
        } else {
            stay.Unset("VAE44");
            stay.Unset("VAE04");
        }
        // From status 2 on, the admitting department, ward and nursing level are dropped from the
        // row so the update leaves the ward's values.
        if (stored->status >= kStayInWard) {
            stay.Unset("BCK01A");
            stay.Unset("BCK01B");
            stay.Unset("AAG01");
        }
        // Changing or dropping the reservation releases the old one, but only while it still
        // points at this stay.
        if (stored->reservation > 0 && stored->reservation != record.reservation)
            db.Execute("UPDATE SCF1 SET VAE01 = NULL, SCF06 = 0 WHERE SCF01 = :R AND VAE01 = :S",
                       {{"R", Variant(stored->reservation)}, {"S", Variant(record.stay_id)}});
        // A record without a reservation clears the stay's SCF01.
        if (record.reservation <= 0) stay.Set("SCF01", Variant());
    }
    // Until the ward takes the patient in, the stay is where it was registered.
    if (stay.IsSet("BCK01A")) stay.Set("BCK01C", *stay.Get("BCK01A"));
    if (stay.IsSet("BCK01B")) stay.Set("BCK01D", *stay.Get("BCK01B"));
    // The account key is the stay's own id: stay 1234 gets account 1234.
    if (account <= 0) {
        account = record.stay_id;  // one account per stay, under the stay's number
        db.Execute(
            "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02) VALUES (:Account, :Patient, :Stay, "
            ":Now)",
            {{"Account", Variant(account)},
             {"Patient", Variant(record.patient_id)},
             {"Stay", Variant(record.stay_id)},
             {"Now", now}});
        stay.Set("VBO01", Variant(account));
    }
    if (new_stay)
        stay.Insert(db);
    else
        stay.Update(db, "VAE01");

    // Runs after the stay row exists. The reservation is linked to the stay, and the reservation's
    // customer gets the patient only if it had none.
    if (record.reservation > 0) {
        db.Execute("UPDATE SCF1 SET VAE01 = :S WHERE SCF01 = :R",
                   {{"S", Variant(record.stay_id)}, {"R", Variant(record.reservation)}});
        db.Execute(
            "UPDATE SCA1 SET VAA01 = :P WHERE SCA01 = (SELECT SCA01 FROM SCF1 WHERE SCF01 = :R) "
            "AND VAA01 IS NULL",
            {{"P", Variant(record.patient_id)}, {"R", Variant(record.reservation)}});
    }

    // VBL01 is always answered as 0.
    call.SetOutput("PriKey", Variant(record.stay_id));
    call.SetOutput("VBL01", Variant(0));
    call.SetOutput("VAA01", Variant(record.patient_id));
    call.SetOutput("VAA04", Variant(number));
    call.SetOutput("VBO01", Variant(account));
}

}  // namespace qm::host
