// The module at a big hospital's volumes: a database of 1,000,000 patients, 2,000,000 stays and
// 5,000,000 deposits (host/db/tools/hospital_database.h), made on the first run into the build
// folder and reused while the generator and the schema stay as they are. Each line compares the
// module's path with the same statement text stepped with SQLite's own interface on the same
// file:
//   hospital_patient_list_week     the patient list's tab script 1280 with the list's condition
//                                  for the patients registered in the last week, into the memory
//                                  table (about three thousand rows)
//   hospital_admission_list_ward   the admission list's script 642 with the WHERE of one ward on
//                                  the 确认登记 page, into the memory table (ten years of the
//                                  ward's stays)
//   hospital_find_abbreviation     the search row's patient statement (script 872) for the
//   hospital_find_identity         patients of one name abbreviation, of one identity number and
//   hospital_find_inpatient_number of one inpatient number, into the memory table
//   hospital_admission_save        a new patient and stay through the registration window's batch
//                                  and QMPatient_VAE1_Update, against the statements it runs for
//                                  them (the keys and numbers drawn, the number-in-use check, the
//                                  outpatient number's length, the three inserts) prepared once and
//                                  stepped raw in one transaction
//
// Every statement reaches its rows through an index; the benchmark checks the plans before it
// measures (EXPLAIN QUERY PLAN: no SCAN of a table), and stops when one does not:
//   last week's patients  SEARCH a USING INDEX VAA1_Registered (VAA75>? AND VAA75<?), the stay
//                         of each by VAE1_Patient (VAA01=? AND VAE44=?), the rest by key
//   one ward's stays      SEARCH a USING INDEX VAE1_Ward (BCK01C=? AND VAE44>? AND VAE44<?),
//                         the patient by key, the account by its stay (VBO1's unique VAE01)
//   name abbreviation     SEARCH a USING INDEX VAA1_Pinyin (ABBRP>? AND ABBRP<?)
//   identity number       SEARCH a USING INDEX VAA1_IdCard (VAA15=?)
//   inpatient number      SEARCH a USING INDEX VAA1_Inpatient (VAA04=?)
//   the save              VAA1_Inpatient for the number-in-use check; keys and sequences by key
// The indexes beyond those of the first schema come with migration 0018.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/admission_record.h"
#include "bench/common/list_load.h"
#include "bench/common/ratio.h"
#include "host/db/database.h"
#include "host/db/tools/hospital_database.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/memtable/memtable.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"

namespace {

constexpr const char* kFile = QM_BENCH_DATA_DIR "/hospital.sqlite";
constexpr int kPatientListScript = 1280;
constexpr int kAdmissionListScript = 642;
constexpr int kSearchRowScript = 872;
constexpr int kWard = 203;  // 消化内科病区

// The patient list's condition for the week up to the data's last day, as the list writes it.
const std::string kLastWeek = std::string(" and VAA75 between '2024-03-01 00:00:00' and '") +
                              qm::host::kHospitalLastDay + " 23:59:59'";

struct Statement {
    std::string sql;
    size_t rows = 0;  // what the raw loop reads, and so must the module
};

struct Hospital {
    Statement patient_list, ward_list, by_abbreviation, by_identity, by_inpatient_number;
};

// The search row's statement narrowed to the patients the condition picks.
std::string SearchRowStatement(const std::string& script, const std::string& condition) {
    const std::string where = "Where a.VAA61 = 0";
    const size_t at = script.find(where);
    if (at == std::string::npos) throw qm::Error("script 872 has no \"" + where + "\"");
    return std::string(script).insert(at + where.size(), condition);
}

size_t RawRows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw qm::Error(sqlite3_errmsg(db));
    const size_t rows = qm::bench::ReadRowsRaw(stmt);
    sqlite3_finalize(stmt);
    return rows;
}

std::string RawText(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (text.empty()) throw qm::Error("no value for " + sql);
    return text;
}

// Raises when the statement's plan scans a table instead of searching an index.
void RequireIndexedPlan(sqlite3* db, const std::string& label, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &stmt, nullptr) !=
        SQLITE_OK)
        throw qm::Error(sqlite3_errmsg(db));
    std::string plan, scans;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string detail = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
        plan += "\n  " + detail;
        if (detail.rfind("SCAN ", 0) == 0) scans += " [" + detail + "]";
    }
    sqlite3_finalize(stmt);
    if (!scans.empty()) throw qm::Error(label + " scans" + scans + ":" + plan);
}

