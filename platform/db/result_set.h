#pragma once
// Rows produced by a statement: the columns they carry, a row reader the driver fills, the sink
// that receives them (a materialised result set, a memory table), and the result set itself.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/param_type.h"
#include "platform/text/variant.h"

namespace qm {

struct ColumnInfo {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;            // characters of a text column, 0 when unlimited
    std::string base_table;  // table and column the value comes from; empty for expressions
    std::string base_column;
    bool key = false;  // part of the base table's primary key
    bool ReadOnly() const { return base_column.empty(); }
};

// One value of a row as the driver holds it, before it takes the column's type.
struct Cell {
    enum Kind : uint8_t { Null, Integer, Float, Text, Blob, Currency, Boolean, DateTime };
    Kind kind = Null;
    int64_t integer = 0;    // Integer, Boolean (0/1), Currency (scaled by 10,000)
    double number = 0;      // Float, DateTime (day number)
    std::string_view text;  // Text, Blob (bytes)
};

// The current row of a running statement.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual Cell Get(int column) const = 0;
};

// Receives the first result of a batch: the columns once, then each row.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Begin(const std::vector<ColumnInfo>& columns) = 0;
    virtual void Row(const RowReader& row) = 0;
    virtual void End() {}
};

// The cell as a value of the column type. Raises ConvertError when it does not convert
// (a text in an integer column that is not a number).
Variant CellValue(const Cell& cell, FieldType type);
// A value as a cell (texts and bytes refer into the value).
Cell CellOf(const Variant& value);
// "YYYY-MM-DD[ HH:NN:SS[.ZZZ]]" read quickly; other forms go through DateTime::Parse.
DateTime ParseStoredDate(std::string_view text);

class ResultSet {
public:
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Variant>> rows;

    // Column index by name in any case; -1 when absent.
    int FindColumn(std::string_view name) const;
    bool Empty() const { return rows.empty(); }
};

// Materialises a result into a ResultSet.
class ResultSetSink : public RowSink {
public:
    explicit ResultSetSink(ResultSet& target) : target_(target) {}
    void Begin(const std::vector<ColumnInfo>& columns) override;
    void Row(const RowReader& row) override;

private:
    ResultSet& target_;
};

// Hands a materialised result to another sink.
void SendResult(const ResultSet& result, RowSink& sink);

}  // namespace qm
