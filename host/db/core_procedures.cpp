/*
 * Hands out new keys, sequence values and stored user parameters. Core_NewID keeps one counter per
 * table and column in Core_NewIDs, seeding it from the column's current largest value the first
 * time; Core_Sequences_NextVal steps a Core_Sequences row and checks it against the maximum in
 * Core_SequenceObjects. Other procedures call NextNewID and NextSequenceStep directly, and
 * RegisterCoreProcedures binds the three procedure names to their parameter lists and bodies.
 */
#include "host/db/core_procedures.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

// The column's largest value, when the names are a table and column of the schema. The names
// are pasted into the statement only after the schema has confirmed them.
int64_t CurrentMaximum(Connection& db, const std::string& table, const std::string& column) {
    // Matched without regard to case; the names as the schema spells them are what gets quoted,
    // not the caller's text.
    ResultSet found = db.Select(
        "SELECT m.name AS T, c.name AS C FROM sqlite_master m, pragma_table_info(m.name) c "
        "WHERE m.type = 'table' AND m.name = :T COLLATE NOCASE AND c.name = :C COLLATE NOCASE",
        {{"T", Variant(table)}, {"C", Variant(column)}});
    // An unknown table or column counts as empty, so its first key becomes 1.
    if (found.rows.empty()) return 0;
    std::string sql = "SELECT ifnull(max(" + QuoteName(found.rows[0][1].AsText()) +
                      "), 0) AS M FROM " + QuoteName(found.rows[0][0].AsText());
    return db.Select(sql).rows[0][0].AsInt64();
}

void NewID(ProcCall& call) {
    call.SetOutput("Value", Variant(NextNewID(call.Db(), call.Arg("ObjectName").AsText(),
                                              call.Arg("ColName").AsText())));
}

void SequenceNextValue(ProcCall& call) {
    call.SetOutput("Value", Variant(NextSequenceStep(call.Db(), call.Arg("ID").AsInt64())));
}

// Upserts on the five key columns: a second save for the same product, program, parameter number,
// user and privilege replaces name, value, description and time instead of adding a row.
void SaveUserParameter(ProcCall& call) {
    call.Db().Execute(
        "INSERT INTO Core_UserParameters (ProductID, ProgramID, ParamNo, UserID, Privilege, Name, "
        "Value, "
        "Description, ModifyTime) VALUES (:ProductID, :ProgramID, :ParamNo, :UserID, :Privilege, "
        ":Name, "
        ":Value, :Description, getdate()) "
        "ON CONFLICT (ProductID, ProgramID, ParamNo, UserID, Privilege) DO UPDATE SET Name = "
        "excluded.Name, "
        "Value = excluded.Value, Description = excluded.Description, ModifyTime = "
        "excluded.ModifyTime",
        {{"ProductID", call.Arg("ProductID")},
         {"ProgramID", call.Arg("ProgramID")},
         {"ParamNo", call.Arg("ParamNo")},
         {"UserID", call.Arg("UserID")},
         {"Privilege", call.Arg("Privilege")},
         {"Name", call.Arg("PName")},
         {"Value", call.Arg("PValue")},
         {"Description", call.Arg("PDescrip")}});
}

}  // namespace

int64_t NextNewID(Connection& db, const std::string& object, const std::string& column) {
    // Checked before any transaction starts, so an empty name writes nothing.
    if (object.empty() || column.empty()) throw Error("Core_NewID: 对象名称和列名称不能为空。");
    return InWriteTransaction(db, [&]() -> int64_t {
        NamedValues key{{"O", Variant(object)}, {"C", Variant(column)}};
        // An existing counter is stepped and read in one statement: a stored 41 is returned as 42.
        ResultSet r = db.Select(
            "UPDATE Core_NewIDs SET Value = Value + 1 WHERE ObjectName = :O AND ColName = :C "
            "RETURNING Value",
            key);
        if (!r.rows.empty()) return r.rows[0][0].AsInt64();
        // The first key of a column continues after the keys the table already holds.
        int64_t next = CurrentMaximum(db, object, column) + 1;
        db.Execute("INSERT INTO Core_NewIDs (ObjectName, ColName, Value) VALUES (:O, :C, :V)",
                   {{"O", Variant(object)}, {"C", Variant(column)}, {"V", Variant(next)}});
        return next;
    });
}

int64_t NextSequenceStep(Connection& db, int64_t id) {
    // The maximum comes from the sequence's object row; a null maximum, or no object row, leaves
    // the sequence unbounded.
    ResultSet r = db.Select(
        "UPDATE Core_Sequences SET Value = Value + 1 WHERE ID = :ID RETURNING Value, "
        "(SELECT MaxValue FROM Core_SequenceObjects o WHERE o.ID = Core_Sequences.ID)",
        {{"ID", Variant(id)}});
    if (r.rows.empty()) throw Error("序列[" + std::to_string(id) + "]不存在。");
    const int64_t value = r.rows[0][0].AsInt64();
    // For example, with a maximum of 999 a stepped value of 1000 is refused, while 999 itself is
    // still given out.
    if (!r.rows[0][1].IsNull() && value > r.rows[0][1].AsInt64()) {
        // Raising rolls the increment back: the sequence stays at its last value.
        ResultSet names =
            db.Select("SELECT ObjectName, ColName FROM Core_SequenceObjects WHERE ID = :ID",
                      {{"ID", Variant(id)}});
        // The object row exists here, since the maximum just read came from it.
        throw Error("序列[" + names.rows[0][0].AsText() + "." + names.rows[0][1].AsText() +
                    "]已达到最大值 " + r.rows[0][1].AsText() + "。");
    }
    return value;
}

void RegisterCoreProcedures(ProcedureRegistry& registry) {
    using T = ParamType;
    registry.Add(
        ProcedureDef{"Core_NewID",
                     {ProcParam::In("ObjectName", T::WideString),
                      ProcParam::In("ColName", T::WideString), ProcParam::Out("Value", T::Integer)},
                     NewID});
    registry.Add(
        ProcedureDef{"Core_Sequences_NextVal",
                     {ProcParam::In("ID", T::Integer), ProcParam::Out("Value", T::Integer)},
                     SequenceNextValue});
    // Privilege is the last parameter in call order even though it is part of the stored key.
    registry.Add(ProcedureDef{
        "SavedOneUserParameters",
        {ProcParam::In("ProductID", T::Integer), ProcParam::In("ProgramID", T::Integer),
         ProcParam::In("ParamNo", T::Integer), ProcParam::In("UserID", T::Integer),
         ProcParam::In("PName", T::WideString), ProcParam::In("PValue", T::WideString),
         ProcParam::In("PDescrip", T::WideString), ProcParam::In("Privilege", T::Integer)},
        SaveUserParameter});
}

}  // namespace qm::host
