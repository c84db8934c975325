// The data module's shared visual resources, image combo boxes filled from statements, and the
// host's find dialog opened over tables and grid views.

#include <gtest/gtest.h>

#include "data/find_dialog.h"
#include "data/image_combo_fill.h"
#include "data/msg_box.h"
#include "host/services/resource_store.h"
#include "platform/text/error.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/scripted_platform.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

using testing::DataHost;

// Each named style has a fixed background and text colour. The grid view-style sets point at the
// module's own style objects. ApplyButtonStyle maps an index to the root look kind: 0 Flat, 1
// Office2003, 2 Standard, 3 and above (9 here) UltraFlat.
TEST(CoreDMResources, StylesSheetsAndLooks) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    struct Case {
        const char* name;
        ui::Color color;
        ui::Color text;
    } cases[] = {
        {"S_Content", ui::colors::White, ui::colors::Black},
        {"S_ContentEven", 16775416, ui::colors::Black},
        {"S_GroupByBox", 9134085, 14481663},
        {"S_Selection", ui::colors::Navy, ui::colors::White},
        {"S_Preview", ui::colors::White, ui::colors::Blue},
        {"S_MustInput", ui::colors::None, ui::colors::Red},
        {"S_MoneyBackground", ui::colors::MoneyGreen, ui::colors::None},
    };
    for (const Case& c : cases) {
        ui::Style& s = dm.StyleByName(c.name);
        EXPECT_EQ(s.GetColor(), c.color) << c.name;
        EXPECT_EQ(s.TextColor(), c.text) << c.name;
    }
    // An unknown style name raises Error; no blank style is made for it.
    EXPECT_THROW(dm.StyleByName("S_Nowhere"), Error);
    // The addresses match, so changing a module style changes every grid that uses these
    // view-style sets.
    EXPECT_EQ(dm.GridTableVS().header, &dm.StyleByName("S_Header"));
    EXPECT_EQ(dm.GridBandedTableVS().content_odd, &dm.StyleByName("S_ContentOdd"));
    EXPECT_EQ(dm.Components().FindComponent("cxStyle"), &dm.cxStyle());
    EXPECT_EQ(dm.cxLookAndFeel().GetKind(), ui::LookAndFeelKind::Office2003);

    struct Look {
        int index;
        ui::LookAndFeelKind kind;
    } looks[] = {{0, ui::LookAndFeelKind::Flat},
                 {3, ui::LookAndFeelKind::UltraFlat},
                 {9, ui::LookAndFeelKind::UltraFlat},
                 {2, ui::LookAndFeelKind::Standard},
                 {1, ui::LookAndFeelKind::Office2003}};
    // The last case applies index 1, so the checks after the loop see the Office look with scheme
    // 3 and office colours on.
    host.ctx->Config.ColorScheme = 3;
    host.ctx->Config.OfficeColors = true;
    for (const Look& l : looks) {
        dm.ApplyButtonStyle(l.index);
        EXPECT_EQ(ui::LookAndFeel::Root().Kind(), l.kind) << l.index;
    }
    EXPECT_TRUE(ui::LookAndFeel::Root().NativeStyle());
    EXPECT_EQ(ui::LookAndFeel::Root().OfficeColorScheme(), 3);
    EXPECT_TRUE(ui::LookAndFeel::Root().UseOfficeColorScheme());
    // The hint font is taken from the host configuration.
    EXPECT_EQ(dm.cxHintStyle().HintFont.name, "宋体");  // the host's font

    // The arguments are use_font, name, fallback font, style and size. With use_font true the name
    // and size are used and style 3 gives bold plus italic. With false the fallback font is used
    // as a whole.
    dm.ApplyEditFonts(true, "黑体", ui::Font{"System", 8}, 3, 12);
    EXPECT_EQ(dm.EditFont().name, "黑体");
    EXPECT_TRUE(dm.EditFont().bold && dm.EditFont().italic);
    EXPECT_EQ(dm.EditFont().size, 12);
    EXPECT_EQ(dm.cxHintStyle().HintFont, dm.EditFont());
    dm.ApplyEditFonts(false, "黑体", ui::Font{"System", 8}, 3, 12);
    EXPECT_EQ(dm.EditFont().name, "System");
}