std::string MakeOrReuseFile() {
    namespace fs = std::filesystem;
    if (qm::host::HospitalDatabaseIsCurrent(kFile)) return kFile;
    fs::create_directories(fs::path(kFile).parent_path());
    std::fprintf(stderr, "making %s ...\n", kFile);
    const auto start = std::chrono::steady_clock::now();
    qm::host::MakeHospitalDatabase(kFile);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("made %s in %.0f s\n", kFile, took.count());
    return kFile;
}

const Hospital& Data() {
    static const Hospital data = [] {
        const std::string path = MakeOrReuseFile();
        Hospital h;
        {
            // Opening it as the host does brings the script store up to date.
            std::unique_ptr<qm::Connection> db = qm::host::OpenHostDatabase(path);
            h.patient_list.sql = qm::Format(qm::host::ScriptText(*db, kPatientListScript).value(),
                                            {qm::Variant(kLastWeek)});
            h.ward_list.sql = qm::host::ScriptText(*db, kAdmissionListScript).value() +
                              " where a.BCK01C = " + std::to_string(kWard) +
                              " and a.VAE44 >= 0 and a.VAE44 <= 6 and a.VAE44 <> 5";
            const std::string search = qm::host::ScriptText(*db, kSearchRowScript).value();
            // A patient of the middle of the ten years with both numbers, found again by each.
            sqlite3* raw = nullptr;
            sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
            std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(raw, sqlite3_close);
            const std::string patient =
                "FROM VAA1 WHERE VAA01 = (SELECT min(VAA01) FROM VAA1 WHERE VAA01 >= 500001 AND "
                "VAA15 IS NOT NULL AND VAA04 IS NOT NULL)";
            // Three initials, as people type them to find a patient of a three-character name.
            h.by_abbreviation.sql = SearchRowStatement(
                search, " And a.ABBRP Like " +
                            qm::QuotedStr(RawText(raw,
                                                  "SELECT ABBRP FROM VAA1 WHERE VAA01 >= 500001 "
                                                  "AND length(ABBRP) = 3 ORDER BY VAA01 LIMIT 1") +
                                          "%"));
            h.by_identity.sql = SearchRowStatement(
                search, " And a.VAA15 = " + qm::QuotedStr(RawText(raw, "SELECT VAA15 " + patient)));
            h.by_inpatient_number.sql = SearchRowStatement(
                search, " And a.VAA04 = " + qm::QuotedStr(RawText(raw, "SELECT VAA04 " + patient)));
            for (auto [label, s] : {std::pair{"patient list", &h.patient_list},
                                    {"ward list", &h.ward_list},
                                    {"abbreviation", &h.by_abbreviation},
                                    {"identity number", &h.by_identity},
                                    {"inpatient number", &h.by_inpatient_number}}) {
                RequireIndexedPlan(raw, label, s->sql);
                s->rows = RawRows(raw, s->sql);
                if (s->rows == 0) throw qm::Error(std::string(label) + " finds nothing");
            }
        }
        return h;
    }();
    return data;
}

// ---- Loading: the module's statement into the memory table through the database layer.

void Load(benchmark::State& state, const Statement& s) {
    qm::Connection db("Database=" + std::string(kFile));
    db.Open();
    qm::MemTable table("kbm_Rows");
    for (auto _ : state) {
        qm::bench::LoadIntoTable(db, s.sql, table);
        if (static_cast<size_t>(table.RecordCount()) != s.rows) state.SkipWithError("wrong rows");
    }
    state.counters["rows"] = static_cast<double>(s.rows);
}

void Raw(benchmark::State& state, const Statement& s) {
    qm::bench::RunRawSqliteKept(state, kFile, s.sql, s.rows);
}

