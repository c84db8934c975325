// The example window: how a window of the module is written with the toolkit and tested with
// the driver. It reads top to bottom like a window's description: its tables, its controls
// (a vertical grid of the record, a grid of deposits with a footer), its commands with their
// short-cuts, then its handlers in the order a user meets them.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/status_bar.h"
#include "platform/toolkit/style.h"
#include "platform/toolkit/test_driver.h"
#include "platform/toolkit/vertical_grid.h"

namespace qm::ui {
namespace {

// Patient editing window: a vertical grid over one patient row, a read-only deposit grid filtered
// to patient 1 with count and sum footers, save and cancel commands on F5 and F6, and a close
// query that guards unsaved edits.
class TFrmExample_VAA1 : public Form {
public:
    using Form::Form;
    // The driver's OnModalOnce finds the window by this name.
    std::string ClassName() const override { return "TFrmExample_VAA1"; }

    // ---- Tables
    MemTable kbm_PatInfo{"kbm_PatInfo"};
    DataSource ds_PatInfo{"ds_PatInfo"};
    MemTable kbm_Deposit{"kbm_Deposit"};
    DataSource ds_Deposit{"ds_Deposit"};

    // ---- Controls
    Style* S_MustInput = nullptr;
    // Save treats a row as required only if its header style is this exact pointer.
    VerticalGrid* cvg_InHos = nullptr;
    VerticalGridRow *cat_Base = nullptr, *col_VAA05 = nullptr, *col_ABW01 = nullptr,
                    *col_Age = nullptr, *col_VAA34 = nullptr;
    Grid* cg_Deposit = nullptr;
    GridTableView* tv_Deposit = nullptr;
    StatusBar* sb_Status = nullptr;

    // ---- Commands
    ActionList* ActionList1 = nullptr;
    Action* Action_Save = nullptr;
    Action* Action_Cancel = nullptr;

