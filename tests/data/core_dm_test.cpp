// The standard run of statements against the embedded database: routing to the second
// connection, logging, rollback, the trace and error handlers, and the loading of results.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/debug_script.h"
#include "host/services/embedded_database.h"
#include "platform/text/error.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

using testing::DataHost;

// The main connection is the host's shared one, and the mark --UseSlave, at the end of the text or
// inside a block comment, sends a statement to the second connection, whose Which table answers
// "slave". ExecuteQuery changes the query's connection only for the run and then restores the one
// it had.
TEST(CoreDMRouting, UseSlaveStatementsRunOnTheSecondConnectionAndTheQueryReturnsToItsOwn) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    ASSERT_EQ(&dm.ADOConnection1(), host.db.get());
    ASSERT_NE(&dm.SlaveConnection(), &dm.ADOConnection1());

    EXPECT_EQ(dm.QueryString("select Name from Which --UseSlave", "Name", false), "slave");
    EXPECT_EQ(dm.QueryString("select Name from Which", "Name", false), "main");

    // A query made on the second connection goes to the main one without the mark.
    std::unique_ptr<Query> q = dm.NewQuery(false);
    q->SetConnection(&dm.SlaveConnection());
    q->SetSQL("select Name from Which");
    // Unmarked SQL reads "main" although the query was set to the second connection, and
    // afterwards the query is back on the second connection it was given.
    dm.ExecuteQuery(*q, true, 0, "", true, true);
    EXPECT_EQ(q->FieldByName("Name").AsText(), "main");
    EXPECT_EQ(q->GetConnection(), &dm.SlaveConnection());

    q = dm.NewQuery(false);
    q->SetSQL("/*--UseSlave*/ select Name from Which");
    // The mark inside a leading block comment still routes the statement, and the query then
    // returns to the main connection it was created on.
    dm.ExecuteQuery(*q, true, 0, "", false, false);
    EXPECT_EQ(q->FieldByName("Name").AsText(), "slave");
    EXPECT_EQ(q->GetConnection(), &dm.ADOConnection1());

    // Also a failing run puts the connection back, and so does RunSQL.
    q->SetSQL("select Missing from Which --UseSlave");
    // The connection is restored on the error path too, so a failing statement does not leave the
    // query on the second connection.
    EXPECT_THROW(dm.ExecuteQuery(*q, true, 0, "", false, true), DbError);
    EXPECT_EQ(q->GetConnection(), &dm.ADOConnection1());
    EXPECT_THROW(dm.RunSQL(q.get(), "select Missing from Which --UseSlave", false), DbError);
    EXPECT_EQ(q->GetConnection(), &dm.ADOConnection1());
    dm.RunSQL(q.get(), "select Name from Which --UseSlave", false);
    EXPECT_EQ(q->FieldByName("Name").AsText(), "slave");
    EXPECT_EQ(q->GetConnection(), &dm.ADOConnection1());

    // The second connection is read-only.
    EXPECT_THROW(dm.RunSQL(nullptr, "insert into Which values ('x') --UseSlave", true), DbError);

    // A query on a connection of its own is left where it is.
    Connection other("Database=:memory:");
    other.Open();
    other.Execute("CREATE TABLE Which (Name VARCHAR(10))");
    other.Execute("INSERT INTO Which VALUES ('other')");
    // This query is bound to a connection that is neither of the module's, so the mark is ignored
    // and the statement reads "other".
    Query own(&other, false);
    own.SetSQL("select Name from Which --UseSlave");
    dm.ExecuteQuery(own, true, 0, "", false, false);
    EXPECT_EQ(own.FieldByName("Name").AsText(), "other");
}

// DataHost(false) builds no second database, so SlaveConnection is the main connection object and
// a marked statement still runs on it.
TEST(CoreDMRouting, WithoutASecondConnectionTheMarkRunsOnTheMainOne) {
    DataHost host(false);
    TCoreDM& dm = host.CoreDm();
    EXPECT_EQ(&dm.SlaveConnection(), &dm.ADOConnection1());
    EXPECT_EQ(dm.QueryString("select Name from Which --UseSlave", "", false), "main");
}

