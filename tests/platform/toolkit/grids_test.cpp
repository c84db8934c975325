// Grid table views over a memory table: footers over the filtered records, grouping, focus in
// step with the table's cursor, display texts, indicator numbers, the row-colour hook, updates,
// tabs and the window of rows a description carries.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/memtable/data_source.h"
#include "platform/memtable/memtable.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/row_window.h"
#include "platform/toolkit/test_driver.h"

namespace qm::ui {
namespace {

// One stay as seeded into the table; its members go one to one into the six fields StayList adds.
struct Stay {
    const char* name;
    int kind;  // VAE04
    const char* ward;
    int age;
    // Currency amount as text; an empty string leaves the field null.
    const char* deposit;
    // Date text stored in the DateTime field VAE11.
    const char* admitted;
};

// The footer, grouping and description expectations below are worked from these six rows. For
// example, the deposit sum is 1000 + 500.5 + 200 + 1500 + 300 = 3500.5, with 王五's empty deposit
// left null.
const Stay kStays[] = {
    {"张三", 0, "内科", 45, "1000", "2024-03-01"}, {"李四", 1, "外科", 30, "500.5", "2024-03-02"},
    {"王五", 0, "内科", 62, "", "2024-02-20"},     {"赵六", 2, "儿科", 6, "200", "2024-03-05"},
    {"钱七", 0, "外科", 51, "1500", "2024-01-15"}, {"孙八", 0, "内科", 38, "300", "2024-03-07"},
};

class StayList : public Form {
public:
    // The table is built and filled here, before LoadDesign runs, so the view bound there already
    // sees all six records.
    explicit StayList(Component* owner) : Form(owner) {
        // All fields are added before CreateTable creates the table.
        kbm_Stay.AddField("VAA05", FieldType::String, 20);
        kbm_Stay.AddField("VAE04", FieldType::Integer);
        kbm_Stay.AddField("InWard", FieldType::String, 20);
        kbm_Stay.AddField("VAA10", FieldType::Integer);
        kbm_Stay.AddField("VBL13", FieldType::Currency);
        kbm_Stay.AddField("VAE11", FieldType::DateTime);
        kbm_Stay.CreateTable();
        for (const Stay& s : kStays) {
            kbm_Stay.Append();
            kbm_Stay.FieldByName("VAA05").SetValue(Variant(s.name));
            kbm_Stay.FieldByName("VAE04").SetValue(Variant(s.kind));
            kbm_Stay.FieldByName("InWard").SetValue(Variant(s.ward));
            kbm_Stay.FieldByName("VAA10").SetValue(Variant(s.age));
            // Only non-empty deposits are set, so 王五's VBL13 stays null.
            if (*s.deposit) kbm_Stay.FieldByName("VBL13").SetValue(Variant(s.deposit));
            kbm_Stay.FieldByName("VAE11").SetValue(Variant(s.admitted));
            // Each Append starts a new record and Post commits it.
            kbm_Stay.Post();
        }
        // Leaves the cursor on the first record, so the view's focus starts at record 0.
        kbm_Stay.First();
        ds_Stay.SetDataSet(&kbm_Stay);
    }

