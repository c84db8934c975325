#pragma once
// Storage of one field's values for every physical record of a memory table: a typed vector
// plus a null bitmap. Texts and bytes live in one arena per column addressed by (offset, length),
// so a short Chinese name costs its bytes plus eight. Internal to the memory table.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/memtable/field.h"
#include "platform/text/variant.h"

namespace qm {

enum class Storage : uint8_t { Int32, Int64, Double, Bool, Text };

// How values of a field type are held: small integers in Int32, currency as its scaled Int64,
// dates and times as day numbers in Double, texts, memos and bytes in Text.
Storage StorageOf(FieldType type);

// The Variant a field of that type holds (Integer, Int64, Float, Currency, Boolean, Text,
// DateTime, Bytes). Converts value; raises ConvertError naming the field when it does not fit.
// Texts are cut to `size` characters when size > 0 (String fields only).
Variant ToFieldValue(const FieldDef& def, const Variant& value);

class Column {
public:
    explicit Column(FieldType type);

    FieldType Type() const { return type_; }
    Storage GetStorage() const { return storage_; }
    size_t Rows() const { return rows_; }

    bool IsNull(uint32_t row) const { return (nulls_[row >> 6] >> (row & 63)) & 1u; }
    int32_t Int32(uint32_t row) const { return i32_[row]; }
    int64_t Int64(uint32_t row) const { return i64_[row]; }
    double Double(uint32_t row) const { return f64_[row]; }
    bool Bool(uint32_t row) const { return b_[row] != 0; }
    std::string_view Text(uint32_t row) const {
        const TextRef& r = text_[row];
        return std::string_view(arena_.data() + r.offset, r.length);
    }

    // A new record whose value is null.
    void AppendNull();
    void Reserve(size_t rows);
    // Drops the records from `rows` on (used to undo an interrupted load).
    void Truncate(size_t rows);
    void Clear();

    // Writers of one cell; the value must already be of this column's storage.
    void SetNull(uint32_t row);
    void SetInt32(uint32_t row, int32_t value);
    void SetInt64(uint32_t row, int64_t value);
    void SetDouble(uint32_t row, double value);
    void SetBool(uint32_t row, bool value);
    void SetText(uint32_t row, std::string_view value);

    // The cell as the Variant its field holds (null when null).
    Variant Get(uint32_t row) const;
    // Stores a Variant already converted by ToFieldValue.
    void Set(uint32_t row, const Variant& field_value);

    size_t MemoryUsage() const;

private:
    struct TextRef {
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    void MarkNull(uint32_t row, bool null) {
        uint64_t bit = uint64_t{1} << (row & 63);
        if (null)
            nulls_[row >> 6] |= bit;
        else
            nulls_[row >> 6] &= ~bit;
    }
    void CompactArena();

    FieldType type_;
    Storage storage_;
    size_t rows_ = 0;
    std::vector<uint64_t> nulls_;
    std::vector<int32_t> i32_;
    std::vector<int64_t> i64_;
    std::vector<double> f64_;
    std::vector<uint8_t> b_;
    std::vector<TextRef> text_;
    std::string arena_;
    size_t arena_garbage_ = 0;  // bytes of replaced texts not yet reclaimed
};

}  // namespace qm
