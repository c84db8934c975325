// The embedded database's two hot paths, each against its physical limit in the same run:
//   load_100k   100,000 patient-like rows of 30 columns into a memory table, against a raw loop
//               that steps the same SQLite statement and copies every value into plain vectors;
//   tsql_batch  the module's "declare / exec / select" batch through the T-SQL front end,
//               against calling the same procedure directly.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/common/ratio.h"
#include "bench/common/raw_sqlite_rows.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/table_loader.h"

namespace {

constexpr int kRows = 100000;
constexpr const char* kSelect = "SELECT * FROM VAA1";

// 30 columns as a patient register holds them: keys and codes, names and texts, dates, money.
constexpr const char* kCreate =
    "CREATE TABLE VAA1 (VAA01 INTEGER PRIMARY KEY, VAA02 VARCHAR(20), VAA03 VARCHAR(20), "
    "VAA04 VARCHAR(20), VAA05 VARCHAR(32), VAA06 VARCHAR(10), VAA07 INT, VAA08 INT, VAA09 "
    "VARCHAR(8), "
    "VAA10 INT, VAA11 VARCHAR(4), VAA12 DATETIME, VAA13 VARCHAR(32), VAA14 VARCHAR(20), "
    "VAA15 VARCHAR(18), VAA16 VARCHAR(64), VAA17 VARCHAR(64), VAA18 VARCHAR(20), VAA19 "
    "VARCHAR(10), "
    "VAA20 INT, VAA21 INT, VAA22 VARCHAR(20), VAA23 DATETIME, VAA24 MONEY, VAA25 MONEY, VAA26 INT, "
    "VAA27 VARCHAR(40), VAA28 DATETIME, VAA29 FLOAT, VAA30 VARCHAR(10))";

std::string DatabasePath() {
    static const std::string path = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("qm_bench_db_" + std::to_string(getpid()) + ".db");
        std::filesystem::remove(p);
        qm::Connection db("Database=" + p.string());
        db.Open();
        db.Execute(kCreate);
        db.BeginTrans();
        qm::Query insert(&db, false);
        std::string sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kRows) +
            ") INSERT INTO VAA1 SELECT i, 'VIP' || i, 'C' || (i * 7), 'ZY' || printf('%08d', i), "
            "'病人' || i || '号', CASE i % 2 WHEN 0 THEN '男' ELSE '女' END, i % 97, i % 13, "
            "'汉族', i % 5, '岁', printf('19%02d-%02d-%02d 00:00:00', i % 100, 1 + i % 12, 1 + i % "
            "28), "
            "'某某单位第' || (i % 300) || '分部', '1390000' || (i % 10000), "
            "'11010119800101' || printf('%04d', i % 10000), '北京市朝阳区某某路' || i || '号', "
            "'北京市海淀区', '联系人' || (i % 50), '父子', i % 3, i % 7, 'D' || (i % 40), "
            "printf('2023-%02d-%02d 08:30:00', 1 + i % 12, 1 + i % 28), (i % 1000) * 1.25, "
            "(i % 50) * 10, i % 2, '备注' || (i % 17), '2024-01-01 12:00:00', i * 0.5, 'OK' "
            "FROM n";
        insert.SetSQL(sql);
        insert.ExecSQL();
        db.CommitTrans();
        return p.string();
    }();
    return path;
}

void BM_LoadIntoMemTable(benchmark::State& state) {
    qm::Connection db("Database=" + DatabasePath());
    db.Open();
    qm::Query q(&db, false);
    q.SetSQL(kSelect);
    for (auto _ : state) {
        qm::MemTable table("kbm_Patient");
        int rows = qm::LoadQueryIntoTable(q, table, qm::LoadMode::Recreate);
        if (rows != static_cast<size_t>(kRows)) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table.RecordCount());
    }
}

// Steps the same statement and copies every value, as cheaply as a copy can be: numbers into
// vectors, texts appended to one buffer per column with their end offsets.
void BM_RawSqliteLoop(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(DatabasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, kSelect, -1, &stmt, nullptr);
    for (auto _ : state) {
        const size_t rows = qm::bench::ReadRowsRaw(stmt);
        sqlite3_reset(stmt);
        if (rows != static_cast<size_t>(kRows)) state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

struct SequenceDatabase {
    SequenceDatabase() : db("Database=:memory:") {
        db.Open();
        qm::host::PrepareDatabase(db);
        db.Execute(
            "INSERT INTO Core_SequenceObjects (ID, ObjectName, ColName) VALUES (1, 'VBL1', "
            "'VBL02')");
        db.Execute("INSERT INTO Core_Sequences (ID, Value) VALUES (1, 0)");
    }
    qm::Connection db;
};

void BM_SequenceBatch(benchmark::State& state) {
    SequenceDatabase s;
    qm::Query q(&s.db);
    q.SetSQL(
        "declare @Value int\r\nExec Core_Sequences_NextVal :ID, @Value out\r\nselect @Value "
        "Value\r\n");
    q.ParamByName("ID").SetValue(1);
    for (auto _ : state) {
        q.Open();
        benchmark::DoNotOptimize(q.FieldByName("Value").AsInteger());
    }
}

void BM_SequenceDirectCall(benchmark::State& state) {
    SequenceDatabase s;
    std::vector<qm::ProcArgument> args{{"", qm::Variant(1)}, {"", qm::Variant(), false, true}};
    for (auto _ : state) {
        qm::ProcOutcome out = s.db.CallProcedure("Core_Sequences_NextVal", args);
        benchmark::DoNotOptimize(out.values[1].AsInteger());
    }
}

BENCHMARK(BM_LoadIntoMemTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SequenceBatch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SequenceDirectCall)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("load_100k", "BM_LoadIntoMemTable", "BM_RawSqliteLoop");
    qm::bench::RegisterRatio("tsql_batch", "BM_SequenceBatch", "BM_SequenceDirectCall");
    int status = qm::bench::Main(argc, argv);
    std::filesystem::remove(DatabasePath());
    return status;
}
