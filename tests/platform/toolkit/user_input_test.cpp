// What a person cannot reach inside a view is refused with the reason, and nothing changes:
// records the grid does not show, rows the vertical grid does not show, nodes inside closed
// nodes, pages that are disabled or have no tab. Once shown, the same acts go through.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/test_driver.h"
#include "platform/toolkit/tree_list.h"
#include "platform/toolkit/vertical_grid.h"
#include "tests/platform/toolkit/ward_table.h"

namespace qm::ui {
namespace {

// A form with one view of each kind the refusal tests reach into: a grid view grouped by ward over
// four unbound records, a vertical grid with a hidden row and a collapsed category, a tree over
// the ward table, and a page control whose second page is disabled and whose third has no tab.
class ViewsForm : public Form {
public:
    explicit ViewsForm(Component* owner) : Form(owner) {
        // Wards 1 and 3 have parent -1, the tree's root value, so they are top nodes, and ward 2
        // (心内科) sits under ward 1 (内科), so it starts inside a closed node.
        FillWards(kbm_Ward, {{1, -1, "内科"}, {2, 1, "心内科"}, {3, -1, "外科"}});
        ds_Ward.SetDataSet(&kbm_Ward);
    }
    MemTable kbm_Ward{"kbm_Ward"};
    DataSource ds_Ward{"ds_Ward"};
    // The view pointers stay null until LoadDesign has made the controls.
    GridTableView* tv_List = nullptr;
    VerticalGrid* cvg_Info = nullptr;
    TreeList* ctree_Ward = nullptr;
    PageControl* pc_Main = nullptr;

protected:
    void LoadDesign() override {
        // Four patients grouped by ward; the view's own filter leaves out the last one.
        auto& grid = Create<Grid>("cg_List");
        grid.SetParent(this);
        tv_List = &grid.CreateView("tv_List");
        GridColumn& name = tv_List->AddColumn({.name = "col_Name", .caption = "姓名"});
        // Group index 0 groups the rows by ward. The refusals below show the groups start closed,
        // so at first only the two group rows are shown.
        GridColumn& ward =
            tv_List->AddColumn({.name = "col_Ward", .caption = "病区", .group_index = 0});
        grid.AddLevel({.name = "cglv_List", .caption = "病人", .view = tv_List});
        // Four unbound records are filled by index and column: records 0 and 2 are in 内科, records
        // 1 and 3 in 外科.
        tv_List->SetUnboundRecordCount(4);
        const char* rows[][2] = {
            {"张三", "内科"}, {"李四", "外科"}, {"王五", "内科"}, {"赵六", "外科"}};
        for (int i = 0; i < 4; ++i) {
            tv_List->SetUnboundValue(i, name, Variant(rows[i][0]));
            tv_List->SetUnboundValue(i, ward, Variant(rows[i][1]));
        }
        // The view's own filter drops record 3 (赵六), so it stays unreachable even once its group
        // is open.
        tv_List->SetRecordFilter([](int record) { return record != 3; });

        cvg_Info = &Create<VerticalGrid>("cvg_Info");
        cvg_Info->SetParent(this);
        cvg_Info->AddEditorRow({.name = "row_Name", .caption = "姓名"});
        // This row is never shown, so focusing it is refused with "Row col_Hidden is not shown".
        cvg_Info->AddEditorRow({.name = "col_Hidden", .caption = "隐藏", .visible = false});
        VerticalGridRow& more =
            cvg_Info->AddCategory({.name = "cat_More", .caption = "更多", .expanded = false});
        cvg_Info->AddEditorRow({.name = "col_Inside", .caption = "地址", .parent = &more});

        ctree_Ward = &Create<TreeList>("ctree_Ward");
        ctree_Ward->SetParent(this);
        ctree_Ward->SetDataSource(&ds_Ward);
        ctree_Ward->SetKeyField("BCK01");
        ctree_Ward->SetParentField("BCK01A");
        ctree_Ward->SetRootValue(Variant(-1));
        ctree_Ward->AddColumn({.name = "tcol_BCK03", .field = "BCK03", .caption = "病区列表"});

        pc_Main = &Create<PageControl>("pc_Main");
        pc_Main->SetParent(this);
        pc_Main->AddPage({.name = "ts_First", .caption = "确认登记"});
        // Index 1 is disabled, and index 2 has no tab, so with tabs counted from 0 the only page
        // that can be selected is index 0.
        pc_Main->AddPage({.name = "ts_Second", .caption = "预约登记"}).SetEnabled(false);
        pc_Main->AddPage({.name = "ts_Third", .caption = "备用", .tab_visible = false});
    }
};

TEST(UserInputRefusals, WhatAViewDoesNotShowCannotBeReached) {
    TestDriver ui;
    auto& f = ui.Open<ViewsForm>();
    GridTableView& v = *f.tv_List;
    VerticalGrid& g = *f.cvg_Info;
    TreeList& tree = *f.ctree_Ward;
    // Each case holds a label for the failure text, the act a person tries, and the exact message
    // it must be refused with. With both groups closed the view has rows 0 and 1 only, so row 2
    // and group row 5 do not exist.
    const std::vector<std::tuple<std::string, std::function<void()>, std::string>> cases = {
        {"filtered-out record", [&] { ui.FocusRecord(v, 3); }, "View tv_List shows no record 3"},
        {"record in a closed group", [&] { ui.FocusRecord(v, 0); },
         "View tv_List shows no record 0"},
        {"double-click in a closed group", [&] { ui.DoubleClickRecord(v, 2); },
         "View tv_List shows no record 2"},
        {"row past the last", [&] { ui.FocusRow(v, 2); }, "View tv_List has no row 2"},
        {"data row expanded", [&] { ui.ExpandRow(v, 5, true); }, "View tv_List has no group row 5"},
        {"hidden row", [&] { ui.FocusRow(g, "col_Hidden"); }, "Row col_Hidden is not shown"},
        {"row in a closed category", [&] { ui.Type(g, UserInput::RowNamed(g, "col_Inside"), "x"); },
         "Row col_Inside is not shown"},
        {"row of no such name", [&] { ui.FocusRow(g, "col_None"); },
         "Grid cvg_Info has no row col_None"},
        {"node in a closed node",
         [&] { ui.ClickNode(tree, UserInput::NodeShowing(tree, "心内科")); },
         "The node of record 1 is inside a closed node"},
        {"disabled page", [&] { ui.SelectPage(*f.pc_Main, 1); }, "Page ts_Second is disabled"},
        {"page without a tab", [&] { ui.SelectPage(*f.pc_Main, 2); },
         "Page control pc_Main has no tab 2"},
    };
    // An act that returns instead of throwing is reported as not refused. A thrown Error must
    // carry exactly the expected message.
    for (const auto& [what, act, error] : cases) {
        try {
            act();
            ADD_FAILURE() << what << ": not refused";
        } catch (const Error& e) {
            EXPECT_EQ(e.Message(), error) << what;
        }
    }
    // After every refusal nothing is focused and page 0 is still active, so a refused act changes
    // nothing.
    EXPECT_EQ(v.FocusedRecordIndex(), -1);
    EXPECT_EQ(g.FocusedRow(), nullptr);
    EXPECT_EQ(f.pc_Main->ActivePageIndex(), 0);

    // Opened, the same records, rows and nodes can be reached.
    ui.ExpandRow(v, 1, true);
    ui.ExpandRow(v, 0, true);
    // Record 2 (王五) is reachable now because its group, 内科, is open.
    ui.FocusRecord(v, 2);
    EXPECT_EQ(v.FocusedRecordIndex(), 2);
    // Expanding cat_More shows col_Inside, so the same typing that was refused now goes into the
    // editor.
    ui.ExpandRow(g, UserInput::RowNamed(g, "cat_More"), true);
    ui.Type(g, UserInput::RowNamed(g, "col_Inside"), "杭州");
    EXPECT_EQ(g.EditingText(), "杭州");
    // NodeShowing finds a node by its shown text. 心内科 only shows once its parent 内科 is expanded.
    TreeNode& top = UserInput::NodeShowing(tree, "内科");
    ui.ExpandNode(tree, top, true);
    ui.ClickNode(tree, UserInput::NodeShowing(tree, "心内科"));
    // Clicking a node moves the ward table to that node's record, so the current BCK03 reads 心内科.
    EXPECT_EQ(f.kbm_Ward.FieldByName("BCK03").AsString(), "心内科");
}

TEST(UserInputViews, AHeaderClickSortsByItsColumnAndAgainTheOtherWay) {
    TestDriver ui;
    auto& f = ui.Open<ViewsForm>();
    GridTableView& v = *f.tv_List;
    GridColumn& name = *v.Columns()[0];
    GridColumn& ward = *v.Columns()[1];
    // Ungrouping the ward column makes each row a record, so the three records left by the filter
    // are the rows.
    ward.SetGroupIndex(-1);
    // Reads the names in shown order, going from each row to its record.
    auto names = [&] {
        std::vector<std::string> out;
        for (int row = 0; row < v.RowCount(); ++row)
            out.push_back(v.DisplayText(v.Row(row).record, name));
        return out;
    };
    // The first click sorts ascending. The expected order follows the code order of the names'
    // first characters, not their reading order.
    ui.ClickHeader(v, name);
    EXPECT_EQ(names(), (std::vector<std::string>{"张三", "李四", "王五"}));
    ui.ClickHeader(v, name);
    EXPECT_EQ(name.GetSortOrder(), SortOrder::Descending);
    EXPECT_EQ(names(), (std::vector<std::string>{"王五", "李四", "张三"}));
    // Another header alone replaces the sorting; with Shift it joins it.
    ui.ClickHeader(v, ward);
    EXPECT_EQ(name.GetSortOrder(), SortOrder::None);
    // With Shift the name column joins as a second key: ward keeps its ascending order and name
    // starts again at ascending.
    ui.ClickHeader(v, name, /*shift=*/true);
    EXPECT_EQ(ward.GetSortOrder(), SortOrder::Ascending);
    EXPECT_EQ(name.GetSortOrder(), SortOrder::Ascending);

    // With sorting turned off for the column, a header click is refused and the column's sort
    // order is left as it was.
    name.Options().sorting = false;
    EXPECT_THROW(ui.ClickHeader(v, name), Error);
    EXPECT_EQ(name.GetSortOrder(), SortOrder::Ascending);
}

TEST(UserInputRefusals, ACellIsNamedByFieldCaptionOrPosition) {
    // A grid with no owner is enough here because CellNamed only looks at the row's cells.
    VerticalGrid grid(nullptr);
    VerticalGridRow& age = grid.AddMultiEditorRow(
        {.name = "col_Age"},
        {{.caption = "年龄", .field = "VAA10"}, {.caption = "", .field = "AAU01"}});
    // A cell can be named by its field in any letter case, by its caption, or by its position
    // written as text.
    EXPECT_EQ(UserInput::CellNamed(age, "vaa10"), 0);
    EXPECT_EQ(UserInput::CellNamed(age, "年龄"), 0);
    EXPECT_EQ(UserInput::CellNamed(age, "AAU01"), 1);
    EXPECT_EQ(UserInput::CellNamed(age, "1"), 1);
    // Position 2 is past the last of the two cells. An empty name is refused even though cell 1
    // has an empty caption.
    EXPECT_THROW(UserInput::CellNamed(age, "2"), Error);
    EXPECT_THROW(UserInput::CellNamed(age, ""), Error);
}

}  // namespace
}  // namespace qm::ui
