#include "host/db/table_row.h"

#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {

TableRow::TableRow(Connection& db, std::string table)
    : table_(std::move(table)),
      shape_(db.Select("SELECT * FROM " + QuoteName(table_) + " WHERE 1 = 0")) {
    values_.resize(shape_.columns.size());
}

int TableRow::Require(std::string_view column) const {
    int i = Find(column);
    if (i < 0) throw Error("表[" + table_ + "]没有列[" + std::string(column) + "]");
    return i;
}

bool TableRow::IsSet(std::string_view column) const {
    int i = Find(column);
    return i >= 0 && values_[i].has_value();
}

const std::optional<Variant>& TableRow::Get(std::string_view column) const {
    return values_.at(Require(column));
}

void TableRow::Set(std::string_view column, Variant value) {
    values_.at(Require(column)) = std::move(value);
}

void TableRow::Unset(std::string_view column) { values_.at(Require(column)).reset(); }

int64_t TableRow::Insert(Connection& db) const {
    std::string names, marks;
    NamedValues params;
    for (size_t c = 0; c < values_.size(); ++c) {
        if (!values_[c]) continue;
        std::string mark = "p" + std::to_string(c);
        names += (names.empty() ? "" : ", ") + QuoteName(shape_.columns[c].name);
        marks += (marks.empty() ? ":" : ", :") + mark;
        params.emplace_back(mark, *values_[c]);
    }
    return db.Execute(
        "INSERT INTO " + QuoteName(table_) + " (" + names + ") VALUES (" + marks + ")", params);
}

int64_t TableRow::Update(Connection& db, std::string_view key) const {
    int k = Require(key);
    if (!values_[k]) throw Error("更新表[" + table_ + "]时没有给出[" + std::string(key) + "]");
    std::string assignments;
    NamedValues params{{"key", *values_[k]}};
    for (size_t c = 0; c < values_.size(); ++c) {
        if (!values_[c] || static_cast<int>(c) == k) continue;
        std::string mark = "p" + std::to_string(c);
        assignments +=
            (assignments.empty() ? "" : ", ") + QuoteName(shape_.columns[c].name) + " = :" + mark;
        params.emplace_back(mark, *values_[c]);
    }
    if (assignments.empty()) return 0;
    return db.Execute("UPDATE " + QuoteName(table_) + " SET " + assignments + " WHERE " +
                          QuoteName(shape_.columns[k].name) + " = :key",
                      params);
}

}  // namespace qm::host
