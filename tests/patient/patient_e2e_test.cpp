// The patient list and editor in the host program, through the automation protocol: a patient
// registered today is edited from the list, saved, and seen changed in the list and in the
// database; the ward tree's nodes and the editor's rows and cells are reached by name.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "platform/db/connection.h"
#include "tests/common/temp_folder.h"
#include "tests/e2e/host_process.h"

namespace qm::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The host's database, made before the host starts, with one patient in hospital registered
// now (the list shows the registrations of the last week).
void PrepareDatabase(const fs::path& folder) {
    std::unique_ptr<Connection> db = host::OpenHostDatabase((folder / "qmhost.db").string());
    for (const char* sql : {
             "INSERT OR REPLACE INTO ABW1 (ABW01, ABW02) VALUES ('1', '男'), ('2', '女')",
             "INSERT OR REPLACE INTO BCK1 (BCK01, BCK01A, BCK02, BCK03, BCK04) VALUES "
             "(990, -1, 'E990', '测试病区组', 0), (991, 990, 'E991', '测试病区', 2)",
             "INSERT INTO VAA1 (VAA01, VAA03, VAA05, ABW01, VAA10, AAU01, BDP02, VAA34, VAA61, "
             "VAA75) VALUES "
             "(990001, 'E990001', '周九', '1', 45, 'Y', '普通病人', '0571-5555555', 0, "
             "strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))",
             "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, BCK01C, VAE11) VALUES "
             "(990001, 990001, 0, 2, 1, 991, strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'))",
         }) {
        db->Execute(sql);
    }
}

// Whether a row of the list shows the text in one of its cells.
bool ListShows(HostProcess& host, const std::string& text) {
    json window = host.Call({{"op", "windows"}, {"window", "TFrmQMPatient_VAA1"}})["window"];
    const json* view = FindNamed(window, "PatInfo");
    if (!view || !view->contains("rows")) return false;
    for (const json& row : (*view)["rows"])
        for (const json& cell : row)
            if (cell == text) return true;
    return false;
}

