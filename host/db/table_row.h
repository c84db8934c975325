#pragma once
// One row of a table as a procedure builds it: the table's own columns (read from the table,
// so names never come from a caller), the values set so far, and the insert or update of
// exactly those columns with every value as a parameter.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace qm::host {

class TableRow {
public:
    // `table` is a name from code. Raises Error for an unknown table.
    TableRow(Connection& db, const std::string& table);
    // Rows of several tables.
    static std::vector<TableRow> OfTables(Connection& db, const std::vector<std::string>& tables);

    const std::vector<ColumnInfo>& Columns() const { return shape_->columns; }
    // Column index by name in any case; -1 when the table has no such column.
    int Find(std::string_view column) const;
    bool IsSet(std::string_view column) const;
    const std::optional<Variant>& Get(std::string_view column) const;
    // Raises Error for a column the table does not have.
    void Set(std::string_view column, Variant value);
    void SetAt(int column, Variant value) { values_.at(column) = std::move(value); }
    // The column is left out of the statement (an update keeps what is stored).
    void Unset(std::string_view column);

    // INSERT of the columns set; UPDATE of the columns set other than `key`, for the row whose
    // `key` holds the value set for it. Answers the rows affected.
    int64_t Insert(Connection& db) const;
    int64_t Update(Connection& db, std::string_view key) const;

    // The table's columns, and their indexes by upper-case name.
    struct Shape {
        std::vector<ColumnInfo> columns;
        std::map<std::string, int, std::less<>> index;
    };

private:
    TableRow(std::string table, std::shared_ptr<const Shape> shape);
    int Require(std::string_view column) const;

    std::string table_;
    std::shared_ptr<const Shape> shape_;
    std::vector<std::optional<Variant>> values_;
};

}  // namespace qm::host
