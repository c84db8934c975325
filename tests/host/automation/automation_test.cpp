// The automation protocol inside the host's loops: host windows shown modally are answered by
// the messages that arrive while they are open.

#include "host/automation/automation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "host/automation/console_commands.h"
#include "host/automation/operations.h"
#include "host/automation/window_json.h"
#include "host/windows/host_windows.h"
#include "platform/db/connection.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "tests/common/temp_folder.h"

namespace qm::host {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Hands queued messages to the protocol one at a time, as the host's input channel does, and
// keeps the answers; closed once the queue is empty.
class QueuedMessages : public EventSource {
public:
    // Keeps a reference to the protocol, so the protocol must outlive this source; the fixture
    // declares `protocol` before `source` for that reason.
    explicit QueuedMessages(AutomationProtocol& protocol) : protocol_(protocol) {}
    // Each call answers exactly one queued message, so `answers[i]` always belongs to the i-th
    // message queued. The argument is ignored. `Closed` is what a modal loop sees once the test
    // has nothing more to say; the last test shows that this ends a message box with `kIdCancel`.
    Wait HandleNext(int) override {
        if (pending.empty()) return Wait::Closed;
        // Copied before `pop_front`, which would otherwise leave `message` referring to a
        // destroyed element.
        json message = pending.front();
        pending.pop_front();
        // `Handle` runs while the modal window that pulled this message is still open, so the
        // message acts on that window.
        answers.push_back(protocol_.Handle(message));
        return Wait::Handled;
    }
    // Filled by a test before it opens a modal window; each modal loop drains it from the front.
    std::deque<json> pending;
    std::vector<json> answers;

private:
    AutomationProtocol& protocol_;
};

// A lookup list: three names and the buttons of a dialog.
class NameList : public ui::Form {
public:
    using Form::Form;
    // Null until `LoadDesign` has run; the tests read it only after `Form::Make` has returned the
    // built form.
    ui::GridTableView* view = nullptr;

protected:
    // Three unbound records with one text column, and a default button with modal result `Ok`. A
    // `pick` can therefore end `ShowModal` with `ui::mr::Ok`, as the tests expect.
    void LoadDesign() override {
        SetName("NameList");
        SetCaption("选择病人");
        auto& grid = Create<ui::Grid>("cg_List");
        grid.SetParent(this);
        grid.SetTabStop(true);
        view = &grid.CreateView("tv_List");
        // The column reference is kept because `SetUnboundValue` addresses cells by column as well
        // as by record index.
        ui::GridColumn& name = view->AddColumn({.name = "col_Name", .caption = "姓名"});
        grid.AddLevel({.name = "cglv_List", .caption = "病人", .view = view});
        const char* names[] = {"张三", "李四", "王五"};
        // The record count is set before the values, so indexes 0 to 2 exist when they are
        // written.
        view->SetUnboundRecordCount(3);
        for (int i = 0; i < 3; ++i) view->SetUnboundValue(i, name, Variant(names[i]));
        ui::Button::Add(
            *this,
            {.name = "btn_OK", .caption = "确定", .modal_result = ui::mr::Ok, .is_default = true});
    }
};

// A coded field with its picker button, and a plain name field.
class CodeDialog : public ui::Form {
public:
    using Form::Form;
    // Only clicks that reach the handler are recorded, so a refused `button` message leaves no
    // entry.
    std::vector<int> clicked;   // buttons clicked, by index
    bool code_focused = false;  // the coded field had the focus when its button was clicked

protected:
    // With the single button added here, the test expects index 1 to reach the handler and index 2
    // to be refused.
    void LoadDesign() override {
        SetName("CodeDialog");
        // The name comes first, so the coded field has to take the focus.
        ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_Name"});
        auto& code = ui::AddEditor<ui::ButtonEdit>(*this, {.name = "edt_Code"});
        code.Properties().AddButton({});
        // The click also ends the dialog. After the third queued message, `ShowModal` returns `Ok`
        // without pulling any more messages.
        code.Properties().OnButtonClick = [this](ui::Component&, int index) {
            clicked.push_back(index);
            // Checked at click time. This is how the test shows that the protocol moved the focus
            // into `edt_Code` before clicking.
            code_focused = Find<ui::WinControl>("edt_Code")->ContainsFocus();
            SetModalResult(ui::mr::Ok);
        };
    }
};

// Members are built in declaration order: folder, platform, application, session, protocol, then
// the message source. Each one refers to an earlier one, so this order must be kept.
class AutomationTest : public ::testing::Test {
protected:
    // Runs after all members exist. From here on, every modal loop of the platform pulls its input
    // from `source`.
    AutomationTest() { platform.SetEventSource(&source); }

