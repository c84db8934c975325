/*
 * Reads and writes one field of a memory table's current record. Each value getter asks the
 * table's Impl for the current Variant and converts it, and SetValue hands the value to Impl for
 * storing. AsString uses TextOf. DisplayText uses DisplayOf, which applies the field's display
 * pattern to numbers and date-times and otherwise falls back to TextOf. OldValue and ValueAt read
 * the stored columns through the table's view of records.
 */
#include "platform/memtable/field.h"

#include <cstdio>

#include "platform/memtable/display_format.h"
#include "platform/memtable/memtable_impl.h"

namespace qm {

const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Unknown:
            return "Unknown";
        case FieldType::String:
            return "String";
        case FieldType::SmallInt:
            return "SmallInt";
        case FieldType::Integer:
            return "Integer";
        case FieldType::Word:
            return "Word";
        case FieldType::Boolean:
            return "Boolean";
        case FieldType::Float:
            return "Float";
        case FieldType::Currency:
            return "Currency";
        case FieldType::Date:
            return "Date";
        case FieldType::Time:
            return "Time";
        case FieldType::DateTime:
            return "DateTime";
        case FieldType::Bytes:
            return "Bytes";
        case FieldType::AutoInc:
            return "AutoInc";
        case FieldType::Blob:
            return "Blob";
        case FieldType::Memo:
            return "Memo";
        case FieldType::LargeInt:
            return "LargeInt";
    }
    // Reached only for a value outside the enumerators.
    return "Unknown";
}

namespace {

std::string TextOf(FieldType type, const Variant& v) {
    if (v.IsNull()) return {};
    switch (type) {
        case FieldType::Date:
            return v.AsDateTime().DateText();
        // Time shows a 24-hour hh:mm:ss with zero padding and no milliseconds.
        case FieldType::Time: {
            DateParts p = v.AsDateTime().Parts();
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
            return buf;
        }
        default:
            return v.AsText();
    }
}

std::string DisplayOf(const Field& f, const Variant& v) {
    if (v.IsNull()) return {};
    const std::string& format = f.DisplayFormat();
    // The pattern applies only to numeric and date-time types; other types ignore it and show
    // their plain text.
    if (!format.empty()) {
        switch (f.Type()) {
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::Word:
            case FieldType::AutoInc:
            case FieldType::LargeInt:
            case FieldType::Float:
            case FieldType::Currency:
                // Every numeric type, integers included, is formatted through its value as a
                // double.
                return FormatNumber(format, v.AsFloat());
            case FieldType::Date:
            case FieldType::Time:
            case FieldType::DateTime:
                return FormatDateTime(format, v.AsDateTime());
            default:
                break;
        }
    }
    return TextOf(f.Type(), v);
}

}  // namespace

bool Field::IsNull() const { return table_->impl_->CurrentIsNull(index_); }
Variant Field::Value() const { return table_->impl_->CurrentValue(index_); }
int32_t Field::AsInteger() const { return Value().AsInteger(); }
int64_t Field::AsLargeInt() const { return Value().AsInt64(); }
double Field::AsFloat() const { return Value().AsFloat(); }
Currency Field::AsCurrency() const { return Value().AsCurrency(); }
bool Field::AsBoolean() const { return Value().AsBoolean(); }
DateTime Field::AsDateTime() const { return Value().AsDateTime(); }
std::string Field::AsString() const { return TextOf(def_.type, Value()); }
std::string Field::DisplayText() const { return DisplayOf(*this, Value()); }

Variant Field::OldValue() const {
    const MemTable::Impl& impl = *table_->impl_;
    // The stored value is what the record held before any pending edit. On a closed table, while
    // inserting, or with no current record (cursor below 0), there is none, so null is returned.
    if (!table_->Active() || table_->State() == DataSetState::Insert || impl.cursor < 0)
        return Variant();
    return impl.columns[static_cast<size_t>(index_)].Get(
        impl.view[static_cast<size_t>(impl.cursor)]);
}

void Field::SetValue(const Variant& value) { table_->impl_->SetFieldValue(*this, value); }

Variant Field::ValueAt(int record_index) const {
    const MemTable::Impl& impl = *table_->impl_;
    uint32_t row = impl.ViewRow(record_index);
    // While editing, the current record's pending value lives in the edit buffer, so that record
    // is read from there; every other record, and every record in other states, comes from the
    // stored columns.
    if (table_->State() == DataSetState::Edit && record_index == impl.cursor)
        return impl.buffer[static_cast<size_t>(index_)];
    return impl.columns[static_cast<size_t>(index_)].Get(row);
}

std::string Field::DisplayTextAt(int record_index) const {
    return DisplayOf(*this, ValueAt(record_index));
}

}  // namespace qm