// ClearLog empties the log after the table is created, so only the failing run's entries are
// compared below.
TEST(CoreDMStatements, AFailingStatementRollsBackOnceAndLeavesNoTransaction) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    dm.RunSQL(nullptr, "create table T (A int primary key)", true);
    host.ClearLog();

    std::unique_ptr<Query> q = dm.NewQuery(true);
    // The second insert repeats key 1 and breaks the primary key, so the batch fails inside the
    // transaction it opened.
    q->SetSQL("begin tran\r\ninsert into T values (:A)\r\ninsert into T values (:A)");
    q->ParamByName("A").SetValue(Variant(1));
    // With the last two flags set the failure is rolled back, and the text argument ends the
    // logged rollback script as its remark.
    EXPECT_THROW(dm.ExecuteQuery(*q, false, 0, "保存", true, true), DbError);

    EXPECT_EQ(host.db->TranCount(), 0);
    // Logged first; after the failure the rollback entry (the shared connection has no trace).
    EXPECT_EQ(host.Actions(), (std::vector<std::string>{"执行详情", "回滚事物"}));
    // The rollback undid the first insert as well, so no row remains.
    EXPECT_EQ(dm.QueryInteger("select count(*) as N from T", "N"), 0);
    std::vector<std::string> rollback = host.LogWith("回滚事物");
    ASSERT_EQ(rollback.size(), 1u);
    // The logged script declares each parameter as a @Debug_ variable, sets it, and replaces :A in
    // the text with that variable, so the statement can be run by hand.
    EXPECT_EQ(rollback[0],
              "0|CoreDm|--脚本:\r\nDECLARE @Debug_A Int\r\nSET @Debug_A =1\r\nbegin tran\r\n"
              "insert into T values (@Debug_A)\r\ninsert into T values (@Debug_A)\r\n备注:保存");

    // Without RollbackOnError the transaction stays open for the caller.
    q->SetSQL("begin tran\r\ninsert into T values (2)\r\ninsert into T values (2)");
    // With both flags off the failure leaves the opened transaction pending until RollbackPending
    // closes it.
    EXPECT_THROW(dm.ExecuteQuery(*q, false, 0, "", false, false), DbError);
    EXPECT_EQ(host.db->TranCount(), 1);
    dm.RollbackPending();
    EXPECT_EQ(host.db->TranCount(), 0);
}

// With a connection of its own the module writes a trace, so besides the error entry the log holds
// the statement and the rollback sent after the failure.
TEST(CoreDMStatements, ErrorsAreLoggedWithNumberSourceAndDescription) {
    DataHost host;
    host.ctx->ConnectionMode = kConnectionOwn;
    host.ctx->ConnectionString = "Database=:memory:";
    TCoreDM& dm = host.CoreDm();
    EXPECT_THROW(dm.RunSQL(nullptr, "select * from Nowhere", true), DbError);
    std::vector<std::string> failed = host.LogWith("SQL执行失败");
    ASSERT_EQ(failed.size(), 1u);
    // Only the part before the description is compared exactly; the description carries the
    // engine's message and is checked just for the table name.
    EXPECT_EQ(failed[0].substr(0, failed[0].find("描述:")),
              "5|CoreDm|错误ID:-2147217900\r\n来源:QM Embedded Database\r\n");
    EXPECT_NE(failed[0].find("Nowhere"), std::string::npos);
    EXPECT_EQ(host.LogWith("SQL执行"),
              (std::vector<std::string>{"4|CoreDm|select * from Nowhere",
                                        "4|CoreDm|IF @@TRANCOUNT>0 ROLLBACK TRAN"}));
}

