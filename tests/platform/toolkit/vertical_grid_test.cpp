// Vertical grids: rows under categories, Enter over tab stops only, entries refused with the
// focus kept on the row, focused-row changes, bound and unbound cells, row rectangles.

#include "platform/toolkit/vertical_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/test_driver.h"

namespace qm::ui {
namespace {

// A patient editor laid out as the record dialogs are.
class PatientEditor : public Form {
public:
    // Builds a one-record table: string fields are 50 wide and the others get size 0. The single
    // posted record has only the name 张三 and the unit Y, and every other field is null.
    explicit PatientEditor(Component* owner) : Form(owner) {
        for (auto [name, type] : {std::pair{"VAA05", FieldType::String},
                                  {"ABW01", FieldType::String},
                                  {"VAA10", FieldType::Integer},
                                  {"AAU01", FieldType::String},
                                  {"VAA12", FieldType::Date},
                                  {"VAA33", FieldType::String}}) {
            kbm_PatInfo.AddField(name, type, type == FieldType::String ? 50 : 0);
        }
        kbm_PatInfo.CreateTable();
        kbm_PatInfo.Append();
        kbm_PatInfo.FieldByName("VAA05").SetValue(Variant("张三"));
        kbm_PatInfo.FieldByName("AAU01").SetValue(Variant("Y"));
        kbm_PatInfo.Post();
        ds_PatInfo.SetDataSet(&kbm_PatInfo);
    }