    // Declared before ds_Stay, so both are initialised before the constructor body fills the table
    // and links them.
    MemTable kbm_Stay{"kbm_Stay"};
    DataSource ds_Stay{"ds_Stay"};
    Grid* cg_Stay = nullptr;
    GridTableView* tv_Stay = nullptr;
    GridColumn *col_VAA05 = nullptr, *col_VAE04 = nullptr, *col_InWard = nullptr,
               *col_VAA10 = nullptr, *col_VBL13 = nullptr;

protected:
    // Builds the grid, one view bound through ds_Stay, five columns (VAE11 has none here) and two
    // tab levels, of which only the first has a view.
    void LoadDesign() override {
        cg_Stay = &Create<Grid>("cg_Stay");
        cg_Stay->SetParent(this);
        tv_Stay = &cg_Stay->CreateView("tv_Stay");
        tv_Stay->SetDataSource(&ds_Stay);
        // Only the VAE04 column has a footer from the design; the tests add the other footers
        // themselves.
        tv_Stay->AddColumns({
            {.name = "col_VAA05", .field = "VAA05", .caption = "姓名"},
            {.name = "col_VAE04",
             .field = "VAE04",
             .caption = "登记类型",
             .footer_kind = SummaryKind::Count,
             .footer_format = "共有:0条"},
            {.name = "col_InWard", .field = "InWard", .caption = "病区"},
            {.name = "col_VAA10", .field = "VAA10", .caption = "年龄"},
            {.name = "col_VBL13", .field = "VBL13", .caption = "预交金"},
        });
        // Columns are looked up by name on the form, so AddColumns registers them there.
        col_VAA05 = &Get<GridColumn>("col_VAA05");
        col_VAE04 = &Get<GridColumn>("col_VAE04");
        col_InWard = &Get<GridColumn>("col_InWard");
        col_VAA10 = &Get<GridColumn>("col_VAA10");
        col_VBL13 = &Get<GridColumn>("col_VBL13");
        // Maps the stored kinds 0, 1 and 2 to the three item texts that the cells display.
        auto& kinds = col_VAE04->SetProperties<ImageComboBoxProperties>();
        kinds.AddItem("住院", Variant(0));
        kinds.AddItem("门诊留观", Variant(1));
        kinds.AddItem("住院留观", Variant(2));
        cg_Stay->AddLevel({.name = "cglv_All", .caption = "所有病人", .view = tv_Stay});
        // The second level has no view until the tab test gives it one on selection.
        cg_Stay->AddLevel({.name = "cglv_Stay", .caption = "在院病人"});
    }
};

TEST(Grids, FooterSummariesCoverTheRecordsTheFiltersLeave) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    GridTableView& v = *f.tv_Stay;
    // The 0 in a format stands for the summary value: a count of 6 gives "6位".
    SummaryItem& count = v.AddFooterSummary(f.col_VAA05, SummaryKind::Count, "0位");
    SummaryItem& sum = v.AddFooterSummary(f.col_VBL13, SummaryKind::Sum, "合计(0.######)");
    // The six ages 45, 30, 62, 6, 51 and 38 sum to 232; 232 / 6 = 38.666..., which "0.##" rounds
    // to 38.67.
    SummaryItem& average = v.AddFooterSummary(f.col_VAA10, SummaryKind::Average, "0.##");
    SummaryItem& oldest = v.AddFooterSummary(f.col_VAA10, SummaryKind::Max);
    SummaryItem& youngest = v.AddFooterSummary(f.col_VAA10, SummaryKind::Min);
    // A None summary has no value; its OnGetText shows the format text itself.
    SummaryItem& label = v.AddFooterSummary(f.col_InWard, SummaryKind::None, "共有病人:");
    label.OnGetText = [](const SummaryItem& item, const Variant&, std::string& text) {
        text = item.Format();
    };

    struct Case {
        const char* filter;
        std::vector<std::string> expected;  // count, sum, average, max, min, label, own footer
    };
    // The 内科 rows are 张三, 王五 and 孙八: count 3, deposits 1000 + 300 = 1300 with 王五's null skipped,
    // average (45 + 62 + 38) / 3 = 48.33, max 62, min 38. With no rows left, count and sum give 0,
    // while average, max and min give empty text.
    const std::vector<Case> cases = {
        {"", {"6位", "合计(3500.5)", "38.67", "62", "6", "共有病人:", "共有:6条"}},
        {"InWard = '内科'", {"3位", "合计(1300)", "48.33", "62", "38", "共有病人:", "共有:3条"}},
        {"VAA10 > 100", {"0位", "合计(0)", "", "", "", "共有病人:", "共有:0条"}},
    };
    for (const Case& c : cases) {
        f.kbm_Stay.SetFilter(c.filter);
        // Filtering is switched on only for a non-empty filter text.
        f.kbm_Stay.SetFiltered(*c.filter != '\0');
        std::vector<std::string> got;
        for (SummaryItem* item : {&count, &sum, &average, &oldest, &youngest, &label})
            got.push_back(v.SummaryText(*item));
        // The VAE04 footer from the design counts the same filtered records.
        got.push_back(v.FooterTexts(*f.col_VAE04).at(0));
        EXPECT_EQ(got, c.expected) << "filter: " << c.filter;
    }

