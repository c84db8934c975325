/*
 * Starts the host program as a child process with a fresh data folder and the patient module, and
 * drives it over line-delimited JSON through HostProcess. Call sends a request with its own id and
 * waits for that reply. Requests whose reply waits behind a modal window go out with Send and a
 * chosen id, and the modal event that follows is read with Receive before further calls work the
 * window. The tests open and close a command window and check its log, run a modal dialog to OK
 * and Cancel, use the host's find and lookup windows from the module, and send bad messages the
 * host must answer without going down. Each test ends with Quit and expects exit status 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/common/temp_folder.h"
#include "tests/e2e/host_process.h"

namespace qm::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

class HostAutomationTest : public ::testing::Test {
protected:
    // The host is started by the member initialiser, and each test first waits for its ready
    // event, so no request races the host's start-up.
    HostAutomationTest()
        : host(QMHOST_PATH,
               {"--automation", "--data", data.Path().string(), "--module", QMPATIENT_PATH}) {
        json ready = host.Receive();
        EXPECT_EQ(ready.value("event", ""), "ready") << ready.dump();
    }

    // The windows of a class among the open ones.
    std::vector<json> WindowsOf(const std::string& class_name) {
        // The windows op lists the open windows; only those of the given class are kept, in the
        // order the host lists them.
        json answer = host.Call({{"op", "windows"}});
        EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        std::vector<json> found;
        for (const json& w : answer["windows"])
            if (w["class"] == class_name) found.push_back(w);
        return found;
    }

    // Quit asks the host to stop, then Wait closes its input and returns its exit status, killing
    // the host if it outlives Wait's limit.
    int Quit() {
        EXPECT_TRUE(host.Call({{"op", "quit"}})["ok"].get<bool>());
        return host.Wait();
    }

    // The log lives under the data folder and is read whole; it is read after Quit so that the
    // lines written at exit are in it.
    std::string LogFile() const {
        std::ifstream in(data.Path() / "Log" / "qmhost.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Declared before host so that the folder exists when host's initialiser passes its path;
    // members are initialised in declaration order.
    TempFolder data{"qmhost-e2e"};
    HostProcess host;
};

TEST_F(HostAutomationTest, CommandWindowIsCreatedShownClosedAndLogged) {
    // Command 300 opens its window without blocking the reply, so Call gets the answer directly.
    json opened = host.Call({{"op", "execute"}, {"command", 300}, {"param", 0}, {"text", ""}});
    ASSERT_TRUE(opened["ok"].get<bool>()) << opened.dump();
    EXPECT_EQ(opened["result"], 1);

    std::vector<json> windows = WindowsOf("TFrmQMPatient_VAA1");
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["caption"], "病人信息管理");
    EXPECT_EQ(windows[0]["kind"], "form");
    EXPECT_EQ(windows[0]["attributes"]["window_state"], "maximized");
    EXPECT_NE(windows[0].value("visible", true), false);

    json closed = host.Call({{"op", "close"}, {"window", windows[0]["handle"]}});
    EXPECT_TRUE(closed["ok"].get<bool>()) << closed.dump();
    EXPECT_TRUE(WindowsOf("TFrmQMPatient_VAA1").empty());

    json log = host.Call({{"op", "log"}});
    std::vector<std::string> actions;
    // Only entries from this window's class are checked; their actions must come in the order of
    // creation, showing and closing.
    for (const json& e : log["entries"]) {
        if (e["source"] == "TFrmQMPatient_VAA1") {
            actions.push_back(e["action"]);
            EXPECT_EQ(e["module"], "Qm.Patient");
            EXPECT_EQ(e["text"], "病人信息管理");
            EXPECT_EQ(e["level"], 0);
        }
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"创建窗体", "显示窗体", "关闭窗体"}));

    EXPECT_EQ(Quit(), 0);
    // The release of the extension at exit finalises the module.
    std::string file = LogFile();
    EXPECT_NE(file.find("准备终止DLL接口"), std::string::npos);
    EXPECT_NE(file.find("Terminated 终止应用程序接口"), std::string::npos);
}

TEST_F(HostAutomationTest, ModalDialogKeepsTheHostAnsweringUntilItCloses) {
    struct Case {
        const char* button;
        int result;
    } cases[] = {{"btn_OK", 1}, {"btn_Cancel", 2}};
    for (const Case& c : cases) {
        // Send is used instead of Call because the reply to this message comes only after the
        // dialog closes; the first line back is the modal event for the dialog.
        host.Send({{"id", "dialog"}, {"op", "execute"}, {"command", 30502}, {"text", "VAA01=1"}});
        json event = host.Receive();
        ASSERT_EQ(event.value("event", ""), "modal") << event.dump();
        EXPECT_EQ(event["window"]["class"], "Tfrm_QMPatient_ModiBjz");

        // The host keeps answering while the dialog is open. Command -7 answers 3 then, and 1 once
        // both dialogs are gone.
        json close_query = host.Call({{"op", "execute"}, {"command", -7}});
        EXPECT_EQ(close_query["result"], 3) << c.button;

        json answer;
        if (c.result == 1) {
            // OK reports in the module's box before the window closes.
            host.Send({{"id", "ok"}, {"op", "click"}, {"control", c.button}});
            json box = host.Receive();
            ASSERT_EQ(box.value("event", ""), "modal") << box.dump();
            EXPECT_EQ(box["window"]["message_box"]["text"], "操作成功.");
            EXPECT_EQ(host.Call({{"op", "answer"}, {"button", "OK"}})["result"], 1);
            // Closing the box ends both the click and the dialog; their two replies may come in
            // either order, so the one with the dialog id is kept.
            for (int i = 0; i < 2; ++i) {
                json reply = host.Receive();
                if (reply.value("id", "") == "dialog") answer = reply;
            }
        } else {
            EXPECT_TRUE(host.Call({{"op", "click"}, {"control", c.button}})["ok"].get<bool>());
            // The Cancel click's Call returns first; the dialog's own reply is the next line.
            answer = host.Receive();
        }
        EXPECT_EQ(answer["id"], "dialog");
        EXPECT_EQ(answer["result"], c.result) << c.button;
        // OK returns the text emptied, while Cancel hands back the text it was given.
        EXPECT_EQ(answer["text"], c.result == 1 ? "" : "VAA01=1") << c.button;
        EXPECT_TRUE(WindowsOf("Tfrm_QMPatient_ModiBjz").empty()) << c.button;
    }
    EXPECT_EQ(host.Call({{"op", "execute"}, {"command", -7}})["result"], 1);
    EXPECT_EQ(Quit(), 0);
}

TEST_F(HostAutomationTest, ModuleFindsAndPickersOpenTheHostsWindowsAndReportInTheModulesBox) {
    // The patient list's find opens the host's find window; the module's search reports in
    // the module's own message box.
    ASSERT_EQ(host.Call({{"op", "execute"}, {"command", 300}})["result"], 1);
    // The click runs the find window modally, so it is sent and its modal event is read before the
    // next call.
    host.Send({{"id", "find"}, {"op", "click"}, {"control", "Action_Find"}});
    json find = host.Receive();
    ASSERT_EQ(find.value("event", ""), "modal") << find.dump();
    EXPECT_EQ(find["window"]["class"], "THostFindWindow");
    ASSERT_TRUE(host.Call({{"op", "type"}, {"control", "edt_Text"}, {"text", "无此病人"}})["ok"]
                    .get<bool>());
    // Searching for a name that is not there raises the module's message box as another modal
    // window.
    host.Send({{"id", "search"}, {"op", "click"}, {"control", "btn_Find"}});
    json box = host.Receive();
    ASSERT_EQ(box.value("event", ""), "modal") << box.dump();
    EXPECT_EQ(box["window"]["class"], "TMsgBoxEx");
    EXPECT_EQ(box["window"]["message_box"]["text"], "没有找到内容 \"无此病人\"");
    EXPECT_EQ(host.Call({{"op", "answer"}, {"button", "OK"}})["result"], 1);
    EXPECT_TRUE(host.Receive().value("ok", false));  // the search
    EXPECT_TRUE(host.Call({{"op", "click"}, {"control", "btn_Close"}})["ok"].get<bool>());
    EXPECT_TRUE(host.Receive().value("ok", false));  // the find

    // A coded field's picker in the patient editor opens the host's lookup window over the
    // numbered script; the chosen row fills the field.
    json first = host.Call({{"op", "query"}, {"sql", "SELECT min(VAA01) FROM VAA1"}});
    ASSERT_TRUE(first["ok"].get<bool>()) << first.dump();
    // The editor is opened on the lowest existing patient number, read from the database rather
    // than assumed.
    const std::string patient = "VAA01=" + std::to_string(first["rows"][0][0].get<int64_t>());
    host.Send({{"id", "edit"}, {"op", "execute"}, {"command", 309}, {"text", patient}});
    json editor = host.Receive();
    ASSERT_EQ(editor.value("event", ""), "modal") << editor.dump();
    EXPECT_EQ(editor["window"]["class"], "TfrmQMPatient_VAA1_New");
    // The name column has no picker, so the button op is refused.
    json no_button = host.Call({{"op", "button"}, {"control", "col_VAA05"}});  // the name row
    EXPECT_FALSE(no_button["ok"].get<bool>()) << no_button.dump();
    host.Send({{"id", "occupation"}, {"op", "button"}, {"control", "col_AAT02"}});
    json lookup = host.Receive();
    ASSERT_EQ(lookup.value("event", ""), "modal") << lookup.dump();
    EXPECT_EQ(lookup["window"]["class"], "THostLookupWindow");
    ASSERT_TRUE(
        host.Call({{"op", "type"}, {"control", "edt_Search"}, {"text", "护士"}})["ok"].get<bool>());
    // Picking the first row closes the lookup, which lets the pending button message answer.
    json picked = host.Call({{"op", "pick"}, {"row", 0}});
    ASSERT_TRUE(picked["ok"].get<bool>()) << picked.dump();
    EXPECT_TRUE(host.Receive().value("ok", false));  // the button
    // The editor's control tree is fetched and searched by name for the column's value.
    json window = host.Call({{"op", "windows"}, {"window", "TfrmQMPatient_VAA1_New"}})["window"];
    const json* occupation = FindNamed(window, "col_AAT02");
    ASSERT_NE(occupation, nullptr) << window.dump();
    EXPECT_EQ((*occupation)["value"], "护士");

    // Quitting ends the editor with Cancel and the host shuts down in order.
    EXPECT_EQ(Quit(), 0);
}

TEST_F(HostAutomationTest, BadMessagesAreAnsweredAndTheHostStaysUp) {
    // Malformed input: text that is not JSON, JSON that is not an object, an op that is not a
    // string, null, and nesting 100000 deep both inside a field and as the whole line. Each line
    // gets one reply with ok false and malformed in the error.
    const std::string deep_id =
        "{\"op\":\"menu\",\"id\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    const std::string deep_line = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& line :
         {std::string("this is not json"), std::string("[1, 2]"), std::string("{\"op\": 7}"),
          std::string("null"), deep_id, deep_line}) {
        host.SendLine(line);
        json answer = host.Receive();
        EXPECT_FALSE(answer["ok"].get<bool>()) << line.substr(0, 40);
        EXPECT_NE(answer["error"].get<std::string>().find("malformed"), std::string::npos)
            << line.substr(0, 40);
    }
    // Well-formed but refused: an unknown op, execute with no command, a click on a missing
    // control, a command number above the 32-bit range, and a DELETE through query. Each reply
    // carries a non-empty error.
    for (const json& message : {json{{"op", "fly"}}, json{{"op", "execute"}},
                                json{{"op", "click"}, {"control", "btn_Nowhere"}},
                                json{{"op", "execute"}, {"command", 4294967596LL}},
                                json{{"op", "query"}, {"sql", "DELETE FROM Core_Scripts"}}}) {
        json reply = host.Call(message);
        EXPECT_FALSE(reply["ok"].get<bool>()) << message.dump();
        EXPECT_FALSE(reply.value("error", "").empty()) << message.dump();
    }

    // An unregistered command is not an error of the message; it comes back as result 3 with a
    // text that names the command.
    json unknown = host.Call({{"op", "execute"}, {"command", 303}});
    EXPECT_EQ(unknown["result"], 3);
    EXPECT_EQ(unknown["error_text"], "命令(303)不存在或没有注册窗口");

    json menu = host.Call({{"op", "menu"}});
    ASSERT_EQ(menu["items"].size(), 12u);
    EXPECT_EQ(menu["items"][0]["command"], 300);
    EXPECT_EQ(menu["items"][0]["caption"], "病人信息管理");

    // Scripts still being present shows that the DELETE above changed nothing.
    json scripts = host.Call({{"op", "query"}, {"sql", "SELECT count(*) AS n FROM Core_Scripts"}});
    ASSERT_TRUE(scripts["ok"].get<bool>()) << scripts.dump();
    EXPECT_GT(scripts["rows"][0][0].get<int64_t>(), 0);
    EXPECT_EQ(Quit(), 0);
}

}  // namespace
}  // namespace qm::testing
