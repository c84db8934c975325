#include "host/db/patient_procedures.h"

#include <optional>
#include <set>

#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

using NameSet = std::set<std::string>;  // upper-case column names

// Numbers the database gives and marks other procedures keep (withdrawal, guarantees, cards,
// stays, the employees): the editor shows some of them read-only and sends them back, but a
// save must never overwrite what changed meanwhile.
const NameSet& KeptColumns() {
    static const NameSet names{"VAA01", "VAA03", "VAA04", "VAA07", "VAA53",  "VAA54",
                               "VAA55", "VAA56", "VAA61", "VAA65", "VAA66",  "VAA73",
                               "VAA74", "VAA75", "VAA76", "VBM04", "BCE01A", "BCE01B"};
    return names;
}

// Attributes of the editor's record that are no columns of the patient: the row number, the
// visit and stay the editor was opened for, and the values the record script derives from
// columns (marital state name, member card number and balance).
const NameSet& DerivedFields() {
    static const NameSet names{"RECORDID", "VAC01", "VAE01", "ACK02", "VCB04", "VBU14"};
    return names;
}

const Currency kLargestPrestoredAmount = Currency::FromInt(1000000);

int32_t IntegerArg(const ProcCall& call, const char* name) {
    const Variant& v = call.Arg(name);
    return v.IsNull() ? 0 : v.AsInteger();
}

// The patient's values by column of VAA1: set by the document, by the rules of the store, or
// (for a column the record carries) null.
class PatientValues {
public:
    explicit PatientValues(Connection& db) : shape_(db.Select("SELECT * FROM VAA1 WHERE 1 = 0")) {
        values_.resize(shape_.columns.size());
    }
    const std::vector<ColumnInfo>& Columns() const { return shape_.columns; }
    int Find(std::string_view name) const { return shape_.FindColumn(name); }
    void Set(std::string_view name, Variant v) { values_.at(Find(name)) = std::move(v); }
    void SetAt(int column, Variant v) { values_.at(column) = std::move(v); }
    const std::optional<Variant>& Get(std::string_view name) const {
        return values_.at(Find(name));
    }
    const std::optional<Variant>& At(int column) const { return values_.at(column); }

private:
    ResultSet shape_;
    std::vector<std::optional<Variant>> values_;
};

