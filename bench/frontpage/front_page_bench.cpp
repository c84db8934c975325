// The front page of a discharged stay with 20 other diagnoses and 10 operations. Opening it
// (the window made with its pages and lookup lists, the front page loaded, then closed) is
// measured against running the same scripts raw on the same database; storing its document
// through the store procedure against writing the same rows with plain inserts in one
// transaction.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/common/in_process_host.h"
#include "bench/common/ratio.h"
#include "frontpage/TfrmQMPatient_VAM1_Edit.h"
#include "frontpage/front_page_windows.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/format.h"
#include "platform/toolkit/scripted_platform.h"

namespace {

constexpr int kDiagnoses = 20;
constexpr int kOperations = 10;

// The demo database in memory with the module over it; message boxes are answered OK.
struct FrontPageHost : qm::bench::InProcessHost {
    FrontPageHost() : qm::bench::InProcessHost("frontpage", DemoDatabase()) {
        platform.SetMessageHandler([](const qm::ui::MessageBoxContent&) { return qm::ui::mr::Ok; });
        stay = Value("SELECT min(VAE01) FROM VAE1 WHERE VAE44 = 6 AND VAE26 IS NOT NULL");
        const std::string s = std::to_string(stay);
        db->Execute("DELETE FROM VAO1 WHERE VAA07 = " + s);
        db->Execute("DELETE FROM RAB1 WHERE VAA07 = " + s);
        for (int i = 0; i < kDiagnoses; ++i)
            db->Execute("INSERT INTO VAO1 (VAA07, ACF01, VAO10, VAO11, BAK01A, BAK02, BAK05, VAO30) "
                        "SELECT " + s + ", 3, 0, 3, BAK01, BAK02, BAK05, " + std::to_string(i) +
                        " FROM BAK1 WHERE BAK06 = 'D' ORDER BY BAK01 LIMIT 1 OFFSET " +
                        std::to_string(i * 7));
        for (int i = 0; i < kOperations; ++i)
            db->Execute("INSERT INTO RAB1 (VAA07, RAB03, BAK02, BAK05, RAB09) SELECT " + s +
                        ", (SELECT date(VAE11) FROM VAE1 WHERE VAE01 = " + s +
                        "), BAO02, BAO03, '全身麻醉' FROM BAO1 ORDER BY BAO01 LIMIT 1 OFFSET " +
                        std::to_string(i * 11));
    }
    static std::shared_ptr<qm::Connection> DemoDatabase() {
        auto db = std::make_shared<qm::Connection>("Database=:memory:");
        db->Open();
        qm::host::PrepareDatabase(*db, qm::host::DatabaseOptions{true});
        return db;
    }
    // Opens the window on the stay and runs `act` in it before it closes.
    void WithWindow(const std::function<void(qm::TfrmQMPatient_VAM1_Edit&)>& act) {
        platform.OnModalOnce("TfrmQMPatient_VAM1_Edit", [&](qm::ui::Form& f) {
            act(static_cast<qm::TfrmQMPatient_VAM1_Edit&>(f));
            f.SetModalResult(qm::ui::mr::Cancel);
        });
        qm::OpenFrontPage(static_cast<int32_t>(stay));
    }
    int64_t stay = 0;
};

void BM_OpenFrontPage(benchmark::State& state) {
    FrontPageHost host;
    int rows = 0;
    for (auto _ : state) {
        host.WithWindow([&](qm::TfrmQMPatient_VAM1_Edit& w) {
            rows = w.kbm_WDiagnos.RecordCount() + w.kbm_Oper.RecordCount();
        });
        if (rows != kDiagnoses + kOperations) state.SkipWithError("the front page was not loaded");
    }
}

// The statements the window runs while it opens, in its order: the lookup lists, the user's
// parameters, then the front page's tables. Answers the rows read.
size_t OpenScriptsRaw(qm::Connection& db, int64_t stay) {
    using qm::Variant;
    size_t rows = 0;
    auto run = [&](int script, const std::vector<Variant>& args) {
        qm::Query q(&db, false);
        q.SetSQL(qm::Format(*qm::host::ScriptText(db, script), args));
        q.Open();
        rows += static_cast<size_t>(q.RecordCount());
    };
    for (int list : {553, 592, 591, 593, 596, 39, 1339, 597, 630, 618, 1359, 1362, 8012, 8013,
                     806, 4197})
        run(list, {});
    run(2094, {Variant(1), Variant(500), Variant(501), Variant(1)});
    const Variant s(static_cast<int32_t>(stay));
    run(1366, {s});
    run(1364, {s});
    run(1360, {s});
    run(1361, {Variant(3), Variant(0), s});
    run(1361, {Variant(3), Variant(1), s});
    for (int script : {4195, 7999, 8001, 8002, 8003, 8004, 8005, 8008, 8025}) run(script, {s});
    return rows;
}

void BM_OpenFrontPageScriptsRaw(benchmark::State& state) {
    FrontPageHost host;
    const size_t expected = OpenScriptsRaw(*host.db, host.stay);
    for (auto _ : state) {
        const size_t rows = OpenScriptsRaw(*host.db, host.stay);
        if (rows != expected) state.SkipWithError("the scripts answered other rows");
        benchmark::DoNotOptimize(rows);
    }
}

constexpr const char* kStoreBatch =
    "Declare @VAE01 int,@VAA01 int \r\n"
    "Exec QMPatient_MedCase_INSERT :Xml,@VAA01 out,@VAE01 out,:EmpId,:EmpCode,:EmpName,:UpVAE26 "
    "\r\nSelect @VAE01 as DiagId,@VAA01 as PatId";

void BM_StoreFrontPage(benchmark::State& state) {
    FrontPageHost host;
    std::string xml;
    host.WithWindow([&](qm::TfrmQMPatient_VAM1_Edit& w) { xml = w.BuildDocument(true); });
    for (auto _ : state) {
        qm::Query q(host.db.get());
        q.SetSQL(kStoreBatch);
        q.ParamByName("Xml").SetValue(qm::Variant(xml));
        q.ParamByName("EmpId").SetValue(1);
        q.ParamByName("EmpCode").SetValue("0001");
        q.ParamByName("EmpName").SetValue("管理员");
        q.ParamByName("UpVAE26").SetValue(0);
        q.Open();
        if (q.FieldByName("DiagId").AsInt64() != host.stay) state.SkipWithError("not stored");
    }
}

// An update of every column of the row as it is stored, the statement and its values.
struct RowUpdate {
    std::string sql;
    qm::NamedValues values;
};
RowUpdate UpdateOfRow(qm::Connection& db, const std::string& table, const std::string& key,
                      const qm::Variant& id) {
    const qm::ResultSet row =
        db.Select("SELECT * FROM " + table + " WHERE " + key + " = :Id", {{"Id", id}});
    RowUpdate update{"UPDATE " + table + " SET ", {}};
    for (size_t c = 0; c < row.columns.size(); ++c) {
        const std::string& name = row.columns[c].name;
        if (name == key) continue;
        update.sql += (update.values.empty() ? "" : ", ") + name + " = :" + name;
        update.values.push_back({name, row.rows.at(0).at(c)});
    }
    update.sql += " WHERE " + key + " = :Id";
    update.values.push_back({"Id", id});
    return update;
}

// The same rows written directly: the patient, the stay and the front page updated column by
// column, the diagnoses and operations of the stay replaced, in one transaction.
void BM_StoreFrontPageRaw(benchmark::State& state) {
    FrontPageHost host;
    qm::Connection& db = *host.db;
    const qm::Variant s(static_cast<int32_t>(host.stay));
    const qm::Variant patient(
        static_cast<int32_t>(host.Value("SELECT VAA01 FROM VAE1 WHERE VAE01 = " + s.AsText())));
    const RowUpdate updates[] = {UpdateOfRow(db, "VAA1", "VAA01", patient),
                                 UpdateOfRow(db, "VAE1", "VAE01", s),
                                 UpdateOfRow(db, "VAM1", "VAE01", s)};
    const qm::ResultSet diagnoses = db.Select(
        "SELECT VAO11, BAK01A, BAK02, BAK05 FROM VAO1 WHERE VAA07 = :S ORDER BY VAO30", {{"S", s}});
    const qm::ResultSet operations = db.Select(
        "SELECT RAB03, BAK02, BAK05, RAB09 FROM RAB1 WHERE VAA07 = :S ORDER BY RAB01", {{"S", s}});
    for (auto _ : state) {
        db.BeginTrans();
        for (const RowUpdate& u : updates) db.Execute(u.sql, u.values);
        db.Execute("DELETE FROM VAO1 WHERE VAA07 = :S AND ACF01 = 3 AND VAO10 = 0", {{"S", s}});
        int order = 0;
        for (const auto& r : diagnoses.rows)
            db.Execute("INSERT INTO VAO1 (VAA07, ACF01, VAO10, VAO11, BAK01A, BAK02, BAK05, VAO30) "
                       "VALUES (:S, 3, 0, :C, :Id, :Code, :Name, :O)",
                       {{"S", s}, {"C", r[0]}, {"Id", r[1]}, {"Code", r[2]}, {"Name", r[3]},
                        {"O", qm::Variant(++order)}});
        db.Execute("DELETE FROM RAB1 WHERE VAA07 = :S", {{"S", s}});
        for (const auto& r : operations.rows)
            db.Execute("INSERT INTO RAB1 (VAA07, RAB03, BAK02, BAK05, RAB09) VALUES (:S, :D, "
                       ":Code, :Name, :A)",
                       {{"S", s}, {"D", r[0]}, {"Code", r[1]}, {"Name", r[2]}, {"A", r[3]}});
        db.CommitTrans();
    }
}

BENCHMARK(BM_OpenFrontPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenFrontPageScriptsRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFrontPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreFrontPageRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("frontpage_open", "BM_OpenFrontPage", "BM_OpenFrontPageScriptsRaw");
    qm::bench::RegisterRatio("frontpage_store", "BM_StoreFrontPage", "BM_StoreFrontPageRaw");
    return qm::bench::Main(argc, argv);
}