    // Hides the commands the user holds no right to (their short-cuts stop with them).
    void ApplyRights(const std::set<std::string>& rights) {
        // Only visible actions are checked, so this method never shows an action that is already
        // hidden; with rights {"Action_Cancel"}, Action_Save is hidden and, through SkipInvisible,
        // F5 no longer saves.
        for (Action* a : ActionList1->Actions()) {
            if (a->Visible()) a->SetVisible(rights.count(a->Name()) > 0);
        }
    }

protected:
    void LoadDesign() override {
        SetCaption("病人信息-[修改]");
        SetBorderStyle(BorderStyle::Dialog);
        // Creates and fills both tables and binds their data sources before the grids below are
        // connected to them.
        LoadTables();

        auto& styles = Create<StyleRepository>("cxStyle");
        S_MustInput = &styles.AddStyle({.name = "S_MustInput", .text_color = colors::Red});

        cvg_InHos = &Create<VerticalGrid>("cvg_InHos");
        cvg_InHos->SetParent(this);
        cvg_InHos->SetDataSource(&ds_PatInfo);
        // Enter moves the focus to the next row or cell: from the name row to the sex row, and
        // from the age cell to the unit cell of the same row.
        cvg_InHos->OptionsBehavior().go_to_next_cell_on_enter = true;
        VerticalGrid& g = *cvg_InHos;
        cat_Base = &g.AddCategory({.name = "cat_Base", .caption = "基本信息"});
        col_VAA05 = &g.AddEditorRow({.name = "col_VAA05",
                                     .caption = "姓名",
                                     .field = "VAA05",
                                     .parent = cat_Base,
                                     .header_style = S_MustInput});
        // The sex row stores "1" or "2" and shows 男 or 女, so typing 女 stores "2".
        col_ABW01 = &g.AddEditorRow<ImageComboBoxProperties>(
            {.name = "col_ABW01", .caption = "性别", .field = "ABW01", .parent = cat_Base});
        auto& sex = static_cast<ImageComboBoxProperties&>(col_ABW01->Properties());
        sex.AddItem("男", Variant("1"));
        sex.AddItem("女", Variant("2"));
        // One row with two cells, age and its unit, in a 2:1 width ratio; the header style makes
        // the whole row required.
        col_Age = &g.AddMultiEditorRow(
            {.name = "col_Age", .parent = cat_Base, .header_style = S_MustInput},
            {{.caption = "年龄", .field = "VAA10", .width = 2},
             {.caption = "单位", .field = "AAU01", .width = 1}});
        // The age cell gets spin properties whose validation refuses entries outside 1..150, so
        // "200" keeps the focus in the cell.
        col_Age->Cell(0).SetProperties<SpinEditProperties>().OnValidate = [this](ValidateArgs& a) {
            ValidateAge(a);
        };
        col_VAA34 = &g.AddEditorRow(
            {.name = "col_VAA34", .caption = "电话", .field = "VAA34", .parent = cat_Base});

        cg_Deposit = &Create<Grid>("cg_Deposit");
        cg_Deposit->SetParent(this);
        tv_Deposit = &cg_Deposit->CreateView("tv_Deposit");
        tv_Deposit->SetDataSource(&ds_Deposit);
        tv_Deposit->OptionsView().footer = true;
        tv_Deposit->OptionsView().indicator = true;
        tv_Deposit->OptionsView().indicator_row_numbers = true;
        // Editing off makes the deposit grid read-only.
        tv_Deposit->OptionsData().editing = false;
        // Each footer format puts the summary in place of its 0: the filtered amounts 500, 1000
        // and -200 give "合计(1300.00)" for the sum, and three rows give "共有:3条" for the count.
        tv_Deposit->AddColumns({
            {.name = "col_VBL03",
             .field = "VBL03",
             .caption = "票号",
             .footer_kind = SummaryKind::Count,
             .footer_format = "共有:0条"},
            {.name = "col_VBL14", .field = "VBL14", .caption = "交款方式"},
            {.name = "col_VBL13",
             .field = "VBL13",
             .caption = "金额",
             .footer_kind = SummaryKind::Sum,
             .footer_format = "合计(0.00)"},
        });
        // Payment kinds 1 and 2 show as 现金 and 银行卡, as in the first described row.
        auto& pay = Get<GridColumn>("col_VBL14").SetProperties<ImageComboBoxProperties>();
        pay.AddItem("现金", Variant(1));
        pay.AddItem("银行卡", Variant(2));
        cg_Deposit->AddLevel({.name = "cglv_Deposit", .caption = "预交款", .view = tv_Deposit});

        sb_Status = &Create<StatusBar>("sb_Status");
        sb_Status->SetParent(this);
        // A single panel, 200 wide, that shows the hint of the focused grid row.
        sb_Status->AddPanel(200);

        ActionList1 = &Create<ActionList>("ActionList1");
        // Invisible actions are skipped when executed, so a hidden command's short-cut does
        // nothing.
        ActionList1->OnExecute = ActionList::SkipInvisible;
        Action_Save = &ActionList1->Add(
            {.name = "Action_Save", .caption = "保存(F5)", .shortcut = "F5", .on_execute = [this] {
                 Save();
             }});
        // Close runs OnCloseQuery, which may refuse to close the window.
        Action_Cancel = &ActionList1->Add({.name = "Action_Cancel",
                                           .caption = "取消(F6)",
                                           .shortcut = "F6",
                                           .on_execute = [this] { Close(); }});
        // Bar buttons follow their action, so hiding Action_Save also hides btn_Save.
        auto& bars = Create<BarManager>("BarManager1");
        bars.AddBar("Bar1", "工具栏",
                    {&bars.Add<BarButton>({.name = "btn_Save", .action = Action_Save}),
                     &bars.Add<BarButton>({.name = "btn_Cancel", .action = Action_Cancel})});

        // Typing in the tests begins on the name row, which gets the focus when the window is
        // shown.
        OnShow = [this] { cvg_InHos->FocusRow(col_VAA05); };
        OnCloseQuery = [this](Form&, bool& can_close) { ConfirmDiscard(can_close); };
        cvg_InHos->OnFocusedRowChanged = [this](VerticalGrid&, VerticalGridRow*,
                                                VerticalGridRow* to) {
            // The new row may be null, which clears the panel.
            sb_Status->SetPanelText(0, to ? to->Hint() : "");
        };
    }

private:
    void LoadTables() {
        for (auto [name, type] : {std::pair{"VAA05", FieldType::String},
                                  {"ABW01", FieldType::String},
                                  {"VAA10", FieldType::Integer},
                                  {"AAU01", FieldType::String},
                                  {"VAA34", FieldType::String}}) {
            // String fields get size 40 and the others 0.
            kbm_PatInfo.AddField(name, type, type == FieldType::String ? 40 : 0);
        }
        kbm_PatInfo.CreateTable();
        kbm_PatInfo.Append();
        // The unit is filled and posted, so name, sex, age and phone start empty.
        kbm_PatInfo.FieldByName("AAU01").SetValue(Variant("Y"));
        kbm_PatInfo.Post();
        ds_PatInfo.SetDataSet(&kbm_PatInfo);

        kbm_Deposit.AddField("VAA01", FieldType::Integer);
        kbm_Deposit.AddField("VBL03", FieldType::String, 20);
        kbm_Deposit.AddField("VBL14", FieldType::Integer);
        kbm_Deposit.AddField("VBL13", FieldType::Currency);
        kbm_Deposit.CreateTable();
        // Four deposits for two patients; the filter below leaves the three of patient 1.
        for (auto [patient, receipt, kind, amount] : {std::tuple{1, "P0001", 1, "500"},
                                                      {2, "P0002", 1, "80"},
                                                      {1, "P0003", 2, "1000"},
                                                      {1, "P0004", 1, "-200"}}) {
            kbm_Deposit.Append();
            kbm_Deposit.FieldByName("VAA01").SetValue(Variant(patient));
            kbm_Deposit.FieldByName("VBL03").SetValue(Variant(receipt));
            kbm_Deposit.FieldByName("VBL14").SetValue(Variant(kind));
            kbm_Deposit.FieldByName("VBL13").SetValue(Variant(amount));
            kbm_Deposit.Post();
        }
        kbm_Deposit.SetFilter("VAA01 = 1");
        kbm_Deposit.SetFiltered(true);
        ds_Deposit.SetDataSet(&kbm_Deposit);
    }

