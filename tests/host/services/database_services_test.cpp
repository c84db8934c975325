// The host library's database services over an embedded database: scripts, parameters, keys,
// sequences, query objects and the shared connection object.

#include <gtest/gtest.h>

#include <filesystem>

#include "api/connection.h"
#include "host/db/database.h"
#include "host/services/embedded_database.h"
#include "host/services/host_application.h"
#include "host/services/host_library.h"

namespace qm::host {
namespace {

// Each test gets a fresh in-memory database filled with demo data and attached to a default
// context. A host library is then made from that context. The library keeps the shared context, so
// later changes to ctx, such as the user id in the parameter test, reach it.
class DatabaseServicesTest : public testing::Test {
protected:
    void SetUp() override {
        // The connection is opened first so PrepareDatabase can build the schema and demo rows in
        // it.
        db = std::make_shared<Connection>("Database=:memory:");
        db->Open();
        DatabaseOptions options;
        options.demo_data = true;
        PrepareDatabase(*db, options);
        ctx = MakeDefaultContext("/opt/qm");
        AttachDatabaseConnection(*ctx, db);
        lib = MakeHostLibrary(ctx);
    }
    std::string Read(int32_t product, int32_t program, int32_t param, int32_t scope) {
        std::string value;
        bool found = false;
        EXPECT_EQ(lib->ReadParameter(product, program, param, scope, value, found), kOk);
        return found ? value : "<none>";
    }
    // Works for any host object by asking it for IQMInterface. It is used on the library and on
    // query objects alike.
    std::string LastError(IInterface* obj) {
        std::string text;
        ComPtr<IInterface>(obj).As<IQMInterface>()->GetLastError(text);
        return text;
    }

    std::shared_ptr<Connection> db;
    std::shared_ptr<HostContext> ctx;
    ComPtr<IQMLibrary3> lib;
};

TEST_F(DatabaseServicesTest, ScriptsComeFromTheScriptStore) {
    std::string text;
    ASSERT_EQ(lib->GetScript(1052, text), kOk);
    EXPECT_NE(text.find("Core_UserParameters"), std::string::npos) << text;
    // An unknown script number is not an error: the call answers kOk with empty text.
    ASSERT_EQ(lib->GetScript(999999, text), kOk);
    EXPECT_EQ(text, "");
}

TEST_F(DatabaseServicesTest, ParametersPreferTheOwnersValueThenSavedUserValuesThenDefaults) {
    EXPECT_EQ(Read(100, 104004, 105, 1), "1");       // default of the package
    EXPECT_EQ(Read(100, 104004, 110, 1), "ZY");      // saved by the demo user as user parameter
    EXPECT_EQ(Read(100, 104004, 123, 1), "<none>");  // nothing anywhere

    bool saved = false;
    // Scope 1 values are kept per user. The scope 2 value saved next is kept for the workstation,
    // so user 2 later sees it while user 1's scope 1 lookup does not.
    ASSERT_EQ(lib->SaveParameter(100, 104004, 105, 1, "2", "首页打印", "", saved), kOk);
    ASSERT_TRUE(saved) << LastError(lib.Get());
    ASSERT_EQ(
        lib->SaveParameter(100, 104004, 123, 2, "1", "病人类别变动时自动计算信用额度", "", saved),
        kOk);
    EXPECT_EQ(Read(100, 104004, 105, 1), "2");
    EXPECT_EQ(Read(100, 104004, 123, 2), "1");
    EXPECT_EQ(Read(100, 104004, 123, 1), "<none>");  // the workstation's value is not the user's

    // Another user at the same workstation sees the defaults, not the first user's values.
    ctx->User.UserId = 2;
    // The same library now reads as user 2, because it holds the context that was just changed.
    EXPECT_EQ(Read(100, 104004, 105, 1), "1");
    // Found but empty. The demo user's saved "ZY" belongs to user 1 only.
    EXPECT_EQ(Read(100, 104004, 110, 1), "");  // the package's prefix, not the demo user's
    EXPECT_EQ(Read(100, 104004, 123, 2), "1");
}

TEST_F(DatabaseServicesTest, KeysAndSequencesCountOnAndRefuseBadIncrements) {
    int32_t first = 0, second = 0;
    ASSERT_EQ(lib->NewTableID("BAQ1", "BAQ01", 0, first), kOk);
    ASSERT_EQ(lib->NewTableID("BAQ1", "BAQ01", 0, second), kOk);
    // Each call hands out the next key: consecutive calls differ by one.
    EXPECT_EQ(second, first + 1);

    // A sequence the demo hospital has not started (it numbers its deposit documents).
    int32_t v1 = 0, v2 = 0, v3 = 0;
    ASSERT_EQ(lib->NextSequenceValue("BAQ1", "BAQ02", 1, v1), kOk) << LastError(lib.Get());
    ASSERT_EQ(lib->NextSequenceValue("BAQ1", "BAQ02", 1, v2), kOk);
    // The value grows by the given step and the new value is returned: 1, then 2, then 2+3=5.
    ASSERT_EQ(lib->NextSequenceValue("BAQ1", "BAQ02", 3, v3), kOk);
    EXPECT_EQ(v1, 1);
    EXPECT_EQ(v2, 2);
    EXPECT_EQ(v3, 5);
    // A zero step fails with a reason in the last error. v3 is not checked after the failure.
    EXPECT_EQ(lib->NextSequenceValue("BAQ1", "BAQ02", 0, v3), kFail);
    EXPECT_EQ(LastError(lib.Get()), "序列增量必须大于0.");
}

TEST_F(DatabaseServicesTest, QueryObjectsReadRowsAndReportErrors) {
    ComPtr<IQMDataSet> query;
    ASSERT_EQ(lib->NewQuery(query), kOk);
    db->Execute("CREATE TABLE Reports (ID INT PRIMARY KEY, Code VARCHAR(32))");
    db->Execute("INSERT INTO Reports VALUES (7, 'HIS.S.0000099'), (8, 'HIS.S.000007')");
    ASSERT_EQ(query->SetSQL("select ID, Code from Reports order by ID"), kOk);
    ASSERT_EQ(query->Open(), kOk);

    int32_t count = 0;
    query->GetRecordCount(count);
    EXPECT_EQ(count, 2);
    ComPtr<IQMField> id, code, missing;
    // Field lookup ignores case: "id" finds column ID. GetFieldName later gives the column's own
    // spelling "Code".
    ASSERT_EQ(query->FieldByName("id", id), kOk);
    ASSERT_TRUE(id);
    query->FieldByName("Code", code);
    // A missing field is not an error for FindField: it answers kOk with an empty pointer.
    EXPECT_EQ(query->FindField("Missing", missing), kOk);
    EXPECT_FALSE(missing);

    std::vector<std::string> rows;
    // GetEof is checked before each row and Next runs after it. A failing GetEof ends the loop as
    // well.
    for (bool eof = false; query->GetEof(eof) == kOk && !eof; query->Next()) {
        int32_t n = 0;
        std::string text;
        id->GetAsInteger(n);
        code->GetAsString(text);
        rows.push_back(std::to_string(n) + "=" + text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"7=HIS.S.0000099", "8=HIS.S.000007"}));
    std::string name;
    code->GetFieldName(name);
    EXPECT_EQ(name, "Code");

