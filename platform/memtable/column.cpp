/*
 * Holds one field's values for a memory table in the typed vector that StorageOf picks, with one
 * null bit per row and texts or bytes packed into a single arena string. ToFieldValue converts an
 * incoming Variant to the field's type and range; Set stores it in the matching vector, and Get
 * rebuilds the field's Variant from there. AppendNull grows the bitmap and the storage vector
 * together, so a row must be appended before it is set. Replaced or dropped texts stay in the
 * arena as counted garbage until SetText calls CompactArena.
 */
#include "platform/memtable/column.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {

// Types without a case here (String, Memo, Bytes, Blob, Unknown) fall to Text storage.
Storage StorageOf(FieldType type) {
    switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::AutoInc:
            return Storage::Int32;
        case FieldType::LargeInt:
        case FieldType::Currency:
            return Storage::Int64;
        case FieldType::Float:
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return Storage::Double;
        case FieldType::Boolean:
            return Storage::Bool;
        default:
            return Storage::Text;
    }
}

namespace {

// The bounds are inclusive, and every range passed fits int32, so the cast after the check cannot
// truncate.
int32_t CheckedRange(const FieldDef& def, int64_t v, int64_t lo, int64_t hi) {
    if (v < lo || v > hi)
        throw ConvertError(std::to_string(v) + " is not a valid value for field '" + def.name +
                           "'. The allowed range is " + std::to_string(lo) + " to " +
                           std::to_string(hi));
    return static_cast<int32_t>(v);
}

}  // namespace

Variant ToFieldValue(const FieldDef& def, const Variant& value) {
    // A null stays null for every field type, so it never raises a conversion error.
    if (value.IsNull()) return Variant();
    switch (def.type) {
        case FieldType::SmallInt:
            return Variant(CheckedRange(def, value.AsInt64(), -32768, 32767));
        case FieldType::Word:
            return Variant(CheckedRange(def, value.AsInt64(), 0, 65535));
        case FieldType::Integer:
        case FieldType::AutoInc:
            return Variant(CheckedRange(def, value.AsInt64(), std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()));
        case FieldType::LargeInt:
            return Variant(value.AsInt64());
        case FieldType::Float:
            return Variant(value.AsFloat());
        case FieldType::Currency:
            return Variant(value.AsCurrency());
        case FieldType::Boolean:
            return Variant(value.AsBoolean());
        case FieldType::DateTime:
            return Variant(value.AsDateTime());
        // Date keeps only the day part and Time only the time of day, so a date-time stored into a
        // Time field loses its day.
        case FieldType::Date:
            return Variant(value.AsDateTime().DateOnly());
        case FieldType::Time:
            return Variant(DateTime(value.AsDateTime().TimeOfDay()));
        case FieldType::Bytes:
        case FieldType::Blob:
            return Variant(value.AsBytes());
        case FieldType::String:
            return Variant(value.AsText());
        default:
            return Variant(value.AsText());
    }
}

Column::Column(FieldType type) : type_(type), storage_(StorageOf(type)) {}

// The bitmap needs one 64-bit word per 64 rows, rounded up: 100 rows reserve 2 words. Only this
// column's storage vector is reserved.
void Column::Reserve(size_t rows) {
    nulls_.reserve((rows + 63) / 64);
    switch (storage_) {
        case Storage::Int32:
            i32_.reserve(rows);
            break;
        case Storage::Int64:
            i64_.reserve(rows);
            break;
        case Storage::Double:
            f64_.reserve(rows);
            break;
        case Storage::Bool:
            b_.reserve(rows);
            break;
        case Storage::Text:
            text_.reserve(rows);
            break;
    }
}

void Column::AppendNull() {
    // A bitmap word is added when the new row starts one (rows 0, 64, 128), before MarkNull
    // indexes it; the zero pushed below is only a placeholder under the null bit.
    if ((rows_ & 63) == 0) nulls_.push_back(0);
    switch (storage_) {
        case Storage::Int32:
            i32_.push_back(0);
            break;
        case Storage::Int64:
            i64_.push_back(0);
            break;
        case Storage::Double:
            f64_.push_back(0.0);
            break;
        case Storage::Bool:
            b_.push_back(0);
            break;
        case Storage::Text:
            text_.push_back(TextRef{});
            break;
    }
    MarkNull(static_cast<uint32_t>(rows_), true);
    ++rows_;
}

void Column::Truncate(size_t rows) {
    // A count at or above Rows leaves the column unchanged. Dropped texts are only counted as
    // garbage; their bytes stay in the arena until a compaction.
    if (rows >= rows_) return;
    if (storage_ == Storage::Text) {
        for (size_t r = rows; r < rows_; ++r) arena_garbage_ += text_[r].length;
    }
    rows_ = rows;
    nulls_.resize((rows + 63) / 64);
    // Clears the bits of dropped rows in the last word: for 70 rows, 70 & 63 = 6, and the mask
    // 0x3F keeps rows 64 to 69.
    if (rows & 63) nulls_.back() &= (uint64_t{1} << (rows & 63)) - 1;
    i32_.resize(std::min(i32_.size(), rows));
    i64_.resize(std::min(i64_.size(), rows));
    f64_.resize(std::min(f64_.size(), rows));
    b_.resize(std::min(b_.size(), rows));
    text_.resize(std::min(text_.size(), rows));
}

void Column::Clear() {
    Column fresh(type_);
    *this = std::move(fresh);
}

