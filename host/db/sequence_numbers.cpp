/*
 * Keeps numbered sequences in two tables. Core_SequenceObjects defines a sequence per object and
 * column, with its bounds, and Core_Sequences holds its last value under the same ID.
 * NextSequenceValue first tries to step an existing value in one UPDATE. When no row is stepped,
 * it defines the sequence if needed, stores the seed and steps from there. SetSequenceValue
 * defines the sequence if needed and writes a chosen last value over whatever is stored.
 */
#include "host/db/sequence_numbers.h"

#include "host/db/core_procedures.h"
#include "platform/text/error.h"

namespace qm::host {

namespace {

// The id of the sequence of `object`.`column`, defined when missing.
int64_t DefinedSequence(Connection& db, const std::string& object, const std::string& column) {
    NamedValues names{{"O", Variant(object)}, {"C", Variant(column)}};
    ResultSet def = db.Select(
        "SELECT ID FROM Core_SequenceObjects WHERE ObjectName = :O AND ColName = :C", names);
    // An existing definition is reused, so calling this twice for the same object and column gives
    // the same id.
    if (!def.rows.empty()) return def.rows[0][0].AsInt64();
    // A new definition takes its id from Core_NewID and is bounded from 1 to 999999999.
    const int64_t id = NextNewID(db, "Core_SequenceObjects", "ID");
    db.Execute(
        "INSERT INTO Core_SequenceObjects (ID, Code, ObjectName, ColName, Description, "
        "MinValue, MaxValue) "
        "VALUES (:ID, ' ', :O, :C, ' ', 1, 999999999)",
        {{"ID", Variant(id)}, {"O", Variant(object)}, {"C", Variant(column)}});
    return id;
}

int64_t StepOrStart(Connection& db, const std::string& object, const std::string& column,
                    const std::function<int64_t()>& seed) {
    NamedValues names{{"O", Variant(object)}, {"C", Variant(column)}};
    // A defined and started sequence steps in one statement.
    ResultSet step = db.Select(
        "UPDATE Core_Sequences SET Value = Value + 1 WHERE ID = (SELECT ID FROM "
        "Core_SequenceObjects WHERE ObjectName = :O AND ColName = :C) RETURNING Value, "
        "(SELECT MaxValue FROM Core_SequenceObjects o WHERE o.ID = Core_Sequences.ID)",
        names);
    // No row means the sequence has no value yet, either because it is undefined or because it is
    // defined but never started.
    if (!step.rows.empty()) {
        const int64_t value = step.rows[0][0].AsInt64();
        // A null MaxValue sets no limit. Otherwise, with a maximum of 999999999, the step to
        // 1000000000 raises.
        if (step.rows[0][1].IsNull() || value <= step.rows[0][1].AsInt64()) return value;
        // Raising rolls the increment back: the sequence stays at its last value.
        throw Error("序列[" + object + "." + column + "]已达到最大值 " + step.rows[0][1].AsText() +
                    "。");
    }
    // The seed is called only on this path, once per sequence, and is stored as the starting value
    // before the first step is taken from that row.
    const int64_t id = DefinedSequence(db, object, column);
    db.Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (:ID, :V)",
               {{"ID", Variant(id)}, {"V", Variant(seed())}});
    return NextSequenceStep(db, id);
}

}  // namespace

int64_t NextSequenceValue(Connection& db, const std::string& object, const std::string& column,
                          const std::function<int64_t()>& seed) {
    return InWriteTransaction(db, [&] { return StepOrStart(db, object, column, seed); });
}

void SetSequenceValue(Connection& db, const std::string& object, const std::string& column,
                      int64_t last) {
    InWriteTransaction(db, [&] {
        const int64_t id = DefinedSequence(db, object, column);
        // The upsert covers both a sequence that was never started and one that already holds a
        // value.
        db.Execute(
            "INSERT INTO Core_Sequences (ID, Value) VALUES (:ID, :V) "
            "ON CONFLICT (ID) DO UPDATE SET Value = excluded.Value",
            {{"ID", Variant(id)}, {"V", Variant(last)}});
    });
}

}  // namespace qm::host
