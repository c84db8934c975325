// Connections: trace and error events, lost databases, time-outs, direct procedure calls.

#include "platform/db/connection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/db/query.h"
#include "platform/db/tsql/batch.h"
#include "tests/platform/db/test_procedures.h"

namespace qm {
namespace {

// Each test process gets its own folder, named by its process id, so test runs side by side never
// share database files; every call rebuilds the same path.
std::filesystem::path TempDir() {
    return std::filesystem::temp_directory_path() / ("qm_db_test_" + std::to_string(getpid()));
}

// Creates the folder on every call, so a test may ask for a path before anything else is set up;
// the path comes back unquoted, as a plain file name.
std::string TempPath(const std::string& name) {
    std::filesystem::create_directories(TempDir());
    return (TempDir() / name).string();
}

class ConnectionTest : public ::testing::Test {
protected:
    // Removes the folder with every database file in it after each test, whether the test passed
    // or failed.
    void TearDown() override { std::filesystem::remove_all(TempDir()); }
};

TEST_F(ConnectionTest, TracesEachStatementOnceAndReportsFailures) {
    Connection db("Database=:memory:");
    db.SetProcedures(testing::TestProcedures());
    db.Open();
    testing::CreateTestTables(db);
    std::vector<std::string> traced;
    std::vector<DbError> errors;
    db.SetOnWillExecute([&](const std::string& text) { traced.push_back(text); });
    db.SetOnExecuteError([&](const DbError& e) { errors.push_back(e); });

    // The procedure writes ProcLog through the connection: that is part of the EXEC, not traced.
    Query q(&db);
    // The trace event receives this text exactly as set, with its placeholders and trailing space,
    // not with the values filled in.
    q.SetSQL("Exec QMPatient_Card_Back :VAA01,:CardNo ");
    q.ParamByName("VAA01").SetValue(1);
    q.ParamByName("CardNo").SetValue("9");
    q.ExecSQL();
    // A single entry shows that the procedure's own writes through the connection never reach the
    // OnWillExecute handler.
    ASSERT_EQ(traced, std::vector<std::string>{"Exec QMPatient_Card_Back :VAA01,:CardNo "});
    EXPECT_TRUE(errors.empty());

    // This failing statement is traced as well, which is why two texts are traced by the end of
    // the test.
    q.SetSQL("exec Test_Fail 'x'");
    try {
        q.ExecSQL();
        FAIL() << "the procedure fails";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Message(), "测试失败: x");
        EXPECT_EQ(e.ClassName(), "EOleException");
    }
    ASSERT_EQ(errors.size(), 1u);  // one event for the statement, none for the inner insert
    // The event carries the command-error number and the embedded source, while the thrown error
    // carries the message and class name.
    EXPECT_EQ(errors[0].Number(), kDbErrorInCommand);
    EXPECT_EQ(errors[0].Source(), kEmbeddedSource);
    EXPECT_EQ(errors[0].Description(), "测试失败: x");
    EXPECT_EQ(traced.size(), 2u);
    // A procedure that fails with an error leaves the connection usable; only a lost database sets
    // Lost.
    EXPECT_FALSE(db.Lost());
}

// SQLite stops reading a statement at a NUL, so a text holding one could never be split to its
// end: it is refused with a clear error, and the connection goes on.
TEST_F(ConnectionTest, AStatementTextHoldingANulIsRefused) {
    Connection db("Database=:memory:");
    db.Open();
    // Each string is built with an explicit length so that it keeps its NUL: "SELECT 1;" (9) + NUL
    // + "SELECT 2" (8) gives 18, and "SELECT 1 " (9) + NUL gives 10. The cases cover a NUL between
    // statements, a NUL alone and a NUL at the end.
    for (const std::string& text : {std::string("SELECT 1;\0SELECT 2", 18), std::string("\0", 1),
                                    std::string("SELECT 1 \0", 10)}) {
        try {
            db.Execute(text);
            ADD_FAILURE() << "a text with a NUL ran";
        } catch (const DbError& e) {
            EXPECT_NE(e.Description().find("NUL"), std::string::npos) << e.Description();
        }
    }
    EXPECT_FALSE(db.Lost());
    // The same connection still answers a plain query after the refusals.
    EXPECT_EQ(db.Select("SELECT 7").rows.at(0).at(0).AsInteger(), 7);
}

// IFs, parentheses and Isnull calls are read recursively: a batch nesting them thousands deep
// is refused with a clear error instead of overflowing the stack, while ordinary nesting runs.
TEST_F(ConnectionTest, DeeplyNestedStatementsAreRefused) {
    Connection db("Database=:memory:");
    db.Open();
    auto repeat = [](std::string_view part, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += part;
        return out;
    };
    // At depth 2 the three shapes read "IF 1 = 1 IF 1 = 1 SELECT 1 AS X", "SELECT ((1)) AS X" and
    // "SELECT Isnull(Isnull(1, 0), 0) AS X".
    auto nested = [&](int depth) {
        return std::vector<std::string>{
            repeat("IF 1 = 1 ", depth) + "SELECT 1 AS X",
            "SELECT " + repeat("(", depth) + "1" + repeat(")", depth) + " AS X",
            "SELECT " + repeat("Isnull(", depth) + "1" + repeat(", 0)", depth) + " AS X",
        };
    };
    // Depth 20 is ordinary nesting, and each shape must run and yield 1.
    for (const std::string& text : nested(20))
        EXPECT_EQ(db.Select(text).rows.at(0).at(0).AsInteger(), 1) << text.substr(0, 40);
    // One past tsql::kMaxNestingDepth is the smallest depth that is refused, and 100000 checks
    // that a batch far past the limit is refused with the same message.
    for (int depth : {tsql::kMaxNestingDepth + 1, 100000}) {
        for (const std::string& text : nested(depth)) {
            try {
                db.Execute(text);
                ADD_FAILURE() << "ran: " << text.substr(0, 40);
            } catch (const DbError& e) {
                EXPECT_NE(e.Description().find("nests deeper"), std::string::npos)
                    << e.Description();
            }
        }
    }
    EXPECT_FALSE(db.Lost());
}

// A database path is written into the connection text quoted where it must be, so that a folder
// named with ";" or quotes cannot end the value and name another file or option.
TEST_F(ConnectionTest, PathsWithSemicolonsAndQuotesKeepTheirDatabase) {
    // These cover a semicolon followed by text that looks like an option, embedded double quotes,
    // a leading space that must survive, and a path that needs no quoting.
    for (const std::string& path :
         {std::string("/data/qm;Mode=ReadWrite/Patient.db"), std::string("/data/\"q\"/a.db"),
          std::string(" /data/lead.db"), std::string("/data/plain.db")}) {
        ConnectionText text("Driver=Embedded;Database=" + ConnectionText::Quote(path) +
                            ";Mode=ReadOnly");
        // Get returns the path unquoted and unchanged, and the option after it is still read as
        // its own pair.
        EXPECT_EQ(text.Get({"Database"}), path);
        EXPECT_EQ(text.Get({"Mode"}), "ReadOnly") << path;
    }
    // Keys match without regard to case, spaces around keys and values are trimmed, and an empty
    // pair or a piece without "=" is skipped.
    EXPECT_EQ(ConnectionText(" Database = x.db ; mode=ReadOnly;;junk").Get({"DATABASE"}), "x.db");
    EXPECT_EQ(ConnectionText("Database=\"a;b\"").Get({"Database"}), "a;b");

    const std::string file = TempPath("a;b.db");
    {
        Connection db("Database=" + ConnectionText::Quote(file));
        db.Open();
        db.Execute("CREATE TABLE T (x INTEGER)");
    }
    EXPECT_TRUE(std::filesystem::exists(file));
    // No file named "a" exists, so the path was not cut at its semicolon.
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "a"));
}

