// The module's lookups and finds against the host's own lookup and find windows.

#include <gtest/gtest.h>

#include "data/TQMDataPicker.h"
#include "data/find_dialog.h"
#include "host/windows/lookup_window.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/test_driver.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

using ui::Form;

class HostDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The host's lookup windows must be registered before a pick can open one, and TestDept
        // and script 9101 are created on the host's own connection that the module shares.
        host::RegisterLookupWindows(host.ctx);
        host.db->Execute("create table TestDept (BCK01 int, BCK02 varchar(10), BCK03 varchar(20))");
        host.db->Execute(
            "insert into TestDept values (1, 'NK', '内科'), (2, 'WK', '外科'), "
            "(3, 'EK', '儿科'), (4, 'FK', '妇产科')");
        // The %s in script 9101 is filled in with the pick's first script argument, which is why
        // the tests pass values already quoted.
        host.db->Execute(
            "insert into Core_Scripts (ScriptNo, Text) values (9101, "
            "'select BCK01, BCK02, BCK03 from TestDept where BCK02 <> %s order by BCK01')");
    }
    // The codes of the rows the lookup window shows.
    static std::string Shown(Form& f) {
        // The grid is read as displayed, after filtering and in display order.
        auto& view = *f.Find<ui::GridTableView>("tv_Rows");
        std::string codes;
        for (int record : view.Records())
            codes += view.DisplayText(record, *view.ColumnByField("BCK02")) + " ";
        return codes;
    }
    static std::string Focused(Form& f) {
        auto& view = *f.Find<ui::GridTableView>("tv_Rows");
        int record = view.FocusedRecordIndex();
        // "-" stands for no focused record.
        return record < 0 ? "-" : view.DisplayText(record, *view.ColumnByField("BCK02"));
    }

    ui::TestDriver ui;
    testing::DataHost host;
};

TEST_F(HostDialogsTest, TheLookupWindowShowsTheScriptsRowsFiltersThemAndAnswersTheChoice) {
    TQMDataPicker dp(host.qm, true);
    // The handler runs once, when Pick opens the lookup window modally, and the click on OK closes
    // it.
    ui.OnModalOnce("HostLookup", [&](Form& f) {
        EXPECT_EQ(f.Caption(), "科室");
        EXPECT_EQ(Shown(f), "NK WK FK ");  // 儿科 is left out by the script's argument
        EXPECT_EQ(Focused(f), "NK");
        // Typing "wk" filters the rows without regard to case, so only WK is left and it takes the
        // focus.
        f.Find<ui::TextEdit>("edt_Search")->SetEditText("wk");
        EXPECT_EQ(Shown(f), "WK ");
        EXPECT_EQ(Focused(f), "WK");
        ui.Click(ui.Find<ui::Button>(f, "btn_OK"));
    });
    // The argument 'EK' makes the script drop the EK row, and with no current value the focus is
    // on the first row.
    EXPECT_TRUE(dp.Pick(nullptr, 9101, "科室", Variant(), {Variant("'EK'")}, {}, "BCK01", 1, "科"));
    std::string name;
    // After OK, Field reads the columns of the chosen row.
    dp.Field("BCK03")->GetAsString(name);
    EXPECT_EQ(name, "外科");

    // The current value's row is focused; cancelling chooses nothing.
    ui.OnModalOnce("HostLookup", [&](Form& f) {
        EXPECT_EQ(Shown(f), "NK WK EK FK ");
        EXPECT_EQ(Focused(f), "FK");
        ui.Click(ui.Find<ui::Button>(f, "btn_Cancel"));
    });
    // Current value 4 with key BCK01 focuses FK, the row whose BCK01 is 4; the empty quoted
    // argument keeps all four rows, and Cancel makes Pick answer false.
    EXPECT_FALSE(dp.Pick(nullptr, 9101, "", Variant(4), {Variant("''")}, {}, "BCK01", 2, ""));

    // A script the store does not have fails the lookup with the host's reason.
    try {
        dp.PickSimple(nullptr, 9199, 1, "");
        ADD_FAILURE() << "a missing script went unnoticed";
    } catch (const Error& e) {
        // The host's reason for the missing script reaches the caller as an Error message.
        EXPECT_EQ(e.Message(), "检索脚本[9199]不存在.");
    }
}

TEST_F(HostDialogsTest, TheFindWindowSearchesATableOrAsksTheModulesFind) {
    MemTable table;
    testing::FillNames(table, {"张三", "李四", "王五"});
    int scrolls = 0;
    // Scroll events are counted to show whether the search stepped through records on its way.
    table.AfterScroll = [&](MemTable&) { ++scrolls; };

    ui.OnModalOnce("HostFind", [&](Form& f) {
        EXPECT_EQ(f.Caption(), "查找病人");
        f.Find<ui::TextEdit>("edt_Text")->SetEditText("王");
        ui.Click(ui.Find<ui::Button>(f, "btn_Find"));
        EXPECT_EQ(table.RecNo(), 3);
        EXPECT_EQ(scrolls, 1);  // only the record found is entered
        // The expected message is set up before the click that causes it.
        ui.ExpectMessage("没有找到内容 \"赵\"");
        f.Find<ui::TextEdit>("edt_Text")->SetEditText("赵");
        ui.Click(ui.Find<ui::Button>(f, "btn_Find"));
        // A failed search leaves the cursor on row 3.
        EXPECT_EQ(table.RecNo(), 3);
        ui.Click(ui.Find<ui::Button>(f, "btn_Close"));
    });
    ShowFindDialog(host.qm, table, "查找病人");

    std::vector<std::string> asked;
    ui.OnModalOnce("HostFind", [&](Form& f) {
        f.Find<ui::TextEdit>("edt_Text")->SetEditText("李%");
        f.Find<ui::CheckBox>("chk_Up")->Click();
        ui.Click(ui.Find<ui::Button>(f, "btn_Find"));
        ui.Click(ui.Find<ui::Button>(f, "btn_Close"));
    });
    // With a find procedure the window passes the text and options to it instead of searching the
    // table; chk_Up turns the search backward.
    ShowFindDialog(
        host.qm, table, "查找",
        [&](FindView& view, const std::string& text, bool match_case, bool forward, bool column) {
            asked.push_back(text + (match_case ? "|case" : "|") + (forward ? "|down" : "|up") +
                            (column ? "|column" : "|") + "|" + std::to_string(view.RecordCount()));
        });
    // One call: no match case, upward, not column-only, over 3 records.
    EXPECT_EQ(asked, std::vector<std::string>{"李%||up||3"});
}

}  // namespace
}  // namespace qm