// The database file is deleted while the connection is open, so the next query fails with
// kDbErrorConnectionLost, after which the module closes its connection and sets the host's hint
// mode. The process id in the file name keeps concurrent runs apart.
TEST(CoreDMStatements, ALostDatabaseClosesTheConnectionAndTellsTheHost) {
    namespace fs = std::filesystem;
    fs::path file =
        fs::temp_directory_path() / ("qm_d1_lost_" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    DataHost host;
    host.ctx->ConnectionMode = kConnectionOwn;
    host.ctx->ConnectionString = "Database=" + file.string();
    TCoreDM& dm = host.CoreDm();
    dm.RunSQL(nullptr, "create table T (A int)", true);
    ASSERT_TRUE(dm.ADOConnection1().Connected());

    fs::remove(file);
    try {
        // ADD_FAILURE is reached only if the query threw nothing.
        dm.QueryInteger("select count(*) from T", "");
        ADD_FAILURE() << "the lost database went unnoticed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number(), kDbErrorConnectionLost);
    }
    EXPECT_FALSE(dm.ADOConnection1().Connected());
    EXPECT_EQ(host.ctx->Hint.Mode, kHintConnectionLost);
    fs::remove(file);
}

// .TimeOut is read as an integer with surrounding spaces allowed; a missing, non-numeric or
// negative value falls back to 30. The same value reaches the connection, the command query and
// each new query.
TEST(CoreDMConnection, OwnConnectionTakesTheHostsTextAndTimeOut) {
    struct Case {
        const char* timeout;  // nullptr: not set
        int expected;
    } cases[] = {{"45", 45}, {nullptr, 30}, {"abc", 30}, {" 12 ", 12}, {"-5", 30}};
    for (const Case& c : cases) {
        // Each case builds a fresh host, since CoreDm configures the connection only on its first
        // call.
        DataHost host;
        host.ctx->ConnectionMode = kConnectionOwn;
        host.ctx->ConnectionString = "Database=:memory:";
        if (c.timeout)
            host.ctx->Settings[".TimeOut"] = c.timeout;
        else
            host.ctx->Settings.erase(".TimeOut");
        TCoreDM& dm = host.CoreDm();
        EXPECT_EQ(dm.ADOConnection1().ConnectionString(), "Database=:memory:");
        EXPECT_EQ(dm.ADOConnection1().CommandTimeout(), c.expected)
            << (c.timeout ? c.timeout : "-");
        EXPECT_EQ(dm.queCommand().CommandTimeout(), c.expected);
        EXPECT_EQ(dm.NewQuery(true)->CommandTimeout(), c.expected);
        EXPECT_FALSE(dm.SharesHostConnection());
    }
}

// Attaching the file gives the module a connection of its own instead of the shared one, and the
// user-parameter procedures still run on it. The inner block destroys the host before the file is
// removed.
TEST(CoreDMConnection, AnOwnConnectionToTheHostsDatabaseFileRunsItsProcedures) {
    namespace fs = std::filesystem;
    fs::path file = fs::temp_directory_path() / ("qm_d1_own_" + std::to_string(::getpid()) + ".db");
    fs::remove(file);
    {
        DataHost host;
        host::AttachDatabaseFile(*host.ctx, file.string(), false);
        TCoreDM& dm = host.CoreDm();
        ASSERT_FALSE(dm.SharesHostConnection());
        dm.SaveUserParameter(100, 104004, 7, 1, 0, "默认病区", "5", "");
        MemTable table;
        dm.LoadUserParameters(table, 100, 104004, 7);
        EXPECT_EQ(table.RecordCount(), 1);
        EXPECT_EQ(host.LogWith("SQL执行").size(), 2u);  // the trace of the module's own connection
    }
    fs::remove(file);
}

// queDataSet1 returns the same object on each call and is bound to the host's connection. A shared
// connection writes no SQL trace but still logs the detail entry. DetachConnection replaces it
// with a connection of the module's own and rebinds queDataSet1 to it.
TEST(CoreDMConnection, ASharedConnectionHasNoTraceAndIsDroppedOnDetach) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    EXPECT_TRUE(dm.SharesHostConnection());
    EXPECT_EQ(&dm.queDataSet1(), &dm.queDataSet1());
    EXPECT_EQ(dm.queDataSet1().GetConnection(), host.db.get());
    dm.RunSQL(nullptr, "select 1", true);
    EXPECT_TRUE(host.LogWith("SQL执行").empty());
    EXPECT_EQ(host.LogWith("执行详情").size(), 1u);

    dm.DetachConnection();
    EXPECT_FALSE(dm.SharesHostConnection());
    EXPECT_NE(&dm.ADOConnection1(), host.db.get());
    EXPECT_EQ(dm.queDataSet1().GetConnection(), &dm.ADOConnection1());
}