TEST_F(ConnectionTest, DatabaseThatVanishesOrIsNoDatabaseIsLost) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because both lambdas below capture nothing.
        void (*spoil)(const std::string& path);
    };
    const Case cases[] = {
        {"deleted", [](const std::string& p) { std::filesystem::remove(p); }},
        {"replaced",
         [](const std::string& p) {
             std::filesystem::remove(p);
             std::ofstream(p) << "just some text, no database";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempPath(std::string(c.name) + ".db");
        Connection db("Database=" + path);
        db.Open();
        db.Execute("CREATE TABLE T(ID INTEGER PRIMARY KEY)");
        int lost_events = 0;
        db.SetOnExecuteError(
            [&](const DbError& e) { lost_events += e.Number() == kDbErrorConnectionLost; });
        c.spoil(path);
        // The second attempt shows that the lost state lasts, and that each failing statement
        // raises its own event, giving the count of 2.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                db.Execute("INSERT INTO T(ID) VALUES(1)");
                FAIL() << "the database is gone";
            } catch (const DbError& e) {
                EXPECT_EQ(e.Number(), kDbErrorConnectionLost);
            }
        }
        EXPECT_TRUE(db.Lost());
        // Losing the database does not close the connection, and Close clears Lost.
        EXPECT_TRUE(db.Connected());  // the owner decides to close it
        EXPECT_EQ(lost_events, 2);
        db.Close();
        EXPECT_FALSE(db.Lost());
    }

    // A file that never was a database fails the same way on its first statement.
    std::string path = TempPath("garbage.db");
    std::ofstream(path)
        << "garbage garbage garbage garbage garbage garbage garbage garbage garbage";
    Connection db("Database=" + path);
    // Open succeeds on a file that holds no database, and the failure shows only on the first
    // statement.
    db.Open();
    try {
        db.Select("SELECT count(*) AS N FROM sqlite_master");
        FAIL() << "not a database";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kDbErrorConnectionLost);
    }
}

