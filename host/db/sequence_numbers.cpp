#include "host/db/sequence_numbers.h"

namespace qm::host {
namespace {

int64_t CallForValue(Connection& db, const char* procedure, std::vector<ProcArgument> args) {
    args.push_back(ProcArgument{"", Variant(), false, true});
    ProcOutcome out = db.CallProcedure(procedure, args);
    return out.values.at(out.arg_params.back()).AsInt64();
}

}  // namespace

int64_t NextSequenceValue(Connection& db, const std::string& object, const std::string& column,
                          const std::function<int64_t()>& seed) {
    NamedValues names{{"O", Variant(object)}, {"C", Variant(column)}};
    ResultSet def = db.Select(
        "SELECT ID FROM Core_SequenceObjects WHERE ObjectName = :O AND ColName = :C", names);
    int64_t id = 0;
    if (def.rows.empty()) {
        id = CallForValue(
            db, "Core_NewID",
            {ProcArgument{"", Variant("Core_SequenceObjects")}, ProcArgument{"", Variant("ID")}});
        db.Execute(
            "INSERT INTO Core_SequenceObjects (ID, Code, ObjectName, ColName, Description, "
            "MinValue, MaxValue) "
            "VALUES (:ID, ' ', :O, :C, ' ', 1, 999999999)",
            {{"ID", Variant(id)}, {"O", Variant(object)}, {"C", Variant(column)}});
    } else {
        id = def.rows[0][0].AsInt64();
    }
    if (db.Select("SELECT ID FROM Core_Sequences WHERE ID = :ID", {{"ID", Variant(id)}})
            .rows.empty())
        db.Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (:ID, :V)",
                   {{"ID", Variant(id)}, {"V", Variant(seed())}});
    return CallForValue(db, "Core_Sequences_NextVal", {ProcArgument{"", Variant(id)}});
}

}  // namespace qm::host