    void ValidateAge(ValidateArgs& a) {
        int64_t age = 0;
        // Parses the display text and refuses non-integers and ages outside 1..150, such as 200.
        if (!TryParseInteger(a.display_value.AsText(), age) || age < 1 || age > 150) {
            a.error = true;
            a.error_text = "年龄[" + a.display_value.AsText() + "]超出有效范围.范围1～150.";
        }
    }

    void Save() {
        // Focusing the category ends the open cell edit (a refused entry stops the save).
        if (!cvg_InHos->FocusRow(cat_Base)) return;
        // Rows are checked in grid order; the first empty required row gets the focus and a
        // warning, and the record is not posted.
        for (VerticalGridRow* row : cvg_InHos->Rows()) {
            if (row->HeaderStyle() != S_MustInput) continue;
            if (cvg_InHos->CellDisplayText(*row).empty()) {
                cvg_InHos->FocusRow(row);
                App().MessageBox("必输项目不能为空！", "提示", mb::IconWarning);
                return;
            }
        }
        // Post returns the table to Browse; the Ok modal result ends the modal loop, so ShowModal
        // returns mr::Ok.
        kbm_PatInfo.Post();
        App().MessageBox("操作成功！", "提示", mb::IconInformation);
        SetModalResult(mr::Ok);
    }