// Texts and the unset Gone are declared VARCHAR(8000), integers Int, currency and floating values
// numeric(18, 6), dates Datetime. Quotes inside texts are doubled, an unset value becomes NULL,
// and UserPwd and PassWord are written as '******' whatever their type.
TEST(CoreDMDebugScript, ParametersBecomeVariablesByTypeAndPasswordsAreMasked) {
    Connection none;
    Query q(&none, true);
    q.SetSQL("exec P :Name, :Age, :Fee, :Rate, :Born, :Gone, :Flag, :UserPwd, :PassWord, :Age2");
    q.ParamByName("Name").SetValue(Variant("O'Neil"));
    q.ParamByName("Age").SetValue(Variant(42));
    q.ParamByName("Fee").SetValue(Variant(Currency::Parse("12.5")));
    q.ParamByName("Rate").SetValue(Variant(0.25));
    q.ParamByName("Born").SetValue(Variant(DateTime::FromDateTime(1980, 5, 6, 7, 8, 9)));
    q.ParamByName("Flag").SetValue(Variant(true));
    q.ParamByName("UserPwd").SetValue(Variant("secret"));
    q.ParamByName("PassWord").SetValue(Variant(1234));
    q.ParamByName("Age2").SetValue(Variant(7));
    EXPECT_EQ(BuildDebugScript(q),
              "--脚本:\r\n"
              "DECLARE @Debug_Name VARCHAR(8000)\r\n"
              "DECLARE @Debug_Age Int\r\n"
              "DECLARE @Debug_Fee numeric(18, 6)\r\n"
              "DECLARE @Debug_Rate numeric(18, 6)\r\n"
              "DECLARE @Debug_Born Datetime\r\n"
              "DECLARE @Debug_Gone VARCHAR(8000)\r\n"
              "DECLARE @Debug_UserPwd VARCHAR(8000)\r\n"
              "DECLARE @Debug_PassWord Int\r\n"
              "DECLARE @Debug_Age2 Int\r\n"
              "SET @Debug_Name = 'O''Neil'\r\n"
              "SET @Debug_Age =42\r\n"
              "SET @Debug_Fee =12.5\r\n"
              "SET @Debug_Rate =0.25\r\n"
              "SET @Debug_Born = '1980-05-06 07:08:09'\r\n"
              "SET @Debug_Gone = NULL\r\n"
              "SET @Debug_Flag = 'True'\r\n"
              "SET @Debug_UserPwd = '******'\r\n"
              "SET @Debug_PassWord = '******'\r\n"
              "SET @Debug_Age2 =7\r\n"
              "exec P @Debug_Name, @Debug_Age, @Debug_Fee, @Debug_Rate, @Debug_Born, @Debug_Gone, "
              "@Debug_Flag, @Debug_UserPwd, @Debug_PassWord, @Debug_Age2");

    // A query built with false as its second argument gets no declarations, and its text follows
    // the header unchanged, the ':x' literal included.
    Query plain(&none, false);
    plain.SetSQL("select ':x' from T");
    EXPECT_EQ(BuildDebugScript(plain), "--脚本:\r\nselect ':x' from T");
}

// With the every-row flag QueryString joins the field of all rows with CRLF or the given
// separator, a null giving an empty item. Field names match regardless of case, an empty name
// takes the first column, and no rows give "" or 0.
TEST(CoreDMQueries, IntegersAndStringsOfTheFirstOrEveryRow) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    dm.RunSQL(nullptr, "create table N (ID int, Name varchar(10))", true);
    dm.RunSQL(nullptr, "insert into N values (3, '三'), (1, '一'), (2, NULL)", true);

    EXPECT_EQ(dm.QueryString("select Name from N order by ID", "Name", true), "一\r\n\r\n三");
    EXPECT_EQ(dm.QueryString("select ID from N order by ID", "id", true, ","), "1,2,3");
    EXPECT_EQ(dm.QueryString("select Name, ID from N order by ID desc", "", false), "三");
    EXPECT_EQ(dm.QueryString("select Name from N where ID > 9", "Name", true), "");
    EXPECT_EQ(dm.QueryInteger("select ID, Name from N order by ID desc", ""), 3);
    EXPECT_EQ(dm.QueryInteger("select ID from N where ID > 9", "ID"), 0);
    EXPECT_TRUE(dm.SQLHasRows("select 1 from N where ID = 2"));
    EXPECT_FALSE(dm.SQLHasRows("select 1 from N where ID = 9"));

    host.db->Execute("create table Lines (Value varchar(10))");
    host.db->Execute("insert into Lines values ('a'), ('b'), ('c')");
    host.db->Execute("create table Codes (Code varchar(10))");
    host.db->Execute(
        "insert into Core_Scripts (ScriptNo, Text) values (9001, 'select Value from Lines where "
        "Value <= %s order by Value')");
    // The script is a format with %s and the argument is inserted as written, so the quotes come
    // from the argument.
    EXPECT_EQ(dm.QueryScriptString(9001, {Variant("'c'")}, "Value", true), "a\r\nb\r\nc");

    // Unary plus turns each capture-free lambda into a function pointer, so both fit one
    // initializer list.
    for (auto call : {+[](TCoreDM& d) { d.QueryInteger("select ID from N", "VAA01"); },
                      +[](TCoreDM& d) { d.QueryString("select ID from N", "VAA01", false); }}) {
        try {
            call(dm);
            ADD_FAILURE() << "a missing field went unnoticed";
        } catch (const Error& e) {
            // Both queries raise the same Error for an unknown field name instead of returning a
            // default.
            EXPECT_EQ(e.Message(), "字段名称 VAA01 不存在.");
        }
    }
}

