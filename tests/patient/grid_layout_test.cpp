// Grid layouts: a stored layout applied to a bound grid (by field, skipping fields the grid
// no longer has, stopping at the column count) and to an unbound one (by position); footer
// summaries that cannot apply to their column; and the round trip through the host's layout
// service and its window: stored per user, loaded again, deleted.

#include "ui/grid_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/TQmApplication.h"
#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/text_measure.h"
#include "tests/patient/patient_fixture.h"

namespace qm {
namespace {

using testing::PatientHost;

// A window with a grid over three fields, and an unbound grid of two columns.
class LayoutWindow : public ui::Form {
public:
    using Form::Form;
    ~LayoutWindow() override { view->SetDataSource(nullptr); }
    std::string ClassName() const override { return "TLayoutWindow"; }

    MemTable table{"kbm_Rows"};
    DataSource source{"ds_Rows"};
    ui::GridTableView* view = nullptr;
    ui::GridTableView* unbound = nullptr;

protected:
    void LoadDesign() override {
        table.AddField("VAA01", FieldType::Integer);
        table.AddField("VAA05", FieldType::String, 20);
        table.AddField("VBL13", FieldType::Float);
        table.CreateTable();
        for (int i = 1; i <= 3; ++i) {
            table.Append();
            table.FieldByName("VAA01").SetValue(Variant(i));
            table.FieldByName("VAA05").SetValue(Variant(std::string(i, 'x') + "病人"));
            table.FieldByName("VBL13").SetValue(Variant(i * 100.5));
            table.Post();
        }
        source.SetDataSet(&table);
        ui::Grid& grid = Create<ui::Grid>("cg_Rows");
        grid.SetParent(this);
        view = &grid.CreateView("tv_Rows");
        view->SetDataSource(&source);
        view->AddColumns({{.name = "col_VAA01", .field = "VAA01", .caption = "病人ID"},
                          {.name = "col_VAA05", .field = "VAA05", .caption = "姓名"},
                          {.name = "col_VBL13", .field = "VBL13", .caption = "金额"}});
        grid.AddLevel({.name = "lv_Rows", .view = view});
        ui::Grid& other = Create<ui::Grid>("cg_Unbound");
        other.SetParent(this);
        unbound = &other.CreateView("tv_Unbound");
        unbound->AddColumns({{.name = "col_A", .caption = "甲"}, {.name = "col_B", .caption = "乙"}});
        other.AddLevel({.name = "lv_Unbound", .view = unbound});
    }
};

void Apply(ui::GridTableView& view, const std::string& xml) {
    ComPtr<IQMXMLDocument> doc = QmApplication().NewXMLDocument();
    ASSERT_EQ(doc->LoadXML(xml), kOk);
    ComPtr<IQMXMLNode> root;
    ASSERT_EQ(doc->GetRoot(root), kOk);
    ApplyGridLayout(view, *root);
}

std::vector<std::string> Order(const ui::GridTableView& view) {
    std::vector<std::string> names;
    for (ui::GridColumn* c : view.Columns()) names.push_back(c->Name());
    return names;
}

TEST(GridLayout, AStoredEntryOfAMissingFieldIsSkippedAndItsNeighboursStillMove) {
    PatientHost host;
    auto& w = host.ui.Open<LayoutWindow>();
    Apply(*w.view,
          "<Root Fixed=\"1\" Footer=\"1\"><CustomFilter/>"
          "<Ie Name=\"VBL13\" Caption=\"预交金额\" Width=\"90\" F_Sum=\"1\"/>"
          "<Ie Name=\"VAE99\" Caption=\"已删除\" Width=\"1\"/>"
          "<Ie Name=\"VAA05\" Caption=\"病人姓名\" Visible=\"0\" F_Sum=\"1\"/>"
          "<Ie Name=\"VAA01\" Caption=\"过了列数\" Width=\"5\"/></Root>");
    EXPECT_EQ(Order(*w.view), (std::vector<std::string>{"col_VBL13", "col_VAA01", "col_VAA05"}));
    auto& amount = w.view->Column(0);
    EXPECT_EQ(amount.Caption(), "预交金额");
    EXPECT_EQ(amount.Width(), 90);
    auto& name = *w.view->ColumnByField("VAA05");
    EXPECT_EQ(name.Caption(), "病人姓名");
    EXPECT_FALSE(name.Visible());
    // The fourth entry lies beyond the grid's three columns: a fixed layout stops before it.
    EXPECT_EQ(w.view->ColumnByField("VAA01")->Caption(), "病人ID");
    // A sum of a text column cannot be made: its item shows its format instead.
    ASSERT_EQ(w.view->FooterSummaries().size(), 2u);
    EXPECT_EQ(w.view->FooterSummaries()[0]->Kind(), ui::SummaryKind::Sum);
    EXPECT_EQ(w.view->FooterSummaries()[1]->Kind(), ui::SummaryKind::None);
    EXPECT_EQ(w.view->SummaryText(*w.view->FooterSummaries()[0]), "603");
    w.Close();
}

TEST(GridLayout, AnUnboundGridTakesItsEntriesByPosition) {
    PatientHost host;
    auto& w = host.ui.Open<LayoutWindow>();
    Apply(*w.unbound,
          "<Root Indicator_Serial=\"1\"><CustomFilter/><Ie Name=\"Col_0\" Caption=\"第一\"/>"
          "<Ie Name=\"whatever\" Caption=\"第二\" Visible=\"0\"/><Ie Caption=\"多余\"/></Root>");
    EXPECT_EQ(w.unbound->Column(0).Caption(), "第一");
    EXPECT_EQ(w.unbound->Column(1).Caption(), "第二");
    EXPECT_FALSE(w.unbound->Column(1).Visible());
    EXPECT_TRUE(w.unbound->OptionsView().indicator);
    EXPECT_TRUE(w.unbound->OptionsView().indicator_row_numbers);
    w.Close();
}

TEST(GridLayout, TheHostKeepsWhatTheUserSetPerUserAndGridUntilDeleted) {
    PatientHost host;
    auto& w = host.ui.Open<LayoutWindow>();
    EXPECT_FALSE(LoadGridLayout(*w.view));

    // In the layout window the name column is hidden and moved to the front.
    host.ui.OnModalOnce("THostGridConfigWindow", [&](ui::Form& form) {
        auto& columns = host.ui.Find<ui::GridTableView>(form, "cg_ColumnsTv");
        host.ui.FocusRow(columns, 1);
        host.ui.Click(host.ui.Find<ui::CheckBox>(form, "chk_Visible"));
        host.ui.Click(host.ui.Find<ui::Button>(form, "btn_Up"));
        host.ui.Click(host.ui.Find<ui::Button>(form, "btn_OK"));
    });
    ConfigureGridLayout(*w.view);
    EXPECT_EQ(Order(*w.view), (std::vector<std::string>{"col_VAA05", "col_VAA01", "col_VBL13"}));
    EXPECT_FALSE(w.view->ColumnByField("VAA05")->Visible());
    EXPECT_EQ(host.Value("SELECT count(*) FROM Core_GridLayouts WHERE UserID = 1 AND ModuleName = "
                         "'Qm.Patient' AND FormClass = 'TLayoutWindow' AND GridName = 'tv_Rows'"),
              "1");
    w.Close();

    // A new window of the class takes the stored layout; another user's does not.
    auto& again = host.ui.Open<LayoutWindow>();
    EXPECT_TRUE(LoadGridLayout(*again.view));
    EXPECT_EQ(Order(*again.view), (std::vector<std::string>{"col_VAA05", "col_VAA01", "col_VBL13"}));
    host.ctx->User.UserId = 2;
    EXPECT_FALSE(LoadGridLayout(*again.view));
    host.ctx->User.UserId = 1;

    host.ui.ExpectMessage("删除表格设置成功.");
    DeleteGridLayout(*again.view);
    EXPECT_FALSE(LoadGridLayout(*again.view));
    again.Close();
}

TEST(GridLayout, AutoWidthFitsTheLongestTextWithRoomForTheSortMark) {
    PatientHost host;
    auto& w = host.ui.Open<LayoutWindow>();
    ui::GridColumn& name = *w.view->ColumnByField("VAA05");
    name.Options().sorting = false;
    AutoFitColumns(*w.view);
    const ui::Font font = w.view->GetGrid()->GetFont();
    EXPECT_EQ(name.Width(), ui::TextWidth(font, "xxx病人") + 10);
    EXPECT_EQ(w.view->ColumnByField("VAA01")->Width(), ui::TextWidth(font, "病人ID") + 30);
    w.Close();
}

}  // namespace
}  // namespace qm