TEST_F(ConnectionTest, CommandTimeOutEndsLockWaitsAndLongStatements) {
    std::string path = TempPath("timeout.db");
    Connection a("Database=" + path), b("Database=" + path);
    a.Open();
    // Both connections share the file, and only one of them can hold the write lock at a time.
    a.Execute("PRAGMA journal_mode=WAL");
    a.Execute("CREATE TABLE T(ID INTEGER PRIMARY KEY)");
    b.Open();
    b.SetCommandTimeout(1);

    // The open transaction with its pending insert holds the write lock, so b's insert must wait
    // until its time-out of 1 runs out.
    a.BeginTrans();
    a.Execute("INSERT INTO T(ID) VALUES(1)");
    try {
        b.Execute("INSERT INTO T(ID) VALUES(2)");
        FAIL() << "the write lock is held by the other connection";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kDbErrorTimeout);
    }
    // The timed-out statement leaves no transaction open on b.
    EXPECT_EQ(b.TranCount(), 0);
    a.CommitTrans();
    // Once a commits, the lock is free and b's insert runs, giving the count of 2.
    b.Execute("INSERT INTO T(ID) VALUES(2)");
    EXPECT_EQ(b.Select("SELECT count(*) AS N FROM T").rows[0][0].AsInteger(), 2);

    try {
        // The recursive query never ends by itself, so this checks that the same time-out also
        // stops a statement while it is running, not only a wait for a lock.
        b.Select(
            "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) "
            "SELECT max(x) AS M FROM c");
        FAIL() << "an endless statement";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kDbErrorTimeout);
        EXPECT_EQ(e.Message(), "Query timeout expired");
    }
    EXPECT_FALSE(b.Lost());
}

TEST_F(ConnectionTest, CallsProceduresDirectly) {
    Connection db("Database=:memory:");
    db.SetProcedures(testing::TestProcedures());
    db.Open();
    testing::CreateTestTables(db);
    // The empty names pass values by position; the last entry has no value and carries two extra
    // flags.
    ProcOutcome out = db.CallProcedure("dbo.Test_Types", {{"", Variant("5")},
                                                          {"", Variant(1.5)},
                                                          {"", Variant("2024-01-02")},
                                                          {"T", Variant("abcdefg")},
                                                          {"O", Variant(), false, true}});
    ASSERT_EQ(out.values.size(), 5u);
    // The values come back converted: "5" to an integer, 1.5 to Currency, the date text to a
    // DateTime, and "abcdefg" cut to "abcde", while O is returned filled in as "abcde!".
    EXPECT_EQ(out.values[0], Variant(5));
    EXPECT_EQ(out.values[1], Variant(Currency::Parse("1.5")));
    EXPECT_EQ(out.values[2], Variant(DateTime::FromDate(2024, 1, 2)));
    EXPECT_EQ(out.values[3], Variant("abcde"));
    EXPECT_EQ(out.values[4], Variant("abcde!"));
    // Each returned value is mapped to the index of the argument it belongs to.
    EXPECT_EQ(out.arg_params, (std::vector<size_t>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(out.result.has_value());
    EXPECT_EQ(out.result->rows.size(), 1u);

    EXPECT_THROW(db.CallProcedure("Nope", {}), DbError);
    // A call to an unknown procedure leaves no transaction open.
    EXPECT_EQ(db.TranCount(), 0);
}

}  // namespace
}  // namespace qm
