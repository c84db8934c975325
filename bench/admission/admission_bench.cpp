// Storing one admission, against its physical limit in the same run:
//   admission_store  a new patient and stay through the registration window's five-line batch
//                    (QMPatient_VAE1_Update: the record read from its XML, checks, keys,
//                    outpatient and inpatient numbers, the stay's account), against inserting
//                    the same three rows with their keys known, in one transaction, on the
//                    same connection.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/admission_record.h"
#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

namespace {

struct DemoDatabase {
    DemoDatabase() : db("Database=:memory:") {
        db.Open();
        qm::host::PrepareDatabase(db, qm::host::DatabaseOptions{true});
    }
    int64_t Max(const char* sql) { return db.Select(sql).rows[0][0].AsInt64(); }
    qm::Connection db;
};

void BM_StoreAdmissionProcedure(benchmark::State& state) {
    DemoDatabase demo;
    qm::Query q(&demo.db);
    q.SetSQL(qm::bench::kStoreAdmissionBatch);
    const std::string xml = qm::bench::RecordXml();
    for (auto _ : state) benchmark::DoNotOptimize(qm::bench::StoreAdmission(q, xml));
}

// The same rows the procedure writes, with the keys and numbers already known: one insert per
// table, every value a parameter bound in order (as every statement of ours takes values,
// and as the procedure binds them), in one transaction.
void InsertRow(qm::Connection& db, const char* table, const qm::NamedValues& values) {
    std::string names, marks;
    qm::Params params;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + name;
        marks += (marks.empty() ? ":" : ", :") + name;
        params.Add(name).SetValue(value);
    }
    db.Run(std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")", &params,
           nullptr);
}

void BM_StoreAdmissionRawInserts(benchmark::State& state) {
    DemoDatabase demo;
    qm::Connection& db = demo.db;
    int64_t patient = demo.Max("SELECT max(VAA01) FROM VAA1") + 1000;
    int64_t stay = demo.Max("SELECT max(VAE01) FROM VAE1") + 1000;
    using V = qm::Variant;
    for (auto _ : state) {
        ++patient, ++stay;
        const V now("2024-02-01 10:31:00");
        db.BeginTrans();
        InsertRow(db, "VAA1", qm::bench::PatientRow(patient, now));
        InsertRow(db, "VAE1", qm::bench::StayRow(stay, patient, now));
        InsertRow(db, "VBO1", qm::bench::AccountRow(stay, patient, now));
        db.CommitTrans();
    }
}

BENCHMARK(BM_StoreAdmissionProcedure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreAdmissionRawInserts)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("admission_store", "BM_StoreAdmissionProcedure",
                             "BM_StoreAdmissionRawInserts");
    return qm::bench::Main(argc, argv);
}