TEST(CoreDMTables, ResultsLoadWithTheirStructureOrByColumnName) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    dm.RunSQL(nullptr, "create table P (VAA01 int primary key, VAA05 varchar(20), VAA10 money)",
              true);
    dm.RunSQL(nullptr, "insert into P values (1, '张三', 12.5), (2, '李四', NULL)", true);
    const std::string sql = "select VAA01, VAA05, VAA10, VAA01 * 2 as Twice from P order by VAA01";

    MemTable table("kbm_Patient");
    // With the third argument true read-only flags are kept, so the computed column Twice stays
    // read-only and the money column loads as Currency; with false, as next, Twice becomes
    // editable.
    dm.OpenSQLToTable(table, sql, true, true);
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_TRUE(table.FieldByName("Twice").ReadOnly());
    EXPECT_EQ(table.FieldByName("VAA10").Type(), FieldType::Currency);

    dm.OpenSQLToTable(table, sql, false, true);
    EXPECT_FALSE(table.FieldByName("Twice").ReadOnly());
    table.Edit();
    table.FieldByName("Twice").SetAsInteger(5);
    table.Post();

    // Fields added by the window between structure and rows; the rows fill them by name.
    int calls = 0;
    // The handler runs once, on the closed table after its structure is built, so it can add
    // fields; the rows then fill fields by name and the added Note stays null.
    dm.OpenSQLToTable(table, sql, false, true, [&](MemTable& t) {
        ++calls;
        EXPECT_FALSE(t.Active());
        EXPECT_FALSE(t.FieldByName("Twice").ReadOnly());
        t.AddField("Note", FieldType::String, 20);
    });
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(table.RecordCount(), 2);
    table.First();
    EXPECT_EQ(table.FieldByName("VAA05").AsString(), "张三");
    EXPECT_EQ(table.FieldByName("Twice").AsInteger(), 2);
    EXPECT_TRUE(table.FieldByName("Note").IsNull());

    // With KeepReadOnly the handler is not asked.
    dm.OpenSQLToTable(table, sql, true, true, [&](MemTable&) { ++calls; });
    EXPECT_EQ(calls, 1);

    // Appending: by column name, a value that does not fit leaves its cell empty.
    MemTable own("kbm_Own");
    own.AddField("VAA05", FieldType::String, 20);
    own.AddField("VAA01", FieldType::Integer);
    own.AddField("Extra", FieldType::String, 5);
    own.CreateTable();
    // With the fourth argument false the rows are appended to the table's own fields: the unknown
    // column is dropped, VAA05's text cannot fill the integer VAA01 so that cell stays null, and
    // the second call adds one more row, three in all.
    dm.OpenSQLToTable(
        own, "select VAA05, VAA05 as VAA01, 'x' as Extra, 7 as Unknown from P order by VAA01", true,
        false);
    dm.OpenSQLToTable(own, "select VAA01, VAA05 from P where VAA01 = 1", true, false);
    ASSERT_EQ(own.RecordCount(), 3);
    own.First();
    EXPECT_EQ(own.FieldByName("VAA05").AsString(), "张三");
    EXPECT_TRUE(own.FieldByName("VAA01").IsNull());
    EXPECT_EQ(own.FieldByName("Extra").AsString(), "x");
    own.Last();
    EXPECT_EQ(own.FieldByName("VAA01").AsInteger(), 1);

    // A failing statement leaves the table as it was.
    EXPECT_THROW(dm.OpenSQLToTable(table, "select * from Nowhere", true, true), DbError);
    // After the failure the two earlier rows and the earlier fields are still there.
    EXPECT_EQ(table.RecordCount(), 2);
    EXPECT_NE(table.FindField("Twice"), nullptr);
}

