// The admission list's load, as the list runs it without a chosen ward: script 642 with the
// WHERE of the 确认登记 page, its rows into the memory table and the grid view over it with the
// list's lookups, the footer count and the first page of cell texts. Measured against a raw
// SQLite loop that steps the same statement and copies every value into plain vectors.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/list_load.h"
#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/grid_view.h"

namespace {

// Must equal the number of rows the recursive fills generate, since each generated status passes
// kRegisteredPage: the status is i % 7 with 5 mapped to 4, so i = 12 stores 4. The loop reports an
// error when the list holds any other count.
constexpr int kStays = 50000;
// Rows 0 to 49 are described each iteration, the grid's first page.
constexpr int kPage = 50;
// The leading blank keeps the condition apart from the script's last word when it is appended to
// script 642. The condition names the alias `a`, so the script's text has to bind that alias.
constexpr const char* kRegisteredPage = " where a.VAE44 >= 0 and a.VAE44 <= 6 and a.VAE44 <> 5";

// Eight wards; every patient has one stay of a status from 0 to 6 (never 5, the cancelled),
// with its account and, for every third, an insurance registration.
const char* const kFill[] = {
    "INSERT OR REPLACE INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES "
    "(10, -1, 'W00', '住院病区', 0), (11, 10, 'W11', '内科一病区', 2), "
    "(12, 10, 'W12', '内科二病区', 2), (13, 10, 'W13', '外科一病区', 2), "
    "(14, 10, 'W14', '外科二病区', 2), (15, 10, 'W15', '儿科病区', 2), "
    "(16, 10, 'W16', '妇产科病区', 2), (17, 10, 'W17', '骨科病区', 2), "
    "(18, 10, 'W18', '眼科病区', 2), (21, -1, 'D21', '内科', 1), (22, -1, 'D22', '外科', 1), "
    "(23, -1, 'D23', '儿科', 1), (24, -1, 'D24', '妇产科', 1), (25, -1, 'D25', '骨科', 1), "
    "(26, -1, 'D26', '眼科', 1), (27, -1, 'D27', '神经内科', 1), (28, -1, 'D28', '心内科', 1)",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
    "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABBRP, ABBRW, ABW01, VAA10, AAU01, VAA12, "
    "ACC02, ABQ02, VAA38, AAT02, ACM02, BDP02, ABC02, ABJ01, VAA15, VAA20, VAA25, VAA53, VAA82, "
    "VAA61, VAA75) "
    "SELECT i, printf('%08d', i), printf('ZY%06d', i), "
    "substr('王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗', 1 + i % 20, 1) || "
    "substr('伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰', 1 + (i / 20) % 20, 1), 'ABC', 'GHI', "
    "1 + i % 2, 18 + i % 70, 'Y', date('2006-01-01', '-' || (i % 25000) || ' days'), '中国', "
    "'汉族', '大学本科', '职员', '职工', '普通病人', '自费', '8', '33010619' || printf('%010d', "
    "i), "
    "'浙江杭州', '浙江', CASE WHEN i % 9 = 0 THEN '王大明' END, 'JK' || i, 0, "
    "datetime('2024-03-08 08:00:00', '-' || (i % 30) || ' days') FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
    "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, VAE46, AAU01, BDP02, ABC02, ABJ01, "
    "BCK01A, BCK01B, BCK01C, BCK01D, BCQ04B, AAG01, VAE11, VAE88, VAE62, VAE63, VAE64, VAE68, "
    "VAE71, ABR01, ABO01, ABK02, BAQ03, BCE03E, BEP05, BEP06, VAE83) "
    "SELECT i, i, i % 3, CASE i % 7 WHEN 5 THEN 4 ELSE i % 7 END, 1 + i % 4, 18 + i % 70, 'Y', "
    "'普通病人', '自费', '8', 11 + i % 8, 21 + i % 8, 11 + i % 8, 21 + i % 8, (i % 40) || '床', "
    "1 + i % 4, datetime('2024-03-08 09:00:00', '-' || (i % 30) || ' days'), "
    "'9999-12-30 00:00:00', '杭州市西湖区文三路' || (i % 500) || '号', '0571-8' || printf('%06d', "
    "i % 1000000), '138' || printf('%08d', i), '家属' || i, '139' || printf('%08d', i), '1', '3', "
    "'治疗', '西湖电子集团', '陈静', 500, 1000, '备注' || (i % 11) FROM n",
    "INSERT INTO VBO1 (VBO01, VAA01, VAE01, VBO02, VBO03, VBO04, VBO05) "
    "SELECT VAE01, VAA01, VAE01, VAE11, 3000, 120.5 * (VAE01 % 9), VAE01 % 9 FROM VAE1",
};

// Built once by Data() and shared read-only by both benchmarks. Each benchmark opens its own
// connection on `file.path`.
struct Database {
    qm::bench::BenchDatabaseFile file{"qm_bench_admission_list"};
    std::string list_sql;  // the script with the page's WHERE
    // Script 590, loaded into the ward lookup table that the BCK01A and BCK01C columns resolve
    // through.
    std::string ward_sql;
    // Script 553, loaded into the lookup table that the ABJ01 column resolves through.
    std::string payment_sql;
};

// The function-local static fills the file only on the first call, so both benchmarks read the
// same rows. Because the first call happens before any timed loop, the filling is never measured.
const Database& Data() {
    static const Database data = [] {
        Database d;
        // This connection exists only while the file is being filled.
        std::unique_ptr<qm::Connection> db = qm::host::OpenHostDatabase(d.file.path);
        // The fills run in order inside one transaction. The VBO1 fill selects from VAE1, so it
        // must follow the VAE1 fill. INSERT OR REPLACE on BCK1 replaces an existing row with the
        // same key instead of failing.
        db->BeginTrans();
        for (const char* sql : kFill) db->Execute(sql);
        db->CommitTrans();
        d.list_sql = qm::host::ScriptText(*db, 642).value() + kRegisteredPage;
        d.ward_sql = qm::host::ScriptText(*db, 590).value();
        d.payment_sql = qm::host::ScriptText(*db, 553).value();
        return d;
    }();
    return data;
}

// Everything before the loop is setup and is not timed. This includes the connection, both lookup
// tables, the data sources and the grid with its columns.
void BM_AdmissionListLoad(benchmark::State& state) {
    const Database& data = Data();
    qm::Connection db("Database=" + data.file.path);
    db.Open();
    qm::MemTable stays("kbm_InHosInfo"), wards("kbm_Ward"), payments("kbm_PatStyle");
    qm::DataSource stay_source("ds_InHosInfo"), ward_source("ds_Ward"),
        payment_source("ds_PatStyle");
    // The lookup tables are loaded once, so each iteration reloads only the stays.
    qm::bench::LoadIntoTable(db, data.ward_sql, wards);
    qm::bench::LoadIntoTable(db, data.payment_sql, payments);
    ward_source.SetDataSet(&wards);
    payment_source.SetDataSet(&payments);
    stay_source.SetDataSet(&stays);

    // The grid view is created under this root, which lives for the whole benchmark.
    qm::ui::Component root(nullptr);
    auto& view = root.Create<qm::ui::GridTableView>("tv_InHos");
    view.SetDataSource(&stay_source);
    static const char* const kColumns[] = {
        "VAE04", "Status", "VAA02", "VAA04", "BCQ04B", "VAA05",    "ABW02",  "VAE46",  "AAU02",
        "BDP02", "ABC02",  "ABJ01", "VBM04", "VBM05",  "YjRemain", "IAK05",  "VAA53",  "BEP05",
        "BEP06", "IAA01",  "VAE11", "VAE88", "BCK01A", "BCK03",    "BCK01C", "InDept", "BBY05",
        "VAE19", "VAE63",  "VAE64", "VAE68", "VAE71",  "ABO01",    "ABR01",  "ABK02",  "VAA12",
        "VAA20", "ACC02",  "VAA25", "ABQ02", "VAA38",  "AAT02",    "ACM02",  "VAE62",  "VAA15",
        "BAQ03", "BCE03E", "VAA82", "VAE83"};
    // Each column is named after its field, so the field VAE04 becomes column "col_VAE04".
    for (const char* field : kColumns)
        view.AddColumn({.name = std::string("col_") + field, .field = field});
    // The fill stores VAE04 as i % 3, so the rows use all three items: 0, 1 and 2.
    auto& kind = view.ColumnByField("VAE04")->SetProperties<qm::ui::ImageComboBoxProperties>();
    kind.AddItem("住院", qm::Variant(0));
    kind.AddItem("门诊留观", qm::Variant(1));
    kind.AddItem("住院留观", qm::Variant(2));
    // Both ward columns share one lookup source. The fill gives them keys 11 + i % 8, which are 11
    // to 18, the eight ward rows inserted into BCK1.
    for (const char* field : {"BCK01A", "BCK01C"}) {
        auto& ward = view.ColumnByField(field)->SetProperties<qm::ui::LookupComboBoxProperties>();
        ward.SetListSource(&ward_source);
        ward.SetKeyFieldNames("BCK01");
        ward.SetListFieldNames("BCK03");
    }
    // The fill stores '8' in every stay's ABJ01, and each cell resolves it by key against the
    // payment table.
    auto& pay = view.ColumnByField("ABJ01")->SetProperties<qm::ui::LookupComboBoxProperties>();
    pay.SetListSource(&payment_source);
    pay.SetKeyFieldNames("ABJ01");
    pay.SetListFieldNames("ABJ02");
    // The footer counts the VAE04 column, and SummaryText reads it again after each reload.
    auto& count =
        view.AddFooterSummary(view.ColumnByField("VAE04"), qm::ui::SummaryKind::Count, "共有:0条");

    // Each iteration reloads all stays into the same table. If the rows accumulated instead of
    // being replaced, the second iteration would count 100000 and fail the check.
    for (auto _ : state) {
        qm::bench::LoadIntoTable(db, data.list_sql, stays);
        std::string footer = view.SummaryText(count);
        auto page = view.DescribeRows(0, kPage);
        if (stays.RecordCount() != kStays || page.empty()) state.SkipWithError("wrong rows");
        // Keeps the footer text and the described page from being optimized away unused.
        benchmark::DoNotOptimize(footer);
        benchmark::DoNotOptimize(page);
    }
}

// The same file and the same statement with the page's condition, with kStays given as the
// expected row count.
void BM_RawSqlite(benchmark::State& state) {
    qm::bench::RunRawSqlite(state, Data().file.path, Data().list_sql, kStays);
}

BENCHMARK(BM_AdmissionListLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The first name is the list's load and the second is its raw baseline. The name's 50000 is
    // kStays.
    qm::bench::RegisterRatio("admission_list_load_50000", "BM_AdmissionListLoad", "BM_RawSqlite");
    return qm::bench::Main(argc, argv);
}
