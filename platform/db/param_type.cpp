/*
 * Maps parameter types to their display names, to value and field types, and to the server's type
 * names, and converts values into a parameter or field type. The conversions route through
 * ConvertToParamType, which turns a value into the kind of Variant the type stores. Field
 * conversions first map the field type to a parameter type and convert with that. Each switch
 * returns from every enumerator and keeps a fallback return after it for values outside the
 * enumeration.
 */
#include "platform/db/param_type.h"

#include <limits>

#include "platform/text/error.h"

namespace qm {

const char* ParamTypeName(ParamType type) {
    switch (type) {
        case ParamType::Unknown:
            return "Unknown";
        case ParamType::String:
            return "String";
        case ParamType::Memo:
            return "Memo";
        case ParamType::FmtMemo:
            return "FmtMemo";
        case ParamType::WideString:
            return "WideString";
        case ParamType::WideMemo:
            return "WideMemo";
        case ParamType::SmallInt:
            return "SmallInt";
        case ParamType::Integer:
            return "Integer";
        case ParamType::Word:
            return "Word";
        case ParamType::LargeInt:
            return "LargeInt";
        case ParamType::Float:
            return "Float";
        case ParamType::Currency:
            return "Currency";
        case ParamType::BCD:
            return "BCD";
        case ParamType::Date:
            return "Date";
        case ParamType::Time:
            return "Time";
        case ParamType::DateTime:
            return "DateTime";
        case ParamType::Boolean:
            return "Boolean";
        case ParamType::Bytes:
            return "Bytes";
        case ParamType::Blob:
            return "Blob";
    }
    // Reached only for a value outside the enumerators, which would otherwise fall off the end of
    // the function.
    return "Unknown";
}

// Null gives Unknown so that no type is fixed. Text maps to WideString, not String, because texts
// are held as wide strings. Bytes map to Blob rather than Bytes.
ParamType ParamTypeOf(VarType type) {
    switch (type) {
        case VarType::Null:
            return ParamType::Unknown;
        case VarType::Integer:
            return ParamType::Integer;
        case VarType::Int64:
            return ParamType::LargeInt;
        case VarType::Float:
            return ParamType::Float;
        case VarType::Currency:
            return ParamType::Currency;
        case VarType::Boolean:
            return ParamType::Boolean;
        case VarType::Text:
            return ParamType::WideString;
        case VarType::DateTime:
            return ParamType::DateTime;
        case VarType::Bytes:
            return ParamType::Blob;
    }
    return ParamType::Unknown;
}

namespace {

// Converts through AsInt64 and checks the inclusive range [min, max] before narrowing. For
// SmallInt, 40000 raises ConvertError, while 1200 comes back as a 32-bit integer Variant.
Variant IntegerValue(const Variant& value, int64_t min, int64_t max) {
    int64_t v = value.AsInt64();
    if (v < min || v > max)
        throw ConvertError("'" + std::to_string(v) + "' is not a valid integer value");
    // A value that fits in 32 bits is stored as int32_t, so SmallInt, Word and Integer parameters
    // all carry the same Variant kind.
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return Variant(static_cast<int32_t>(v));
    return Variant(v);
}

// Text is returned as it stands. Bytes are copied byte for byte into a string without any
// character conversion. Every other kind goes through AsText.
Variant TextValue(const Variant& value) {
    if (value.Type() == VarType::Text) return value;
    if (value.Type() == VarType::Bytes) {
        const ByteString& b = value.Get<ByteString>();
        return Variant(std::string(b.begin(), b.end()));
    }
    return Variant(value.AsText());
}

}  // namespace

Variant ConvertToParamType(const Variant& value, ParamType type) {
    // A null passes through every type unchanged, so an unset parameter binds as null whatever its
    // declared type.
    if (value.IsNull()) return value;
    switch (type) {
        // Unknown applies no conversion; the value is sent with its own Variant kind.
        case ParamType::Unknown:
            return value;
        case ParamType::String:
        case ParamType::Memo:
        case ParamType::FmtMemo:
        case ParamType::WideString:
        case ParamType::WideMemo:
            return TextValue(value);
        case ParamType::SmallInt:
            // SmallInt and Word get the 16-bit ranges, signed and unsigned. Word is therefore
            // range-checked here but travels as an ordinary int.
            return IntegerValue(value, -32768, 32767);
        case ParamType::Word:
            return IntegerValue(value, 0, 65535);
        case ParamType::Integer:
            return IntegerValue(value, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
        case ParamType::LargeInt:
            // LargeInt takes AsInt64 with no range check and always stays 64-bit. Integer types
            // narrow to 32 bits instead.
            return Variant(value.AsInt64());
        case ParamType::Float:
            return Variant(value.AsFloat());
        case ParamType::Currency:
        // BCD has no exact decimal kind of its own here, so it uses the currency kind, like
        // Currency.
        case ParamType::BCD:
            return Variant(value.AsCurrency());
        case ParamType::Date:
        case ParamType::Time:
        // Date and Time both become full date-times; dropping the time part or the date part is
        // left to the server.
        case ParamType::DateTime:
            return Variant(value.AsDateTime());
        case ParamType::Boolean:
            return Variant(value.AsBoolean());
        case ParamType::Bytes:
        case ParamType::Blob:
            return Variant(value.AsBytes());
    }
    return value;
}

// Both text fields become wide types: String maps to WideString and Memo to WideMemo. AutoInc maps
// to plain Integer, because a parameter does not carry the auto-increment property.
ParamType ParamTypeOfField(FieldType type) {
    switch (type) {
        case FieldType::Unknown:
            return ParamType::Unknown;
        case FieldType::String:
            return ParamType::WideString;
        case FieldType::SmallInt:
            return ParamType::SmallInt;
        case FieldType::Integer:
        case FieldType::AutoInc:
            return ParamType::Integer;
        case FieldType::Word:
            return ParamType::Word;
        case FieldType::Boolean:
            return ParamType::Boolean;
        case FieldType::Float:
            return ParamType::Float;
        case FieldType::Currency:
            return ParamType::Currency;
        case FieldType::Date:
            return ParamType::Date;
        case FieldType::Time:
            return ParamType::Time;
        case FieldType::DateTime:
            return ParamType::DateTime;
        case FieldType::Bytes:
            return ParamType::Bytes;
        case FieldType::Blob:
            return ParamType::Blob;
        case FieldType::Memo:
            return ParamType::WideMemo;
        case FieldType::LargeInt:
            return ParamType::LargeInt;
    }
    return ParamType::Unknown;
}

// The inverse mapping is not exact. Unknown, String and WideString all give String, and the three
// memo kinds all give Memo, so a round trip through ParamTypeOfField can change the type.
FieldType FieldTypeOfParam(ParamType type) {
    switch (type) {
        case ParamType::Unknown:
            return FieldType::String;
        case ParamType::String:
        case ParamType::WideString:
            return FieldType::String;
        case ParamType::Memo:
        case ParamType::FmtMemo:
        case ParamType::WideMemo:
            return FieldType::Memo;
        case ParamType::SmallInt:
            return FieldType::SmallInt;
        case ParamType::Integer:
            return FieldType::Integer;
        case ParamType::Word:
            return FieldType::Word;
        case ParamType::LargeInt:
            return FieldType::LargeInt;
        case ParamType::Float:
            return FieldType::Float;
        case ParamType::Currency:
        case ParamType::BCD:
            return FieldType::Currency;
        case ParamType::Date:
            return FieldType::Date;
        case ParamType::Time:
            return FieldType::Time;
        case ParamType::DateTime:
            return FieldType::DateTime;
        case ParamType::Boolean:
            return FieldType::Boolean;
        case ParamType::Bytes:
            return FieldType::Bytes;
        case ParamType::Blob:
            return FieldType::Blob;
    }
    return FieldType::String;
}

Variant ConvertToFieldType(const Variant& value, FieldType type) {
    // An Unknown field keeps the value as it is. Without this check the value would go through
    // ParamTypeOfField to ParamType::Unknown, which ConvertToParamType already leaves unconverted.
    if (type == FieldType::Unknown) return value;
    return ConvertToParamType(value, ParamTypeOfField(type));
}

// These strings fill conversion error messages, for example in ConvertArgument of procedure.cpp,
// so that an embedded error reads like the server's own message.
const char* ServerTypeName(ParamType type) {
    switch (type) {
        case ParamType::Unknown:
            return "sql_variant";
        case ParamType::String:
            return "varchar";
        case ParamType::Memo:
        case ParamType::FmtMemo:
            return "text";
        case ParamType::WideString:
            return "nvarchar";
        case ParamType::WideMemo:
            return "ntext";
        case ParamType::SmallInt:
            return "smallint";
        case ParamType::Integer:
            return "int";
        case ParamType::Word:
            // Word has no unsigned server counterpart and is named as int.
            return "int";
        case ParamType::LargeInt:
            return "bigint";
        case ParamType::Float:
            return "float";
        case ParamType::Currency:
            return "money";
        case ParamType::BCD:
            return "numeric";
        case ParamType::Date:
            return "date";
        case ParamType::Time:
            return "time";
        case ParamType::DateTime:
            return "datetime";
        case ParamType::Boolean:
            return "bit";
        case ParamType::Bytes:
            return "varbinary";
        case ParamType::Blob:
            return "image";
    }
    return "sql_variant";
}

const char* ServerTypeName(VarType type) {
    // Null gets its own name, "null", rather than the "sql_variant" that Unknown would give.
    return type == VarType::Null ? "null" : ServerTypeName(ParamTypeOf(type));
}

}  // namespace qm
