/*
 * Converts between the driver's untyped cells and typed values, and stores results in memory. A
 * RowReader's cells go through CellValue, one column at a time, and ResultSetSink collects the
 * typed rows into a ResultSet. SendResult replays a stored ResultSet to any other sink. It wraps
 * each row in a reader that turns the row's values back into cells with CellOf. ParseStoredDate
 * reads the stored text form of dates and checks digit positions directly before falling back to
 * the general parser.
 */
#include "platform/db/result_set.h"

#include <limits>

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// Reads exactly `count` decimal digits starting at `pos`, so "0123" gives 123. It answers false,
// leaving `out` untouched, when the span runs past the end or any character is not a digit.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

// Narrows to 32 bits when the value fits, so 5 becomes an Integer variant and only values such as
// 3000000000 stay Int64.
Variant IntegerVariant(int64_t v) {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(v));
    return Variant(v);
}

// The cell as the variant of its own kind, with no column type applied. CellValue uses it as the
// input to the general conversion. Blob bytes are copied out of the view into a ByteString. The
// final return is reached only for a kind outside the enum.
Variant RawValue(const Cell& cell) {
    switch (cell.kind) {
        case Cell::Null:
            return Variant();
        case Cell::Integer:
            return IntegerVariant(cell.integer);
        case Cell::Float:
            return Variant(cell.number);
        case Cell::Text:
            return Variant(cell.text);
        case Cell::Blob:
            return Variant(ByteString(cell.text.begin(), cell.text.end()));
        case Cell::Currency:
            return Variant(Currency::FromScaled(cell.integer));
        case Cell::Boolean:
            return Variant(cell.integer != 0);
        case Cell::DateTime:
            return Variant(DateTime(cell.number));
    }
    return Variant();
}

}  // namespace

// The fast path accepts only lengths 10, 19 or 23 with every separator and digit in place. For
// example, "0001-02-03 04:05:06" has length 19 and reads its date, then its time, and stops before
// milliseconds. Any other shape falls through to DateTime::Parse.
DateTime ParseStoredDate(std::string_view s) {
    DateParts p;
    bool fast = s.size() >= 10 && s[4] == '-' && s[7] == '-' && Digits(s, 0, 4, p.year) &&
                Digits(s, 5, 2, p.month) && Digits(s, 8, 2, p.day);
    if (fast && s.size() > 10) {
        fast = s.size() >= 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':' &&
               Digits(s, 11, 2, p.hour) && Digits(s, 14, 2, p.minute) && Digits(s, 17, 2, p.second);
        if (fast && s.size() > 19)
            fast = s.size() == 23 && s[19] == '.' && Digits(s, 20, 3, p.millisecond);
    }
    // IsValidDate checks the month and day. Hours, minutes and seconds are bounded here, so a
    // value like "25:00:00" is not built by FromParts.
    if (fast && DateTime::IsValidDate(p.year, p.month, p.day) && p.hour < 24 && p.minute < 60 &&
        p.second < 60)
        return DateTime::FromParts(p);
    return DateTime::Parse(s);
}

// Direct cases cover the usual pairs of column type and cell kind. Any other pair, such as text in
// an integer column or a float in a Boolean column, falls through to ConvertToFieldType on the raw
// value, which is where ConvertError comes from. A null cell is null for every type.
Variant CellValue(const Cell& cell, FieldType type) {
    if (cell.kind == Cell::Null) return Variant();
    switch (type) {
        case FieldType::String:
        case FieldType::Memo:
            if (cell.kind == Cell::Text) return Variant(cell.text);
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
        case FieldType::LargeInt:
            if (cell.kind == Cell::Integer) return IntegerVariant(cell.integer);
            break;
        case FieldType::Float:
            if (cell.kind == Cell::Float) return Variant(cell.number);
            if (cell.kind == Cell::Integer) return Variant(static_cast<double>(cell.integer));
            break;
        case FieldType::Currency:
            // An Integer cell goes through FromInt and not FromScaled, so it is not read as the
            // scaled form that a Currency cell carries.
            if (cell.kind == Cell::Integer) return Variant(Currency::FromInt(cell.integer));
            if (cell.kind == Cell::Float) return Variant(Currency::FromDouble(cell.number));
            break;
        case FieldType::Boolean:
            if (cell.kind == Cell::Integer) return Variant(cell.integer != 0);
            break;
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            if (cell.kind == Cell::Text) return Variant(ParseStoredDate(cell.text));
            // Numeric cells in date columns are taken as day numbers, the same unit Cell::DateTime
            // keeps in `number`.
            if (cell.kind == Cell::Float || cell.kind == Cell::Integer)
                return Variant(DateTime(
                    cell.kind == Cell::Float ? cell.number : static_cast<double>(cell.integer)));
            break;
        default:
            break;
    }
    return ConvertToFieldType(RawValue(cell), type);
}

// The reverse of CellValue. Text and bytes become views into `value`, so the cell is usable only
// while that variant lives. A null variant leaves the cell's default kind, Null.
Cell CellOf(const Variant& value) {
    Cell c;
    switch (value.Type()) {
        case VarType::Null:
            break;
        case VarType::Integer:
            c.kind = Cell::Integer;
            c.integer = value.Get<int32_t>();
            break;
        case VarType::Int64:
            c.kind = Cell::Integer;
            c.integer = value.Get<int64_t>();
            break;
        case VarType::Float:
            c.kind = Cell::Float;
            c.number = value.Get<double>();
            break;
        case VarType::Currency:
            c.kind = Cell::Currency;
            c.integer = value.Get<Currency>().Scaled();
            break;
        case VarType::Boolean:
            c.kind = Cell::Boolean;
            c.integer = value.Get<bool>();
            break;
        case VarType::Text:
            c.kind = Cell::Text;
            c.text = value.Get<std::string>();
            break;
        case VarType::DateTime:
            c.kind = Cell::DateTime;
            c.number = value.Get<DateTime>().Value();
            break;
        case VarType::Bytes: {
            const ByteString& b = value.Get<ByteString>();
            c.kind = Cell::Blob;
            // The bytes are reinterpreted as characters so that a blob travels in the same view
            // field that text uses.
            c.text = std::string_view(reinterpret_cast<const char*>(b.data()), b.size());
            break;
        }
    }
    return c;
}

int ResultSet::FindColumn(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameText(columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Replaces the columns and drops earlier rows, so a reused target holds only the latest result.
void ResultSetSink::Begin(const std::vector<ColumnInfo>& columns) {
    target_.columns = columns;
    target_.rows.clear();
}

// Each value takes its column's type as it is read. If a conversion throws, the row is not
// appended.
void ResultSetSink::Row(const RowReader& row) {
    std::vector<Variant> values;
    values.reserve(target_.columns.size());
    for (size_t i = 0; i < target_.columns.size(); ++i)
        values.push_back(CellValue(row.Get(static_cast<int>(i)), target_.columns[i].type));
    target_.rows.push_back(std::move(values));
}

namespace {

// Holds only a reference to the stored row, so it is valid for the duration of the Row call it is
// built for.
class VariantRowReader : public RowReader {
public:
    explicit VariantRowReader(const std::vector<Variant>& row) : row_(row) {}
    Cell Get(int column) const override { return CellOf(row_[column]); }

private:
    const std::vector<Variant>& row_;
};

}  // namespace

// A fresh reader is made for each row. If the sink's Row throws, End is not reached.
void SendResult(const ResultSet& result, RowSink& sink) {
    sink.Begin(result.columns);
    for (const auto& row : result.rows) sink.Row(VariantRowReader(row));
    sink.End();
}

}  // namespace qm
