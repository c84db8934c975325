// Tree lists over a key/parent table and page controls.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/page_control.h"
#include "platform/toolkit/test_driver.h"
#include "platform/toolkit/tree_list.h"
#include "tests/platform/toolkit/ward_table.h"

namespace qm::ui {
namespace {

// Form over a table of eight ward rows that feeds a tree list through key and parent fields, plus
// a two-page control with a text editor on its second page.
class WardForm : public Form {
public:
    explicit WardForm(Component* owner) : Form(owner) {
        // id, parent, name: two top wards, a nested one, an orphan and a loop of two.
        const std::vector<WardRow> wards = {
            {1, -1, "内科"}, {2, 1, "心内科"},  {3, 1, "消化内科"}, {4, 2, "心内一病区"},
            {5, -1, "外科"}, {6, 99, "无上级"}, {7, 8, "环甲"},     {8, 7, "环乙"}};
        // ds_Ward is bound to the filled table, and the tree list reads the rows through ds_Ward.
        FillWards(kbm_Ward, wards);
        ds_Ward.SetDataSet(&kbm_Ward);
    }
    MemTable kbm_Ward{"kbm_Ward"};
    DataSource ds_Ward{"ds_Ward"};
    TreeList* ctree_Dept = nullptr;
    PageControl* pc_Main = nullptr;
    TextEdit* edt_OnSecond = nullptr;

protected:
    void LoadDesign() override {
        ctree_Dept = &Create<TreeList>("ctree_Dept");
        ctree_Dept->SetParent(this);
        ctree_Dept->SetDataSource(&ds_Ward);
        ctree_Dept->SetKeyField("BCK01");
        ctree_Dept->SetParentField("BCK01A");
        // Rows whose BCK01A equals -1 start the top level; the test shows that a row with a
        // missing parent (6 under 99) and the head of a loop (7 and 8) also land there, 7 at the
        // top with 8 beneath it, so each record appears once.
        ctree_Dept->SetRootValue(Variant(-1));
        ctree_Dept->AddColumn({.name = "col_BCK03", .field = "BCK03", .caption = "病区列表"});
        // Index 15 goes to a node that has children or is open, 16 to any other; after FullExpand
        // every node is flagged open, so even leaves get 15.
        ctree_Dept->OnGetNodeImageIndex = [](TreeList&, TreeNode& node, NodeImageKind, int& index) {
            index = node.HasChildren() || node.expanded ? 15 : 16;
        };
        pc_Main = &Create<PageControl>("pc_Main");
        pc_Main->SetParent(this);
        pc_Main->AddPage({.name = "ts_First", .caption = "确认登记"});
        TabSheet& second = pc_Main->AddPage({.name = "ts_Second", .caption = "预约登记"});
        edt_OnSecond = &AddEditor<TextEdit>(second, {.name = "edt_OnSecond"});
    }
};

TEST(TreeLists, NodesFollowKeyAndParentFieldsWithEveryRecordShownOnce) {
    TestDriver ui;
    auto& f = ui.Open<WardForm>();
    TreeList& tree = *f.ctree_Dept;
    // Prefixes one dash per node level to the first column's text, so a third-level node reads
    // "--心内一病区".
    auto names = [&](const std::vector<TreeNode*>& nodes) {
        std::vector<std::string> out;
        for (TreeNode* n : nodes)
            out.push_back(std::string(n->level, '-') + tree.DisplayText(*n, *tree.Columns()[0]));
        return out;
    };
    EXPECT_EQ(names(tree.VisibleNodes()),
              (std::vector<std::string>{"内科", "外科", "无上级", "环甲"}));
    tree.FullExpand();
    EXPECT_EQ(names(tree.VisibleNodes()),
              (std::vector<std::string>{"内科", "-心内科", "--心内一病区", "-消化内科", "外科",
                                        "无上级", "环甲", "-环乙"}));
    std::vector<int> images;
    for (TreeNode* n : tree.VisibleNodes())
        images.push_back(tree.NodeImageIndex(*n, NodeImageKind::Normal));
    EXPECT_EQ(images, (std::vector<int>{15, 15, 15, 15, 15, 15, 15, 15}))
        << "every node is expanded";
    tree.FullCollapse();
    // NodeOfRecord takes a 0-based record position: 4 is 外科, a childless node that is now
    // collapsed, so it gets 16.
    EXPECT_EQ(tree.NodeImageIndex(*tree.NodeOfRecord(4), NodeImageKind::Normal), 16);

    std::vector<std::string> focus;
    tree.OnFocusedNodeChanged = [&](TreeList& t, TreeNode*, TreeNode* now) {
        focus.push_back(now ? t.DisplayText(*now, *t.Columns()[0]) : "-");
    };
    int clicks = 0;
    tree.OnClick = [&] { ++clicks; };
    // Record 3 (心内一病区) lies under closed nodes, so the driver refuses to click it.
    EXPECT_THROW(ui.ClickNode(tree, 3), Error) << "inside a closed node";
    // Focusing by code opens 内科 and 心内科 and fires OnFocusedNodeChanged but not OnClick, which is
    // why clicks ends at 1.
    tree.SetFocusedNode(tree.NodeOfRecord(3));  // code opens the way to it
    // Clicking record 4 moves the table's cursor to 外科, which the field check below reads.
    ui.ClickNode(tree, 4);
    EXPECT_EQ(f.kbm_Ward.FieldByName("BCK03").AsString(), "外科");
    EXPECT_EQ(focus, (std::vector<std::string>{"心内一病区", "外科"}));
    EXPECT_EQ(clicks, 1);

    // A reload keeps what was open.
    f.kbm_Ward.Edit();
    // The edit applies to the current record, 外科; after Post the tree shows the new name while 内科
    // and 心内科 stay open, and 环甲 stays closed from FullCollapse, so 环乙 is not shown.
    f.kbm_Ward.FieldByName("BCK03").SetValue(Variant("普外科"));
    f.kbm_Ward.Post();
    EXPECT_EQ(names(tree.VisibleNodes()),
              (std::vector<std::string>{"内科", "-心内科", "--心内一病区", "-消化内科", "普外科",
                                        "无上级", "环甲"}));
    // A description names each shown node's record and which nodes can open and are open.
    const Description d = tree.Describe();
    // The numbers are 0-based record positions in the order of the shown rows, so 3 (心内一病区) comes
    // before 2 (消化内科).
    EXPECT_EQ(d.Attribute("row_records"), "0,1,3,2,4,5,6");
    // Record 6, the loop head, counts as a parent even though it is closed.
    EXPECT_EQ(d.Attribute("parent_rows"), "0,1,6");
    EXPECT_EQ(d.Attribute("expanded_rows"), "0,1");
}

TEST(PageControls, OnlyTheActivePageShowsAndChangesCanBeRefused) {
    TestDriver ui;
    auto& f = ui.Open<WardForm>();
    PageControl& pages = *f.pc_Main;
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    EXPECT_THROW(ui.Type(*f.edt_OnSecond, "x"), Error) << "the second page is hidden";
    std::vector<int> changes;
    pages.OnChange = [&](PageControl& p) { changes.push_back(p.ActivePageIndex()); };
    ui.SelectPage(pages, 1);
    ui.Type(*f.edt_OnSecond, "x");
    // Clearing allow refuses the switch back to page 0; OnChange then does not fire, so changes
    // keeps only the first switch.
    pages.OnChanging = [](PageControl&, bool& allow) { allow = false; };
    ui.SelectPage(pages, 0);
    EXPECT_EQ(pages.ActivePageIndex(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    // Selecting a page whose tab is hidden throws.
    pages.Pages()[0]->SetTabVisible(false);
    EXPECT_THROW(ui.SelectPage(pages, 0), Error);
}

}  // namespace
}  // namespace qm::ui
