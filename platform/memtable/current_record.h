#pragma once
// Values of a table's current record by field name, for windows that act on the focused row:
// 0 or an empty text when the table is closed or empty, or the field is missing or null.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memtable/memtable.h"

namespace qm {

inline bool HasRecords(const MemTable& table) { return table.Active() && !table.IsEmpty(); }

inline int32_t CurrentInteger(const MemTable& table, std::string_view field) {
    Field* f = table.FindField(field);
    return f && HasRecords(table) && !f->IsNull() ? f->AsInteger() : 0;
}

inline std::string CurrentText(const MemTable& table, std::string_view field) {
    Field* f = table.FindField(field);
    return f && HasRecords(table) ? f->AsString() : std::string();
}

}  // namespace qm
