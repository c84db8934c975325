#include "host/db/insurance_procedures.h"

#include "host/db/record_document.h"
#include "host/db/record_numbers.h"
#include "host/db/table_row.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

constexpr int kNotRegistered = 0;

void StoreInsuranceRegistration(ProcCall& call) {
    Connection& db = call.Db();
    const int64_t given = call.IntegerArg("IAR01");
    const std::vector<RecordRow> rows = ReadRecordRows(call.Arg("Xml").AsText(), {"IAR1"});
    if (rows.empty()) Refuse("医保登记信息为空");
    TableRow record(db, "IAR1");
    // A document names the fields it knows: the admission window sends the whole record, the
    // admission list only what its row shows; what it leaves out stays as stored. The memo is
    // the exchange's alone and is never kept.
    record.Set("Memo", Variant());
    for (const RecordField& field : rows.front()) {
        const int column = record.Find(field.name);
        if (column < 0) continue;  // RecordID and fields the table does not keep
        record.SetAt(column, RecordFieldValue(record.Columns()[column], field));
    }
    for (const char* visit : {"ACF01", "VAA01", "VAA07"}) {
        const std::optional<Variant>& v = record.Get(visit);
        if (!v || v->IsNull()) Refuse(std::string("医保登记信息缺少") + visit);
    }
    if (given > 0) {
        ResultSet stored = db.Select("SELECT ACF01, VAA01, VAA07 FROM IAR1 WHERE IAR01 = :R",
                                     {{"R", Variant(given)}});
        if (stored.rows.empty()) Refuse("医保登记记录[" + std::to_string(given) + "]不存在");
        const char* const visit[] = {"ACF01", "VAA01", "VAA07"};
        for (size_t i = 0; i < 3; ++i)
            if (stored.rows[0][i].AsInt64() != record.Get(visit[i])->AsInt64())
                Refuse("医保登记记录[" + std::to_string(given) + "]属于另一次就诊");
        const std::optional<Variant>& kept = record.Get("IAR32");
        if (kept && kept->IsNull()) record.Set("IAR32", Variant(kNotRegistered));
        record.Set("IAR01", Variant(given));
        record.Update(db, "IAR01");
        call.SetOutput("IAR01", Variant(given));
        return;
    }
    const std::optional<Variant>& state = record.Get("IAR32");
    if (!state || state->IsNull()) record.Set("IAR32", Variant(kNotRegistered));
    const int64_t id = NewKey(db, "IAR1", "IAR01");
    record.Set("IAR01", Variant(id));
    record.Insert(db);
    call.SetOutput("IAR01", Variant(id));
}

}  // namespace

void RegisterInsuranceProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    registry.Add(
        ProcedureDef{"Insure_IAR1_Save",
                     {ProcParam::Out("IAR01", T::Integer), ProcParam::In("Xml", T::WideMemo)},
                     StoreInsuranceRegistration});
}

}  // namespace qm::host