    // Points the session's data at the test's temporary folder and leaves out the demo data.
    static HostOptions Options(const fs::path& folder) {
        HostOptions o;
        o.DataDir = folder.string();
        o.DemoData = false;
        return o;
    }
    // The open window of a class in a "windows" answer.
    static json WindowOf(const json& answer, const std::string& class_name) {
        // Takes the first window of that class. A null JSON is returned when there is none, so
        // callers check `is_null` before indexing.
        for (const json& w : answer["windows"])
            if (w["class"] == class_name) return w;
        return nullptr;
    }

    testing::TempFolder folder{"qmhost-automation"};
    InteractivePlatform platform;
    ui::Application app{platform};
    // `MakeWindowDialogs` makes the session's message and input boxes real modal windows, which
    // the queued messages can then describe and answer.
    HostSession session{Options(folder.Path()), MakeWindowDialogs()};
    AutomationProtocol protocol{session};
    QueuedMessages source{protocol};
};

// Each case queues a description followed by an answer. For example, on an OK/Cancel box the
// number 2 must yield `kIdCancel`, and the text "Yes" on a Yes/No box must yield `kIdYes`.
TEST_F(AutomationTest, MessageBoxesAreAnsweredByButtonCaptionNameOrNumber) {
    struct Case {
        int32_t style;
        json button;
        int32_t result;
    } cases[] = {
        {kMbYesNo | kMbIconQuestion, "否", kIdNo},
        {kMbYesNo | kMbIconQuestion, "Yes", kIdYes},
        {kMbOkCancel, 2, kIdCancel},
        {kMbOk | kMbIconError, "确定", kIdOk},
    };
    for (const Case& c : cases) {
        // The source is shared by all cases, so the previous case's answers are cleared.
        source.answers.clear();
        source.pending = {{{"op", "windows"}}, {{"op", "answer"}, {"button", c.button}}};
        IQMMsgInfo info;
        info.Style = c.style;
        info.Caption = "提示";
        info.Message = "是否保存修改?";
        EXPECT_EQ(session.Context().Dialogs->MessageBox(info), c.result) << c.button;
        // Exactly two answers means that the box closed on `answer` and pulled nothing more.
        ASSERT_EQ(source.answers.size(), 2u);
        json box = WindowOf(source.answers[0], "THostMessageBox");
        ASSERT_FALSE(box.is_null()) << source.answers[0].dump();
        EXPECT_EQ(box["message_box"]["text"], "是否保存修改?");
        EXPECT_EQ(box["caption"], "提示");
        EXPECT_TRUE(box["modal"].get<bool>());
        EXPECT_EQ(source.answers[1]["result"], c.result) << source.answers[1].dump();
    }
    // Closing a box must leave no form behind.
    EXPECT_TRUE(app.Forms().empty());
}

// The masked input box must answer with six asterisks for the six typed characters, and must never
// put the text itself in a description.
TEST_F(AutomationTest, TheInputBoxTakesTypedTextAndHidesAMaskedOne) {
    source.pending = {{{"op", "type"}, {"control", "edt_Value"}, {"text", "secret"}},
                      {{"op", "windows"}},
                      {{"op", "click"}, {"control", "btn_OK"}}};
    // `value` is an in-out parameter: it is replaced only when the box is confirmed.
    std::string value = "old";
    EXPECT_TRUE(session.Context().Dialogs->InputBox("业务密码", "请输入密码", true, value));
    EXPECT_EQ(value, "secret");
    json window = WindowOf(source.answers[1], "THostInputBox");
    ASSERT_FALSE(window.is_null());
    EXPECT_EQ(window.dump().find("secret"), std::string::npos);
    EXPECT_NE(window.dump().find("\"******\""), std::string::npos);

    // `Esc` cancels the box. Although "new" was typed, `value` keeps "secret" from the first box.
    source.pending = {{{"op", "type"}, {"control", "edt_Value"}, {"text", "new"}},
                      {{"op", "key"}, {"keys", "Esc"}}};
    EXPECT_FALSE(session.Context().Dialogs->InputBox("输入", "姓名", false, value));
    EXPECT_EQ(value, "secret");
}

// `focus_row` accepts either the grid's name or its view's name. Row 9 is out of range and
// refused; the later `pick` of row 2 focuses record 2 and closes the list.
TEST_F(AutomationTest, RowsAreFocusedAndPickedInALookupList) {
    NameList& list = ui::Form::Make<NameList>(nullptr);
    source.pending = {{{"op", "focus_row"}, {"control", "cg_List"}, {"row", 1}},
                      {{"op", "windows"}, {"window", "NameList"}},
                      {{"op", "focus_row"}, {"control", "cg_List"}, {"row", 9}},
                      {{"op", "focus_row"}, {"control", "tv_List"}, {"record", 0}},
                      {{"op", "pick"}, {"row", 2}}};
    EXPECT_EQ(list.ShowModal(), ui::mr::Ok);
    ASSERT_EQ(source.answers.size(), 5u);
    // Answer 2 is the refused row 9; all other answers succeed.
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_TRUE(source.answers[i]["ok"].get<bool>()) << source.answers[i].dump();
    EXPECT_FALSE(source.answers[2]["ok"].get<bool>());

    // The list as a client reads it: rows of cell texts and the focused row.
    std::string described = source.answers[1].dump();
    EXPECT_NE(described.find(R"([["张三"],["李四"],["王五"]])"), std::string::npos) << described;
    // At the moment of the description, row 1 is focused by the first message. The row appears as
    // text.
    EXPECT_NE(described.find(R"("focused_row":"1")"), std::string::npos) << described;
    EXPECT_EQ(list.view->FocusedRecordIndex(), 2);
    // `Form::Make` hands back a form that the test owns and deletes.
    delete &list;
}

// The node of a description with the component name, depth first; null when there is none.
const json* NamedNode(const json& node, const std::string& name) {
    // Searches depth first. Iterating an object visits its values, so names nested in any
    // attribute or child list are found.
    if (node.is_object() && node.value("name", "") == name) return &node;
    if (node.is_object() || node.is_array())
        for (const json& child : node)
            if (const json* found = NamedNode(child, name)) return found;
    return nullptr;
}

// `row_count` limits how many rows a description holds, and `rows` sets a view's first row. Each
// malformed value must be refused with an error while the modal loop keeps going.
TEST_F(AutomationTest, WindowsDescribeTheWindowOfRowsAskedAndRefuseBadOnes) {
    NameList& list = ui::Form::Make<NameList>(nullptr);
    const json bad[] = {
        {{"op", "windows"}, {"row_count", -1}},
        {{"op", "windows"}, {"row_count", "2"}},
        {{"op", "windows"}, {"row_count", 1.5}},
        {{"op", "windows"}, {"row_count", 1000000000}},
        {{"op", "windows"}, {"rows", json::array({1})}},
        {{"op", "windows"}, {"rows", "tv_List"}},
        {{"op", "windows"}, {"rows", {{"tv_List", -1}}}},
        {{"op", "windows"}, {"rows", {{"tv_List", "1"}}}},
        {{"op", "windows"}, {"rows", {{"tv_List", 1}, {"tv_Other", nullptr}}}},
    };
    source.pending = {{{"op", "windows"}, {"row_count", 1}, {"rows", {{"tv_List", 1}}}},
                      {{"op", "windows"}, {"window", "NameList"}, {"rows", {{"tv_List", 1}}}},
                      {{"op", "windows"}, {"row_count", 2}, {"rows", {{"tv_List", 7}}}}};
    // The bad messages come after the three good ones, so `answers[3 + i]` belongs to `bad[i]`.
    for (const json& m : bad) source.pending.push_back(m);
    // The final `pick` closes the list. It also shows that the loop survived every refusal.
    source.pending.push_back({{"op", "pick"}, {"row", 0}});
    list.ShowModal();
    // 3 good descriptions + 9 bad messages + 1 pick = 13 answers.
    ASSERT_EQ(source.answers.size(), 4u + std::size(bad));

    // Traced against the three records. The first case starts at 1 and shows one row, leaving 王五
    // out, so the rows are truncated. The second case shows rows 1 to 2, reaching the end. The
    // third asks for a start of 7 and 2 rows, which is pulled back to start 1 so the last two rows
    // are shown.
    struct Expected {
        const char* rows;
        const char* first_row;  // "" when absent
        bool truncated;
    } expected[] = {
        {R"([["李四"]])", "1", true},
        {R"([["李四"],["王五"]])", "1", false},
        {R"([["李四"],["王五"]])", "1", false},  // past the end: the last rows
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const json& answer = source.answers[i];
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        const json* view = NamedNode(answer, "tv_List");
        ASSERT_NE(view, nullptr) << answer.dump();
        const json& attributes = (*view)["attributes"];
        EXPECT_EQ((*view)["rows"].dump(), expected[i].rows) << i;
        // `row_count` always reports the view's total of 3 records, whatever window of rows was
        // described.
        EXPECT_EQ(attributes.value("row_count", ""), "3") << i;
        EXPECT_EQ(attributes.value("first_row", ""), expected[i].first_row) << i;
        EXPECT_EQ(attributes.contains("rows_truncated"), expected[i].truncated) << i;
    }
    for (size_t i = 0; i < std::size(bad); ++i) {
        const json& answer = source.answers[std::size(expected) + i];
        EXPECT_FALSE(answer["ok"].get<bool>()) << bad[i].dump();
        EXPECT_FALSE(answer.value("error", "").empty()) << bad[i].dump();
    }
    EXPECT_TRUE(source.answers.back()["ok"].get<bool>()) << "the host took further messages";
    // A later description without a window of rows describes them all again.
    EXPECT_EQ(NamedNode(WindowJson(list), "tv_List")->at("rows").size(), 3u);
    delete &list;
}

// Record 1 is hidden by the filter, so focusing it is refused. The list has no group rows, so
// `expand` of row 0 is refused. Both error texts are compared exactly.
TEST_F(AutomationTest, ARecordTheListDoesNotShowIsRefusedWithTheReasonTheDriverGives) {
    NameList& list = ui::Form::Make<NameList>(nullptr);
    list.view->SetRecordFilter([](int record) { return record != 1; });
    source.pending = {{{"op", "focus_row"}, {"control", "cg_List"}, {"record", 1}},
                      {{"op", "focus_row"}, {"control", "cg_List"}, {"record", 2}},
                      {{"op", "expand"}, {"control", "cg_List"}, {"row", 0}}};
    list.ShowModal();
    ASSERT_EQ(source.answers.size(), 3u);
    EXPECT_EQ(source.answers[0].value("error", ""), "View tv_List shows no record 1");
    EXPECT_TRUE(source.answers[1]["ok"].get<bool>()) << source.answers[1].dump();
    EXPECT_EQ(source.answers[2].value("error", ""), "View tv_List has no group row 0");
    // The refused `expand` must not move the focus set by the second message.
    EXPECT_EQ(list.view->FocusedRecordIndex(), 2);
    delete &list;
}

// `edt_Name` has no buttons and index 2 does not exist, so both messages are refused before any
// click. Only index 1 runs the handler.
TEST_F(AutomationTest, EditorButtonsAreClickedByIndexAndOnlyWhereTheyAre) {
    auto& dialog = ui::Form::Make<CodeDialog>(nullptr);
    source.pending = {{{"op", "button"}, {"control", "edt_Name"}},
                      {{"op", "button"}, {"control", "edt_Code"}, {"button", 2}},
                      {{"op", "button"}, {"control", "edt_Code"}, {"button", 1}}};
    EXPECT_EQ(dialog.ShowModal(), ui::mr::Ok);
    ASSERT_EQ(source.answers.size(), 3u);
    EXPECT_FALSE(source.answers[0]["ok"].get<bool>()) << source.answers[0].dump();
    EXPECT_FALSE(source.answers[1]["ok"].get<bool>()) << source.answers[1].dump();
    EXPECT_TRUE(source.answers[2]["ok"].get<bool>()) << source.answers[2].dump();
    EXPECT_EQ(dialog.clicked, std::vector<int>{1});
    // Shows that the click moved the focus to `edt_Code`, even though `edt_Name` comes first in
    // the dialog.
    EXPECT_TRUE(dialog.code_focused);
    delete &dialog;
}

// Every statement that writes, runs more than one statement, touches the file system or attaches
// another database must be refused. Afterwards the database must be unchanged and no file may have
// been written.
TEST_F(AutomationTest, TheQueryOpReadsTheDatabaseAndNothingElse) {
    const fs::path copy = folder.Path() / "copy.db";
    const fs::path other = folder.Path() / "other.db";
    {
        // The connection closes at the end of the block, so `other.db` and its table exist on disk
        // before the `ATTACH` attempt.
        Connection o("Driver=Embedded;Database=" + other.string());
        o.Open();
        o.Execute("CREATE TABLE Secrets (Text TEXT)");
    }
    auto scripts = [&] {
        return session.ReadOnlyQuery("SELECT count(*) FROM Core_Scripts").rows[0][0];
    };
    const Variant before = scripts();
    // Precondition: the session's database holds scripts even without demo data; otherwise an
    // unchanged count would prove nothing.
    ASSERT_GT(before.AsInteger(), 0);
    const std::string hostile[] = {
        "DELETE FROM Core_Scripts",
        "SELECT 1; DELETE FROM Core_Scripts",
        "WITH s AS (SELECT 1) DELETE FROM Core_Scripts",
        "PRAGMA user_version = 99",
        "VACUUM INTO '" + copy.string() + "'",
        "ATTACH DATABASE '" + other.string() + "' AS o; SELECT * FROM o.Secrets",
        std::string("SELECT 1;\0 DELETE FROM Core_Scripts", 35),  // ends, refused
    };
    for (const std::string& sql : hostile) {
        // Called directly rather than through a modal loop; the query op needs no open window.
        json answer = protocol.Handle({{"op", "query"}, {"sql", sql}});
        EXPECT_FALSE(answer["ok"].get<bool>()) << sql << " -> " << answer.dump();
    }
    EXPECT_EQ(scripts().AsInteger(), before.AsInteger());
    EXPECT_NE(session.ReadOnlyQuery("PRAGMA user_version").rows[0][0].AsInteger(), 99);
    EXPECT_FALSE(fs::exists(copy));

    json read =
        protocol.Handle({{"op", "query"}, {"sql", "SELECT count(*) AS n FROM Core_Scripts"}});
    ASSERT_TRUE(read["ok"].get<bool>()) << read.dump();
    // The row counted through the op must match the count read directly before the refused
    // statements.
    EXPECT_EQ(read["rows"][0][0], before.AsInteger());
}

// An answer has a size limit: a statement that would build a huge line is refused with a
// reason, and the host goes on answering.
TEST_F(AutomationTest, TheQueryOpRefusesResultsBeyondItsLimits) {
    // One row over `kQueryMaxRows`; the error must name rows as its reason.
    const std::string too_many_rows =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT " +
        std::to_string(kQueryMaxRows + 1) + ") SELECT x FROM n";
    // Twenty rows of a million characters each, about 20 million bytes in all. The error must
    // mention MiB.
    const std::string too_many_bytes =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n LIMIT 20) "
        "SELECT printf('%.*c', 1000000, 'x') FROM n";
    for (const auto& [sql, reason] : {std::pair{too_many_rows, std::string("rows")},
                                      std::pair{too_many_bytes, std::string("MiB")}}) {
        json answer = protocol.Handle({{"op", "query"}, {"sql", sql}});
        ASSERT_FALSE(answer["ok"].get<bool>()) << sql;
        EXPECT_NE(answer["error"].get<std::string>().find(reason), std::string::npos)
            << answer.dump().substr(0, 300);
    }
    // 1000 rows must go through, which holds only while `kQueryMaxRows` is at least 1000.
    const std::string within =
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
        "LIMIT 1000) SELECT x FROM n";
    json answer = protocol.Handle({{"op", "query"}, {"sql", within}});
    ASSERT_TRUE(answer["ok"].get<bool>());
    EXPECT_EQ(answer["rows"].size(), 1000u);
}

