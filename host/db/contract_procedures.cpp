/*
 * Registers QMPatient_BEC1_Delete, whose body refuses a category that still has sub-categories and
 * otherwise deletes the contract units (BAQ1 rows) filed under it.
 */
#include "host/db/contract_procedures.h"

#include <string>

#include "platform/db/connection.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

void DeleteCategoryUnits(ProcCall& call) {
    Connection& db = call.Db();
    const Variant category(call.IntegerArg("BEC01"));
    // A row whose parent column names itself is not taken for its own child; the first child in
    // BEC02 order is fetched only to name it in the refusal.
    ResultSet children = db.Select(
        "SELECT c.BEC03 FROM BEC1 p JOIN BEC1 c ON c.BEC01A = p.BEC01 AND c.BEC01 <> p.BEC01 "
        "WHERE p.BEC01 = :Id ORDER BY c.BEC02 LIMIT 1",
        {{"Id", category}});
    if (!children.rows.empty())
        throw Error("分类下还有下级分类[" + children.rows[0][0].AsText() + "]，不能删除。");
    db.Execute("DELETE FROM BAQ1 WHERE BEC01 = :Id", {{"Id", category}});
}

}  // namespace

void RegisterContractProcedures(ProcedureRegistry& registry) {
    registry.Add(ProcedureDef{"QMPatient_BEC1_Delete",
                              {ProcParam::In("BEC01", ParamType::Integer)},
                              DeleteCategoryUnits});
}

}  // namespace qm::host