// The editors' default style: a thick teal border when focused, the host font in all four
// states (hint captions bold and at most 16 points), focused buttons by the host's style index.
TEST(CoreDMResources, EditorStylesTakeTheHostFontAndButtonStyle) {
    // Declared before the host and form, so they are destroyed after them.
    ui::ScriptedPlatform platform;
    ui::Application application{platform};
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    ui::EditStyleController& edit = dm.cxtEditStyle();
    EXPECT_EQ(dm.Components().FindComponent("cxtEditStyle"), &edit);
    // The module's controller becomes the default, so an editor created without one, such as
    // col_VAA05 below, follows it.
    EXPECT_EQ(ui::EditStyleController::DefaultController(), &edit);
    EXPECT_EQ(edit.StyleFocused.BorderStyle(), ui::EditBorderStyle::Thick);
    EXPECT_EQ(edit.StyleFocused.BorderColor(), 0x808000);
    EXPECT_EQ(edit.Style.BorderStyle(), ui::EditBorderStyle::ThreeD);

    ui::Form form(nullptr);
    auto& editor = form.Create<ui::TextEdit>("col_VAA05");
    const ui::Font system{"System", 8};
    struct FontCase {
        bool use_font;
        const char* name;
        int32_t style;
        int32_t size;
        ui::Font font;
        ui::Font caption;
    } fonts[] = {
        {true, "黑体", 2, 20, {"黑体", 20, true}, {"黑体", 16, true}},
        {true, "楷体", 1, 10, {"楷体", 10, false, true}, {"楷体", 10, true, true}},
        {true, "宋体", 0, 16, {"宋体", 16}, {"宋体", 16, true}},
        {false, "黑体", 3, 20, system, {"System", 8, true}},
    };
    for (const FontCase& c : fonts) {
        dm.ApplyEditFonts(c.use_font, c.name, system, c.style, c.size);
        for (ui::EditStyleState state : {ui::EditStyleState::Normal, ui::EditStyleState::Disabled,
                                         ui::EditStyleState::Focused, ui::EditStyleState::Hot})
            EXPECT_EQ(edit.StyleOf(state).GetFont(), c.font) << c.name << static_cast<int>(state);
        // Editors without their own style settings pick up each font change from the controller.
        EXPECT_EQ(editor.Style().GetFont(), c.font) << c.name;  // editors follow the controller
        EXPECT_EQ(dm.cxHintStyle().HintFont, c.font) << c.name;
        EXPECT_EQ(dm.cxHintStyle().CaptionFont, c.caption) << c.name;
    }

    // Focused button styles: 0 Flat, 1 Office11, 2 Default, and 3 or any other value, including 7
    // and -1, UltraFlat. The unfocused style stays Default in every case.
    struct ButtonCase {
        int32_t index;
        ui::EditButtonStyle focused;
    } buttons[] = {{0, ui::EditButtonStyle::Flat},      {1, ui::EditButtonStyle::Office11},
                   {2, ui::EditButtonStyle::Default},   {3, ui::EditButtonStyle::UltraFlat},
                   {7, ui::EditButtonStyle::UltraFlat}, {-1, ui::EditButtonStyle::UltraFlat}};
    for (const ButtonCase& c : buttons) {
        dm.ApplyButtonStyle(c.index);
        EXPECT_EQ(edit.StyleFocused.ButtonStyle(), c.focused) << c.index;
        EXPECT_EQ(edit.Style.ButtonStyle(), ui::EditButtonStyle::Default) << c.index;
    }
    // The root look is global, so index 1 is applied last to leave the Office kind in place when
    // the test ends.
    dm.ApplyButtonStyle(1);
}