    // The view's own filter narrows further; the footer follows it too.
    f.kbm_Stay.SetFiltered(false);
    // A filter on the view itself keeps only kind 0; it applies while the table is unfiltered.
    v.SetRecordFilter(
        [&](int record) { return f.col_VAE04->GetField()->ValueAt(record).AsInteger() == 0; });
    // The kind-0 rows are 张三, 王五, 钱七 and 孙八: four records, with deposits 1000 + 1500 + 300 = 2800.
    EXPECT_EQ(v.SummaryText(count), "4位");
    EXPECT_EQ(v.SummaryText(sum), "合计(2800)");
}

TEST(Grids, GroupingOrdersRowsAndOpensGroupsOnRequest) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    GridTableView& v = *f.tv_Stay;
    // Groups are ordered by ward text, and the descending age sort orders the records inside each
    // group.
    f.col_InWard->SetGroupIndex(0);
    f.col_VAA10->SetSortOrder(SortOrder::Descending);
    ASSERT_TRUE(v.Grouped());
    // Three wards give three group rows, all collapsed.
    ASSERT_EQ(v.RowCount(), 3) << "groups start collapsed";
    std::vector<std::string> groups;
    for (int i = 0; i < v.RowCount(); ++i)
        groups.push_back(v.GroupRowText(i) + " " + std::to_string(v.GroupRecordCount(i)));
    EXPECT_EQ(groups,
              (std::vector<std::string>{"病区 : 儿科 1", "病区 : 内科 3", "病区 : 外科 2"}));

    // Expanding row 1 (内科) inserts its records after it, oldest first: 王五 62, 张三 45, 孙八 38.
    v.Expand(1);
    std::vector<std::string> names;
    for (int i = 0; i < v.RowCount(); ++i) {
        const GridRow& r = v.Row(i);
        names.push_back(r.kind == GridRowKind::Group ? "[" + v.GroupRowText(i) + "]"
                                                     : v.DisplayText(r.record, *f.col_VAA05));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"[病区 : 儿科]", "[病区 : 内科]", "王五", "张三",
                                               "孙八", "[病区 : 外科]"}));

    // Code focusing a record inside a closed group opens it (a person cannot click it: see the
    // refusals of UserInput); the focus follows the table.
    f.kbm_Stay.Locate("VAA05", Variant("钱七"));
    // Locate moved the table cursor to 钱七 inside the closed 外科 group; the view's focused record
    // follows it, but no row shows it yet.
    EXPECT_EQ(v.RowOfRecord(v.FocusedRecordIndex()), -1) << "the cursor moved into a closed group";
    // Setting the focused record from code expands the group that holds it, giving the record a
    // row.
    v.SetFocusedRecordIndex(v.FocusedRecordIndex());
    EXPECT_EQ(v.DisplayText(v.Row(v.FocusedRowIndex()).record, *f.col_VAA05), "钱七");

    v.FullExpand();
    // Three group rows plus six record rows.
    EXPECT_EQ(v.RowCount(), 9);
    v.FullCollapse();
    EXPECT_EQ(v.RowCount(), 3);
    // Removing the grouping keeps the sort order.
    f.col_InWard->SetGroupIndex(-1);
    EXPECT_EQ(v.RowCount(), 6);
    EXPECT_EQ(v.DisplayText(v.Row(0).record, *f.col_VAA05), "王五")
        << "still sorted by age, oldest first";
}