    void ConfirmDiscard(bool& can_close) {
        DataSetState state = kbm_PatInfo.State();
        bool editing =
            state == DataSetState::Edit || state == DataSetState::Insert || cvg_InHos->Modified();
        // After a save the result is Ok, so no question is asked; otherwise any answer but Yes
        // refuses the close, and when nothing is being edited can_close keeps the value it came in
        // with.
        if (editing && GetModalResult() != mr::Ok) {
            can_close = App().MessageBox("当前数据处于编辑状态，确定不保存退出吗？", "提示",
                                         mb::YesNo | mb::IconQuestion) == mr::Yes;
        }
    }
};

TEST(ExampleWindow, EditingAndSavingThroughKeysAndShortCuts) {
    TestDriver ui;
    // Make builds the window without showing it; ShowModal later runs the OnModalOnce handler
    // inside its loop, and that handler's F5 ends the loop.
    auto& w = Form::Make<TFrmExample_VAA1>(nullptr);
    EXPECT_EQ(w.tv_Deposit->FooterTexts(w.tv_Deposit->Column(0)),
              std::vector<std::string>{"共有:3条"});
    EXPECT_EQ(w.tv_Deposit->FooterTexts(w.tv_Deposit->Column(2)),
              std::vector<std::string>{"合计(1300.00)"});
    EXPECT_EQ(w.tv_Deposit->DescribeRows(0, 1),
              (std::vector<std::vector<std::string>>{{"P0001", "现金", "500"}}));

    ui.OnModalOnce("TFrmExample_VAA1", [&](Form&) {
        VerticalGrid& g = *w.cvg_InHos;
        EXPECT_EQ(g.FocusedRow(), w.col_VAA05);
        ui.TypeChars("张三");
        ui.PressKey("Enter");
        EXPECT_EQ(g.FocusedRow(), w.col_ABW01);
        ui.Type(g, *w.col_ABW01, "女");  // a choice row takes the item's description
        ui.PressKey("Enter");
        ui.ExpectMessage("年龄[200]超出有效范围.范围1～150.");
        // The refused entry returns false and leaves the focus in the age cell.
        EXPECT_FALSE(ui.TypeAndEnter(g, *w.col_Age, "200"));
        EXPECT_TRUE(ui.TypeAndEnter(g, *w.col_Age, "35"));
        EXPECT_EQ(g.FocusedCellIndex(), 1) << "the unit is the next cell";
        ui.ExpectMessage("操作成功！");
        ui.PressKey("F5");
    });
    EXPECT_EQ(w.ShowModal(), mr::Ok);
    EXPECT_EQ(w.kbm_PatInfo.State(), DataSetState::Browse);
    EXPECT_EQ(w.kbm_PatInfo.FieldByName("VAA05").AsString(), "张三");
    EXPECT_EQ(w.kbm_PatInfo.FieldByName("ABW01").AsString(), "2");
    EXPECT_EQ(w.kbm_PatInfo.FieldByName("VAA10").AsInteger(), 35);
}

TEST(ExampleWindow, MissingRequiredValueAndUnsavedChangesKeepTheWindowOpen) {
    TestDriver ui;
    auto& w = Form::Make<TFrmExample_VAA1>(nullptr);
    ui.OnModalOnce("TFrmExample_VAA1", [&](Form& f) {
        ui.ExpectMessage("必输项目不能为空！");
        // With the name empty, Save warns and focuses the name row, the first required row.
        ui.Click(*w.Action_Save);
        EXPECT_EQ(w.cvg_InHos->FocusedRow(), w.col_VAA05)
            << "the empty required row gets the focus";
        // Typing the phone puts the record into Edit, so F6 asks first: No keeps the window
        // visible, Yes closes it with the Cancel result.
        ui.Type(*w.cvg_InHos, *w.col_VAA34, "0571-87654321");
        ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", mr::No);
        ui.PressKey("F6");
        EXPECT_TRUE(f.Visible());
        ui.ExpectMessage("当前数据处于编辑状态，确定不保存退出吗？", mr::Yes);
        ui.PressKey("F6");
    });
    EXPECT_EQ(w.ShowModal(), mr::Cancel);
}

TEST(ExampleWindow, ACommandWithoutItsRightIsHiddenAndItsShortCutDead) {
    TestDriver ui;
    auto& w = ui.Open<TFrmExample_VAA1>();
    w.ApplyRights({"Action_Cancel"});
    ui.Type(*w.cvg_InHos, *w.col_VAA05, "张三");
    // No message appears, which shows that the hidden save did not run.
    ui.PressKey("F5");
    EXPECT_TRUE(ui.Messages().empty()) << "no save ran";
    Description d = w.Describe();
    EXPECT_FALSE(d.Find("btn_Save")->visible);
    EXPECT_TRUE(d.Find("btn_Cancel")->visible);
    EXPECT_EQ(d.Find("col_VAA05")->value, "张三");
    EXPECT_EQ(d.Find("tv_Deposit")->rows.size(), 3u);
}

}  // namespace
}  // namespace qm::ui