    MemTable kbm_PatInfo{"kbm_PatInfo"};
    DataSource ds_PatInfo{"ds_PatInfo"};
    VerticalGrid* cvg_InHos = nullptr;
    VerticalGridRow *cat_Base = nullptr, *col_VAA05 = nullptr, *col_ABW01 = nullptr,
                    *col_Age = nullptr, *col_VAA12 = nullptr, *cat_Home = nullptr,
                    *col_VAA33 = nullptr, *cat_Vip = nullptr, *col_Gift = nullptr;
    Style* S_MustInput = nullptr;

protected:
    void LoadDesign() override {
        // The shared required style lives in the form's style repository. Later tests find the
        // required rows by pointer equality with S_MustInput.
        auto& styles = Create<StyleRepository>("cxStyle");
        S_MustInput = &styles.AddStyle({.name = "S_MustInput", .text_color = colors::Red});

        cvg_InHos = &Create<VerticalGrid>("cvg_InHos");
        cvg_InHos->SetParent(this);
        cvg_InHos->SetDataSource(&ds_PatInfo);
        // With this option Enter moves to the next cell, and into the cells of a row with several
        // editors one by one, rather than staying in the editor.
        cvg_InHos->OptionsBehavior().go_to_next_cell_on_enter = true;
        VerticalGrid& g = *cvg_InHos;
        cat_Base = &g.AddCategory({.name = "cat_Base", .caption = "基本信息"});
        col_VAA05 = &g.AddEditorRow({.name = "col_VAA05",
                                     .caption = "姓名",
                                     .field = "VAA05",
                                     .parent = cat_Base,
                                     .header_style = S_MustInput});
        col_ABW01 = &g.AddEditorRow<ImageComboBoxProperties>({.name = "col_ABW01",
                                                              .caption = "性别",
                                                              .field = "ABW01",
                                                              .parent = cat_Base,
                                                              .tab_stop = false});
        // The cast holds because the row was added with ImageComboBoxProperties. Each item pairs
        // the shown text with the stored value, so 女 stores "2".
        auto& sex = static_cast<ImageComboBoxProperties&>(col_ABW01->Properties());
        sex.AddItem("男", Variant("1"));
        sex.AddItem("女", Variant("2"));
        // The two cells share the value area in the ratio of their widths, 2 to 1, which the
        // rectangle test checks.
        col_Age = &g.AddMultiEditorRow(
            {.name = "col_Age", .parent = cat_Base, .header_style = S_MustInput},
            {{.caption = "年龄", .field = "VAA10", .width = 2},
             {.caption = "单位", .field = "AAU01", .width = 1}});
        col_Age->Cell(0).SetProperties<SpinEditProperties>();
        col_VAA12 = &g.AddEditorRow<DateEditProperties>(
            {.name = "col_VAA12", .caption = "出生日期", .field = "VAA12", .parent = cat_Base});
        // Only a failed validation gets its error text replaced. The typed text is put into the
        // message, for example "日期[1990-13-01]格式有误！".
        col_VAA12->Properties().OnValidate = [](ValidateArgs& a) {
            if (a.error) a.error_text = "日期[" + a.display_value.AsText() + "]格式有误！";
        };
        // This category starts collapsed and the VIP category below starts hidden, so their rows
        // are out of the Enter order and have no rectangle.
        cat_Home = &g.AddCategory({.name = "cat_Home", .caption = "家庭信息", .expanded = false});
        col_VAA33 = &g.AddEditorRow(
            {.name = "col_VAA33", .caption = "现住地址", .field = "VAA33", .parent = cat_Home});
        cat_Vip = &g.AddCategory({.name = "cat_Vip", .caption = "VIP卡信息", .visible = false});
        // The currency row has no field, so it keeps its own value.
        col_Gift = &g.AddEditorRow<CurrencyEditProperties>(
            {.name = "col_Gift", .caption = "赠送金额", .parent = cat_Vip});
    }
};

TEST(VerticalGrids, EnterMovesOverShownTabStopsOnly) {
    TestDriver ui;
    auto& f = ui.Open<PatientEditor>();
    VerticalGrid& g = *f.cvg_InHos;
    // Trace from the name row: Enter skips 性别, visits the age row's cells 0 and 1 and then 出生日期.
    // Nothing shown comes after that, so further presses keep the focus on col_VAA12.
    ASSERT_TRUE(ui.FocusRow(g, *f.col_VAA05));
    std::vector<std::string> visited;
    for (int i = 0; i < 5; ++i) {
        ui.PressKey("Enter");
        visited.push_back(g.FocusedRow()->Name() + "/" + std::to_string(g.FocusedCellIndex()));
    }
    // 性别 is no tab stop; 家庭信息 is collapsed; the VIP category is hidden.
    EXPECT_EQ(visited, (std::vector<std::string>{"col_Age/0", "col_Age/1", "col_VAA12/0",
                                                 "col_VAA12/0", "col_VAA12/0"}));

    // Once 家庭信息 is expanded and the age row is no tab stop, two presses go from the name row
    // through 出生日期 to col_VAA33.
    f.cat_Home->SetExpanded(true);
    f.col_Age->SetTabStop(false);
    ASSERT_TRUE(ui.FocusRow(g, *f.col_VAA05));
    ui.PressKey("Enter");
    ui.PressKey("Enter");
    EXPECT_EQ(g.FocusedRow(), f.col_VAA33);
    // The arrow key lands on the category row just above col_VAA33, which Enter never stops on.
    ui.PressKey("Up");  // arrows visit every shown row, categories too
    EXPECT_EQ(g.FocusedRow(), f.cat_Home);
}

TEST(VerticalGrids, ARefusedEntryKeepsItsRowUntilCorrected) {
    TestDriver ui;
    auto& f = ui.Open<PatientEditor>();
    VerticalGrid& g = *f.cvg_InHos;
    std::vector<std::string> changes;
    // Logs each focus change as from>to, with "-" for no row.
    g.OnFocusedRowChanged = [&](VerticalGrid&, VerticalGridRow* from, VerticalGridRow* to) {
        changes.push_back((from ? from->Name() : "-") + ">" + (to ? to->Name() : "-"));
    };
    // Each refused attempt shows the error once, so the message is expected again before the click
    // on another row.
    ui.ExpectMessage("日期[1990-13-01]格式有误！");
    // The entry is refused: the date row keeps the focus and the typed text, and the field stays
    // null.
    EXPECT_FALSE(ui.TypeAndEnter(g, *f.col_VAA12, "1990-13-01"));
    EXPECT_EQ(g.FocusedRow(), f.col_VAA12);
    EXPECT_EQ(g.EditingText(), "1990-13-01");
    ui.ExpectMessage("日期[1990-13-01]格式有误！");
    EXPECT_FALSE(ui.FocusRow(g, *f.col_VAA05)) << "a click on another row is refused too";
    EXPECT_TRUE(f.kbm_PatInfo.FieldByName("VAA12").IsNull());

    // After a valid date the move succeeds and the entry is posted to the field.
    ui.Type(g, *f.col_VAA12, "1990-12-01");
    EXPECT_TRUE(ui.FocusRow(g, *f.col_VAA05));
    EXPECT_EQ(f.kbm_PatInfo.FieldByName("VAA12").AsString(), "1990-12-01");
    // Only two changes are logged: the first focus comes from no row, and the refused moves logged
    // nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"->col_VAA12", "col_VAA12>col_VAA05"}));
}

// A memo editor and a vertical grid with a memo row, Enter moving on between the grid's cells.
class NoteForm : public Form {
public:
    using Form::Form;
    MemoEdit* edt_Note = nullptr;
    VerticalGrid* cvg_Note = nullptr;
    VerticalGridRow *col_Note = nullptr, *col_Next = nullptr;

protected:
    void LoadDesign() override {
        // The memo editor outside the grid shows how a plain memo treats Enter, to compare with
        // the grid's memo cell.
        edt_Note = &AddEditor<MemoEdit>(*this, {.name = "edt_Note"});
        cvg_Note = &Create<VerticalGrid>("cvg_Note");
        cvg_Note->SetParent(this);
        cvg_Note->OptionsBehavior().go_to_next_cell_on_enter = true;
        // A memo row followed by a plain row, so it can be seen whether Enter leaves the memo
        // cell.
        col_Note = &cvg_Note->AddEditorRow<MemoProperties>({.name = "col_Note", .caption = "备注"});
        col_Next = &cvg_Note->AddEditorRow({.name = "col_Next", .caption = "下一项"});
    }
};

TEST(VerticalGrids, EnterInAMemoCellBreaksTheLineAsInAMemoEditor) {
    TestDriver ui;
    auto& f = ui.Open<NoteForm>();
    // Types "ab", breaks the line with Enter and types "c". A break is stored as CR LF.
    auto type_lines = [&] {
        ui.TypeChars("ab");
        ui.PressKey("Enter");
        ui.TypeChars("c");
    };
    ASSERT_TRUE(ui.Focus(*f.edt_Note));
    type_lines();
    EXPECT_EQ(f.edt_Note->Text(), "ab\r\nc");

    VerticalGrid& g = *f.cvg_Note;
    ASSERT_TRUE(ui.FocusRow(g, "col_Note"));
    type_lines();
    // Although the grid moves on with Enter, a memo cell that takes line breaks keeps Enter as a
    // break, like the editor.
    EXPECT_EQ(g.FocusedRow(), f.col_Note) << "Enter stays in the memo cell";
    EXPECT_EQ(g.EditingText(), "ab\r\nc");

    // A memo that takes no line breaks lets Enter move on, as the grid's other cells do.
    static_cast<MemoProperties&>(f.col_Note->Properties()).SetWantReturns(false);
    ui.PressKey("Enter");
    EXPECT_EQ(g.FocusedRow(), f.col_Next);
    EXPECT_EQ(g.CellValue(*f.col_Note).AsText(), "ab\r\nc");
}

TEST(VerticalGrids, CellsReadAndWriteTheirFieldsOrKeepTheirOwnValues) {
    TestDriver ui;
    auto& f = ui.Open<PatientEditor>();
    VerticalGrid& g = *f.cvg_InHos;
    // The grid and the row report the class names of the data-bound vertical grid and its row with
    // several editors.
    EXPECT_EQ(g.ClassName(), "TcxDBVerticalGrid");
    EXPECT_EQ(f.col_Age->ClassName(), "TcxDBMultiEditorRow");
    // Cell 1 of the age row shows AAU01's "Y" from the record made in the constructor.
    EXPECT_EQ(g.CellDisplayText(*f.col_Age, 1), "Y");

    // Typing the shown text 女 selects the item, and the field gets its value "2" once the entry is
    // posted.
    ui.Type(g, *f.col_ABW01, "女");
    ui.Type(g, *f.col_Age, "35", 0);  // leaving the sex row posted it
    EXPECT_EQ(f.kbm_PatInfo.FieldByName("ABW01").AsString(), "2");
    EXPECT_EQ(g.CellDisplayText(*f.col_ABW01), "女");
    // Posting the table first writes the pending age entry, so VAA10 reads 35.
    f.kbm_PatInfo.Post();  // posting the table writes the entry being made first
    EXPECT_EQ(f.kbm_PatInfo.FieldByName("VAA10").AsInteger(), 35);

    // Unbound rows keep what they are given.
    f.cat_Vip->SetVisible(true);
    ui.Type(g, *f.col_Gift, "88.5");
    ASSERT_TRUE(ui.FocusRow(g, *f.col_VAA05));
    // 88.5 is kept as a currency of scaled value 885000, four decimal places (88.5 × 10000), and
    // shown with two decimals as "88.50".
    EXPECT_EQ(g.CellValue(*f.col_Gift), Variant(Currency::FromScaled(885000)));
    EXPECT_EQ(g.CellDisplayText(*f.col_Gift), "88.50");

    // Cancelling the record's edit drops the entry being made.
    ui.Type(g, *f.col_VAA05, "李四");
    f.kbm_PatInfo.Edit();
    f.kbm_PatInfo.Cancel();
    EXPECT_FALSE(g.Modified());
    EXPECT_EQ(g.EditingText(), "张三");
    // A read-only field makes typing into its row fail.
    f.kbm_PatInfo.FieldByName("VAA05").SetReadOnly(true);
    EXPECT_THROW(ui.Type(g, *f.col_VAA05, "x"), Error);
}

TEST(VerticalGrids, RowsHaveRectanglesHeaderStylesAndDescriptions) {
    TestDriver ui;
    auto& f = ui.Open<PatientEditor>();
    VerticalGrid& g = *f.cvg_InHos;
    const int h = g.DefaultRowHeight();
    // Rows are stacked at the default height from the top: cat_Base is row 0, then 姓名, 性别 and 年龄,
    // so the age row starts at 3 × h.
    EXPECT_EQ(g.RowRect(*f.cat_Base), Rect::FromSize(0, 0, g.ClientRect().Width(), h));
    EXPECT_EQ(g.RowRect(*f.col_Age), Rect::FromSize(0, 3 * h, g.ClientRect().Width(), h));
    EXPECT_TRUE(g.RowRect(*f.col_VAA33).IsEmpty()) << "inside a collapsed category";
    // The cells fill the space right of the row headers in the ratio 2 to 1; for example a
    // 300-pixel value area gives the number cell 200.
    Rect number = g.CellRect(*f.col_Age, 0), unit = g.CellRect(*f.col_Age, 1);
    EXPECT_EQ(number.left, g.RowHeaderWidth());
    EXPECT_EQ(number.right, unit.left);
    EXPECT_EQ(unit.right, g.ClientRect().Width());
    EXPECT_EQ(number.Width(), 2 * (g.ClientRect().Width() - g.RowHeaderWidth()) / 3);

    // The rows carrying the shared required style are the required ones.
    std::vector<std::string> required;
    // The multi-editor row's caption is its cells' captions joined by a blank, "年龄 单位".
    for (VerticalGridRow* r : g.Rows()) {
        if (r->HeaderStyle() == f.S_MustInput) required.push_back(r->Caption());
    }
    EXPECT_EQ(required, (std::vector<std::string>{"姓名", "年龄 单位"}));

    // A small grid scrolls the focused row into view.
    g.SetHeight(3 * h);
    f.cat_Home->SetExpanded(true);
    ASSERT_TRUE(ui.FocusRow(g, *f.col_VAA33));
    EXPECT_EQ(g.RowRect(*f.col_VAA33).bottom, g.ClientRect().Height());

    // The description is a tree of named nodes: each row carries its value and attributes, and a
    // row with several editors has one child per cell.
    Description d = g.Describe();
    const Description* name = d.Find("col_VAA05");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->value, "张三");
    EXPECT_EQ(name->Attribute("header_style"), "S_MustInput");
    EXPECT_FALSE(d.Find("cat_Vip")->visible);
    ASSERT_EQ(d.Find("col_Age")->children.size(), 2u);
    EXPECT_EQ(d.Find("col_Age")->children[1].value, "Y");

    // Each cell of a row with several editors carries its own field and editor items.
    auto& units = f.col_Age->Cell(1).SetProperties<ImageComboBoxProperties>();
    units.AddItem("岁", Variant("Y"));
    units.AddItem("月", Variant("M"));
    const Description again = g.Describe();
    const Description& unit_cell = again.Find("col_Age")->children[1];
    EXPECT_EQ(unit_cell.Attribute("field"), "AAU01");
    EXPECT_EQ(unit_cell.Attribute("editor_kind"), units.EditorKind());
    EXPECT_EQ(unit_cell.rows, (std::vector<std::vector<std::string>>{{"岁", "Y"}, {"月", "M"}}));
    EXPECT_TRUE(again.Find("col_Age")->children[0].rows.empty());
}

}  // namespace
}  // namespace qm::ui
