#pragma once
// A small admission list shared by the memory-table tests: six stays with the columns the
// windows filter and search on, and nulls in the places that trip comparisons.

#include <string>
#include <vector>

#include "platform/memtable/memtable.h"

namespace qm::testing {

// The patient id (VAA01) of the current row.
inline int Id(const MemTable& t) { return t.FieldByName("VAA01").AsInteger(); }

// VAA01 id | VAA04 inpatient no | VAA05 name | ABBRP | ABBRW | VAE44 status | BCK01C ward |
// VBL13 money | VAA12 birth date | VAE91 height | VIP
inline void FillPatients(MemTable& t) {
    t.AddField("VAA01", FieldType::Integer);
    t.AddField("VAA04", FieldType::String, 20);
    t.AddField("VAA05", FieldType::String, 64);
    t.AddField("ABBRP", FieldType::String, 10);
    t.AddField("ABBRW", FieldType::String, 10);
    t.AddField("VAE44", FieldType::Integer);
    t.AddField("BCK01C", FieldType::Integer);
    t.AddField("VBL13", FieldType::Currency);
    t.AddField("VAA12", FieldType::Date);
    t.AddField("VAE91", FieldType::Float);
    t.AddField("VIP", FieldType::Boolean);
    t.Open();
    const Variant n;
    const std::vector<std::vector<Variant>> rows = {
        {1, "A12001", "张三", "ZS", "XD", 0, 5, Currency::Parse("100.5"),
         DateTime::FromDate(1980, 5, 1), 170.5, true},
        {2, "B00034", "李四12", "LS", "SL", 1, 7, Currency(), DateTime::FromDate(1990, 1, 1), n,
         false},
        {3, "c12", "王五", "WW", "GG", 4, 5, Currency::Parse("12.3456"), n, 160.0, n},
        {4, "D77", "O'Neil", "ON", "ON12", 0, n, n, DateTime::FromDate(2001, 12, 31), 180.25, true},
        {5, "E5", "赵六", "zl", "FU", 2, 8, Currency::FromInt(-5), DateTime::FromDate(1975, 7, 15),
         175.0, false},
        {6, n, "钱七", "QQ", "DS", n, 5, Currency::FromInt(1), DateTime::FromDate(2020, 2, 29), n,
         n},
    };
    t.BeginBulkLoad(rows.size());
    for (const auto& row : rows) {
        t.AppendRow();
        for (size_t c = 0; c < row.size(); ++c) t.SetCell(static_cast<int>(c), row[c]);
    }
    t.EndBulkLoad();
}

// VAA01 of every record in view order, read without moving the cursor.
inline std::vector<int> Ids(const MemTable& t) {
    std::vector<int> ids;
    const Field& id = t.FieldByName("VAA01");
    for (int i = 0; i < t.RecordCount(); ++i) ids.push_back(id.ValueAt(i).AsInteger());
    return ids;
}

}  // namespace qm::testing
