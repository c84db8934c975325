#pragma once
// A statement object: text, parameter parsing (ParamCheck), parameters, open with a result set
// or execute with rows affected, the rows read column by column, and the edit or append of a
// row of a single-table result written back to its table by the row's key.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/result_set.h"

namespace qm {

enum class QueryState : uint8_t { Inactive, Browse, Edit, Insert };

class Query {
public:
    // The query runs on `connection` (not owned), which may be switched at any time, also while
    // the query holds rows: the rows stay, later statements go to the new connection.
    explicit Query(Connection* connection = nullptr, bool param_check = true);
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Connection* GetConnection() const { return connection_; }
    void SetConnection(Connection* connection) { connection_ = connection; }

    // Setting the text closes the query and, with ParamCheck, rebuilds the parameters from its
    // ":name" marks (values cleared).
    const std::string& SQL() const { return sql_; }
    void SetSQL(std::string text);
    bool ParamCheck() const { return param_check_; }
    void SetParamCheck(bool on);
    Params& Parameters() { return params_; }
    Param& ParamByName(std::string_view name) { return params_.ParamByName(name); }

    // Seconds; -1 (the default) uses the connection's CommandTimeout.
    int CommandTimeout() const { return command_timeout_; }
    void SetCommandTimeout(int seconds) { command_timeout_ = seconds; }
    // Execute without records: Open then refuses, as the statement is told to return none.
    bool NoRecords() const { return no_records_; }
    void SetNoRecords(bool on) { no_records_ = on; }

    // Runs the text and keeps its first result, positioned on the first row. Raises
    // Error "CommandText does not return a result set" when no statement returned rows.
    void Open();
    // Runs the text without keeping rows; answers the rows the batch wrote.
    int64_t ExecSQL();
    // Runs the text and streams its first result into `sink` without keeping it; answers
    // whether there was one.
    bool OpenInto(RowSink& sink);
    void Close();
    bool Active() const { return state_ != QueryState::Inactive; }
    int64_t RowsAffected() const { return rows_affected_; }

    // ---- Rows (the query must be active).
    // As the dataset layer moves: Next on the last row sets Eof and keeps that row current.
    bool Eof() const;
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return result_.rows.empty(); }
    void First();
    void Next();
    void Prior();
    void Last();
    int RecordCount() const { return static_cast<int>(result_.rows.size()); }
    int RecNo() const;  // 1-based, 0 without a current row

    int FieldCount() const { return static_cast<int>(result_.columns.size()); }
    const ColumnInfo& Column(int index) const { return result_.columns.at(index); }
    // Value of the current row (the edit buffer while editing); null without a current row.
    const Variant& FieldValue(int index) const;
    // Raises Error "Field 'X' not found" when the result has no such column (any case).
    const Variant& FieldByName(std::string_view name) const;
    const Variant* FindField(std::string_view name) const;
    const ResultSet& Result() const { return result_; }

    // ---- Writing rows back. The result must come from one table with a primary key whose
    // columns are all in it; expression columns are read-only.
    QueryState State() const { return state_; }
    void Edit();
    void Append();
    // Converted to the column's type; raises ConvertError (row unchanged) when it does not fit.
    void SetFieldValue(std::string_view name, const Variant& value);
    // Writes the pending row by its key. On failure the query stays in Edit or Insert state
    // with the row as typed, so nothing is lost. Error when the row has vanished.
    void Post();
    void Cancel();
    // Deletes the current row from its table; Error when it has vanished.
    void Delete();

private:
    struct Target {
        std::string table;
        std::vector<int> key_columns;
    };
    Connection& RequireConnection() const;
    void RequireActive() const;
    int ColumnIndex(std::string_view name) const;
    Target UpdateTarget() const;
    std::vector<Variant>& CurrentRow();

    Connection* connection_;
    std::string sql_;
    bool param_check_;
    Params params_;
    int command_timeout_ = -1;
    bool no_records_ = false;

    QueryState state_ = QueryState::Inactive;
    ResultSet result_;
    size_t cursor_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    int64_t rows_affected_ = 0;
    std::vector<Variant> buffer_;
    std::vector<bool> modified_;
};

// An identifier as a quoted name for statements built from schema names (never from input).
std::string QuoteName(std::string_view identifier);

}  // namespace qm
