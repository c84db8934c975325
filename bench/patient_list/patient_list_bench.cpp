// The patient list's load, as the list window runs it on a reload: the tab's list script from
// the script store formatted with the registration-date condition, its rows into the memory
// table, and the grid view over that table with the list's columns, the sex lookup, the footer
// count and the first page of cell texts. Measured against a raw SQLite loop that steps the
// same statement text and copies every value into plain vectors.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/list_load.h"
#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/format.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/grid_view.h"

namespace {

constexpr int kPatients = 30000;
constexpr int kPage = 50;
constexpr int kAllPatientsScript = 1280;
// Every patient is registered within the week the condition covers.
constexpr const char* kCondition =
    " and VAA75 between '2024-03-01 00:00:00' and '2024-03-08 23:59:59'";

// Two thirds of the patients have a stay (in hospital, discharged or under observation) in one
// of eight wards, the others an outpatient visit.
const char* const kFill[] = {
    "INSERT OR REPLACE INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女')",
    "INSERT OR REPLACE INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES "
    "(10, -1, 'W00', '住院病区', 0), (11, 10, 'W11', '内科一病区', 2), "
    "(12, 10, 'W12', '内科二病区', 2), (13, 10, 'W13', '外科一病区', 2), "
    "(14, 10, 'W14', '外科二病区', 2), (15, 10, 'W15', '儿科病区', 2), "
    "(16, 10, 'W16', '妇产科病区', 2), (17, 10, 'W17', '骨科病区', 2), "
    "(18, 10, 'W18', '眼科病区', 2), (21, -1, 'D21', '内科', 1), (22, -1, 'D22', '外科', 1), "
    "(23, -1, 'D23', '儿科', 1), (24, -1, 'D24', '妇产科', 1), (25, -1, 'D25', '骨科', 1), "
    "(26, -1, 'D26', '眼科', 1), (27, -1, 'D27', '神经内科', 1), (28, -1, 'D28', '心内科', 1)",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABBRP, ABW01, VAA10, AAU01, VAA12, ACC02, "
    "ABQ02, VAA31, VAA38, AAT02, ACM02, BDP02, ABC02, ABJ01, IAK05, VAA15, VAA33, VAA34, BDX02, "
    "VAA47, VAA61, VAA64, VAA75, VAA07) "
    "SELECT i, printf('%08d', i), CASE WHEN i % 3 <> 0 THEN printf('ZY%06d', i) END, "
    "substr('王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗', 1 + i % 20, 1) || "
    "substr('伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超兰', 1 + (i / 20) % 20, 1) || "
    "substr('华平国建文云玉红春海', 1 + (i / 400) % 10, 1), 'ABC', 1 + i % 2, 18 + i % 70, 'Y', "
    "date('2006-01-01', '-' || (i % 25000) || ' days') || ' 00:00:00', '中国', '汉族', '浙江省', "
    "'大学本科', '职员', '职工', '普通病人', '自费', '8', 'YB' || i, "
    "'33010619' || printf('%010d', i), '杭州市西湖区文三路' || (i % 500) || '号', "
    "'0571-8' || printf('%06d', i % 1000000), '朋友介绍', '西湖电子集团', 0, '备注' || (i % 17), "
    "datetime('2024-03-08 08:00:00', '-' || (i % 7) || ' days', '-' || (i % 600) || ' minutes'), "
    "CASE WHEN i % 3 = 0 THEN i END FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, IAA01, BCK01C, BCK01D, BCQ04B, VAE11, "
    "VAE26, ABK02, VAE83) "
    "SELECT i, i, CASE WHEN i % 10 = 1 THEN 1 ELSE 0 END, CASE i % 3 WHEN 1 THEN 2 ELSE 6 END, "
    "1 + i % 4, 1, 11 + i % 8, 21 + i % 8, (i % 40) || '床', "
    "datetime('2024-03-08 09:00:00', '-' || (i % 7) || ' days'), "
    "CASE WHEN i % 3 = 2 THEN datetime('2024-03-08 10:00:00', '-' || (i % 3) || ' days') END, "
    "'治疗', '住院备注' || (i % 11) FROM n WHERE i % 3 <> 0",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
    "INSERT INTO VAC1 (VAC01, VAA01, BCK01, VAC46) "
    "SELECT i, i, 21 + i % 8, '门诊备注' || (i % 13) FROM n WHERE i % 3 = 0",
};

// The list's columns, in order.
const char* const kColumns[] = {"VAA01", "VAE44", "VAA04", "VAA03", "VAA05", "ABW01",  "VAA10",
                                "BDP02", "ABC02", "ABJ01", "IAK05", "IAA01", "InWard", "InDept",
                                "BCQ04", "VAE11", "ABK02", "VAE19", "VAA12", "ACC02",  "ABQ02",
                                "VAA31", "VAA38", "AAT02", "ACM02", "VAA15", "VAA34",  "VAA33",
                                "BDX02", "VAA47", "VAA75", "VAE26", "VAA64", "VAC46",  "VAE83"};

struct Database {
    qm::bench::BenchDatabaseFile file{"qm_bench_patient_list"};
    std::string list_sql;  // the tab's script with the condition
    std::string sex_sql;
};

const Database& Data() {
    static const Database data = [] {
        Database d;
        std::unique_ptr<qm::Connection> db = qm::host::OpenHostDatabase(d.file.path);
        db->BeginTrans();
        for (const char* sql : kFill) db->Execute(sql);
        db->CommitTrans();
        d.list_sql = qm::Format(qm::host::ScriptText(*db, kAllPatientsScript).value(),
                                {qm::Variant(std::string(kCondition))});
        d.sex_sql = qm::host::ScriptText(*db, 592).value();
        return d;
    }();
    return data;
}

void BM_PatientListLoad(benchmark::State& state) {
    const Database& data = Data();
    qm::Connection db("Database=" + data.file.path);
    db.Open();
    qm::MemTable patients("kbm_Patient"), sexes("kbm_Sex");
    qm::DataSource patient_source("ds_Patient"), sex_source("ds_Sex");
    qm::bench::LoadIntoTable(db, data.sex_sql, sexes);
    sex_source.SetDataSet(&sexes);
    patient_source.SetDataSet(&patients);

    qm::ui::Component root(nullptr);
    auto& view = root.Create<qm::ui::GridTableView>("PatInfo");
    view.SetDataSource(&patient_source);
    for (const char* field : kColumns)
        view.AddColumn({.name = std::string("col_") + field, .field = field});
    auto& sex = view.ColumnByField("ABW01")->SetProperties<qm::ui::LookupComboBoxProperties>();
    sex.SetListSource(&sex_source);
    sex.SetKeyFieldNames("ABW01");
    sex.SetListFieldNames("ABW02");
    auto& count =
        view.AddFooterSummary(view.ColumnByField("VAA04"), qm::ui::SummaryKind::Count, "0位");

    for (auto _ : state) {
        qm::bench::LoadIntoTable(db, data.list_sql, patients);
        std::string footer = view.SummaryText(count);
        auto page = view.DescribeRows(0, kPage);
        if (patients.RecordCount() != kPatients || page.empty()) state.SkipWithError("wrong rows");
        benchmark::DoNotOptimize(footer);
        benchmark::DoNotOptimize(page);
    }
}

void BM_RawSqlite(benchmark::State& state) {
    qm::bench::RunRawSqlite(state, Data().file.path, Data().list_sql, kPatients);
}

BENCHMARK(BM_PatientListLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqlite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("patient_list_load_30000", "BM_PatientListLoad", "BM_RawSqlite");
    return qm::bench::Main(argc, argv);
}
