// The patient list's load, as the list window runs it on a reload: the tab's list script from
// the script store formatted with the registration-date condition, its rows into the memory
// table, and the grid view over that table with the list's columns, the sex lookup, the footer
// count and the first page of cell texts. Measured against a raw SQLite loop that steps the
// same statement text and copies every value into plain vectors.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/list_load.h"
#include "bench/common/thirty_thousand_patients.h"
#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/text/format.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/grid_view.h"

namespace {

constexpr int kPatients = qm::bench::kThirtyThousand;
constexpr int kPage = 50;
constexpr int kAllPatientsScript = 1280;
// Every patient is registered within the week the condition covers.
constexpr const char* kCondition =
    " and VAA75 between '2024-03-01 00:00:00' and '2024-03-08 23:59:59'";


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
        for (const char* sql : qm::bench::kThirtyThousandPatients) db->Execute(sql);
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
