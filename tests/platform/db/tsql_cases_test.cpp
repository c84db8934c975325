// Runs the T-SQL case files of cases/: each file is a sequence of batches on one fresh
// in-memory database with the stand-in procedures, each batch with the rows, error, output
// parameters, procedure calls or open transactions it must produce.
//
//   === title                     starts a case; the lines up to the first ":::" are the batch,
//   <batch lines>                 joined with CR LF as the module's multi-line texts are
//   ::: params                    one per line: Name type value (type: int int64 float money
//   Name text abc                   text date bool null)
//   ::: rows                      opens the batch; header "Col[:Type] | Col", then the rows
//   ::: exec [n]                  executes it (and checks the rows affected)
//   ::: error                     expects a failure whose message contains the next line
//   ::: outputs                   "Name = value" of parameters after the run
//   ::: log                       "Proc | Args" of the procedure calls the batch made
//   ::: trancount n               open transactions after the batch
// Cells: NULL for null, '' for an empty text, * for any value. Lines starting with # outside a batch are notes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/strings.h"
#include "tests/platform/db/test_procedures.h"

namespace qm {
namespace {

struct TsqlCase {
    std::string title;
    int line = 0;
    std::vector<std::string> batch;
    std::vector<std::string> params;
    bool open = false;
    std::vector<std::string> rows;
    std::optional<int64_t> exec_rows;
    std::optional<std::string> error;
    std::vector<std::string> outputs;
    std::optional<std::vector<std::string>> log;
    std::optional<int> trancount;
};

std::vector<TsqlCase> ReadCases(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<TsqlCase> cases;
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (StartsWith(line, "=== ")) {
            cases.emplace_back();
            cases.back().title = line.substr(4);
            cases.back().line = number;
            section = "batch";
            continue;
        }
        if (cases.empty()) continue;
        TsqlCase& c = cases.back();
        if (StartsWith(line, "::: ")) {
            std::string rest = line.substr(4);
            size_t blank = rest.find(' ');
            section = rest.substr(0, blank);
            std::string arg = blank == std::string::npos ? "" : std::string(Trim(rest.substr(blank)));
            if (section == "rows") c.open = true;
            if (section == "exec" && !arg.empty()) c.exec_rows = std::stoll(arg);
            if (section == "trancount") c.trancount = std::stoi(arg);
            if (section == "log") c.log.emplace();
            if (section == "error") c.error = "";
            continue;
        }
        if (section == "batch") {
            c.batch.push_back(line);
            continue;
        }
        if (Trim(line).empty() || StartsWith(line, "#")) continue;
        if (section == "params") c.params.push_back(line);
        if (section == "rows") c.rows.push_back(line);
        if (section == "error") c.error = line;
        if (section == "outputs") c.outputs.push_back(line);
        if (section == "log") c.log->push_back(line);
    }
    for (TsqlCase& c : cases)
        while (!c.batch.empty() && Trim(c.batch.back()).empty()) c.batch.pop_back();
    return cases;
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    for (const std::string& part : SplitString(line, '|')) out.emplace_back(Trim(part));
    return out;
}

std::string CellText(const Variant& v) {
    if (v.IsNull()) return "NULL";
    std::string t = v.AsText();
    return t.empty() ? "''" : t;
}

const char* TypeName(FieldType t) {
    switch (t) {
        case FieldType::String: return "String";
        case FieldType::Memo: return "Memo";
        case FieldType::SmallInt: return "SmallInt";
        case FieldType::Integer: return "Integer";
        case FieldType::LargeInt: return "LargeInt";
        case FieldType::Float: return "Float";
        case FieldType::Currency: return "Currency";
        case FieldType::Date: return "Date";
        case FieldType::Time: return "Time";
        case FieldType::DateTime: return "DateTime";
        case FieldType::Boolean: return "Boolean";
        case FieldType::Blob: return "Blob";
        default: return "Other";
    }
}

Variant ParamValue(const std::string& type, const std::string& text) {
    if (type == "int") return Variant(static_cast<int32_t>(ParseInteger(text)));
    if (type == "int64") return Variant(ParseInteger(text));
    if (type == "float") return Variant(ParseFloat(text));
    if (type == "money") return Variant(Currency::Parse(text));
    if (type == "date") return Variant(DateTime::Parse(text));
    if (type == "bool") return Variant(text == "true");
    if (type == "text") return Variant(text);
    return Variant();
}

void RunCase(Connection& db, Query& q, const TsqlCase& c) {
    std::string text;
    for (const std::string& l : c.batch) text += l + "\r\n";
    q.SetSQL(text);
    int64_t last_seq = db.Select("SELECT ifnull(max(Seq), 0) AS S FROM ProcLog").rows[0][0].AsInt64();
    try {
        for (const std::string& p : c.params) {
            std::istringstream in(p);
            std::string name, type, value;
            in >> name >> type;
            std::getline(in, value);
            q.ParamByName(name).SetValue(ParamValue(type, std::string(Trim(value))));
        }
        if (c.open)
            q.Open();
        else
            q.ExecSQL();
        ASSERT_FALSE(c.error.has_value()) << "expected the error: " << *c.error;
    } catch (const Error& e) {
        ASSERT_TRUE(c.error.has_value()) << "unexpected error: " << e.Message();
        EXPECT_TRUE(Contains(e.Message(), *c.error)) << e.Message();
    }
    if (c.exec_rows) {
        EXPECT_EQ(q.RowsAffected(), *c.exec_rows);
    }
    if (c.open && !c.error) {
        ASSERT_FALSE(c.rows.empty()) << "a rows section needs its header";
        std::vector<std::string> header = Cells(c.rows[0]);
        ASSERT_EQ(q.FieldCount(), static_cast<int>(header.size()));
        for (int i = 0; i < q.FieldCount(); ++i) {
            std::vector<std::string> name_type = SplitString(header[i], ':');
            EXPECT_EQ(q.Column(i).name, name_type[0] == "''" ? "" : name_type[0]);
            if (name_type.size() > 1) {
                EXPECT_EQ(TypeName(q.Column(i).type), name_type[1]) << header[i];
            }
        }
        std::vector<std::string> got;
        for (q.First(); !q.Eof(); q.Next()) {
            std::string row;
            for (int i = 0; i < q.FieldCount(); ++i) row += (i ? " | " : "") + CellText(q.FieldValue(i));
            got.push_back(row);
        }
        std::vector<std::string> want;
        for (size_t i = 1; i < c.rows.size(); ++i) {
            std::vector<std::string> cells = Cells(c.rows[i]);
            std::vector<std::string> got_cells =
                i - 1 < got.size() ? Cells(got[i - 1]) : std::vector<std::string>();
            std::string row;
            for (size_t k = 0; k < cells.size(); ++k) {
                bool any = cells[k] == "*" && k < got_cells.size() && got_cells[k] != "NULL";
                row += (k ? " | " : "") + (any ? got_cells[k] : cells[k]);
            }
            want.push_back(row);
        }
        EXPECT_EQ(got, want);
    }
    for (const std::string& o : c.outputs) {
        size_t eq = o.find('=');
        std::string name(Trim(o.substr(0, eq))), value(Trim(o.substr(eq + 1)));
        EXPECT_EQ(CellText(q.ParamByName(name).Value()), value) << name;
    }
    if (c.log) {
        ResultSet log = db.Select("SELECT Proc, Args FROM ProcLog WHERE Seq > :S ORDER BY Seq",
                                  {{"S", Variant(last_seq)}});
        std::vector<std::string> got, want;
        for (const auto& r : log.rows) got.push_back(r[0].AsText() + " | " + r[1].AsText());
        for (const std::string& l : *c.log) {
            std::vector<std::string> cells = Cells(l);
            want.push_back(cells[0] + " | " + (cells.size() > 1 ? cells[1] : ""));
        }
        EXPECT_EQ(got, want);
    }
    if (c.trancount) {
        EXPECT_EQ(db.TranCount(), *c.trancount);
    }
}

class TsqlCases : public ::testing::TestWithParam<std::string> {};

TEST_P(TsqlCases, Run) {
    std::filesystem::path file = std::filesystem::path(QM_CASES_DIR) / GetParam();
    std::vector<TsqlCase> cases = ReadCases(file);
    ASSERT_FALSE(cases.empty()) << file;
    Connection db("Database=:memory:");
    db.SetProcedures(testing::TestProcedures());
    db.Open();
    testing::CreateTestTables(db);
    Query q(&db);
    for (const TsqlCase& c : cases) {
        SCOPED_TRACE(GetParam() + ":" + std::to_string(c.line) + " " + c.title);
        RunCase(db, q, c);
    }
}

std::vector<std::string> CaseFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QM_CASES_DIR))
        if (entry.path().extension() == ".case") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(Files, TsqlCases, ::testing::ValuesIn(CaseFiles()),
                         [](const auto& param_info) {
                             std::string n = param_info.param.substr(0, param_info.param.find('.'));
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

}  // namespace
}  // namespace qm