// Mode 2 runs the script, 0 only fills in its SQL and 1 opens it as a result set; 9003 then counts
// one row above 0, because only the 5 was inserted.
TEST(CoreDMScripts, ScriptsRunOpenOrExecuteByMode) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    host.db->Execute("create table S (A int)");
    host.db->Execute(
        "insert into Core_Scripts (ScriptNo, Text) values (9002, 'insert into S values (%d)'), "
        "(9003, 'select count(*) as N from S where A > %d')");
    std::unique_ptr<Query> q = dm.NewQuery(false);
    dm.RunScript(*q, 9002, {Variant(5)}, 2);
    dm.RunScript(*q, 9002, {Variant(6)}, 0);  // only the text
    EXPECT_EQ(q->SQL(), "insert into S values (6)");
    dm.RunScript(*q, 9003, {Variant(0)}, 1);
    EXPECT_EQ(q->FieldByName("N").AsInteger(), 1);

    MemTable table;
    // OpenScriptToTable takes the arguments before the script number, the reverse of RunScript.
    dm.OpenScriptToTable(table, {Variant(0)}, 9003, true, true);
    table.First();
    EXPECT_EQ(table.FieldByName("N").AsInteger(), 1);
}

// ServerDateBefore(1, "D") gives yesterday's date with no time part, checked against both reads
// because midnight may pass between them. With the injected clock, the unknown unit "X" returns
// the clock's time unchanged.
TEST(CoreDMTime, ServerDatesBeforeNowAndAges) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    DateTime before = dm.ServerNow();
    DateTime yesterday = dm.ServerDateBefore(1, "D");
    DateTime after = dm.ServerNow();
    EXPECT_FALSE(yesterday.HasTime());
    EXPECT_TRUE(yesterday == before.DateOnly().AddDays(-1) ||
                yesterday == after.DateOnly().AddDays(-1));
    EXPECT_EQ(host.LogWith("执行详情").front(),
              "0|CoreDm|--脚本:\r\nSELECT getdate()\r\n备注:获取服务器时间");

    DateTime now = DateTime::FromDateTime(2024, 3, 31, 10, 30, 0);
    dm.SetClock([&] { return now; });
    EXPECT_EQ(dm.ServerDateBefore(1, "X"), now);

    // Mode 1 picks the largest whole unit: days under a month, months under a year, else years,
    // with a zero or negative day count raised to 1D. Mode 0 counts calendar years, so a birth on
    // the last day of the previous year already gives 1Y.
    struct Case {
        DateTime birth;
        int mode;
        int age;
        const char* unit;
    } cases[] = {
        {now.AddDays(-10), 1, 10, "D"},
        {now, 1, 1, "D"},
        {now.AddDays(-40), 1, 1, "M"},
        {DateTime::FromDate(2021, 1, 31), 1, 3, "Y"},   // 3 years 2 months
        {DateTime::FromDate(2023, 12, 31), 0, 1, "Y"},  // calendar years: one year already
        {DateTime::FromDate(2024, 3, 10), 0, 21, "D"},
        {DateTime::FromDate(2023, 5, 1), 1, 11, "M"},
        {DateTime::FromDate(2023, 5, 1), 2, 11, "M"},  // other modes count no years
        {now.AddDays(3), 1, 1, "D"},                   // a birth date ahead of today
    };
    for (const Case& c : cases) {
        int age = 0;
        std::string unit;
        dm.CalcAge(c.birth, c.mode, age, unit);
        EXPECT_EQ(std::to_string(age) + unit, std::to_string(c.age) + c.unit)
            << c.birth.DateText() << " mode " << c.mode;
    }
}