void StorePatient(ProcCall& call) {
    Connection& db = call.Db();
    const int32_t state = IntegerArg(call, "State");
    if (state != 0) Refuse("保存病人信息的操作状态[" + std::to_string(state) + "]无效");

    std::vector<RecordRow> rows = ReadRecordRows(call.Arg("XML").AsText(), {"VAA", "VAA1"});
    if (rows.size() != 1)
        Refuse("病人信息XML中应有一条病人记录，实有" + std::to_string(rows.size()) + "条");

    PatientValues patient(db);
    std::optional<int64_t> document_id;
    for (const RecordField& field : rows[0]) {
        std::string key = AsciiUpper(field.name);
        int column = patient.Find(field.name);
        if (column < 0) {
            if (DerivedFields().count(key)) continue;
            Refuse("病人信息中的[" + field.name + "]不是病人资料的项目");
        }
        if (key == "VAA01") {
            Variant id = RecordFieldValue(patient.Columns()[column], field);
            if (!id.IsNull()) document_id = id.AsInt64();
        } else if (!KeptColumns().count(key)) {
            patient.SetAt(column, RecordFieldValue(patient.Columns()[column], field));
        }
    }

    int64_t id = call.Arg("Id").IsNull() ? 0 : call.Arg("Id").AsInt64();
    if (id > 0 && document_id && *document_id > 0 && *document_id != id)
        Refuse("病人ID[" + std::to_string(id) + "]与病人信息中的病人ID[" +
               std::to_string(*document_id) + "]不一致");
    if (id <= 0 && document_id && *document_id > 0) id = *document_id;

    const std::optional<Variant>& name = patient.Get("VAA05");
    if (!name || Trim(name->AsText()).empty()) Refuse("病人姓名不能为空");

    // Member card: the flag and the card number must agree, a card belongs to one patient,
    // and the pre-stored amount travels beside the record.
    const std::optional<Variant>& card_value = patient.Get("VAA02");
    std::string card = card_value ? std::string(Trim(card_value->AsText())) : std::string();
    patient.Set("VAA02", card.empty() ? Variant() : Variant(card));
    const bool vip = IntegerArg(call, "lVip") != 0;
    if (vip && card.empty()) Refuse("会员卡标志为1，但病人信息中没有VIP卡号");
    if (!vip && !card.empty()) Refuse("病人信息中有VIP卡号[" + card + "]，但会员卡标志为0");
    if (vip) {
        if (!db.Select("SELECT VAA01 FROM VAA1 WHERE VAA02 = :Card AND VAA01 <> :Id",
                       {{"Card", Variant(card)}, {"Id", Variant(id)}})
                 .rows.empty())
            throw Error("此VIP卡号已经存在，请检查！");
        Currency amount =
            call.Arg("lVBM04").IsNull() ? Currency() : call.Arg("lVBM04").AsCurrency();
        if (amount < Currency() || amount > kLargestPrestoredAmount)
            Refuse("预存金额[" + amount.Text() + "]超出有效范围(0～1000000)");
        patient.Set("VBM04", Variant(amount));
    }

    const Variant& employee = call.Arg("lBCE01");
    patient.Set("BCE01B", employee);
    const bool creating = id <= 0;
    if (creating) {
        id = NewKey(db, "VAA1", "VAA01");
        patient.Set("VAA03", Variant(NewOutpatientNumber(db)));
        patient.Set("VAA61", Variant(0));
        patient.Set("VAA75", db.Select("SELECT getdate() AS Now").rows[0][0]);
        patient.Set("BCE01A", employee);
    } else if (db.Select("SELECT VAA01 FROM VAA1 WHERE VAA01 = :Id", {{"Id", Variant(id)}})
                   .rows.empty()) {
        Refuse("病人ID[" + std::to_string(id) + "]不存在，可能已被合并或删除");
    }
    patient.Set("VAA01", Variant(id));

    // Column names come from the table itself; values travel only as parameters.
    std::string names, marks, assignments;
    NamedValues params;
    for (int c = 0; c < static_cast<int>(patient.Columns().size()); ++c) {
        const std::string& column = patient.Columns()[c].name;
        bool kept = KeptColumns().count(AsciiUpper(column)) > 0;
        if (!patient.At(c) && (kept || creating)) continue;
        std::string mark = "p";
        mark += std::to_string(c);
        params.emplace_back(mark, patient.At(c).value_or(Variant()));
        if (creating) {
            names += (names.empty() ? "" : ", ") + QuoteName(column);
            marks += (marks.empty() ? ":" : ", :") + mark;
        } else if (!SameText(column, "VAA01")) {
            assignments += (assignments.empty() ? "" : ", ") + QuoteName(column) + " = :" + mark;
        }
    }
    if (creating)
        db.Execute("INSERT INTO VAA1 (" + names + ") VALUES (" + marks + ")", params);
    else
        db.Execute("UPDATE VAA1 SET " + assignments + " WHERE VAA01 = :p" +
                       std::to_string(patient.Find("VAA01")),
                   params);
    call.SetOutput("Id", Variant(id));
}

}  // namespace

void RegisterPatientProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    registry.Add(
        ProcedureDef{"QMPatient_VAA1_Update",
                     {ProcParam::In("XML", T::WideMemo), ProcParam::Out("Id", T::Integer),
                      ProcParam::In("State", T::Integer), ProcParam::In("lVip", T::Integer),
                      ProcParam::In("lVBM04", T::Currency), ProcParam::In("lBCE01", T::Integer)},
                     StorePatient});
}

}  // namespace qm::host