// S_Group keeps its colour until the look changes; then it takes the look's group colours.
// Windows repaint when the scheme switch changes, or its number while it is on.
TEST(CoreDMResources, GroupRowsTakeTheColoursOfEachNewLook) {
    DataHost host;
    host.ctx->Config.ColorScheme = 0;
    host.ctx->Config.OfficeColors = false;
    TCoreDM& dm = host.CoreDm();
    // The second call repeats the same look. S_Group still keeps its design colour, as the fresh
    // module shows.
    dm.ApplyButtonStyle(1);
    dm.ApplyButtonStyle(1);
    ui::Style& group = dm.StyleByName("S_Group");
    DataHost fresh;
    ui::Style& untouched = fresh.CoreDm().StyleByName("S_Group");
    EXPECT_EQ(untouched.GetColor(), 14599344);
    EXPECT_EQ(untouched.TextColor(), ui::colors::Black);

    // Native style is switched off so the cases decide it. Only index 2 turns the native theme
    // back on.
    ui::LookAndFeel::Root().SetNativeStyle(false);
    int repaints = 0;
    ui::LookAndFeel window_look;
    // Every OnChanged call of a window's look counts as one repaint.
    window_look.OnChanged = [&] { ++repaints; };
    // Traces: index 0 gives the button face colour, black text and one repaint. Index 1 with
    // scheme 1 on repaints twice, for the kind and then the scheme. A new number while on repaints
    // once, and switching off repaints once. A new number while off, or a scheme number that does
    // not exist (7), changes nothing and does not repaint.
    struct Case {
        int32_t index;
        int scheme;
        bool use_scheme;
        ui::Color color;
        ui::Color text;
        int repaints;
    } cases[] = {
        {0, 0, false, 0xC8D0D4, ui::colors::Black, 1},  // flat: button face
        {1, 1, true, 0xBBE3DA, ui::colors::Navy, 2},    // Office, then its scheme
        {1, 2, true, 0xE7DDDD, ui::colors::Navy, 1},    // another scheme number
        {1, 2, false, 0xF9DAC3, ui::colors::Navy, 1},   // scheme switched off
        {1, 4, false, 0xF9DAC3, ui::colors::Navy, 0},   // a number while off: nothing
        {1, 7, true, 0xF9DAC3, ui::colors::Navy, 0},    // no scheme 7: left as it was
        {3, 4, true, 0xC8D0D4, ui::colors::Black, 1},   // ultra-flat
        {2, 4, true, 0xC8D0D4, ui::colors::Black, 2},   // standard, native theme
    };
    for (const Case& c : cases) {
        host.ctx->Config.ColorScheme = c.scheme;
        host.ctx->Config.OfficeColors = c.use_scheme;
        // Reset per case, so each expected count covers one ApplyButtonStyle call only.
        repaints = 0;
        dm.ApplyButtonStyle(c.index);
        EXPECT_EQ(group.GetColor(), c.color) << c.index << "/" << c.scheme;
        EXPECT_EQ(group.TextColor(), c.text) << c.index << "/" << c.scheme;
        EXPECT_EQ(repaints, c.repaints) << c.index << "/" << c.scheme;
    }
    EXPECT_EQ(untouched.GetColor(), 0xC8D0D4);  // every data module follows the look
    // Restores scheme 3, office colours and the Office look on the global root.
    host.ctx->Config.ColorScheme = 3;
    host.ctx->Config.OfficeColors = true;
    dm.ApplyButtonStyle(1);
}

// The store holds only I1116 and I1140, yet each list gets 31 entries. A missing icon becomes a
// blank image, so the indexes keep their places: I1100 at 1 is blank and I1140 sits at 30.
TEST(CoreDMResources, ImageListsTakeTheHostsIconsAndKeepBlanksForMissingOnes) {
    DataHost host;
    auto store = std::make_shared<host::ResourceStore>();
    // Only the resource names are checked; the bytes are a short fixed string.
    store->Add("ICON", "I1116", std::string("\0\0\1\0\1\0", 6));
    store->Add("ICON", "I1140", std::string("\0\0\1\0\1\0", 6));
    host.ctx->BinaryResources = store;
    // With the host's resource module, icons come from the store. With module 0, below, all 31
    // entries still exist but every one is blank.
    host.ctx->ResourceModule = host::kHostResourceModule;
    TCoreDM& dm = host.CoreDm();
    for (ui::ImageList* list : {&dm.ImgList_16(), &dm.ImgList_24()}) {
        ASSERT_EQ(list->Count(), 31);
        EXPECT_EQ(list->Image(0).name, "I1116");
        EXPECT_TRUE(list->Image(1).Blank());  // I1100 is missing: its index stays
        EXPECT_EQ(list->Image(30).name, "I1140");
    }
    EXPECT_EQ(dm.ImgList_24().Width(), 24);
    // A second fill adds nothing; the count stays at 31.
    dm.FillImageLists();  // already filled: nothing is added
    EXPECT_EQ(dm.ImgList_16().Count(), 31);

    DataHost bare;
    bare.ctx->ResourceModule = 0;
    EXPECT_EQ(bare.CoreDm().ImgList_16().Count(), 31);
    EXPECT_TRUE(bare.CoreDm().ImgList_16().Image(0).Blank());
}

