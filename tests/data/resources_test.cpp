// The data module's shared visual resources, image combo boxes filled from statements, and the
// host's find dialog opened over tables and grid views.

#include <gtest/gtest.h>

#include "data/find_dialog.h"
#include "data/image_combo_fill.h"
#include "data/msg_box.h"
#include "host/resource_store.h"
#include "platform/text/error.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/grid.h"
#include "platform/toolkit/scripted_platform.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

using testing::DataHost;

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
    EXPECT_THROW(dm.StyleByName("S_Nowhere"), Error);
    EXPECT_EQ(dm.GridTableVS().header, &dm.StyleByName("S_Header"));
    EXPECT_EQ(dm.GridBandedTableVS().content_odd, &dm.StyleByName("S_ContentOdd"));
    EXPECT_EQ(dm.Components().FindComponent("cxStyle"), &dm.cxStyle());
    EXPECT_EQ(dm.cxLookAndFeel().GetKind(), ui::LookAndFeelKind::Office2003);

    struct Look {
        int index;
        ui::LookAndFeelKind kind;
    } looks[] = {{0, ui::LookAndFeelKind::Flat},      {3, ui::LookAndFeelKind::UltraFlat},
                 {9, ui::LookAndFeelKind::UltraFlat}, {2, ui::LookAndFeelKind::Standard},
                 {1, ui::LookAndFeelKind::Office2003}};
    host.ctx->Config.ColorScheme = 3;
    host.ctx->Config.OfficeColors = true;
    for (const Look& l : looks) {
        dm.ApplyButtonStyle(l.index);
        EXPECT_EQ(ui::LookAndFeel::Root().Kind(), l.kind) << l.index;
    }
    EXPECT_TRUE(ui::LookAndFeel::Root().NativeStyle());
    EXPECT_EQ(ui::LookAndFeel::Root().OfficeColorScheme(), 3);
    EXPECT_TRUE(ui::LookAndFeel::Root().UseOfficeColorScheme());
    EXPECT_EQ(dm.cxHintStyle().HintFont.name, "宋体");  // the host's font

    dm.ApplyEditFonts(true, "黑体", ui::Font{"System", 8}, 3, 12);
    EXPECT_EQ(dm.EditFont().name, "黑体");
    EXPECT_TRUE(dm.EditFont().bold && dm.EditFont().italic);
    EXPECT_EQ(dm.EditFont().size, 12);
    EXPECT_EQ(dm.cxHintStyle().HintFont, dm.EditFont());
    dm.ApplyEditFonts(false, "黑体", ui::Font{"System", 8}, 3, 12);
    EXPECT_EQ(dm.EditFont().name, "System");
}

TEST(CoreDMResources, ImageListsTakeTheHostsIconsAndKeepBlanksForMissingOnes) {
    DataHost host;
    auto store = std::make_shared<host::ResourceStore>();
    store->Add("ICON", "I1116", std::string("\0\0\1\0\1\0", 6));
    store->Add("ICON", "I1140", std::string("\0\0\1\0\1\0", 6));
    host.ctx->BinaryResources = store;
    host.ctx->ResourceModule = host::kHostResourceModule;
    TCoreDM& dm = host.CoreDm();
    for (ui::ImageList* list : {&dm.ImgList_16(), &dm.ImgList_24()}) {
        ASSERT_EQ(list->Count(), 31);
        EXPECT_EQ(list->Image(0).name, "I1116");
        EXPECT_TRUE(list->Image(1).Blank());  // I1100 is missing: its index stays
        EXPECT_EQ(list->Image(30).name, "I1140");
    }
    EXPECT_EQ(dm.ImgList_24().Width(), 24);
    dm.FillImageLists();  // already filled: nothing is added
    EXPECT_EQ(dm.ImgList_16().Count(), 31);

    DataHost bare;
    bare.ctx->ResourceModule = 0;
    EXPECT_EQ(bare.CoreDm().ImgList_16().Count(), 31);
    EXPECT_TRUE(bare.CoreDm().ImgList_16().Image(0).Blank());
}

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

    FillImageComboFromSQL(dm, &combo, "select id, Name from Kinds where id = 3", "id", "Name");
    ASSERT_EQ(combo.Items().size(), 1u);
    EXPECT_EQ(combo.Items()[0].description, "公费");

    ui::TextEditProperties text;
    try {
        FillImageComboFromSQL(dm, &text, "select id, Name from Kinds", "id", "Name");
        ADD_FAILURE() << "a text editor was filled";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "无效的下拉列表.");
    }
    EXPECT_THROW(FillImageComboFromSQL(dm, &combo, "select id from Kinds", "id", "Name"), Error);
    EXPECT_EQ(combo.Items().size(), 1u);
}

// A find dialog that records how it was opened and searches with the handler it was given.
class RecordingFindDialog : public RefObject<IQMFindDialog> {
public:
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

TEST(FindDialog, TablesAreSearchedByTheDialogAndViewsThroughTheFindAdapter) {
    ui::ScriptedPlatform platform;
    ui::Application application(platform);
    DataHost host;
    auto dialog = MakeRef<RecordingFindDialog>();
    MemTable table;
    ShowFindDialog(host.qm, table, "查找");  // a host without a find dialog: nothing happens
    host.ctx->Objects["IQMFindDialog"] = [&](int32_t, const std::string&) {
        return dialog.As<IInterface>();
    };

    table.AddField("VAA05", FieldType::String, 20);
    table.CreateTable();
    for (const char* name : {"张三", "李四", "王五"}) {
        table.Append();
        table.FieldByName("VAA05").SetAsString(name);
        table.Post();
    }
    table.First();
    ShowFindDialog(host.qm, table, "查找病人");
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"clear", "dataset|查找病人"}));
    int32_t count = 0;
    dialog->dataset->GetRecordCount(count);
    EXPECT_EQ(count, 3);

    // A grid view: the dialog calls the adapter, which focuses the matching record.
    DataSource source;
    source.SetDataSet(&table);
    ui::Form& form = ui::Form::MakePlain<ui::Form>(nullptr);
    ui::Grid& grid = form.Create<ui::Grid>("cg_Patient");
    ui::GridTableView& view = grid.CreateView("tv_Patient");
    view.SetDataSource(&source);
    view.CreateColumnsFromFields();
    dialog->calls.clear();
    ShowFindDialog(host.qm, view, "查找");
    EXPECT_EQ(dialog->calls, (std::vector<std::string>{"clear", "handler", "view|查找"}));
    ASSERT_TRUE(dialog->handler);
    EXPECT_EQ(dialog->handler->Find("王%", false, true, false), kOk);
    EXPECT_EQ(table.FieldByName("VAA05").AsString(), "王五");
    EXPECT_EQ(view.FocusedRecordIndex(), 2);
    dialog->handler.Reset();
    delete &form;
}

}  // namespace
}  // namespace qm
