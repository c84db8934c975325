// Opening the admission registration for a known patient, as the patient list's 入院登记 does:
// the window made and shown with its rows, pickers and field settings, the patient loaded into
// a new stay with its defaults, then closed. Measured against running the same scripts raw on
// the same database: each fetched from the script store, formatted and stepped through, with
// nothing of the window, the memory tables or the host's parameters and rights around them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "admission/Tfrm_QMPatient_VAE1New.h"
#include "admission/admission_windows.h"
#include "bench/common/in_process_host.h"
#include "bench/common/ratio.h"
#include "data/TCoreDM.h"
#include "host/db/database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/format.h"
#include "platform/toolkit/scripted_platform.h"

namespace {


// The reference host over the demo database with the module created on it, in this process;
// message boxes are answered with 是 (the close query of an edited record).
// The demo database in memory with the module over it; message boxes are answered Yes.
struct InProcessHost : qm::bench::InProcessHost {
    InProcessHost() : qm::bench::InProcessHost("admission", DemoDatabase()) {
        platform.SetMessageHandler(
            [](const qm::ui::MessageBoxContent&) { return qm::ui::mr::Yes; });
    }
    static std::shared_ptr<qm::Connection> DemoDatabase() {
        auto db = std::make_shared<qm::Connection>("Database=:memory:");
        db->Open();
        qm::host::PrepareDatabase(*db, qm::host::DatabaseOptions{true});
        return db;
    }
};
// An outpatient of the demo data: the patient the list admits, with the visit the window reads.
struct KnownPatient {
    explicit KnownPatient(InProcessHost& host)
        : visit(host.Value("SELECT max(VAC01) FROM VAC1")),
          patient(host.Value("SELECT VAA01 FROM VAC1 WHERE VAC01 = " + std::to_string(visit))) {}
    int64_t visit;
    int64_t patient;
};

int32_t KnownWard(InProcessHost& host) {
    return static_cast<int32_t>(host.Value("SELECT min(BCK01) FROM BCK1 WHERE BCK04 = 2"));
}

void BM_OpenAdmissionWindow(benchmark::State& state) {
    InProcessHost host;
    const KnownPatient known(host);
    const int32_t ward = KnownWard(host);
    std::string loaded;
    for (auto _ : state) {
        host.platform.OnModalOnce("Tfrm_QMPatient_VAE1New", [&](qm::ui::Form& f) {
            auto& w = static_cast<qm::Tfrm_QMPatient_VAE1New&>(f);
            loaded = w.kbm_Inhos.FieldByName("VAA05").AsString();
            w.Close();
        });
        const qm::ui::ModalResult result =
            qm::OpenAdmissionForPatient(static_cast<int32_t>(known.patient), ward);
        if (result == qm::ui::mr::Ok || loaded.empty())
            state.SkipWithError("the window did not load the patient");
        benchmark::DoNotOptimize(result);
    }
}

// The statements the window runs while it opens for a known patient, in its order: the lists
// of its image combos, the user's field settings, the empty record, the default codes, the
// patient and the outpatient visit, the admission count, the ward's name. Answers the rows
// read.
size_t OpenAdmissionScriptsRaw(qm::Connection& db, int64_t patient, int64_t visit, int32_t ward) {
    using qm::Variant;
    size_t rows = 0;
    auto run_text = [&](const std::string& sql, const qm::NamedValues& params = {}) {
        qm::Query q(&db, !params.empty());  // a script's text is no statement with marks
        q.SetSQL(sql);
        for (const auto& [name, value] : params) q.ParamByName(name).SetValue(value);
        q.Open();
        rows += static_cast<size_t>(q.RecordCount());
    };
    auto run = [&](int script, const std::vector<Variant>& args) {
        run_text(qm::Format(*qm::host::ScriptText(db, script), args));
    };
    for (int list : {591, 592, 553, 630, 618}) run(list, {});
    run(854, {Variant(1), Variant(100), Variant(104004)});
    run(633, {Variant(-1)});
    static const char* const kDefaultPairs[][2] = {
        {"ABW01", "ABW1"}, {"ABC02", "ABC1"}, {"ABJ01", "ABJ1"}, {"ACC02", "ACC1"},
        {"ACK01", "ACK1"}, {"ACK02", "ACK1"}, {"ABR01", "ABR1"}, {"ABO01", "ABO1"},
        {"BDP02", "BDP1"}, {"ABQ02", "ABQ1"}};
    for (const auto& pair : kDefaultPairs) run(610, {Variant(pair[0]), Variant(pair[1])});
    run_text("Select BDP07 from BDP1 where ISDEF =1 ");
    run(601, {Variant(patient)});
    run(7231, {Variant(visit)});
    const qm::ResultSet count =
        db.Select("SELECT SQL FROM Core_ReportQueries WHERE Code = 'QM.HospitalizationTimes'");
    run_text(count.rows[0][0].AsText(), {{"VAA01", Variant(patient)}, {"VAE04", Variant("0")}});
    run(169, {Variant(ward)});
    return rows;
}

void BM_OpenAdmissionScriptsRaw(benchmark::State& state) {
    InProcessHost host;
    const KnownPatient known(host);
    const int32_t ward = KnownWard(host);
    const size_t expected = OpenAdmissionScriptsRaw(*host.db, known.patient, known.visit, ward);
    for (auto _ : state) {
        size_t rows = OpenAdmissionScriptsRaw(*host.db, known.patient, known.visit, ward);
        if (rows != expected) state.SkipWithError("the scripts answered other rows");
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(BM_OpenAdmissionWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenAdmissionScriptsRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qm::bench::RegisterRatio("admission_open", "BM_OpenAdmissionWindow",
                             "BM_OpenAdmissionScriptsRaw");
    return qm::bench::Main(argc, argv);
}
