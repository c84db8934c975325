#include "host/db/table_row.h"

#include <mutex>

#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {
namespace {

// A table's columns change only with the database's schema, whose version SQLite counts up on
// every change; shapes are kept by connection, database and that version, as reading the shape
// of a wide table costs more than the insert the procedure makes. A shape that were ever stale
// could only refuse a record (a field it lacks) or fail the statement (a column it has in
// excess), never write a value into another column.
constexpr size_t kMostShapes = 256;

std::vector<std::shared_ptr<const TableRow::Shape>> ShapesOf(
    Connection& db, const std::vector<std::string>& tables) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const TableRow::Shape>> shapes;
    const std::string version = db.Select("PRAGMA schema_version").rows.at(0).at(0).AsText();
    const std::string database = std::to_string(reinterpret_cast<uintptr_t>(&db)) + "\n" +
                                 db.ConnectionString() + "\n" + version + "\n";
    std::vector<std::shared_ptr<const TableRow::Shape>> out;
    for (const std::string& table : tables) {
        const std::string key = database + AsciiUpper(table);
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = shapes.find(key);
            if (found != shapes.end()) {
                out.push_back(found->second);
                continue;
            }
        }
        auto shape = std::make_shared<TableRow::Shape>();
        shape->columns = db.Select("SELECT * FROM " + QuoteName(table) + " WHERE 1 = 0").columns;
        for (size_t c = 0; c < shape->columns.size(); ++c)
            shape->index.emplace(AsciiUpper(shape->columns[c].name), static_cast<int>(c));
        std::lock_guard<std::mutex> lock(mutex);
        // Connections come and go; the shapes of those gone are dropped now and then.
        if (shapes.size() >= kMostShapes) shapes.clear();
        out.push_back(shapes.emplace(key, std::move(shape)).first->second);
    }
    return out;
}

}  // namespace

TableRow::TableRow(std::string table, std::shared_ptr<const Shape> shape)
    : table_(std::move(table)), shape_(std::move(shape)) {
    values_.resize(shape_->columns.size());
}

TableRow::TableRow(Connection& db, const std::string& table)
    : TableRow(table, ShapesOf(db, {table}).at(0)) {}

std::vector<TableRow> TableRow::OfTables(Connection& db, const std::vector<std::string>& tables) {
    std::vector<std::shared_ptr<const Shape>> shapes = ShapesOf(db, tables);
    std::vector<TableRow> rows;
    for (size_t i = 0; i < tables.size(); ++i) rows.push_back(TableRow(tables[i], shapes[i]));
    return rows;
}

int TableRow::Find(std::string_view column) const {
    auto found = shape_->index.find(AsciiUpper(column));
    return found == shape_->index.end() ? -1 : found->second;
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
    Params params;
    for (size_t c = 0; c < values_.size(); ++c) {
        if (!values_[c]) continue;
        std::string mark = "p" + std::to_string(c);
        names += (names.empty() ? "" : ", ") + QuoteName(shape_->columns[c].name);
        marks += (marks.empty() ? ":" : ", :") + mark;
        params.Add(std::move(mark)).SetValue(*values_[c]);
    }
    return db
        .Run("INSERT INTO " + QuoteName(table_) + " (" + names + ") VALUES (" + marks + ")",
             &params, nullptr)
        .rows_affected;
}

int64_t TableRow::Update(Connection& db, std::string_view key) const {
    int k = Require(key);
    if (!values_[k]) throw Error("更新表[" + table_ + "]时没有给出[" + std::string(key) + "]");
    std::string assignments;
    Params params;
    for (size_t c = 0; c < values_.size(); ++c) {
        if (!values_[c] || static_cast<int>(c) == k) continue;
        std::string mark = "p" + std::to_string(c);
        assignments +=
            (assignments.empty() ? "" : ", ") + QuoteName(shape_->columns[c].name) + " = :" + mark;
        params.Add(std::move(mark)).SetValue(*values_[c]);
    }
    if (assignments.empty()) return 0;
    params.Add("key").SetValue(*values_[k]);
    return db
        .Run("UPDATE " + QuoteName(table_) + " SET " + assignments + " WHERE " +
                 QuoteName(shape_->columns[k].name) + " = :key",
             &params, nullptr)
        .rows_affected;
}

}  // namespace qm::host
