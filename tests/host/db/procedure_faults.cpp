/*
 * Makes a stored procedure call fail at each of its statements in turn and checks the database
 * afterwards. A FaultBench prepares a file database with the call's setup, copies it to a baseline
 * file, and reopens it with a fault injector. It then snapshots every table's sorted rows together
 * with the schema. A successful run, made twice, counts the statements. Each faulty run plans an
 * error or a lost connection at one statement, checks what reached the caller and compares a new
 * snapshot with the first. The baseline is copied back only after a run whose checks failed. The
 * whole pass is repeated with the call made alone and inside a caller's transaction.
 */
#include "tests/host/db/procedure_faults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "host/db/database.h"
#include "platform/db/fault_injector.h"
#include "platform/db/query.h"
#include "platform/text/strings.h"
#include "tests/common/temp_folder.h"

namespace qm::host::testing {
namespace {

namespace fs = std::filesystem;

// Every table's rows as texts, sorted; the schema itself under "sqlite_master".
using Snapshot = std::map<std::string, std::vector<std::string>>;

// A null is written as "<null>" so that it differs from an empty text. Sorting makes row order
// irrelevant and gives set_difference the sorted ranges it needs.
std::vector<std::string> RowTexts(Connection& db, const std::string& sql) {
    std::vector<std::string> rows;
    for (const auto& row : db.Select(sql).rows) {
        std::string text;
        for (const Variant& v : row)
            text += (v.IsNull() ? std::string("<null>") : v.AsText()) + "|";
        rows.push_back(std::move(text));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

Snapshot TakeSnapshot(Connection& db) {
    Snapshot snapshot;
    // Including the schema means a failed call that created or dropped a table or index also shows
    // as a difference.
    snapshot["sqlite_master"] = RowTexts(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    for (const auto& row : db.Select("SELECT name FROM sqlite_master WHERE type = 'table'").rows) {
        const std::string table = row.at(0).AsText();
        snapshot[table] = RowTexts(db, "SELECT * FROM " + QuoteName(table));
    }
    return snapshot;
}

// The tables that differ, with a few of the rows that came or went.
std::string Difference(const Snapshot& before, const Snapshot& after) {
    // Each direction shows at most three rows, each cut to 160 characters. "+" marks rows only
    // after the call, "-" rows only before. With five extra rows the output lists three and then
    // "2 more".
    constexpr size_t kRowsShown = 3;
    std::string out;
    auto list = [&](const char* mark, const std::vector<std::string>& a,
                    const std::vector<std::string>& b) {
        std::vector<std::string> only;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
        for (size_t i = 0; i < only.size() && i < kRowsShown; ++i)
            out += std::string("  ") + mark + " " + only[i].substr(0, 160) + "\n";
        if (only.size() > kRowsShown)
            out += "  " + std::to_string(only.size() - kRowsShown) + " more\n";
    };
    Snapshot all = before;
    // Only the keys of the union are used, so it does not matter that insert keeps the before
    // side's rows. A table missing on one side compares as having no rows.
    all.insert(after.begin(), after.end());
    for (const auto& [table, ignored] : all) {
        static const std::vector<std::string> kNone;
        auto b = before.find(table), a = after.find(table);
        const auto& rows_before = b == before.end() ? kNone : b->second;
        const auto& rows_after = a == after.end() ? kNone : a->second;
        if (rows_before == rows_after) continue;
        out += table + ":\n";
        list("+", rows_after, rows_before);
        list("-", rows_before, rows_after);
    }
    return out;
}

enum class Caller { Alone, InTransaction };

// One procedure call's database file, kept at the state before the call.
class FaultBench {
public:
    // The setup runs before the injector is attached, so neither it nor the baseline copy is
    // counted or faulted.
    explicit FaultBench(const ProcedureCall& call) : call_(call) {
        Open();
        PrepareDatabase(db_);
        for (const std::string& sql : call.setup) db_.Execute(sql);
        db_.Close();
        fs::copy_file(file_, baseline_);
        db_.SetFaultInjector(faults_);
        Open();
        before_ = TakeSnapshot(db_);
    }

    // The statements of a successful call; the database is back at its state before it. A
    // procedure may read the shape of its tables once per connection (reads that come before any
    // write), so the call is made once before the one recorded, as every faulty run is made
    // after it.
    std::vector<std::string> Statements(Caller caller) {
        std::vector<std::string> statements;
        // Two runs are made, and the statements of the second are returned. The check that the
        // call wrote something is made on that run, before the rollback or the restore puts the
        // data back.
        for (int run = 0; run < 2; ++run) {
            if (caller == Caller::InTransaction) db_.BeginTrans();
            faults_->Plan(0, StatementFault::None);
            db_.Execute(call_.batch, call_.values);
            statements = faults_->Statements();
            if (run == 1 && !call_.reads_only && TakeSnapshot(db_) == before_)
                ADD_FAILURE() << Name() << ": the call wrote nothing, so no fault of it could show";
            if (caller == Caller::InTransaction)
                db_.RollbackTrans();
            else
                Restore();
        }
        return statements;
    }

    // The call failing at its `n`-th statement; a fault that did not hold is reported and the
    // database put back for the next.
    void Fault(Caller caller, StatementFault fault, size_t n) {
        if (caller == Caller::InTransaction) db_.BeginTrans();
        // Statements are counted from 1, matching the loop in CheckEveryStatementFaultOf. Fired
        // stays false when the call ends before reaching statement n, and the last recorded
        // statement is then the one that failed.
        faults_->Plan(static_cast<int64_t>(n), fault);
        std::optional<DbError> error;
        try {
            db_.Execute(call_.batch, call_.values);
        } catch (const DbError& e) {
            error = e;
        }
        const bool fired = faults_->Fired();
        const std::string failing = fired ? faults_->Statements().back() : std::string("none");
        // Clearing the plan first ensures the reopen, commit and snapshot below run without a
        // fault.
        faults_->Plan(0, StatementFault::None);

        const std::string where =
            Name() + ", " + (fault == StatementFault::Error ? "error" : "connection lost") +
            " at statement " + std::to_string(n) + " (" + failing + ")" +
            (caller == Caller::InTransaction ? " in a caller's transaction" : "");
        bool held = true;
        auto fail = [&](const std::string& what) {
            ADD_FAILURE() << where << ": " << what;
            held = false;
        };
        if (!fired) fail("the call ran fewer statements than its successful run");
        if (!error)
            fail("the call reported success");
        else if (fault == StatementFault::ConnectionLost &&
                 error->Number() != kDbErrorConnectionLost)
            fail("the lost connection reached the caller as another error: " + error->Message());
        else if (fault == StatementFault::Error &&
                 !Contains(error->Description(), FaultInjector::kErrorText))
            fail("the database's error did not reach the caller: " + error->Message());

        // After a lost connection the file is reopened, and any caller's transaction is gone with
        // the old connection. Otherwise the caller commits, which fails if the failed call ended
        // or broke the transaction the caller owns.
        if (db_.Lost()) {
            db_.Close();
            Open();
        } else if (caller == Caller::InTransaction) {
            try {
                db_.CommitTrans();
            } catch (const DbError& e) {
                fail("the caller's transaction did not survive the failed call: " + e.Message());
            }
        }
        if (db_.TranCount() != 0) fail("a transaction was left open");
        const Snapshot after = TakeSnapshot(db_);
        if (after != before_)
            fail("the failed call left data behind\n" + Difference(before_, after));
        // A run whose checks all held already left the data at the snapshot, so the file is copied
        // back only when one failed.
        if (!held) Restore();
    }

private:
    std::string Name() const { return call_.procedure + " (" + call_.what + ")"; }

    void Open() {
        db_.Open();
        // A file nobody keeps after the test need not wait for the disk.
        db_.Execute("PRAGMA synchronous = OFF");
    }

    void Restore() {
        db_.Close();
        fs::copy_file(baseline_, file_, fs::copy_options::overwrite_existing);
        Open();
    }

    // This is held by reference, so the ProcedureCall must outlive the bench. The members below
    // initialize in declaration order: folder_ comes before the paths and file_ before db_, whose
    // connection text uses it.
    const ProcedureCall& call_;
    qm::testing::TempFolder folder_{"qm-procedure-faults"};
    const fs::path file_ = folder_.Path() / "host.db";
    const fs::path baseline_ = folder_.Path() / "baseline.db";
    std::shared_ptr<FaultInjector> faults_ = std::make_shared<FaultInjector>();
    Connection db_{"Database=" + ConnectionText::Quote(file_.string())};
    Snapshot before_;
};

}  // namespace

void CheckEveryStatementFaultOf(const ProcedureCall& call) {
    SCOPED_TRACE(call.procedure + " (" + call.what + ")");
    // The procedure name is matched without regard to ASCII case.
    ASSERT_TRUE(Contains(AsciiUpper(call.batch), AsciiUpper(call.procedure)))
        << "the batch does not call the procedure it stands for";
    FaultBench bench(call);
    for (Caller caller : {Caller::Alone, Caller::InTransaction}) {
        // Each caller gets every fault kind at every statement. A call of 5 statements makes 2 × 2
        // × 5 = 20 faulty runs.
        const size_t statements = bench.Statements(caller).size();
        ASSERT_GT(statements, 0u);
        for (StatementFault fault : {StatementFault::Error, StatementFault::ConnectionLost})
            for (size_t n = 1; n <= statements; ++n) bench.Fault(caller, fault, n);
    }
}

}  // namespace qm::host::testing