// Serialising JSON that holds bytes which are not valid UTF-8 throws in nlohmann::json by default.
// `ConsoleText` must still return text showing the window's class and the row's first cell.
TEST(ConsoleTextTest, RowsWithTextThatIsNoUtf8ArePrintedInsteadOfEndingTheHost) {
    // A name stored in another code page reaches a grid's rows byte for byte.
    json answer = {
        {"ok", true},
        {"windows",
         json::array({{{"class", "TFrmList"},
                       {"rows", json::array({json::array({1, "\xd5\xc5\xc8\xfd"})})}}})}};
    std::string text;
    ASSERT_NO_THROW(text = ConsoleText(answer));
    EXPECT_NE(text.find("(TFrmList)"), std::string::npos) << text;
    EXPECT_NE(text.find("[1,"), std::string::npos) << text;
}

// Needs `QM_SOURCE_DIR` to point at the source tree. Each table row of `doc/automation.md` that
// starts with a backquoted lowercase name must appear in the same order as `OperationNames()`.
TEST(OperationTableTest, TheDocumentListsEveryOperationOfTheTableInItsOrder) {
    const char* root = std::getenv("QM_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::ifstream file(fs::path(root) / "doc" / "automation.md");
    ASSERT_TRUE(file) << "doc/automation.md";
    std::stringstream text;
    text << file.rdbuf();
    const std::string doc = text.str();
    std::vector<std::string> documented;
    // Only lines that follow a newline and start with "| `name` |" match, with names of lowercase
    // letters and underscores.
    const std::regex row(R"(\n\| `([a-z_]+)` \|)");
    for (std::sregex_iterator it(doc.begin(), doc.end(), row), end; it != end; ++it)
        if ((*it)[1] != "op") documented.push_back((*it)[1]);  // the table's header
    std::vector<std::string> table;
    for (std::string_view name : OperationNames()) table.emplace_back(name);
    // Vector equality checks the count, the names and their order together.
    EXPECT_EQ(documented, table);
}

// A short form with a number gives an integer field, and one with a name gives a string field.
// `expand` with a number fills both `record` and `row`, and `collapse` and `node` with a name fill
// both `node` and `row`.
TEST(ConsoleCommandsTest, ShortFormsNameRowsCellsNodesAndPages) {
    const std::pair<const char*, const char*> cases[] = {
        {"row PatInfo 2", R"({"op":"focus_row","control":"PatInfo","row":2})"},
        {"row cvg_InHos col_Age VAA10",
         R"({"op":"focus_row","control":"cvg_InHos","row":"col_Age","cell":"VAA10"})"},
        {"row cvg_InHos col_Age 1",
         R"({"op":"focus_row","control":"cvg_InHos","row":"col_Age","cell":1})"},
        {"clear col_VAA05", R"({"op":"clear","control":"col_VAA05"})"},
        {"clear col_Age 0", R"({"op":"clear","control":"col_Age","cell":0})"},
        {"expand ctree_Dept 3", R"({"op":"expand","control":"ctree_Dept","record":3,"row":3})"},
        {"collapse ctree_Dept 内科",
         R"({"op":"collapse","control":"ctree_Dept","node":"内科","row":"内科"})"},
        {"node ctree_Dept 内科",
         R"({"op":"focus_node","control":"ctree_Dept","node":"内科","row":"内科"})"},
        {"page pc_Main 1", R"({"op":"select_page","control":"pc_Main","page":1})"},
        {"page pc_Main ts_Second",
         R"({"op":"select_page","control":"pc_Main","page":"ts_Second"})"},
    };
    // JSON objects are compared as values, so key order does not matter.
    for (const auto& [line, message] : cases)
        EXPECT_EQ(ConsoleMessage(line), json::parse(message)) << line;
    // A `node` line without a node is an `Error`, not a message with a missing field.
    EXPECT_THROW(ConsoleMessage("node ctree_Dept"), Error);
}

// Keys go to the active window: a client that shows another window brings it to the front.
TEST_F(AutomationTest, AWindowIsBroughtToTheFrontByItsHandle) {
    // Both forms are shown modelessly. The one shown last becomes active, which the assertion
    // below requires before activating the other one by handle.
    NameList& first = ui::Form::Make<NameList>(nullptr);
    CodeDialog& second = ui::Form::Make<CodeDialog>(nullptr);
    first.Show();
    second.Show();
    ASSERT_EQ(app.ActiveForm(), &second);
    json answer = protocol.Handle({{"op", "activate"}, {"window", first.Handle()}});
    EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(app.ActiveForm(), &first);
    // A message without a window, and a handle that matches no form, are both refused. The active
    // form is left as it was.
    EXPECT_FALSE(protocol.Handle({{"op", "activate"}})["ok"].get<bool>());
    EXPECT_FALSE(protocol.Handle({{"op", "activate"}, {"window", 987654}})["ok"].get<bool>());
    EXPECT_EQ(app.ActiveForm(), &first);
    // The forms are deleted in the reverse order of creation.
    delete &second;
    delete &first;
}

// With no queued messages, the first pull returns `Closed`. The Yes/No box then ends with
// `kIdCancel` and the application is marked terminated.
TEST_F(AutomationTest, AModalWindowEndsWithCancelWhenTheInputCloses) {
    IQMMsgInfo info;
    info.Style = kMbYesNo;
    info.Message = "继续吗?";
    EXPECT_EQ(session.Context().Dialogs->MessageBox(info), kIdCancel);
    EXPECT_TRUE(app.Terminated());
}

}  // namespace
}  // namespace qm::host
