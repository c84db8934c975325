#pragma once
// Types of statement parameters and procedure arguments, as the dataset layer distinguishes
// them (a parameter of the debug script is declared by this type), and the conversions of
// values into them.

#include <cstdint>

#include "platform/memtable/field.h"
#include "platform/text/variant.h"

namespace qm {

enum class ParamType : uint8_t {
    Unknown,
    String,
    Memo,
    FmtMemo,
    WideString,
    WideMemo,
    SmallInt,
    Integer,
    Word,
    LargeInt,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Boolean,
    Bytes,
    Blob,
};

const char* ParamTypeName(ParamType type);

// The type a parameter takes when a value is assigned to it (texts are wide strings).
ParamType ParamTypeOf(VarType type);

// The value converted to the type: integers stay integers (64-bit only for LargeInt), texts of
// every string kind become text, money and decimals currency, dates date-times. Null stays null;
// Unknown keeps the value. Raises ConvertError when the value does not convert.
Variant ConvertToParamType(const Variant& value, ParamType type);

// Column types of result sets are the memory table's field types.
ParamType ParamTypeOfField(FieldType type);
FieldType FieldTypeOfParam(ParamType type);

// The value converted for a column of the field type (as ConvertToParamType).
Variant ConvertToFieldType(const Variant& value, FieldType type);

// Names as the server's conversion messages spell them ("int", "nvarchar", "datetime").
const char* ServerTypeName(ParamType type);
const char* ServerTypeName(VarType type);

}  // namespace qm