    // A text field that is not a number fails as a failure code with the reason.
    int32_t n = 0;
    // 'HIS.S.000007' cannot be read as an integer.
    EXPECT_EQ(code->GetAsInteger(n), kFail);
    EXPECT_FALSE(LastError(query.Get()).empty());

    ASSERT_EQ(query->SetSQL("select * from NoSuchTable"), kOk);
    // After SetSQL is accepted, the unknown table only fails at Open, and the message names the
    // table.
    EXPECT_EQ(query->Open(), kFail);
    EXPECT_NE(LastError(query.Get()).find("NoSuchTable"), std::string::npos)
        << LastError(query.Get());
    // A field of a query that is no longer open answers a failure, not stale memory.
    EXPECT_EQ(id->GetAsInteger(n), kFail);
    // Filtering is refused once the query failed to open.
    EXPECT_EQ(query->SetFiltered(true), kFail);
}

TEST_F(DatabaseServicesTest, ModulesShareTheHostConnectionOfAnInMemoryDatabase) {
    int32_t mode = -1;
    lib->GetConnectionMode(mode);
    // With an in-memory database, the library reports the shared mode and both connection calls
    // return the host's own Connection.
    EXPECT_EQ(mode, kConnectionShared);
    ComPtr<IInterface> object;
    ASSERT_EQ(lib->GetConnection(object), kOk);
    ComPtr<IQMConnection> shared = object.As<IQMConnection>();
    ASSERT_TRUE(shared);
    Connection* connection = nullptr;
    shared->GetConnection(connection);
    EXPECT_EQ(connection, db.get());
    ASSERT_EQ(lib->GetSlaveConnection(object), kOk);
    object.As<IQMConnection>()->GetConnection(connection);
    EXPECT_EQ(connection, db.get());
}

TEST(DatabaseFileTest, AFileDatabaseGivesModulesTheirOwnAndAReadOnlyConnection) {
    std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "qm_host_db_file";
    // Removing the directory first keeps a database left from an earlier run from carrying saved
    // parameters into this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "demo.db").string();
    auto ctx = MakeDefaultContext(dir.string());
    // The first host attaches with true and the file then holds Core_Scripts. The second host
    // below attaches with false to the existing file.
    AttachDatabaseFile(*ctx, path, true);
    ComPtr<IQMLibrary3> lib = MakeHostLibrary(ctx);
    std::string text;
    lib->GetConnectionString(text);
    EXPECT_EQ(text, "Driver=Embedded;Database=" + path);

    ComPtr<IInterface> object;
    ASSERT_EQ(lib->GetSlaveConnection(object), kOk) << text;
    Connection* read_only = nullptr;
    object.As<IQMConnection>()->GetConnection(read_only);
    ASSERT_NE(read_only, nullptr);
    // count(*) always yields one row, so this checks only that Core_Scripts exists and can be read
    // through this connection.
    EXPECT_EQ(read_only->Select("select count(*) from Core_Scripts").rows.size(), 1u);
    // Writing through the read-only connection throws rather than returning a code.
    EXPECT_THROW(read_only->Execute("delete from Core_Scripts"), Error);

    // The file is the database: a second host sees what the first one saved.
    bool saved = false;
    // The result is not checked here. Reading it back through a second host at the end covers it.
    lib->SaveParameter(100, 104004, 105, 1, "0", "首页打印", "", saved);
    auto again = MakeDefaultContext(dir.string());
    AttachDatabaseFile(*again, path, false);
    ComPtr<IQMLibrary3> lib2 = MakeHostLibrary(again);
    std::string value;
    bool found = false;
    lib2->ReadParameter(100, 104004, 105, 1, value, found);
    EXPECT_EQ(value, "0");
}

}  // namespace
}  // namespace qm::host