TEST(Grids, FocusMovesWithTheTableCursorBothWays) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    GridTableView& v = *f.tv_Stay;
    std::vector<std::pair<int, int>> changes;
    v.OnFocusedRecordChanged = [&](GridTableView&, int from, int to) {
        changes.emplace_back(from, to);
    };
    // Focusing record 3 (赵六) moves the table cursor there.
    ui.FocusRecord(v, 3);
    EXPECT_EQ(f.kbm_Stay.FieldByName("VAA05").AsString(), "赵六");
    // Down focuses record 4 and End the last record 5; RecNo counts from 1, so it reads 6.
    ui.PressKey("Down");
    ui.PressKey("End");
    EXPECT_EQ(f.kbm_Stay.RecNo(), 6);
    // Moving the table cursor moves the view's focus back, and each move raises one change
    // carrying the old and new record.
    f.kbm_Stay.First();
    EXPECT_EQ(v.FocusedRowIndex(), 0);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 3}, {3, 4}, {4, 5}, {5, 0}}));

    std::vector<std::string> opened;
    v.OnDblClick = [&](GridTableView& view) {
        opened.push_back(f.kbm_Stay.FieldByName("VAA05").AsString() + " " +
                         std::to_string(view.FocusedRecordIndex()));
    };
    // The double click first focuses record 2, so the handler reads 王五 from the table.
    ui.DoubleClickRecord(v, 2);
    EXPECT_EQ(opened, std::vector<std::string>{"王五 2"});
}

TEST(Grids, CellTextsComeFromEditorPropertiesHooksAndIndicator) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    GridTableView& v = *f.tv_Stay;
    v.OptionsView().indicator = true;
    v.OptionsView().indicator_row_numbers = true;
    // The hook receives the already formatted text and may extend it.
    f.col_VAA10->OnGetDisplayText = [](GridColumn&, int, std::string& text) { text += "岁"; };
    auto& money = f.col_VBL13->SetProperties<CurrencyEditProperties>();
    money.SetDisplayFormat("0.00");
    // The kind column shows its combo item text, and the currency properties format amounts with
    // two decimals.
    EXPECT_EQ(v.DescribeRows(0, 2), (std::vector<std::vector<std::string>>{
                                        {"张三", "住院", "内科", "45岁", "1000.00"},
                                        {"李四", "门诊留观", "外科", "30岁", "500.50"}}));
    EXPECT_EQ(v.DisplayText(2, *f.col_VBL13), "") << "a null amount shows nothing";
    f.col_InWard->SetGroupIndex(0);
    // Grouped by ward and expanded, the rows run 0 [儿科], 1 赵六, 2 [内科], then 内科's records;
    // indicator numbers count record rows only and leave group rows blank.
    v.FullExpand();
    std::vector<std::string> numbers;
    for (int i = 0; i < 5; ++i) numbers.push_back(v.IndicatorText(i));
    EXPECT_EQ(numbers, (std::vector<std::string>{"", "1", "", "2", "3"}));

    // The row-colour hook: withdrawn stays (kind 2) in red text, others in the even/odd styles.
    auto& styles = f.Create<StyleRepository>("cxStyle");
    Style& red = styles.AddStyle({.name = "S_Red", .text_color = colors::Red});
    Style& odd = styles.AddStyle({.name = "S_ContentOdd", .color = 15458771});
    v.Styles().content_odd = &odd;
    // The hook may override the style already chosen; here only kind 2 (赵六, record 3) gets red.
    v.OnGetContentStyle = [&](GridTableView& view, int record, GridColumn*, Style*& style) {
        if (view.Value(record, *f.col_VAE04).AsInteger() == 2) style = &red;
    };
    // Ungrouped again, so record indices and row indices coincide.
    f.col_InWard->SetGroupIndex(-1);
    EXPECT_EQ(v.ContentStyle(3, nullptr), &red);
    // content_odd applies to row 0, while row 1 gets no style because no even style is set.
    EXPECT_EQ(v.ContentStyle(0, f.col_VAA05), &odd);
    EXPECT_EQ(v.ContentStyle(1, f.col_VAA05), nullptr);
}

TEST(Grids, UpdatesAreToldOnceAtTheEnd) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    GridTableView& v = *f.tv_Stay;
    int notices = 0;
    v.OnFocusedRecordChanged = [&](GridTableView&, int, int) { ++notices; };
    // Cursor moves between BeginUpdate and EndUpdate raise no focus notice; EndUpdate raises a
    // single one for the net change.
    v.BeginUpdate();
    f.kbm_Stay.Next();
    f.kbm_Stay.Next();
    f.kbm_Stay.Last();
    EXPECT_EQ(notices, 0);
    v.EndUpdate();
    EXPECT_EQ(notices, 1);
    // Last leaves the focus on record 5.
    EXPECT_EQ(v.FocusedRecordIndex(), 5);
}