void BM_PatientListWeek(benchmark::State& state) { Load(state, Data().patient_list); }
void BM_PatientListWeekRaw(benchmark::State& state) { Raw(state, Data().patient_list); }
void BM_AdmissionListWard(benchmark::State& state) { Load(state, Data().ward_list); }
void BM_AdmissionListWardRaw(benchmark::State& state) { Raw(state, Data().ward_list); }
void BM_FindAbbreviation(benchmark::State& state) { Load(state, Data().by_abbreviation); }
void BM_FindAbbreviationRaw(benchmark::State& state) { Raw(state, Data().by_abbreviation); }
void BM_FindIdentity(benchmark::State& state) { Load(state, Data().by_identity); }
void BM_FindIdentityRaw(benchmark::State& state) { Raw(state, Data().by_identity); }
void BM_FindInpatientNumber(benchmark::State& state) { Load(state, Data().by_inpatient_number); }
void BM_FindInpatientNumberRaw(benchmark::State& state) { Raw(state, Data().by_inpatient_number); }

// ---- The admission save. Both sides add their patients and stays to the shared file and take
// them away again afterwards, outside the measurement, so that the file stays as it was made.

class SavedRows {
public:
    explicit SavedRows(qm::Connection& db)
        : db_(db),
          patient_(Max("SELECT max(VAA01) FROM VAA1")),
          stay_(Max("SELECT max(VAE01) FROM VAE1")) {}
    ~SavedRows() {
        db_.BeginTrans();
        db_.Execute("DELETE FROM VBO1 WHERE VAE01 > :S", {{"S", qm::Variant(stay_)}});
        db_.Execute("DELETE FROM VAE1 WHERE VAE01 > :S", {{"S", qm::Variant(stay_)}});
        db_.Execute("DELETE FROM VAA1 WHERE VAA01 > :P", {{"P", qm::Variant(patient_)}});
        db_.CommitTrans();
    }
    SavedRows(const SavedRows&) = delete;
    SavedRows& operator=(const SavedRows&) = delete;

private:
    int64_t Max(const char* sql) { return db_.Select(sql).rows[0][0].AsInt64(); }
    qm::Connection& db_;
    int64_t patient_, stay_;
};

void BM_AdmissionSave(benchmark::State& state) {
    Data();
    std::unique_ptr<qm::Connection> db = qm::host::OpenHostDatabase(kFile);
    SavedRows saved(*db);
    qm::Query q(db.get());
    q.SetSQL(qm::bench::kStoreAdmissionBatch);
    const std::string xml = qm::bench::RecordXml();
    for (auto _ : state) benchmark::DoNotOptimize(qm::bench::StoreAdmission(q, xml));
}

// The raw side of the save: each statement prepared once, as a program that keeps its
// statements (and as our connections do), its values bound and stepped on every save.
class RawStatement {
public:
    RawStatement(sqlite3* db, const std::string& sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr) != SQLITE_OK)
            throw qm::Error(sqlite3_errmsg(db));
    }
    ~RawStatement() { sqlite3_finalize(stmt_); }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    RawStatement& Bind(const qm::Variant& value) {
        ++column_;
        switch (value.Type()) {
            case qm::VarType::Null:
                sqlite3_bind_null(stmt_, column_);
                break;
            case qm::VarType::Integer:
            case qm::VarType::Int64:
            case qm::VarType::Boolean:
                sqlite3_bind_int64(stmt_, column_, value.AsInt64());
                break;
            case qm::VarType::Float:
            case qm::VarType::Currency:
                sqlite3_bind_double(stmt_, column_, value.AsFloat());
                break;
            default: {
                const std::string text = value.AsText();
                sqlite3_bind_text(stmt_, column_, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        return *this;
    }
    RawStatement& Bind(const qm::NamedValues& values) {
        for (const auto& [name, value] : values) Bind(value);
        return *this;
    }
    // Steps to the end and resets; answers the first column of the first row (0 without rows).
    int64_t Run() {
        int64_t first = 0;
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) first = sqlite3_column_int64(stmt_, 0);
        while (rc == SQLITE_ROW) rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        column_ = 0;
        if (rc != SQLITE_DONE) throw qm::Error(sqlite3_errmsg(db_));
        return first;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int column_ = 0;
};

// The insert of a row with the columns of `values`, one mark for each.
std::string InsertText(const char* table, const qm::NamedValues& values) {
    std::string names, marks;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "" : ", ") + name;
        marks += marks.empty() ? "?" : ", ?";
    }
    return std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")";
}

