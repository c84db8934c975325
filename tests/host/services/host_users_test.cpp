// The host's users: signing in by code and password, the user a session runs as, and the data
// folder's database opened the way a session opens it.

#include "host/services/host_users.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "host/db/database.h"
#include "host/db/secret_hash.h"
#include "host/services/host_session.h"
#include "tests/common/temp_folder.h"

namespace qm::host {
namespace {

// Each test gets its own database named ":memory:", so tests share no rows; the returned
// connection is the only owner of that database.
std::unique_ptr<Connection> UsersDatabase(bool demo) {
    auto db = std::make_unique<Connection>("Database=:memory:");
    db->Open();
    DatabaseOptions options;
    options.demo_data = demo;
    // PrepareDatabase runs on the already open connection and creates the tables the tests query,
    // adding the demo users only when demo is set.
    PrepareDatabase(*db, options);
    return db;
}

// The cases pin that the user code is matched without regard to letter case while the password
// must match exactly, trailing blank and letter case included; codes with a quote or a percent
// sign expect 0 because spliced into SQL or used as a LIKE pattern they would reach the desk row.
TEST(HostUsers, SignInNeedsAnEnabledUserAndItsPassword) {
    // Users of the case table with a cheap verifier: what is checked does not depend on its
    // cost. The administrator has no password in a database without the demo.
    auto db = UsersDatabase(false);
    // Disabled is 1 only for 'gone', so its correct password must still be refused; the
    // administrator row keeps no verifier here, as the case comment says.
    db->Execute(
        "INSERT INTO Core_Users (UserID, UserCode, UserName, Verifier, Disabled) VALUES "
        "(21, 'desk', '窗口', :A, 0), (22, 'gone', '离职', :B, 1)",
        {{"A", Variant(HashSecret("门诊 pass", 1000))},
         {"B", Variant(HashSecret("123456", 1000))}});
    struct Case {
        const char* code;
        const char* password;
        // No row uses UserId 0, so it can mark a refusal.
        int32_t user;  // 0: refused
    } cases[] = {
        {"desk", "门诊 pass", 21},
        {"DESK", "门诊 pass", 21},
        {"desk", "门诊 pass ", 0},
        {"desk", "门诊 PASS", 0},
        {"desk", "", 0},
        {"desk ", "门诊 pass", 0},
        {"nobody", "门诊 pass", 0},
        {"", "", 0},
        {"gone", "123456", 0},
        {"admin", "", 0},
        {"admin", "admin", 0},
        {"desk' --", "门诊 pass", 0},
        {"d%", "门诊 pass", 0},
    };
    for (const Case& c : cases) {
        std::optional<HostUser> user = VerifyUser(*db, c.code, c.password);
        // An empty optional becomes 0, so one comparison covers accepted and refused cases; the
        // streamed code and password name the case that failed.
        EXPECT_EQ(user ? user->UserId : 0, c.user) << c.code << " / " << c.password;
    }
}

TEST(HostUsers, TheDemoUsersSignInWithTheirDemoPasswords) {
    auto db = UsersDatabase(true);
    // value() throws if the sign-in is refused, which fails the test instead of reading an empty
    // optional.
    EXPECT_EQ(VerifyUser(*db, "admin", "admin").value().UserId, 1);
    EXPECT_EQ(VerifyUser(*db, "zhangmin", "123456").value().UserId, 11);
    EXPECT_EQ(VerifyUser(*db, "chenjing", "123456").value().UserId, 12);
    // The fourth demo user is disabled, so even its demo password is refused.
    EXPECT_FALSE(VerifyUser(*db, "liuyang", "123456")) << "disabled";
}

TEST(HostUsers, AUserCarriesItsEmployeeAndDepartment) {
    auto db = UsersDatabase(true);
    // FindUser takes no password and matches the code regardless of case, answering the stored
    // spelling with the employee and department fields filled in.
    std::optional<HostUser> user = FindUser(*db, "ZHANGMIN");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->UserCode, "zhangmin");
    EXPECT_EQ(user->UserName, "张敏");
    EXPECT_FALSE(user->Disabled);
    EXPECT_EQ(user->EmployeeId, 52);
    EXPECT_EQ(user->EmployeeNo, "R002");
    EXPECT_EQ(user->EmployeeName, "张敏");
    EXPECT_EQ(user->DeptId, 301);
    EXPECT_EQ(user->DeptNo, "0901");
    EXPECT_EQ(user->DeptName, "住院处");

    // Unlike VerifyUser, FindUser also answers a disabled user, with Disabled set, leaving the
    // refusal to its caller.
    std::optional<HostUser> disabled = FindUser(*db, "liuyang");
    ASSERT_TRUE(disabled);
    EXPECT_TRUE(disabled->Disabled);
    EXPECT_FALSE(FindUser(*db, "nobody"));

