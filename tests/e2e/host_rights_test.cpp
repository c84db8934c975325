// Rights on the real command path: qmhost started on a database where the logged-in user holds
// no program opens no window for a command and answers the module's refusal; granting the
// program opens it. qmhost --user runs as a desk user of the demo with that user's programs, and
// refuses to run for a user who cannot sign in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/db/database.h"
#include "tests/common/temp_folder.h"
#include "tests/e2e/host_process.h"

namespace qm::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class RightsFolder {
public:
    RightsFolder() {
        // The database the host will open, made beforehand so that the demo user (1) can lose
        // the administrator role before the host starts.
        host::DatabaseOptions options;
        options.demo_data = true;
        host::OpenHostDatabase((path_ / "qmhost.db").string(), options)
            ->Execute("DELETE FROM Core_PrivilegeAdmins");
    }
    void Grant(int32_t program) {
        host::OpenHostDatabase((path_ / "qmhost.db").string())
            ->Execute(
                "INSERT INTO Core_UserPrograms (UserID, ModuleName, ProgramNo) VALUES (1, "
                "'Qm.Patient', :P)",
                {{"P", Variant(program)}});
    }
    // Runs qmhost on the folder, executes the command and answers its outcome and the classes
    // of the windows open afterwards.
    json Execute(int32_t command, std::vector<std::string>& classes) {
        HostProcess host(QMHOST_PATH,
                         {"--automation", "--data", path_.string(), "--module", QMPATIENT_PATH});
        EXPECT_EQ(host.Receive().value("event", ""), "ready");
        json out = host.Call({{"op", "execute"}, {"command", command}, {"param", 0}, {"text", ""}});
        json windows = host.Call({{"op", "windows"}});
        for (const json& w : windows["windows"]) classes.push_back(w["class"]);
        EXPECT_TRUE(host.Call({{"op", "quit"}})["ok"].get<bool>());
        host.Wait();
        return out;
    }

private:
    TempFolder folder_{"qmhost-rights"};
    const fs::path& path_ = folder_.Path();
};

TEST(HostRights, AWindowWithoutTheRightToItsProgramDoesNotOpen) {
    RightsFolder folder;
    std::vector<std::string> classes;
    json refused = folder.Execute(300, classes);
    ASSERT_TRUE(refused["ok"].get<bool>()) << refused.dump();
    EXPECT_EQ(refused["result"], 3);
    EXPECT_EQ(refused.value("error_text", ""), "[管理员]:没有权限操作[病人信息管理].");
    EXPECT_TRUE(classes.empty()) << classes.front();

    folder.Grant(300);
    classes.clear();
    json opened = folder.Execute(300, classes);
    EXPECT_EQ(opened["result"], 1) << opened.dump();
    EXPECT_EQ(classes, std::vector<std::string>{"TFrmQMPatient_VAA1"});
}

// Runs each command in a fresh qmhost of the user on the folder and answers its results.
std::vector<int> ResultsAs(const fs::path& data, const std::string& user,
                           const std::vector<int32_t>& commands, std::string* error_text) {
    std::vector<int> results;
    for (int32_t command : commands) {
        HostProcess host(QMHOST_PATH, {"--automation", "--data", data.string(), "--module",
                                       QMPATIENT_PATH, "--user", user});
        EXPECT_EQ(host.Receive().value("event", ""), "ready");
        json out = host.Call({{"op", "execute"}, {"command", command}});
        results.push_back(out.value("result", -1));
        if (out.value("result", -1) == 3 && error_text) *error_text = out.value("error_text", "");
        EXPECT_TRUE(host.Call({{"op", "quit"}})["ok"].get<bool>());
        EXPECT_EQ(host.Wait(), 0);
    }
    return results;
}

TEST(HostRights, ADeskUserHoldsTheProgramsGrantedToIt) {
    TempFolder folder("qmhost-users");
    // The patient list (300) and the deposit list (304, kept under the admission programme).
    std::string refusal;
    EXPECT_EQ(ResultsAs(folder.Path(), "zhangmin", {300, 304}, nullptr), (std::vector<int>{1, 1}));
    EXPECT_EQ(ResultsAs(folder.Path(), "ChenJing", {300, 304}, &refusal), (std::vector<int>{1, 3}));
    EXPECT_EQ(refusal, "[陈静]:没有权限操作[病人预交款管理].");
}

TEST(HostRights, AUserWhoCannotSignInRunsNoHost) {
    TempFolder folder("qmhost-users");
    for (const char* user : {"nobody", "liuyang"}) {
        const std::string errors = (folder.Path() / "stderr.txt").string();
        HostProcess host(QMHOST_PATH,
                         {"--automation", "--data", folder.Path().string(), "--module",
                          QMPATIENT_PATH, "--user", user},
                         errors);
        EXPECT_EQ(host.Wait(), 2) << user;
        std::stringstream text;
        text << std::ifstream(errors).rdbuf();
        EXPECT_NE(text.str().find(std::string("用户[") + user + "]"), std::string::npos)
            << text.str();
    }
}

}  // namespace
}  // namespace qm::testing