void BM_AdmissionSaveRaw(benchmark::State& state) {
    Data();
    std::unique_ptr<qm::Connection> db = qm::host::OpenHostDatabase(kFile);
    SavedRows saved(*db);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(kFile, &raw, SQLITE_OPEN_READWRITE, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(raw, sqlite3_close);
    sqlite3_busy_timeout(raw, 30000);
    const qm::Variant now("2024-03-08 18:00:00");
    RawStatement begin(raw, "BEGIN IMMEDIATE"), commit(raw, "COMMIT");
    RawStatement new_key(raw,
                         "UPDATE Core_NewIDs SET Value = Value + 1 WHERE ObjectName = ? AND "
                         "ColName = ? RETURNING Value");
    RawStatement sequence(raw,
                          "UPDATE Core_Sequences SET Value = Value + 1 WHERE ID = (SELECT ID FROM "
                          "Core_SequenceObjects WHERE ObjectName = ? AND ColName = ?) RETURNING "
                          "Value, (SELECT MaxValue FROM Core_SequenceObjects o WHERE o.ID = "
                          "Core_Sequences.ID)");
    RawStatement taken(raw, "SELECT VAA01 FROM VAA1 WHERE VAA04 = ? AND VAA01 <> ? LIMIT 1");
    RawStatement number_length(raw,
                               "SELECT Value FROM Core_HostParameters WHERE ProductID = 100 AND "
                               "ProgramID = 103005 AND ParamNo = 40 AND Scope = 0 AND OwnerID = 0");
    RawStatement patient_row(raw, InsertText("VAA1", qm::bench::PatientRow(0, now)));
    RawStatement account_row(raw, InsertText("VBO1", qm::bench::AccountRow(0, 0, now)));
    RawStatement stay_row(raw, InsertText("VAE1", qm::bench::StayRow(0, 0, now)));
    using V = qm::Variant;
    for (auto _ : state) {
        begin.Run();
        const int64_t number = sequence.Bind(V("VAA1")).Bind(V("VAA04")).Run();
        taken.Bind(V("ZY" + std::to_string(number))).Bind(V(0)).Run();
        const int64_t patient = new_key.Bind(V("VAA1")).Bind(V("VAA01")).Run();
        sequence.Bind(V("VAA1")).Bind(V("VAA03")).Run();
        number_length.Run();
        patient_row.Bind(qm::bench::PatientRow(patient, now)).Run();
        const int64_t stay = new_key.Bind(V("VAE1")).Bind(V("VAE01")).Run();
        account_row.Bind(qm::bench::AccountRow(stay, patient, now)).Run();
        stay_row.Bind(qm::bench::StayRow(stay, patient, now)).Run();
        commit.Run();
    }
}

BENCHMARK(BM_PatientListWeek)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatientListWeekRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionListWard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdmissionListWardRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAbbreviation)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAbbreviationRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindIdentity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindIdentityRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindInpatientNumber)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindInpatientNumberRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdmissionSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AdmissionSaveRaw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    try {
        Data();
    } catch (const qm::Error& e) {
        std::fprintf(stderr, "bench_hospital: %s\n", e.Message().c_str());
        return 1;
    }
    qm::bench::RegisterRatio("hospital_patient_list_week", "BM_PatientListWeek",
                             "BM_PatientListWeekRaw");
    qm::bench::RegisterRatio("hospital_admission_list_ward", "BM_AdmissionListWard",
                             "BM_AdmissionListWardRaw");
    qm::bench::RegisterRatio("hospital_find_abbreviation", "BM_FindAbbreviation",
                             "BM_FindAbbreviationRaw");
    qm::bench::RegisterRatio("hospital_find_identity", "BM_FindIdentity", "BM_FindIdentityRaw");
    qm::bench::RegisterRatio("hospital_find_inpatient_number", "BM_FindInpatientNumber",
                             "BM_FindInpatientNumberRaw");
    qm::bench::RegisterRatio("hospital_admission_save", "BM_AdmissionSave", "BM_AdmissionSaveRaw");
    return qm::bench::Main(argc, argv);
}