TEST(PatientEndToEnd, APatientEditedFromTheListIsSavedAndShown) {
    TempFolder data{"qmhost-patient"};
    PrepareDatabase(data.Path());
    HostProcess host(QMHOST_PATH,
                     {"--automation", "--data", data.Path().string(), "--module", QMPATIENT_PATH});
    ASSERT_EQ(host.Receive().value("event", ""), "ready");

    json opened = host.Call({{"op", "execute"}, {"command", 300}});
    ASSERT_EQ(opened["result"], 1) << opened.dump();
    ASSERT_TRUE(ListShows(host, "周九"));

    ASSERT_TRUE(
        host.Call({{"op", "focus_row"}, {"control", "PatInfo"}, {"row", 0}})["ok"].get<bool>());
    host.Send({{"id", "edit"}, {"op", "click"}, {"control", "Action_Edit"}});
    json editor = host.Receive();
    ASSERT_EQ(editor.value("event", ""), "modal") << editor.dump();
    EXPECT_EQ(editor["window"]["class"], "TfrmQMPatient_VAA1_New");

    // The name row has the focus; typing adds to the name.
    ASSERT_TRUE(host.Call({{"op", "chars"}, {"text", "华"}})["ok"].get<bool>());
    host.Send({{"id", "save"}, {"op", "key"}, {"keys", "F5"}});
    json box = host.Receive();
    ASSERT_EQ(box.value("event", ""), "modal") << box.dump();
    EXPECT_EQ(box["window"]["message_box"]["text"], "操作成功！");
    ASSERT_TRUE(host.Call({{"op", "answer"}, {"button", "OK"}})["ok"].get<bool>());
    std::vector<json> answers{host.Receive(), host.Receive()};
    for (const json& a : answers) EXPECT_TRUE(a.value("ok", false)) << a.dump();

    json stored =
        host.Call({{"op", "query"}, {"sql", "SELECT VAA05, VAA34 FROM VAA1 WHERE VAA01 = 990001"}});
    ASSERT_TRUE(stored["ok"].get<bool>()) << stored.dump();
    EXPECT_EQ(stored["rows"], json::parse(R"([["周九华", "0571-5555555"]])"));
    EXPECT_TRUE(ListShows(host, "周九华")) << "the list was reloaded";
    EXPECT_TRUE(host.Call({{"op", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(host.Wait(), 0);
}

// Input that ends while the confirmation of a committed save is shown ends the host, but the
// command still reports the save it made, not a cancelled edit.
TEST(PatientEndToEnd, ASaveCommittedBeforeInputEndsIsReportedDone) {
    TempFolder data{"qmhost-patient-saved"};
    PrepareDatabase(data.Path());
    {
        HostProcess host(QMHOST_PATH, {"--automation", "--data", data.Path().string(), "--module",
                                       QMPATIENT_PATH});
        ASSERT_EQ(host.Receive().value("event", ""), "ready");
        host.Send({{"id", "edit"}, {"op", "execute"}, {"command", 309}, {"text", "VAA01=990001"}});
        ASSERT_EQ(host.Receive().value("event", ""), "modal");
        ASSERT_TRUE(host.Call({{"op", "chars"}, {"text", "华"}})["ok"].get<bool>());
        host.Send({{"id", "save"}, {"op", "key"}, {"keys", "F5"}});
        json box = host.Receive();
        ASSERT_EQ(box["window"]["message_box"]["text"], "操作成功！") << box.dump();
        EXPECT_EQ(host.Wait(), 0);
        std::map<std::string, json> answers;
        for (int i = 0; i < 2; ++i) {
            json a = host.Receive();
            answers[a.value("id", "")] = a;
        }
        EXPECT_TRUE(answers["save"].value("ok", false)) << answers["save"].dump();
        EXPECT_EQ(answers["edit"]["result"], 1) << answers["edit"].dump();
    }
    std::unique_ptr<Connection> db = host::OpenHostDatabase((data.Path() / "qmhost.db").string());
    EXPECT_EQ(db->Select("SELECT VAA05 FROM VAA1 WHERE VAA01 = 990001").rows.at(0).at(0).AsText(),
              "周九华");
}

// The description of a component of a window, as the client reads it.
json Described(HostProcess& host, const std::string& window, const std::string& name) {
    json answer = host.Call({{"op", "windows"}, {"window", window}});
    const json* node = FindNamed(answer["window"], name);
    return node ? *node : json();
}

bool TreeShows(HostProcess& host, const std::string& text) {
    json tree = Described(host, "TFrmQMPatient_VAA1", "ctree_Dept");
    for (const json& row : tree.value("rows", json::array()))
        for (const json& cell : row)
            if (cell == text) return true;
    return false;
}

TEST(PatientEndToEnd, WardNodesAndEditorRowsAndCellsAreReachedByName) {
    TempFolder data{"qmhost-patient-names"};
    PrepareDatabase(data.Path());
    HostProcess host(QMHOST_PATH,
                     {"--automation", "--data", data.Path().string(), "--module", QMPATIENT_PATH});
    ASSERT_EQ(host.Receive().value("event", ""), "ready");
    ASSERT_EQ(host.Call({{"op", "execute"}, {"command", 300}})["result"], 1);

    // The ward tree: a ward inside a closed group cannot be clicked until the group is opened.
    const json group = {{"control", "ctree_Dept"}, {"node", "测试病区组"}};
    const json ward = {{"control", "ctree_Dept"}, {"node", "测试病区"}};
    auto op = [](const char* name, json message) {
        message["op"] = name;
        return message;
    };
    json collapse = host.Call(op("collapse", group));
    ASSERT_TRUE(collapse["ok"].get<bool>()) << collapse.dump();
    EXPECT_FALSE(TreeShows(host, "测试病区"));
    json refused = host.Call(op("focus_node", ward));
    EXPECT_FALSE(refused["ok"].get<bool>()) << "a node inside a closed node";
    ASSERT_TRUE(host.Call(op("expand", group))["ok"].get<bool>());
    EXPECT_TRUE(TreeShows(host, "测试病区"));
    // A click on a ward opens the query window for the ward's patients.
    json click = op("focus_node", ward);
    click["id"] = "ward";
    host.Send(click);
    json query = host.Receive();
    ASSERT_EQ(query.value("event", ""), "modal") << query.dump();
    EXPECT_EQ(query["window"]["class"], "THostReportQuery");
    ASSERT_TRUE(host.Call({{"op", "click"}, {"control", "btn_OK"}})["ok"].get<bool>());
    json focused = host.Receive();
    ASSERT_TRUE(focused.value("ok", false)) << focused.dump();
    EXPECT_TRUE(Described(host, "TFrmQMPatient_VAA1", "ctree_Dept")["attributes"].contains(
        "focused_record"));
    EXPECT_TRUE(ListShows(host, "周九")) << "the ward's patients";

    // The editor: rows by name, the age's number cell by field or caption, cleared and typed.
    ASSERT_TRUE(
        host.Call({{"op", "focus_row"}, {"control", "PatInfo"}, {"row", 0}})["ok"].get<bool>());
    host.Send({{"id", "edit"}, {"op", "click"}, {"control", "Action_Edit"}});
    ASSERT_EQ(host.Receive().value("event", ""), "modal");
    const std::string editor = "TfrmQMPatient_VAA1_New";
    json moved = host.Call({{"op", "focus_row"}, {"row", "col_VAA34"}});
    ASSERT_TRUE(moved.value("moved", false)) << moved.dump();
    EXPECT_EQ(Described(host, editor, "cvg_InHos")["attributes"]["focused_row"], "col_VAA34");
    moved = host.Call(
        {{"op", "focus_row"}, {"control", "cvg_InHos"}, {"row", "col_Age"}, {"cell", "VAA10"}});
    ASSERT_TRUE(moved.value("moved", false)) << moved.dump();
    EXPECT_EQ(Described(host, editor, "cvg_InHos")["attributes"]["focused_row"], "col_Age");
    EXPECT_FALSE(
        host.Call({{"op", "focus_row"}, {"row", "col_Age"}, {"cell", "VAA99"}})["ok"].get<bool>());

    ASSERT_TRUE(
        host.Call({{"op", "clear"}, {"row", "col_Age"}, {"cell", "VAA10"}})["ok"].get<bool>());
    EXPECT_EQ(Described(host, editor, "col_Age")["children"][0].value("value", ""), "");
    json typed = host.Call({{"op", "type"}, {"row", "col_Age"}, {"cell", "年龄"}, {"text", "46"}});
    ASSERT_TRUE(typed["ok"].get<bool>()) << typed.dump();
    EXPECT_EQ(Described(host, editor, "col_Age")["children"][0].value("value", ""), "46");

    host.Send({{"id", "save"}, {"op", "key"}, {"keys", "F5"}});
    json box = host.Receive();
    ASSERT_EQ(box.value("event", ""), "modal") << box.dump();
    EXPECT_EQ(box["window"]["message_box"]["text"], "操作成功！");
    ASSERT_TRUE(host.Call({{"op", "answer"}, {"button", "OK"}})["ok"].get<bool>());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(host.Receive().value("ok", false));
    json stored =
        host.Call({{"op", "query"}, {"sql", "SELECT VAA10 FROM VAA1 WHERE VAA01 = 990001"}});
    EXPECT_EQ(stored["rows"], json::parse("[[46]]")) << stored.dump();
    EXPECT_TRUE(host.Call({{"op", "quit"}})["ok"].get<bool>());
    EXPECT_EQ(host.Wait(), 0);
}

}  // namespace
}  // namespace qm::testing
