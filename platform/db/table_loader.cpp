/*
 * Fills a MemTable from a stream of rows. Begin prepares the fields and opens a bulk load. Row
 * appends a record and stores each mapped column's cell. End commits the load. Abort, which the
 * destructor also runs, cancels the load, so a run that throws before End drops the rows it
 * appended. LoadQueryIntoTable streams a query's first result through a sink, and
 * CopyResultToTable replays a result that is already held.
 */
#include "platform/db/table_loader.h"

#include <span>

#include "platform/text/error.h"

namespace qm {

void TableSink::Begin(const std::vector<ColumnInfo>& columns) {
    // Any unfinished load is cancelled first, so a second Begin never commits half of an earlier
    // result.
    Abort();
    targets_.assign(columns.size(), -1);
    rows_ = 0;
    if (mode_ == LoadMode::Recreate) {
        table_.Close();
        table_.ClearFields();
        for (size_t i = 0; i < columns.size(); ++i) {
            const ColumnInfo& c = columns[i];
            // Unnamed and repeated columns get names a field can have.
            std::string name = c.name.empty() ? "Column" + std::to_string(i + 1) : c.name;
            // A name that is already taken gets a numbered suffix until it is free, so two columns
            // called "Id" become "Id" and "Id_1".
            for (int n = 1; table_.FindField(name); ++n) name = c.name + "_" + std::to_string(n);
            // Only String fields keep the column's size. An Unknown type becomes String so that
            // every column still gets a field.
            FieldDef def{name, c.type, c.type == FieldType::String ? c.size : 0, false};
            if (def.type == FieldType::Unknown) def.type = FieldType::String;
            // Expression columns, which have no base column, become read-only fields.
            table_.AddField(def).SetReadOnly(c.ReadOnly());
            targets_[i] = static_cast<int>(i);
        }
        table_.Open();
    } else {
        // Columns whose name matches no field keep -1 and are skipped in Row. The table is opened
        // only when it is closed, so existing rows stay.
        for (size_t i = 0; i < columns.size(); ++i)
            if (Field* f = table_.FindField(columns[i].name)) targets_[i] = f->Index();
        if (!table_.Active()) table_.Open();
    }
    // `loading_` marks that a bulk load is open, which End and Abort check before finishing it.
    table_.BeginBulkLoad();
    loading_ = true;
}

// The setter is chosen by cell kind and then refined by field type, so common cases avoid building
// a Variant. Text for a field that is neither text nor date goes through CellValue, which can
// throw.
void TableSink::Store(int field, const Cell& cell) {
    FieldType type = table_.GetField(field).Type();
    switch (cell.kind) {
        case Cell::Null:
            // The fresh record from AppendRow is left as it is.
            return;  // a new record starts with nulls
        case Cell::Integer:
            if (type == FieldType::Currency)
                return table_.SetCellCurrency(field, Currency::FromInt(cell.integer));
            if (type == FieldType::Boolean) return table_.SetCellBoolean(field, cell.integer != 0);
            return table_.SetCellInteger(field, cell.integer);
        case Cell::Float:
            if (type == FieldType::Currency)
                return table_.SetCellCurrency(field, Currency::FromDouble(cell.number));
            return table_.SetCellFloat(field, cell.number);
        case Cell::Text:
            if (type == FieldType::DateTime || type == FieldType::Date || type == FieldType::Time)
                return table_.SetCellDateTime(field, ParseStoredDate(cell.text));
            if (type == FieldType::String || type == FieldType::Memo)
                return table_.SetCellText(field, cell.text);
            return table_.SetCell(field, CellValue(cell, type));
        case Cell::Blob:
            return table_.SetCellBytes(
                field,
                std::span(reinterpret_cast<const uint8_t*>(cell.text.data()), cell.text.size()));
        case Cell::Currency:
            return table_.SetCellCurrency(field, Currency::FromScaled(cell.integer));
        case Cell::Boolean:
            return table_.SetCellBoolean(field, cell.integer != 0);
        case Cell::DateTime:
            return table_.SetCellDateTime(field, DateTime(cell.number));
    }
}

// With Recreate, a failing Store propagates and ends the load, and the destructor's Abort then
// removes the appended rows. With Append, each failing cell is caught on its own.
void TableSink::Row(const RowReader& row) {
    table_.AppendRow();
    for (size_t i = 0; i < targets_.size(); ++i) {
        int field = targets_[i];
        if (field < 0) continue;
        if (mode_ == LoadMode::Recreate) {
            Store(field, row.Get(static_cast<int>(i)));
            continue;
        }
        try {
            Store(field, row.Get(static_cast<int>(i)));
        } catch (const Error&) {
            // Appending by name keeps the row; a value that does not fit its field stays empty.
        }
    }
    ++rows_;
}

// `loading_` is cleared before EndBulkLoad, so if that call throws, the destructor's Abort does
// not also cancel.
void TableSink::End() {
    if (!loading_) return;
    loading_ = false;
    table_.EndBulkLoad();
}

void TableSink::Abort() {
    if (!loading_) return;
    loading_ = false;
    table_.CancelBulkLoad();
    // RowsLoaded answers 0 after a cancel.
    rows_ = 0;
}

int LoadQueryIntoTable(Query& query, MemTable& table, LoadMode mode) {
    TableSink sink(table, mode);
    // False means no statement returned rows. The sink's destructor runs Abort if OpenInto throws
    // partway through.
    if (!query.OpenInto(sink))
        throw Error("CommandText does not return a result set", "EDatabaseError");
    return sink.RowsLoaded();
}

int CopyResultToTable(const ResultSet& result, MemTable& table, LoadMode mode) {
    TableSink sink(table, mode);
    // Even an empty result sends its columns, so with Recreate the table still gets its fields.
    SendResult(result, sink);
    return sink.RowsLoaded();
}

}  // namespace qm