// For text, the old bytes become garbage and the reference is emptied; other storages keep their
// old value under the null bit.
void Column::SetNull(uint32_t row) {
    if (storage_ == Storage::Text) {
        arena_garbage_ += text_[row].length;
        text_[row] = TextRef{};
    }
    MarkNull(row, true);
}

void Column::SetInt32(uint32_t row, int32_t value) {
    i32_[row] = value;
    MarkNull(row, false);
}

void Column::SetInt64(uint32_t row, int64_t value) {
    i64_[row] = value;
    MarkNull(row, false);
}

void Column::SetDouble(uint32_t row, double value) {
    f64_[row] = value;
    MarkNull(row, false);
}

void Column::SetBool(uint32_t row, bool value) {
    b_[row] = value ? 1 : 0;
    MarkNull(row, false);
}

void Column::SetText(uint32_t row, std::string_view value) {
    if (!value.empty() && value.data() >= arena_.data() &&
        value.data() < arena_.data() + arena_.size()) {
        // A text taken from this very arena would move under our feet when the arena grows.
        std::string copy(value);
        return SetText(row, copy);
    }
    TextRef& ref = text_[row];
    if (value.size() <= ref.length) {
        // Shrinking in place keeps edits of one record from growing the arena.
        if (!value.empty()) std::memcpy(arena_.data() + ref.offset, value.data(), value.size());
        // Only the freed tail is counted: a 10-byte text replaced by 4 bytes adds 6 to the
        // garbage.
        arena_garbage_ += ref.length - value.size();
        ref.length = static_cast<uint32_t>(value.size());
    } else {
        arena_garbage_ += ref.length;
        // Compacts only when garbage exceeds 64 KiB and is over half the arena. For example, 70000
        // bytes of garbage in a 120000-byte arena triggers it, but not in a 200000-byte arena.
        if (arena_garbage_ > (1u << 16) && arena_garbage_ * 2 > arena_.size()) CompactArena();
        // Offsets and lengths are 32-bit, so the arena may not grow past the uint32 maximum.
        if (arena_.size() + value.size() > std::numeric_limits<uint32_t>::max())
            throw Error("Text storage of the memory table is full");
        text_[row].offset = static_cast<uint32_t>(arena_.size());
        text_[row].length = static_cast<uint32_t>(value.size());
        arena_.append(value);
    }
    MarkNull(row, false);
}

// Copies each row's live bytes, in row order, into a fresh string and rewrites the row's offset;
// null texts have length 0 and take no room.
void Column::CompactArena() {
    std::string packed;
    packed.reserve(arena_.size() - arena_garbage_);
    for (size_t r = 0; r < rows_; ++r) {
        TextRef& ref = text_[r];
        uint32_t offset = static_cast<uint32_t>(packed.size());
        packed.append(arena_, ref.offset, ref.length);
        ref.offset = offset;
    }
    arena_ = std::move(packed);
    arena_garbage_ = 0;
}

// Switches on the field type rather than the storage, because several types share one storage but
// give back different Variants.
Variant Column::Get(uint32_t row) const {
    if (IsNull(row)) return Variant();
    switch (type_) {
        case FieldType::LargeInt:
            return Variant(i64_[row]);
        case FieldType::Currency:
            return Variant(Currency::FromScaled(i64_[row]));
        case FieldType::Float:
            return Variant(f64_[row]);
        case FieldType::Date:
        case FieldType::Time:
        case FieldType::DateTime:
            return Variant(DateTime(f64_[row]));
        case FieldType::Boolean:
            return Variant(b_[row] != 0);
        case FieldType::Bytes:
        case FieldType::Blob: {
            std::string_view t = Text(row);
            return Variant(ByteString(t.begin(), t.end()));
        }
        default:
            // Reached by SmallInt, Integer, Word and AutoInc in Int32 storage, and by String, Memo
            // and Unknown in Text storage.
            if (storage_ == Storage::Int32) return Variant(i32_[row]);
            return Variant(std::string(Text(row)));
    }
}

void Column::Set(uint32_t row, const Variant& v) {
    if (v.IsNull()) return SetNull(row);
    switch (storage_) {
        case Storage::Int32:
            return SetInt32(row, v.AsInteger());
        case Storage::Int64:
            // Currency goes in as its scaled integer, which Get turns back with FromScaled.
            return SetInt64(row,
                            type_ == FieldType::Currency ? v.AsCurrency().Scaled() : v.AsInt64());
        case Storage::Double:
            return SetDouble(row, v.AsFloat());
        case Storage::Bool:
            return SetBool(row, v.AsBoolean());
        case Storage::Text:
            if (v.Type() == VarType::Bytes) {
                const ByteString& b = v.Get<ByteString>();
                return SetText(row,
                               std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
            }
            if (v.Type() == VarType::Text) return SetText(row, v.Get<std::string>());
            return SetText(row, v.AsText());
    }
}

// Counts capacities, not sizes, so reserved room and uncompacted arena garbage are included.
size_t Column::MemoryUsage() const {
    return sizeof(*this) + nulls_.capacity() * sizeof(uint64_t) +
           i32_.capacity() * sizeof(int32_t) + i64_.capacity() * sizeof(int64_t) +
           f64_.capacity() * sizeof(double) + b_.capacity() + text_.capacity() * sizeof(TextRef) +
           arena_.capacity();
}

}  // namespace qm
