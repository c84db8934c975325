#pragma once
// Loading results into memory tables: with the result's structure (a field per column, read-only
// where the column is an expression) or appended to the table's own fields by column name.
// Rows stream from the statement into the table without an intermediate copy.

#include "platform/db/query.h"
#include "platform/db/result_set.h"
#include "platform/memtable/memtable.h"

namespace qm {

enum class LoadMode : uint8_t {
    Recreate,  // the table is closed, takes the result's fields and then its rows
    Append,    // rows appended to the open table; columns matched to fields by name (any case),
               // columns without a field skipped, a value that does not fit leaves its cell empty
};

// A RowSink that fills a memory table. If the run fails before End, Abort removes the rows it
// appended (with Recreate the table keeps the new fields and stays empty).
class TableSink : public RowSink {
public:
    TableSink(MemTable& table, LoadMode mode) : table_(table), mode_(mode) {}
    ~TableSink() override { Abort(); }

    void Begin(const std::vector<ColumnInfo>& columns) override;
    void Row(const RowReader& row) override;
    void End() override;
    void Abort();
    int RowsLoaded() const { return rows_; }

private:
    void Store(int field, const Cell& cell);

    MemTable& table_;
    LoadMode mode_;
    std::vector<int> targets_;  // field index per column, -1 when none
    bool loading_ = false;
    int rows_ = 0;
};

// Runs the query's text and loads its first result into the table; answers the rows loaded.
// Raises Error "CommandText does not return a result set" when there is none.
int LoadQueryIntoTable(Query& query, MemTable& table, LoadMode mode);

// Loads the rows an open query holds.
int CopyResultToTable(const ResultSet& result, MemTable& table, LoadMode mode);

}  // namespace qm
