#pragma once
// A typed column of a memory table as the windows see it: name, type, display properties, and the
// value of the current record. Field objects belong to their table and live until its structure
// is recreated (ClearFields, CopyStructure, LoadFromTable with structure).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text/currency.h"
#include "platform/text/datetime.h"
#include "platform/text/variant.h"

namespace qm {

class MemTable;

// The numbers are the dataset layer's type codes that the host reads through IQMField.
enum class FieldType : uint8_t {
    Unknown = 0,
    String = 1,
    SmallInt = 2,
    Integer = 3,
    Word = 4,
    Boolean = 5,
    Float = 6,
    Currency = 7,
    Date = 9,
    Time = 10,
    DateTime = 11,
    Bytes = 12,
    AutoInc = 14,
    Blob = 15,
    Memo = 16,
    LargeInt = 25,
};

// "String", "Integer", ... for messages and descriptions.
const char* FieldTypeName(FieldType type);

// Declaration of a field. Size counts characters for String fields (0: unlimited); other types
// ignore it. A required field must hold a value when a record is posted.
struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;
    bool required = false;
};

class Field {
public:
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    MemTable& DataSet() const { return *table_; }
    const std::string& Name() const { return def_.name; }
    FieldType Type() const { return def_.type; }
    int Size() const { return def_.size; }
    bool Required() const { return def_.required; }
    const FieldDef& Def() const { return def_; }
    int Index() const { return index_; }        // 0-based position in the table's field list
    int FieldNo() const { return index_ + 1; }  // 1-based, as the host counts

    bool ReadOnly() const { return read_only_; }
    void SetReadOnly(bool value) { read_only_ = value; }
    void SetRequired(bool value) { def_.required = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    // The caption shown for the field; the field name while none is set.
    const std::string& DisplayLabel() const { return label_.empty() ? def_.name : label_; }
    void SetDisplayLabel(std::string label) { label_ = std::move(label); }
    // Number pattern ("0.00", "0位", "￥,0.00;￥-,0.00") or date pattern ("yyyy-mm-dd") used by
    // DisplayText; empty gives the value's plain text form.
    const std::string& DisplayFormat() const { return display_format_; }
    void SetDisplayFormat(std::string format) { display_format_ = std::move(format); }

    // Value of the current record: the edit buffer while the table is in Edit or Insert state,
    // otherwise the stored record; null when there is no current record.
    bool IsNull() const;
    Variant Value() const;
    Variant AsVariant() const { return Value(); }
    // Conversions follow Variant's rules (null gives 0, "", false, the zero date); a value that
    // does not convert raises ConvertError.
    int32_t AsInteger() const;
    int64_t AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    // Text form: dates "YYYY-MM-DD", times "HH:NN:SS", date-times the date alone at midnight.
    std::string AsString() const;
    DateTime AsDateTime() const;
    // The text a grid or editor shows: DisplayFormat applied, else AsString; "" for null.
    std::string DisplayText() const;
    // The stored value of the current record, before the pending edit.
    Variant OldValue() const;

    // Writes into the current record. The table must be in Edit or Insert state and the field
    // writable (Error naming the field otherwise). The value is converted to the field's type
    // (ConvertError on failure); texts longer than Size are cut to Size characters. OnValidate
    // runs with the new value in place and may raise, which restores the previous value;
    // OnChange runs after the value is stored.
    void SetValue(const Variant& value);
    void SetAsInteger(int32_t value) { SetValue(Variant(value)); }
    void SetAsLargeInt(int64_t value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    void SetAsCurrency(Currency value) { SetValue(Variant(value)); }
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    void SetAsString(std::string_view value) { SetValue(Variant(value)); }
    void SetAsDateTime(DateTime value) { SetValue(Variant(value)); }
    void Clear() { SetValue(Variant()); }

    // Value of the record at a 0-based position of the table's current view (filter and order
    // applied) without moving the cursor, as grids and footers read. Out of range raises.
    Variant ValueAt(int record_index) const;
    std::string DisplayTextAt(int record_index) const;

    std::function<void(Field&)> OnValidate;
    std::function<void(Field&)> OnChange;

private:
    friend class MemTable;
    Field(MemTable* table, FieldDef def, int index)
        : table_(table), def_(std::move(def)), index_(index) {}

    MemTable* table_;
    FieldDef def_;
    int index_;
    bool read_only_ = false;
    bool visible_ = true;
    std::string label_;
    std::string display_format_;
};

}  // namespace qm
