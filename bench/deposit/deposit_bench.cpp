// Storing one deposit, against its physical limit in the same run:
//   deposit_entry  a collection through the deposit bill's four-line batch (QMPatient_PrePay_Entry
//                  through the database layer: the stay, method and document checks, the key, the
//                  entry, the stay's account) against raw SQLite writing the same two rows (the
//                  entry with its key known, the account's new deposit total) with statements
//                  prepared once, in one transaction.
// Both run on the same demo database file, each on a connection of its own, without waiting
// for the disk (synchronous off on both): what is compared is the work of the layers.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench/common/list_load.h"
#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "host/db/host_procedures.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/datetime.h"

namespace {

constexpr int kStay = 1000001;
constexpr int kPatient = 1000001;

struct Database {
    qm::bench::BenchDatabaseFile file{"qm_bench_deposit"};
};

// The demo hospital with one more patient in hospital, whose stay takes the deposits.
const Database& Data() {
    static const Database data = [] {
        Database d;
        std::unique_ptr<qm::Connection> db =
            qm::host::OpenHostDatabase(d.file.path, qm::host::DatabaseOptions{true});
        db->Execute(
            "INSERT INTO VAA1 (VAA01, VAA04, VAA05, VAA75) VALUES (1000001, 'ZY1000001', '王小明', "
            "'2024-03-08 08:00:00')");
        db->Execute(
            "INSERT INTO VAE1 (VAE01, VAA01, VAE44, VBO01, VAE11) VALUES (1000001, 1000001, 2, "
            "1000001, '2024-03-08 09:00:00')");
        db->Execute(
            "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03) VALUES (1000001, 1000001, "
            "1000001, '2024-03-08 09:00:00', 0)");
        return d;
    }();
    return data;
}

void BM_DepositEntryProcedure(benchmark::State& state) {
    qm::Connection db("Database=" + Data().file.path);
    db.SetProcedures(qm::host::HostProcedures());
    db.Open();
    db.Execute("PRAGMA synchronous = OFF");
    qm::Query q(&db);
    q.SetSQL(
        "Declare @VBL01 int \r\n"
        "Exec QMPatient_PrePay_Entry @VBL01 out,:VBL02,:VBL03,:VBL04,:VBL05,:VAA01,:VAA07,\r\n"
        ":BCK01,:BAQ03,:BBO02,:VBL11,:VBL12,:VBL13,:VBL14,:VBL18,:VBL19,:BCE01,:BCE02,\r\n"
        ":BCE03,:FAA01 , :FAF01 , :VBU01\r\n"
        "Select @VBL01 as PriKey ");
    const qm::DateTime now = qm::DateTime::FromDateTime(2024, 3, 8, 10, 0, 0);
    static int serial = 900000000;  // Google Benchmark runs the function more than once
    for (auto _ : state) {
        q.ParamByName("VBL02").SetValue("20240308" + std::to_string(++serial));
        q.ParamByName("VBL03").SetValue("");
        q.ParamByName("VBL04").SetValue(4);
        q.ParamByName("VBL05").SetValue(0);
        q.ParamByName("VAA01").SetValue(kPatient);
        q.ParamByName("VAA07").SetValue(kStay);
        q.ParamByName("BCK01").SetValue(301);
        q.ParamByName("BAQ03").SetValue("");
        q.ParamByName("BBO02").SetValue("");
        q.ParamByName("VBL11").SetValue("");
        q.ParamByName("VBL12").SetValue("入院预交款");
        q.ParamByName("VBL13").SetValue(1500.5);
        q.ParamByName("VBL14").SetValue("现金");
        q.ParamByName("VBL18").SetValue(now);
        q.ParamByName("VBL19").SetValue(now);
        q.ParamByName("BCE01").SetValue(51);
        q.ParamByName("BCE02").SetValue("R001");
        q.ParamByName("BCE03").SetValue("陈静");
        q.ParamByName("FAA01").SetValue(0);
        q.ParamByName("FAF01").SetValue(0);
        q.ParamByName("VBU01").SetValue(0);
        q.Open();
        if (q.FieldByName("PriKey").AsInteger() <= 0) state.SkipWithError("no entry");
    }
}

// The same rows with raw SQLite: the entry (key and method kind known) and the account's new
// total, bound in order to statements prepared once, in one transaction.
void BM_DepositEntryRawSqlite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(Data().file.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* account = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(
        db,
        "INSERT INTO VBL1 (VBL01, VBL02, VBL03, VBL04, VBL05, VBL01A, VBL11, VBL12, VBL13, VBL14, "
        "VBL15, VBL17, VBL18, VBL19, VAA01, VAA07, BCK01, BAQ03, BBO02, BCE01, BCE02, BCE03, "
        "FAA01, "
        "FAF01, VBU01, VAK01, PARTS) VALUES (?, ?, NULL, 4, 0, 0, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
        -1, &insert, nullptr);
    sqlite3_prepare_v2(db, "UPDATE VBO1 SET VBO03 = ? WHERE VBO01 = ?", -1, &account, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);
    auto text = [](sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    };
    static int64_t id = 800000000;
    static int serial = 800000000;
    static double total = 0;
    for (auto _ : state) {
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_int64(insert, 1, ++id);
        text(insert, 2, "20240308" + std::to_string(++serial));
        text(insert, 3, "");
        text(insert, 4, "入院预交款");
        sqlite3_bind_double(insert, 5, 1500.5);
        text(insert, 6, "现金");
        text(insert, 7, "01");
        text(insert, 8, "2024-03-08 10:00:00");
        text(insert, 9, "2024-03-08 10:00:00");
        sqlite3_bind_int(insert, 10, kPatient);
        sqlite3_bind_int(insert, 11, kStay);
        sqlite3_bind_int(insert, 12, 301);
        text(insert, 13, "");
        text(insert, 14, "");
        sqlite3_bind_int(insert, 15, 51);
        text(insert, 16, "R001");
        text(insert, 17, "陈静");
        if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(insert);
        total += 1500.5;
        sqlite3_bind_double(account, 1, total);
        sqlite3_bind_int(account, 2, kStay);
        sqlite3_step(account);
        sqlite3_reset(account);
        if (sqlite3_step(commit) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt* s : {begin, insert, account, commit}) sqlite3_finalize(s);
    sqlite3_close(db);
}

BENCHMARK(BM_DepositEntryProcedure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DepositEntryRawSqlite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("deposit_entry", "BM_DepositEntryProcedure",
                             "BM_DepositEntryRawSqlite");
    return qm::bench::Main(argc, argv);
}
