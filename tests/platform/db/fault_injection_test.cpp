// Injected statement faults: an error fails the planned statement alone, a lost connection takes
// its transaction and every later statement with it, and a procedure failing at any of its
// statements leaves nothing behind, alone or inside its caller's transaction.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/fault_injector.h"
#include "tests/common/temp_folder.h"

namespace qm {
namespace {

using Names = std::vector<std::string>;

Names ItemNames(Connection& db) {
    Names names;
    for (const auto& row : db.Select("SELECT Name FROM Items").rows)
        names.push_back(row.at(0).AsText());
    std::sort(names.begin(), names.end());
    return names;
}

void Insert(Connection& db, const std::string& name) {
    db.Execute("INSERT INTO Items (Name) VALUES (:Name)", {{"Name", Variant(name)}});
}

// A file database (a lost connection is opened again to look at it) with the table Items.
class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.SetFaultInjector(faults);
        db.Open();
        db.Execute("CREATE TABLE Items (Name TEXT)");
    }

    testing::TempFolder folder{"qm-faults"};
    const std::string path = (folder.Path() / "faults.db").string();
    std::shared_ptr<FaultInjector> faults = std::make_shared<FaultInjector>();
    Connection db{"Database=" + ConnectionText::Quote(path)};
};

TEST_F(FaultInjectionTest, AnErrorFailsThePlannedStatementAloneAndReachesTheErrorEvent) {
    std::vector<DbError> reported;
    db.SetOnExecuteError([&](const DbError& e) { reported.push_back(e); });

    faults->Plan(2, StatementFault::Error);
    Insert(db, "a");
    try {
        Insert(db, "b");
        FAIL() << "the second statement was planned to fail";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kDbErrorInCommand);
        EXPECT_EQ(e.Description(), FaultInjector::kErrorText);
    }
    Insert(db, "c");
    EXPECT_TRUE(faults->Fired());
    EXPECT_EQ(faults->Statements().size(), 3u);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].Description(), FaultInjector::kErrorText);

    // Counted among the statements holding a text only, inside an explicit transaction.
    faults->Plan(2, StatementFault::Error, "'x'");
    db.BeginTrans();
    db.Execute("INSERT INTO Items (Name) VALUES ('x')");
    db.Execute("INSERT INTO Items (Name) VALUES ('y')");
    EXPECT_THROW(db.Execute("INSERT INTO Items (Name) VALUES ('x')"), DbError);
    db.CommitTrans();  // the transaction survives the failed statement
    EXPECT_EQ(faults->Statements(),
              (Names{"BEGIN IMMEDIATE", "INSERT INTO Items (Name) VALUES ('x')",
                     "INSERT INTO Items (Name) VALUES ('y')",
                     "INSERT INTO Items (Name) VALUES ('x')", "COMMIT"}));
    EXPECT_FALSE(db.Lost());
    EXPECT_EQ(ItemNames(db), (Names{"a", "c", "x", "y"}));
}

TEST_F(FaultInjectionTest, ALostConnectionTakesItsTransactionAndFailsEveryLaterStatement) {
    Insert(db, "kept");
    db.BeginTrans();
    Insert(db, "gone");
    faults->Plan(1, StatementFault::ConnectionLost);
    try {
        Insert(db, "never");
        FAIL() << "the connection was planned to drop";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kDbErrorConnectionLost);
        EXPECT_EQ(e.Description(), FaultInjector::kLostText);
    }
    EXPECT_TRUE(db.Lost());
    EXPECT_EQ(db.TranCount(), 0);
    // Another desk sees the committed row only and is not held up by a lock left behind.
    Connection other("Database=" + ConnectionText::Quote(path));
    other.Open();
    other.SetCommandTimeout(1);
    Insert(other, "other");
    EXPECT_EQ(ItemNames(other), (Names{"kept", "other"}));

    for (const auto& statement : std::vector<std::function<void()>>{
             [&] { ItemNames(db); }, [&] { db.BeginTrans(); }, [&] { db.CommitTrans(); },
             [&] { db.CallProcedure("Anything", {}); }}) {
        try {
            statement();
            ADD_FAILURE() << "a statement ran on the lost connection";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Number(), kDbErrorConnectionLost);
        }
    }

    db.Close();
    db.Open();
    EXPECT_EQ(ItemNames(db), (Names{"kept", "other"}));
}

// Outer writes, calls Inner (which writes), and writes again: every statement of the call fails
// in turn, with an error and with the connection lost, with and without a caller's transaction
// around it. The caller's own row survives an error (its transaction goes on and commits) and
// goes with a lost connection; nothing of the procedures ever remains.
TEST_F(FaultInjectionTest, ANestedProcedureFailingAtAnyStatementLeavesNothingBehind) {
    auto procedures = std::make_shared<ProcedureRegistry>();
    procedures->Add({"Inner", {}, [](ProcCall& call) { Insert(call.Db(), "inner"); }});
    procedures->Add({"Outer", {}, [](ProcCall& call) {
                         Insert(call.Db(), "outer");
                         call.Db().CallProcedure("Inner", {});
                         Insert(call.Db(), "after");
                     }});
    db.SetProcedures(procedures);

    faults->Plan(0, StatementFault::None);
    db.CallProcedure("Outer", {});
    const size_t statements = faults->Statements().size();
    EXPECT_EQ(statements, 7u) << "begin, three inserts, savepoint and its release, commit";
    db.Execute("DELETE FROM Items");

    for (StatementFault fault : {StatementFault::Error, StatementFault::ConnectionLost}) {
        for (bool in_transaction : {false, true}) {
            for (size_t n = 1; n <= statements; ++n) {
                SCOPED_TRACE((fault == StatementFault::Error ? "error" : "lost") +
                             std::string(in_transaction ? " in a transaction" : " alone") +
                             " at statement " + std::to_string(n));
                if (in_transaction) {
                    db.BeginTrans();
                    Insert(db, "caller");
                }
                faults->Plan(static_cast<int64_t>(n), fault);
                EXPECT_THROW(db.CallProcedure("Outer", {}), DbError);
                ASSERT_TRUE(faults->Fired()) << faults->Statements().back();
                if (db.Lost()) {
                    db.Close();
                    db.Open();
                } else if (in_transaction) {
                    db.CommitTrans();
                }
                EXPECT_EQ(db.TranCount(), 0);
                const bool caller_kept = in_transaction && fault == StatementFault::Error;
                EXPECT_EQ(ItemNames(db), caller_kept ? Names{"caller"} : Names{})
                    << "failing: " << faults->Statements().back();
                db.Execute("DELETE FROM Items");
            }
        }
    }
}

}  // namespace
}  // namespace qm
