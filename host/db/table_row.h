#pragma once
// One row of a table as a procedure builds it: the table's own columns (read from the table,
// so names never come from a caller), the values set so far, and the insert or update of
// exactly those columns with every value as a parameter.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace qm::host {

class TableRow {
public:
    // `table` is a name from code. Raises what the engine raises for an unknown table.
    TableRow(Connection& db, std::string table);

    const std::vector<ColumnInfo>& Columns() const { return shape_.columns; }
    // Column index by name in any case; -1 when the table has no such column.
    int Find(std::string_view column) const { return shape_.FindColumn(column); }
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

private:
    int Require(std::string_view column) const;

    std::string table_;
    ResultSet shape_;
    std::vector<std::optional<Variant>> values_;
};

}  // namespace qm::host
