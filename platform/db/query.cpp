/*
 * Wraps a statement on a Connection as a dataset. The statement runs through Run with its ":name"
 * parameters, or with no parameters when param_check is off, and the first result set is held in
 * memory with a cursor. State moves between Inactive, Browse, Edit and Insert. Open makes the
 * dataset browsable, and Edit or Append fill a row buffer that Post writes back. Post and Delete
 * build UPDATE, INSERT or DELETE statements against the result's single base table, locating a row
 * by its primary key. Moving the cursor while editing posts the pending row first.
 */
#include "platform/db/query.h"

#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {
namespace {

// A static null so that FieldValue can return a reference even when there is no row.
const Variant kNull;

[[noreturn]] void DatasetError(const std::string& message) {
    throw Error(message, "EDatabaseError");
}

}  // namespace

std::string QuoteName(std::string_view identifier) {
    // Doubles each embedded quote, so a"b becomes "a""b".
    std::string quoted(1, '"');
    quoted += ReplaceAll(identifier, "\"", "\"\"");
    quoted += '"';
    return quoted;
}

Query::Query(Connection* connection, bool param_check)
    : connection_(connection), param_check_(param_check) {}

void Query::SetSQL(std::string text) {
    // Closing first drops any result or pending edit. Rebuilding the parameter list then discards
    // every value set earlier, so parameters must be set after SetSQL.
    Close();
    sql_ = std::move(text);
    if (param_check_)
        params_.Assign(ParseParamNames(sql_));
    else
        params_.Clear();
}

void Query::SetParamCheck(bool on) {
    param_check_ = on;
    SetSQL(std::move(sql_));
}

Connection& Query::RequireConnection() const {
    if (!connection_) DatasetError("Query: missing Connection");
    return *connection_;
}

void Query::RequireActive() const {
    if (state_ == QueryState::Inactive)
        DatasetError("Query: Cannot perform this operation on a closed dataset");
}

void Query::Open() {
    Close();
    // Both checks raise the same message. The second comes after Run, so the batch has already run
    // and its rows_affected is recorded by the time the error is raised.
    if (no_records_) DatasetError("CommandText does not return a result set");
    ResultSet result;
    ResultSetSink sink(result);
    BatchOutcome outcome =
        RequireConnection().Run(sql_, param_check_ ? &params_ : nullptr, &sink, command_timeout_);
    rows_affected_ = outcome.rows_affected;
    if (!outcome.had_result) DatasetError("CommandText does not return a result set");
    result_ = std::move(result);
    state_ = QueryState::Browse;
    cursor_ = 0;
    bof_ = true;
    // A result with no rows opens with Bof and Eof both true.
    eof_ = result_.rows.empty();
}

int64_t Query::ExecSQL() {
    Close();
    // No sink is passed, and the rows-affected count is kept as well as returned.
    rows_affected_ = RequireConnection()
                         .Run(sql_, param_check_ ? &params_ : nullptr, nullptr, command_timeout_)
                         .rows_affected;
    return rows_affected_;
}

bool Query::OpenInto(RowSink& sink) {
    // Rows stream straight into the caller's sink. The query stays Inactive, so the navigation and
    // field calls fail afterwards.
    Close();
    BatchOutcome outcome =
        RequireConnection().Run(sql_, param_check_ ? &params_ : nullptr, &sink, command_timeout_);
    rows_affected_ = outcome.rows_affected;
    return outcome.had_result;
}

void Query::Close() {
    state_ = QueryState::Inactive;
    result_ = ResultSet();
    buffer_.clear();
    modified_.clear();
    cursor_ = 0;
    bof_ = true;
    eof_ = true;
}

bool Query::Eof() const { return eof_; }

void Query::First() {
    RequireActive();
    // Navigating out of Edit or Insert posts the row first, so a failed Post raises and the cursor
    // does not move.
    if (state_ != QueryState::Browse) Post();
    cursor_ = 0;
    bof_ = true;
    eof_ = result_.rows.empty();
}

void Query::Next() {
    RequireActive();
    if (state_ != QueryState::Browse) Post();
    // With three rows, Next at cursor 2 only sets Eof; the cursor stays on the last row, so
    // FieldValue still reads that row.
    if (cursor_ + 1 < result_.rows.size()) {
        ++cursor_;
        bof_ = false;
    } else {
        eof_ = true;
    }
}