    // The administrator works as no employee: its values say so rather than borrow another's.
    std::optional<HostUser> admin = FindUser(*db, "admin");
    ASSERT_TRUE(admin);
    EXPECT_EQ(admin->UserId, 1);
    EXPECT_EQ(admin->EmployeeId, 0);
    EXPECT_EQ(admin->DeptName, "");
}

// rfind at position 0 is a starts-with test: every verifier must begin with the pbkdf2-sha256
// prefix and 100000, and neither demo password may appear anywhere in it.
TEST(HostUsers, OnlyVerifiersAreStored) {
    auto db = UsersDatabase(true);
    ResultSet r = db->Select("SELECT UserCode, Verifier FROM Core_Users");
    // At least the administrator and the three demo users seen above.
    ASSERT_GE(r.rows.size(), 4u);
    for (const auto& row : r.rows) {
        const std::string verifier = row[1].AsText();
        EXPECT_EQ(verifier.rfind("pbkdf2-sha256$100000$", 0), 0u) << row[0].AsText();
        for (const char* clear : {"admin", "123456"})
            EXPECT_EQ(verifier.find(clear), std::string::npos) << row[0].AsText();
    }
}

TEST(HostUsers, WithoutTheDemoTheAdministratorHasNoPasswordUntilOneIsSet) {
    auto db = UsersDatabase(false);
    EXPECT_FALSE(VerifyUser(*db, "admin", "admin"));
    EXPECT_FALSE(VerifyUser(*db, "admin", ""));

    // The code is found regardless of case ("Admin"); an unknown code or an empty password throws
    // Error and leaves the earlier verifier in place.
    SetUserPassword(*db, "Admin", "s3cret 口令");
    EXPECT_EQ(VerifyUser(*db, "admin", "s3cret 口令").value().UserId, 1);
    EXPECT_FALSE(VerifyUser(*db, "admin", "s3cret"));
    const std::string stored =
        db->Select("SELECT Verifier FROM Core_Users WHERE UserID = 1").rows[0][0].AsText();
    EXPECT_EQ(stored.find("s3cret"), std::string::npos);

    EXPECT_THROW(SetUserPassword(*db, "nobody", "x"), Error);
    EXPECT_THROW(SetUserPassword(*db, "admin", ""), Error);
    EXPECT_TRUE(VerifyUser(*db, "admin", "s3cret 口令")) << "a refused change keeps the password";
}

// The folder starts empty, yet user 12 is found, so the database the session opens there comes
// with the demo users; the code is matched regardless of case and the context keeps the stored
// spelling.
TEST(HostUsers, TheSessionRunsAsItsUser) {
    testing::TempFolder folder("qm-users");
    HostOptions options;
    options.DataDir = folder.Path().string();
    options.UserCode = "ChenJing";
    HostSession session(options, nullptr);
    const HostContext& ctx = session.Context();
    EXPECT_EQ(ctx.User.UserId, 12);
    EXPECT_EQ(ctx.User.UserCode, "chenjing");
    EXPECT_EQ(ctx.User.UserName, "陈静");
    EXPECT_GT(ctx.User.LoginTime.Value(), 0);
    // The employee and department values arrive as text among the context's UserValues, next to
    // the workstation's own keys.
    EXPECT_EQ(ctx.UserValues.at("Empid"), "51");
    EXPECT_EQ(ctx.UserValues.at("EmpNo"), "R001");
    EXPECT_EQ(ctx.UserValues.at("EmpName"), "陈静");
    EXPECT_EQ(ctx.UserValues.at("DeptId"), "301");
    EXPECT_EQ(ctx.UserValues.at("DeptNo"), "0901");
    EXPECT_EQ(ctx.UserValues.at("DeptName"), "住院处");
    EXPECT_EQ(ctx.UserValues.at("HostId"), "1") << "the workstation's values stay";
}

TEST(HostUsers, AnUnknownOrDisabledUserRunsNoSession) {
    testing::TempFolder folder("qm-users");
    // Both attempts share one folder; each must make the constructor throw UserRefused.
    for (const char* code : {"nobody", "liuyang"}) {
        HostOptions options;
        options.DataDir = folder.Path().string();
        options.UserCode = code;
        EXPECT_THROW(HostSession(options, nullptr), UserRefused) << code;
    }
}

TEST(HostUsers, TheGatewayOpensTheFolderAsASessionWould) {
    testing::TempFolder folder("qm-users");
    const std::filesystem::path data = folder.Path() / "desk";
    {
        // The subfolder "desk" does not exist yet; with true the gateway creates it with the demo
        // database, and the inner scope releases the connection before the session opens the same
        // file.
        std::shared_ptr<Connection> db = OpenDataFolderDatabase(data.string(), true);
        EXPECT_TRUE(VerifyUser(*db, "zhangmin", "123456"));
    }
    // The first to open a demo database writes the demo cards, whoever it is.
    EXPECT_TRUE(std::filesystem::exists(data / "Cards.ini"));
    EXPECT_TRUE(std::filesystem::exists(data / "qmhost.db"));
    HostOptions options;
    options.DataDir = data.string();
    options.UserCode = "zhangmin";
    HostSession session(options, nullptr);
    EXPECT_EQ(session.Context().User.UserId, 11);
    // The session opens the very file the gateway created, not a copy of its own.
    EXPECT_EQ(session.DatabasePath(), (data / "qmhost.db").string());
}

}  // namespace
}  // namespace qm::host