TEST(Grids, ColumnsFromFieldsTabsAndCellEditing) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    auto& other = f.cg_Stay->CreateView("tv_All");
    other.SetDataSource(&f.ds_Stay);
    // Creates one column per field, each named by the view name plus the field name, as
    // tv_AllVAE11 shows.
    other.CreateColumnsFromFields();
    ASSERT_EQ(other.ColumnCount(), 6);
    EXPECT_EQ(other.Column(5).Name(), "tv_AllVAE11");
    EXPECT_EQ(other.Column(5).ValueType(), FieldType::DateTime);
    EXPECT_EQ(other.Column(5).ClassName(), "TcxGridDBColumn");

    std::vector<std::string> tabs;
    f.cg_Stay->OnActiveTabChanged = [&](Grid& grid, GridLevel* level) {
        // The handler attaches the shared view to the newly selected level, so level 0 is left
        // without one.
        level->SetView(f.tv_Stay);  // one view serves every tab
        tabs.push_back(level->Caption() + " " + std::to_string(grid.ActiveLevelIndex()));
    };
    ui.SelectTab(*f.cg_Stay, 1);
    EXPECT_EQ(tabs, std::vector<std::string>{"在院病人 1"});
    EXPECT_EQ(f.cg_Stay->ActiveView(), f.tv_Stay);
    EXPECT_EQ(f.cg_Stay->Level(0).View(), nullptr);
    // Only levels 0 and 1 exist, so index 2 throws.
    EXPECT_THROW(ui.SelectTab(*f.cg_Stay, 2), Error);

    std::string error;
    // "abc" cannot be converted to an integer, so the call returns false and fills error.
    EXPECT_FALSE(f.tv_Stay->EditCell(1, *f.col_VAA10, Variant("abc"), &error));
    EXPECT_FALSE(error.empty());
    // The conversion succeeds, so the value is written to the table.
    EXPECT_TRUE(f.tv_Stay->EditCell(1, *f.col_VAA10, Variant("31")));
    EXPECT_EQ(f.kbm_Stay.FieldByName("VAA10").AsInteger(), 31);
    // With editing switched off for the column, even a valid value is refused.
    f.col_VAA10->Options().editing = false;
    EXPECT_FALSE(f.tv_Stay->EditCell(1, *f.col_VAA10, Variant("32")));
}

// A window's description holds each view once: the one its grid shows inside the grid, one the
// grid does not show at the window's level.
TEST(Grids, AWindowDescribesEachViewOnce) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    f.cg_Stay->CreateView("tv_Other");
    // Counts the nodes with the given name over the whole description tree, recursing into
    // children.
    std::function<int(const Description&, std::string_view)> count = [&](const Description& d,
                                                                         std::string_view name) {
        // The comparison yields 0 or 1.
        int n = d.name == name;
        for (const Description& c : d.children) n += count(c, name);
        return n;
    };
    Description d = f.Describe();
    EXPECT_EQ(count(d, "tv_Stay"), 1);
    // tv_Stay, the view the grid shows, sits under cg_Stay.
    EXPECT_NE(d.Find("cg_Stay")->Find("tv_Stay"), nullptr);
    EXPECT_EQ(count(d, "tv_Other"), 1);
}

// The first cell of each described row: a group's text or the patient's name.
std::vector<std::string> FirstCells(const Description& view) {
    std::vector<std::string> out;
    for (const auto& row : view.rows) out.push_back(row.at(0));
    return out;
}