void Query::Prior() {
    RequireActive();
    if (state_ != QueryState::Browse) Post();
    // At cursor 0, Prior only sets Bof and stays on the first row.
    if (cursor_ > 0) {
        --cursor_;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Query::Last() {
    RequireActive();
    if (state_ != QueryState::Browse) Post();
    // Last sets Eof even on a non-empty result, which mirrors what Next does at the end.
    cursor_ = result_.rows.empty() ? 0 : result_.rows.size() - 1;
    bof_ = result_.rows.empty();
    eof_ = true;
}

int Query::RecNo() const {
    if (state_ == QueryState::Inactive || result_.rows.empty()) return 0;
    // The record number is 1-based; it is 0 when the query is closed or the result has no rows.
    return static_cast<int>(cursor_) + 1;
}

const Variant& Query::FieldValue(int index) const {
    if (index < 0 || index >= FieldCount()) DatasetError("Query: field index out of range");
    // While editing or inserting, reads come from the buffer, so values set but not yet posted are
    // visible.
    if (state_ == QueryState::Edit || state_ == QueryState::Insert) return buffer_[index];
    if (state_ == QueryState::Inactive || result_.rows.empty()) return kNull;
    return result_.rows[cursor_][index];
}

const Variant* Query::FindField(std::string_view name) const {
    int i = result_.FindColumn(name);
    // The index comes from FindColumn, so only a missing name returns null here.
    return i < 0 ? nullptr : &FieldValue(i);
}

int Query::ColumnIndex(std::string_view name) const {
    int i = result_.FindColumn(name);
    if (i < 0) DatasetError("Field '" + std::string(name) + "' not found");
    return i;
}

const Variant& Query::FieldByName(std::string_view name) const {
    return FieldValue(ColumnIndex(name));
}

std::vector<Variant>& Query::CurrentRow() {
    if (result_.rows.empty()) DatasetError("Query: no current record");
    return result_.rows[cursor_];
}

// ---- Writing rows back.

Query::Target Query::UpdateTarget() const {
    // Computed columns, which have an empty base_table, are skipped. Every other column must come
    // from one table, compared without regard to case.
    Target target;
    for (const ColumnInfo& c : result_.columns) {
        if (c.base_table.empty()) continue;
        if (target.table.empty())
            target.table = c.base_table;
        else if (!SameText(target.table, c.base_table))
            DatasetError("Query: the result comes from more than one table and cannot be updated");
    }
    if (target.table.empty())
        DatasetError("Query: the result has no column of a table and cannot be updated");
    std::vector<std::string> key = RequireConnection().PrimaryKey(target.table);
    if (key.empty())
        DatasetError("Table '" + target.table + "' has no primary key; its rows cannot be written");
    // key_columns holds result indexes in the order of the primary key. If a key column appears
    // twice in the result, the later index is kept.
    for (const std::string& k : key) {
        int found = -1;
        for (size_t i = 0; i < result_.columns.size(); ++i)
            if (SameText(result_.columns[i].base_table, target.table) &&
                SameText(result_.columns[i].base_column, k))
                found = static_cast<int>(i);
        if (found < 0)
            DatasetError("Key column '" + k + "' of table '" + target.table +
                         "' is not in the result; its rows cannot be written");
        target.key_columns.push_back(found);
    }
    return target;
}

void Query::Edit() {
    RequireActive();
    // Calling Edit while already editing or inserting does nothing, so the pending buffer
    // survives.
    if (state_ != QueryState::Browse) return;
    buffer_ = CurrentRow();
    modified_.assign(buffer_.size(), false);
    state_ = QueryState::Edit;
}

void Query::Append() {
    RequireActive();
    if (state_ != QueryState::Browse) Post();
    // A new row starts all null with nothing marked modified; only the fields set afterwards are
    // sent by Post.
    buffer_.assign(result_.columns.size(), Variant());
    modified_.assign(buffer_.size(), false);
    state_ = QueryState::Insert;
}

void Query::SetFieldValue(std::string_view name, const Variant& value) {
    if (state_ != QueryState::Edit && state_ != QueryState::Insert)
        DatasetError("Query: dataset not in edit or insert mode");
    int i = ColumnIndex(name);
    const ColumnInfo& c = result_.columns[i];
    if (c.ReadOnly()) DatasetError("Field '" + c.name + "' cannot be modified");
    // The value is stored already converted to the column's type, so a ConvertError surfaces here
    // and not at Post.
    buffer_[i] = ConvertToFieldType(value, c.type);
    modified_[i] = true;
}

void Query::Post() {
    if (state_ != QueryState::Edit && state_ != QueryState::Insert) return;
    // The target is resolved before any SQL is built, so a result that cannot be written fails
    // before anything reaches the database.
    Target target = UpdateTarget();
    Connection& db = RequireConnection();
    NamedValues values;
    std::string sql;
    if (state_ == QueryState::Edit) {
        std::string sets;
        for (size_t i = 0; i < buffer_.size(); ++i) {
            if (!modified_[i]) continue;
            // Parameter names come from column indexes, v for values and k for keys. For a change
            // to column 2 keyed by column 0: UPDATE "T" SET "c" = :v2 WHERE "id" IS :k0.
            std::string p = 'v' + std::to_string(i);
            sets +=
                (sets.empty() ? "" : ", ") + QuoteName(result_.columns[i].base_column) + " = :" + p;
            values.emplace_back(p, buffer_[i]);
        }
        // An edit that changed nothing leaves without running a statement and returns to Browse.
        if (sets.empty()) {
            state_ = QueryState::Browse;
            return;
        }
        std::string where;
        // The WHERE clause uses the row as it was read, so an edit that changes a key column still
        // finds the row by its old key.
        const std::vector<Variant>& old = result_.rows[cursor_];
        for (int k : target.key_columns) {
            std::string p = 'k' + std::to_string(k);
            where += (where.empty() ? "" : " AND ") + QuoteName(result_.columns[k].base_column) +
                     " IS :" + p;
            values.emplace_back(p, old[k]);
        }
        sql = "UPDATE " + QuoteName(target.table) + " SET " + sets + " WHERE " + where;
        // Zero rows updated raises an error before the buffer is cleared. The query stays in Edit,
        // and the caller can Cancel or Post again.
        if (db.Execute(sql, values) == 0)
            DatasetError(
                "Row cannot be located for updating. Some values may have been changed "
                "since it was last read.");
        result_.rows[cursor_] = buffer_;
    } else {
        std::string cols, marks;
        for (size_t i = 0; i < buffer_.size(); ++i) {
            if (!modified_[i]) continue;
            std::string p = 'v' + std::to_string(i);
            cols += (cols.empty() ? "" : ", ") + QuoteName(result_.columns[i].base_column);
            marks += (marks.empty() ? ":" : ", :") + p;
            values.emplace_back(p, buffer_[i]);
        }
        sql = "INSERT INTO " + QuoteName(target.table) +
              (cols.empty() ? " DEFAULT VALUES" : " (" + cols + ") VALUES (" + marks + ")");
        db.Execute(sql, values);
        // For a single integer-typed key left null, the key the database generated is read back
        // through LastInsertId, so the appended row shows its real id.
        if (target.key_columns.size() == 1) {
            int k = target.key_columns[0];
            FieldType t = result_.columns[k].type;
            if (buffer_[k].IsNull() && (t == FieldType::Integer || t == FieldType::LargeInt ||
                                        t == FieldType::SmallInt || t == FieldType::AutoInc))
                buffer_[k] = ConvertToFieldType(Variant(db.LastInsertId()), t);
        }
        // The inserted row is added at the end of the in-memory result and becomes the current
        // row, whatever order the result had.
        result_.rows.push_back(buffer_);
        cursor_ = result_.rows.size() - 1;
        bof_ = eof_ = false;
    }
    buffer_.clear();
    modified_.clear();
    state_ = QueryState::Browse;
}

void Query::Cancel() {
    // Outside Edit and Insert, Cancel does nothing.
    if (state_ != QueryState::Edit && state_ != QueryState::Insert) return;
    buffer_.clear();
    modified_.clear();
    state_ = QueryState::Browse;
}

void Query::Delete() {
    RequireActive();
    // Deleting a row that is still being inserted only discards the buffer, since nothing was
    // written yet.
    if (state_ == QueryState::Insert) {
        Cancel();
        return;
    }
    // A pending edit is dropped, not posted, before the stored row is deleted by its key.
    Cancel();
    Target target = UpdateTarget();
    const std::vector<Variant>& row = CurrentRow();
    NamedValues values;
    std::string where;
    for (int k : target.key_columns) {
        std::string p = 'k' + std::to_string(k);
        where += (where.empty() ? "" : " AND ") + QuoteName(result_.columns[k].base_column) +
                 " IS :" + p;
        values.emplace_back(p, row[k]);
    }
    if (RequireConnection().Execute("DELETE FROM " + QuoteName(target.table) + " WHERE " + where,
                                    values) == 0)
        DatasetError(
            "Row cannot be located for deletion. Some values may have been changed "
            "since it was last read.");
    result_.rows.erase(result_.rows.begin() + static_cast<ptrdiff_t>(cursor_));
    // After the last of three rows is deleted, cursor 2 becomes 1. When the result becomes empty
    // the cursor stays at 0 and Eof is set.
    if (cursor_ >= result_.rows.size() && cursor_ > 0) --cursor_;
    eof_ = result_.rows.empty();
}

}  // namespace qm
