#pragma once
// The ward table the tree-list and view tests build: id (BCK01), parent ward (BCK01A) and name
// (BCK03), positioned on its first row.

#include <tuple>
#include <vector>

#include "platform/memtable/memtable.h"

namespace qm::ui {

using WardRow = std::tuple<int, int, const char*>;  // id, parent, name

inline void FillWards(MemTable& table, const std::vector<WardRow>& wards) {
    table.AddField("BCK01", FieldType::Integer);
    table.AddField("BCK01A", FieldType::Integer);
    table.AddField("BCK03", FieldType::String, 20);
    table.CreateTable();
    for (auto [id, parent, name] : wards) {
        table.Append();
        table.FieldByName("BCK01").SetValue(Variant(id));
        table.FieldByName("BCK01A").SetValue(Variant(parent));
        table.FieldByName("BCK03").SetValue(Variant(name));
        table.Post();
    }
    table.First();
}

}  // namespace qm::ui
