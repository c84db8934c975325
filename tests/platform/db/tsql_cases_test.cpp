// Runs the T-SQL case files of cases/ (case files as tests/common/case_file.h reads them): each
// file is a sequence of batches on one fresh in-memory database with the stand-in procedures,
// each batch with the rows, error, output parameters, procedure calls or open transactions it
// must produce.
//
//   === title                     a case; its body is the batch, joined with CR LF as the
//   <batch lines>                 module's multi-line texts are
//   ::: params                    one per line: Name type value (type: int int64 float money
//   Name text abc                   text date bool null)
//   ::: rows                      opens the batch; header "Col[:Type] | Col", then the rows
//   ::: exec [n]                  executes it (and checks the rows affected)
//   ::: error                     expects a failure whose message contains the section's text
//   ::: outputs                   "Name = value" of parameters after the run
//   ::: log                       "Proc | Args" of the procedure calls the batch made
//   ::: trancount n               open transactions after the batch
// Cells: NULL for null, '' for an empty text, * for any value.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/memtable/field.h"
#include "platform/text/strings.h"
#include "tests/common/case_file.h"
#include "tests/platform/db/test_procedures.h"

namespace qm {
namespace {

const std::vector<std::string> kTsqlSections = {"params",  "rows", "exec",     "error",
                                                "outputs", "log",  "trancount"};

std::string CellText(const Variant& v) {
    if (v.IsNull()) return "NULL";
    std::string t = v.AsText();
    return t.empty() ? "''" : t;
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

void RunCase(Connection& db, Query& q, const testing::CaseFile& file, const testing::Case& c) {
    const testing::CaseSection* params = c.Find("params");
    const testing::CaseSection* rows = c.Find("rows");
    const testing::CaseSection* exec = c.Find("exec");
    const testing::CaseSection* error = c.Find("error");
    const testing::CaseSection* outputs = c.Find("outputs");
    const testing::CaseSection* log = c.Find("log");
    const testing::CaseSection* trancount = c.Find("trancount");
    const bool open = rows != nullptr;

    q.SetSQL(c.body.Text("\r\n") + "\r\n");
    int64_t last_seq =
        db.Select("SELECT ifnull(max(Seq), 0) AS S FROM ProcLog").rows[0][0].AsInt64();
    try {
        if (params) {
            for (const testing::CaseLine& p : params->lines) {
                std::istringstream in(p.text);
                std::string name, type, value;
                in >> name >> type;
                std::getline(in, value);
                q.ParamByName(name).SetValue(ParamValue(type, std::string(Trim(value))));
            }
        }
        if (open)
            q.Open();
        else
            q.ExecSQL();
        ASSERT_FALSE(error) << "expected the error: " << error->Text();
    } catch (const Error& e) {
        ASSERT_TRUE(error) << "unexpected error: " << e.Message();
        EXPECT_TRUE(Contains(e.Message(), error->Text())) << e.Message();
    }
    if (exec && !exec->argument.empty()) {
        EXPECT_EQ(q.RowsAffected(), std::stoll(exec->argument));
    }
    if (open && !error) {
        ASSERT_FALSE(rows->lines.empty()) << "a rows section needs its header";
        std::vector<std::string> header = file.Cells(rows->lines[0]);
        ASSERT_EQ(q.FieldCount(), static_cast<int>(header.size()));
        for (int i = 0; i < q.FieldCount(); ++i) {
            std::vector<std::string> name_type = SplitString(header[i], ':');
            EXPECT_EQ(q.Column(i).name, name_type[0] == "''" ? "" : name_type[0]);
            if (name_type.size() > 1) {
                EXPECT_EQ(FieldTypeName(q.Column(i).type), name_type[1]) << header[i];
            }
        }
        std::vector<std::vector<std::string>> got;
        for (q.First(); !q.Eof(); q.Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < q.FieldCount(); ++i) row.push_back(CellText(q.FieldValue(i)));
            got.push_back(row);
        }
        std::vector<std::vector<std::string>> want;
        for (size_t i = 1; i < rows->lines.size(); ++i) {
            std::vector<std::string> cells = file.Cells(rows->lines[i]);
            // "*" stands for any value that is not null.
            for (size_t k = 0; k < cells.size(); ++k)
                if (cells[k] == "*" && i - 1 < got.size() && k < got[i - 1].size() &&
                    got[i - 1][k] != "NULL")
                    cells[k] = got[i - 1][k];
            want.push_back(cells);
        }
        EXPECT_EQ(got, want);
    }
    if (outputs) {
        for (const testing::CaseLine& o : outputs->lines) {
            size_t eq = o.text.find('=');
            std::string name(Trim(o.text.substr(0, eq))), value(Trim(o.text.substr(eq + 1)));
            EXPECT_EQ(CellText(q.ParamByName(name).Value()), value) << name;
        }
    }
    if (log) {
        ResultSet calls = db.Select("SELECT Proc, Args FROM ProcLog WHERE Seq > :S ORDER BY Seq",
                                    {{"S", Variant(last_seq)}});
        std::vector<std::string> got, want;
        for (const auto& r : calls.rows) got.push_back(r[0].AsText() + " | " + r[1].AsText());
        for (const testing::CaseLine& l : log->lines) {
            std::vector<std::string> cells = file.Cells(l);
            want.push_back(cells[0] + " | " + (cells.size() > 1 ? cells[1] : ""));
        }
        EXPECT_EQ(got, want);
    }
    if (trancount) {
        EXPECT_EQ(db.TranCount(), std::stoi(trancount->argument));
    }
}

class TsqlCases : public ::testing::TestWithParam<std::string> {};

TEST_P(TsqlCases, Run) {
    const testing::CaseFile file =
        testing::CaseFile::Read(std::filesystem::path(QM_CASES_DIR) / GetParam(), kTsqlSections);
    ASSERT_FALSE(file.Cases().empty()) << file.Path();
    Connection db("Database=:memory:");
    db.SetProcedures(testing::TestProcedures());
    db.Open();
    testing::CreateTestTables(db);
    Query q(&db);
    for (const testing::Case& c : file.Cases()) {
        SCOPED_TRACE(file.Where(c.line) + " " + c.title);
        RunCase(db, q, file, c);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TsqlCases,
                         ::testing::ValuesIn(testing::CaseFileNames(QM_CASES_DIR, ".case")),
                         [](const auto& param_info) {
                             return testing::TestNameOf(param_info.param);
                         });

}  // namespace
}  // namespace qm