// Suspending saves a table's handlers once in SaveEvents and clears them, and a second suspend
// keeps the first saved set. Resuming restores them, fires the saved after-handlers selected by
// the flags and drops the entry; 1, 4, 16 and 32 fired AfterScroll, AfterPost and AfterDelete, and
// the original AfterScroll fired, not the replacement.
TEST(CoreDMEvents, SuspendedHandlersComeBackAndFireByFlags) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    MemTable table;
    std::vector<std::string> fired;
    auto handler = [&](const char* name) {
        return [&fired, name](MemTable&) { fired.push_back(name); };
    };
    table.AfterScroll = handler("AfterScroll");
    table.BeforeScroll = handler("BeforeScroll");
    table.AfterPost = handler("AfterPost");
    table.BeforePost = handler("BeforePost");
    table.AfterDelete = handler("AfterDelete");

    // No entry was saved for the table, so even 63 fires nothing.
    dm.ResumeTableEvents(table, 63);  // never suspended: nothing
    EXPECT_TRUE(fired.empty());

    dm.SuspendTableEvents(table);
    table.AfterScroll = handler("Replaced");
    dm.SuspendTableEvents(table);  // keeps the first saved handlers
    EXPECT_FALSE(table.AfterScroll);
    EXPECT_FALSE(table.BeforePost);
    EXPECT_EQ(dm.SaveEvents().size(), 1u);

    dm.ResumeTableEvents(table, 1 | 4 | 16 | 32);
    EXPECT_EQ(fired, (std::vector<std::string>{"AfterScroll", "AfterPost", "AfterDelete"}));
    EXPECT_TRUE(dm.SaveEvents().empty());
    fired.clear();
    // The saved entry is gone, so this resume does nothing; BeforeScroll was put back by the first
    // resume.
    dm.ResumeTableEvents(table, 2);
    EXPECT_TRUE(fired.empty());
    table.BeforeScroll(table);
    EXPECT_EQ(fired, std::vector<std::string>{"BeforeScroll"});
}

// A parameter saved with owner 0 loads back both with 77, the HostId set above, and with 0, while
// owner 9 loads back with 9.
TEST(CoreDMUserParameters, SavedParametersLoadBackForTheirOwner) {
    DataHost host;
    host.ctx->UserValues["HostId"] = "77";
    TCoreDM& dm = host.CoreDm();
    dm.SaveUserParameter(100, 104004, 1, 1, 0, "默认病区", "5", " ");
    dm.SaveUserParameter(100, 104004, 2, 2, 0, "打印机", "LPT1", "工作站打印机");
    dm.SaveUserParameter(100, 104004, 3, 3, 9, "别人的", "x", "");

    MemTable table;
    dm.LoadUserParameters(table, 100, 104004, 1);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("Value").AsString(), "5");
    EXPECT_EQ(table.FieldByName("Description").AsString(), "默认病区");

    dm.LoadUserParametersEx(table, 100, 104004, 2, 77);
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("Value").AsString(), "LPT1");
    dm.LoadUserParametersEx(table, 100, 104004, 3, 9);
    EXPECT_EQ(table.RecordCount(), 1);
    dm.LoadUserParametersEx(table, 100, 104004, 1, 0);  // the current user
    ASSERT_EQ(table.RecordCount(), 1);
    EXPECT_EQ(table.FieldByName("ParamNo").AsInteger(), 1);
}

// ApplyFormatSettings logs the environment once before and once after adjusting it; the test
// checks a date format in the first entry and a time format in the second.
TEST(CoreDMFormats, TheEnvironmentIsLoggedBeforeAndAfter) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    dm.ApplyFormatSettings();
    std::vector<std::string> before = host.LogWith("(系统)系统环境变量");
    std::vector<std::string> after = host.LogWith("(修正后)系统环境变量");
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NE(before[0].find("ShortDateFormat=YYYY-MM-DD\r\n"), std::string::npos);
    EXPECT_NE(after[0].find("LongTimeFormat=HH:NN:SS\r\n"), std::string::npos);
}

// CoreDM throws until kStageCreate makes the instance, creating again keeps the same instance,
// kStageCloseAll leaves it alive, and only kStageFree destroys it.
TEST(CoreDMLifecycle, StageZeroCreatesAndStageOneFrees) {
    EXPECT_FALSE(CoreDMExists());
    EXPECT_THROW(CoreDM(), Error);
    CoreDMLifecycle(kStageCreate);
    TCoreDM* first = &CoreDM();
    CoreDMLifecycle(kStageCreate);
    EXPECT_EQ(&CoreDM(), first);
    CoreDMLifecycle(kStageCloseAll);
    EXPECT_TRUE(CoreDMExists());
    CoreDMLifecycle(kStageFree);
    EXPECT_FALSE(CoreDMExists());
}

}  // namespace
}  // namespace qm