TEST(Grids, ADescriptionCarriesTheWindowOfRowsAsked) {
    TestDriver ui;
    auto& f = ui.Open<StayList>();
    f.col_InWard->SetGroupIndex(0);
    f.col_VAA10->SetSortOrder(SortOrder::Descending);
    f.tv_Stay->FullExpand();
    // 0 [儿科] 1 赵六 2 [内科] 3 王五 4 张三 5 孙八 6 [外科] 7 钱七 8 李四
    ASSERT_EQ(f.tv_Stay->RowCount(), 9);
    // Each case asks for count rows from first. It lists the first_row attribute, the first cells,
    // the group-row positions relative to the window, and whether rows remain after the window.
    struct Case {
        int count, first;
        std::string first_row;  // the attribute, "" when absent
        std::vector<std::string> rows;
        std::string group_rows;
        bool truncated;
    } cases[] = {
        {3, 0, "", {"病区 : 儿科", "赵六", "病区 : 内科"}, "0,2", true},
        {3, 2, "2", {"病区 : 内科", "王五", "张三"}, "0", true},
        {3, 5, "5", {"孙八", "病区 : 外科", "钱七"}, "1", true},
        {3, 6, "6", {"病区 : 外科", "钱七", "李四"}, "0", false},
        {4, 7, "7", {"钱七", "李四"}, "", false},
        {3, 9, "6", {"病区 : 外科", "钱七", "李四"}, "0", false},  // past the end: the last rows
        {20,
         1000000,
         "",
         {"病区 : 儿科", "赵六", "病区 : 内科", "王五", "张三", "孙八", "病区 : 外科", "钱七",
          "李四"},
         "0,2,6",
         false},
        {0, 0, "", {}, "", true},
    };
    for (const Case& c : cases) {
        RowWindowOptions options;
        options.row_count = c.count;
        // first_rows is keyed by view name; the tv_Other entry leaves tv_Stay's window unchanged.
        options.first_rows = {{"tv_Stay", c.first}, {"tv_Other", 1}};
        // The options apply to Describe calls made while the scope lives.
        RowWindowScope scope(options);
        const Description d = f.Describe();
        const Description* view = d.Find("tv_Stay");
        ASSERT_NE(view, nullptr);
        SCOPED_TRACE("count " + std::to_string(c.count) + ", first " + std::to_string(c.first));
        // row_count gives the view's full 9 rows whatever the window.
        EXPECT_EQ(view->Attribute("row_count"), "9");
        EXPECT_EQ(view->Attribute("first_row"), c.first_row);
        EXPECT_EQ(FirstCells(*view), c.rows);
        EXPECT_EQ(view->Attribute("group_rows"), c.group_rows);
        EXPECT_EQ(view->Attribute("rows_truncated"), c.truncated ? "1" : "");
    }
    // Which group rows are open is said outright: a window may end on an open group.
    {
        RowWindowScope scope({.row_count = 3, .first_rows = {{"tv_Stay", 0}}});
        // expanded_rows uses window-relative positions too: the open groups at rows 0 and 2.
        EXPECT_EQ(f.Describe().Find("tv_Stay")->Attribute("expanded_rows"), "0,2");
        // Collapsing 内科 hides its three records, leaving six rows.
        f.tv_Stay->Collapse(2);  // 0 [儿科] 1 赵六 2 [内科] 3 [外科] ...
        // While this nested scope lives, its window replaces the first one.
        RowWindowScope all({.row_count = 20, .first_rows = {{"tv_Stay", 0}}});
        const Description d = f.Describe();
        EXPECT_EQ(d.Find("tv_Stay")->Attribute("group_rows"), "0,2,3");
        // Of the group rows 0, 2 and 3, only 0 and 3 are open.
        EXPECT_EQ(d.Find("tv_Stay")->Attribute("expanded_rows"), "0,3");
        // Restores the nine-row layout that the later checks count on.
        f.tv_Stay->FullExpand();
    }

    // Outside any scope, and after a nested one ends, the outer window holds again.
    EXPECT_EQ(f.Describe().Find("tv_Stay")->rows.size(), 9u);
    RowWindowScope outer({.row_count = 2, .first_rows = {{"tv_Stay", 1}}});
    {
        // The inner scope has no first_rows entry, so tv_Stay starts at row 0 and shows one row.
        RowWindowScope inner({.row_count = 1, .first_rows = {}});
        EXPECT_EQ(FirstCells(*f.Describe().Find("tv_Stay")),
                  std::vector<std::string>{"病区 : 儿科"});
    }
    // Once the inner scope has ended, the outer window of 2 rows from row 1 applies again.
    EXPECT_EQ(FirstCells(*f.Describe().Find("tv_Stay")),
              (std::vector<std::string>{"赵六", "病区 : 内科"}));
}

}  // namespace
}  // namespace qm::ui