// Filling replaces the earlier items, so 旧的 disappears. Values are stored as text: id 2 becomes
// Variant("2"). chosen receives the value of the row whose default column is non-zero.
TEST(ImageComboFill, ItemsFromRowsAndTheDefaultRow) {
    DataHost host;
    TCoreDM& dm = host.CoreDm();
    host.db->Execute("create table Kinds (id int, Name varchar(10), xDefault int)");
    host.db->Execute("insert into Kinds values (1, '普通', 0), (2, '医保', 1), (3, '公费', 0)");
    ui::ImageComboBoxProperties combo;
    combo.AddItem("旧的", Variant("9"));
    Variant chosen;
    FillImageComboFromSQL(dm, &combo, "select id, Name, xDefault from Kinds order by id", "id",
                          "Name", "xDefault", chosen);
    ASSERT_EQ(combo.Items().size(), 3u);
    EXPECT_EQ(combo.Items()[1].description, "医保");
    EXPECT_EQ(combo.Items()[1].value, Variant("2"));
    EXPECT_EQ(chosen, Variant("2"));

    // Without a default column the call replaces the items again and leaves chosen alone.
    FillImageComboFromSQL(dm, &combo, "select id, Name from Kinds where id = 3", "id", "Name");
    ASSERT_EQ(combo.Items().size(), 1u);
    EXPECT_EQ(combo.Items()[0].description, "公费");

    ui::TextEditProperties text;
    try {
        // Properties that are not an image combo box are refused with Error.
        FillImageComboFromSQL(dm, &text, "select id, Name from Kinds", "id", "Name");
        ADD_FAILURE() << "a text editor was filled";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "无效的下拉列表.");
    }
    // A missing Name column raises, and the combo keeps its single earlier item, so the items are
    // not cleared when the fill fails.
    EXPECT_THROW(FillImageComboFromSQL(dm, &combo, "select id from Kinds", "id", "Name"), Error);
    EXPECT_EQ(combo.Items().size(), 1u);
}

// A find dialog that records how it was opened and searches with the handler it was given.
class RecordingFindDialog : public RefObject<IQMFindDialog> {
public:
    // A null handler is recorded as "clear".
    Status SetFindEvent(IQMFindEvent* h) override {
        handler = h;
        calls.push_back(h ? "handler" : "clear");
        return kOk;
    }
    Status Execute(IQMDataSet* ds, const std::string& title) override {
        dataset = ds;
        calls.push_back(std::string(ds ? "dataset|" : "view|") + title);
        return kOk;
    }
    ComPtr<IQMFindEvent> handler;
    ComPtr<IQMDataSet> dataset;
    std::vector<std::string> calls;
};

// Before the factory is installed, ShowFindDialog does nothing. For a table the dialog gets a
// cleared handler and the data set. For a grid view it gets a handler and no data set, so the
// search goes through the adapter.
TEST(FindDialog, TablesAreSearchedByTheDialogAndViewsThroughTheFindAdapter) {
    ui::ScriptedPlatform platform;
    ui::Application application(platform);
    DataHost host;
    auto dialog = MakeRef<RecordingFindDialog>();
    MemTable table;
    ShowFindDialog(host.qm, table, "查找");  // a host without a find dialog: nothing happens
    // The factory returns the same recorded dialog on every request.
    host.ctx->Objects["IQMFindDialog"] = [&](int32_t, const std::string&) {
        return dialog.As<IInterface>();
    };

    testing::FillNames(table, {"张三", "李四", "王五"});
    ShowFindDialog(host.qm, table, "查找病人");
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"clear", "dataset|查找病人"}));
    int32_t count = 0;
    // The data set handed to the dialog wraps the table's three rows.
    dialog->dataset->GetRecordCount(count);
    EXPECT_EQ(count, 3);

    // A grid view: the dialog calls the adapter, which focuses the matching record.
    DataSource source;
    source.SetDataSet(&table);
    // The form is heap-allocated and deleted by hand at the end of the test.
    ui::Form& form = ui::Form::MakePlain<ui::Form>(nullptr);
    ui::Grid& grid = form.Create<ui::Grid>("cg_Patient");
    ui::GridTableView& view = grid.CreateView("tv_Patient");
    view.SetDataSource(&source);
    view.CreateColumnsFromFields();
    dialog->calls.clear();
    ShowFindDialog(host.qm, view, "查找");
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"clear", "handler", "view|查找"}));
    ASSERT_TRUE(dialog->handler);
    // The % pattern matches 王五. The adapter moves the table to that row and focuses record index 2
    // in the view.
    EXPECT_EQ(dialog->handler->Find("王%", false, true, false), kOk);
    EXPECT_EQ(table.FieldByName("VAA05").AsString(), "王五");
    EXPECT_EQ(view.FocusedRecordIndex(), 2);
    // The dialog's reference to the adapter is released before the form and its view are deleted.
    dialog->handler.Reset();
    delete &form;
}

}  // namespace
}  // namespace qm
