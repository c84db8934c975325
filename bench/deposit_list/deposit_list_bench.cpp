// The deposit list's load as the cashier's 刷新 runs it: 100,000 entries of today by the
// cashier, through the window (script 917 with the day's conditions, the data module's load into
// kbm_Yj with the table events suspended, the row step with the receipt uses of the focused
// entry) and the list's view over it (footer count and sum, the first page of cell texts).
// Measured against a raw SQLite loop that steps the window's statement on the same database
// file and copies every value into plain vectors.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/common/in_process_host.h"
#include "bench/common/list_load.h"
#include "bench/common/ratio.h"
#include "deposit/TFrm_QMPatient_VBLYj.h"
#include "host/db/database.h"
#include "host/services/embedded_database.h"
#include "platform/db/connection.h"
#include "platform/db/tsql/batch.h"
#include "platform/toolkit/grid_view.h"
#include "platform/toolkit/scripted_platform.h"

namespace {


constexpr int kEntries = 100000;
constexpr int kPage = 50;

// 20,000 patients with a stay each and its account; five entries a stay, all collected today by
// the demo cashier (user 1): every tenth paid back with its refund entry, a few printed.
const char* const kFill[] = {
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
    "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABW01, VAA10, AAU01, ABJ01, VAA61, VAA75) "
    "SELECT 5000000 + i, printf('B%07d', i), printf('YJ%06d', i), "
    "substr('王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗', 1 + i % 20, 1) || "
    "substr('伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰', 1 + (i / 20) % 20, 1), "
    "1 + i % 2, 18 + i % 70, 'Y', '8', 0, '2024-01-01 08:00:00' FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
    "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, BCK01D, VBO01, VAE11) "
    "SELECT 5000000 + i, 5000000 + i, 0, 2, 1, (SELECT min(BCK01) FROM BCK1), 5000000 + i, "
    "'2024-01-01 09:00:00' FROM n",
    "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04) "
    "SELECT VAE01, VAA01, VAE01, VAE11, 2500, 120.5 * (VAE01 % 9) FROM VAE1 WHERE VAE01 > 5000000",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
    "INSERT INTO VBL1 (VBL01, VBL02, VBL03, VBL04, VBL05, VBL01A, VBL12, VBL13, VBL14, VBL15, "
    "VBL17, VBL18, VBL19, VAA01, VAA07, BCK01, BCE01, BCE02, BCE03, PARTS) "
    "SELECT 6000000 + i, strftime('%Y%m%d', 'now', 'localtime') || (900000 + i), "
    "printf('YJ%08d', i), 4, "
    "CASE WHEN i % 10 IN (0, 1) THEN 1 ELSE 0 END, "
    "CASE WHEN i % 10 = 1 THEN 6000000 + i - 1 ELSE 0 END, '预交款', "
    "CASE WHEN i % 10 = 0 THEN -500 ELSE 500 END, '现金', '01', i % 7 = 0, "
    "strftime('%Y-%m-%d', 'now', 'localtime') || ' ' || "
    "printf('%02d:%02d:%02d', 1 + i % 22, i % 60, (i / 60) % 60), "
    "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), "
    "5000001 + (i - 1) / 5, 5000001 + (i - 1) / 5, 1, 1, '0001', '管理员', 0 FROM n",
};

// The reference host over the bench's database file with the module made on it, in this
// process.
struct InProcessHost : qm::bench::InProcessHost {
    explicit InProcessHost(const std::string& database)
        : qm::bench::InProcessHost("deposit", qm::host::OpenHostDatabase(database)) {}

    // Opens the list as command 304 does.
    qm::TFrm_QMPatient_VBLYj& OpenList() {
        std::string text;
        int32_t result = 0;
        module->Extension().Execute(304, 0, text, result);
        for (qm::ui::Form* f : app.Forms())
            if (auto* list = dynamic_cast<qm::TFrm_QMPatient_VBLYj*>(f)) return *list;
        throw std::runtime_error("the deposit list did not open: " + module->LastError());
    }
};
struct Database {
    qm::bench::BenchDatabaseFile file{"qm_bench_deposit_list"};
    std::string list_sql;    // the statement the list opens with
    std::string engine_sql;  // the same as the engine runs it (Isnull( as ifnull()
};

const Database& Data() {
    static const Database data = [] {
        Database d;
        std::unique_ptr<qm::Connection> db = qm::host::OpenHostDatabase(d.file.path);
        db->BeginTrans();
        for (const char* sql : kFill) db->Execute(sql);
        db->CommitTrans();
        const std::string today = db->Select("SELECT date('now', 'localtime')").rows[0][0].AsText();
        d.list_sql = qm::host::ScriptText(*db, 917).value() + " and BCE01=1 and VBL18 between '" +
                     today + " 00:00:00' and '" + today + " 23:59:59' and Isnull(VAK01,0)=0 ";
        d.engine_sql = qm::tsql::ParseBatch(d.list_sql).statements.at(0).sql.text;
        return d;
    }();
    return data;
}

void BM_DepositListLoad(benchmark::State& state) {
    InProcessHost host(Data().file.path);
    qm::TFrm_QMPatient_VBLYj& list = host.OpenList();
    if (list.Statement() != Data().list_sql) {
        state.SkipWithError("the list runs another statement than the baseline");
        return;
    }
    qm::ui::GridTableView& view = *list.tv_Yj;
    for (auto _ : state) {
        list.Reload();
        std::string count = view.SummaryText(*view.FooterSummaries()[0]);
        std::string sum = view.SummaryText(*view.FooterSummaries()[1]);
        auto page = view.DescribeRows(0, kPage);
        if (list.kbm_Yj.RecordCount() != kEntries || page.empty() || list.CurrentId() == 0)
            state.SkipWithError("wrong rows");
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(page);
    }
    list.Close();
}

void BM_RawSqlite(benchmark::State& state) {
    qm::bench::RunRawSqlite(state, Data().file.path, Data().engine_sql, kEntries);
}

BENCHMARK(BM_DepositListLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("deposit_list_load_100000", "BM_DepositListLoad", "BM_RawSqlite");
    return qm::bench::Main(argc, argv);
}
