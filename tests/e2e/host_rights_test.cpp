// Rights on the real command path: qmhost started on a database where the logged-in user holds
// no program opens no window for a command and answers the module's refusal; granting the
// program opens it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace
}  // namespace qm::testing
