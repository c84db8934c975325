/*
 * Tests TQmRes, which fills image lists and loads icons and the busy cursor from the host's binary
 * resources. The fixture's AddIcon registers icons by name. The host library and the work folder
 * are changed per test to reach the failure paths.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/toolkit/image_list.h"
#include "tests/ui/ui_fixture.h"
#include "ui/TQmRes.h"

namespace qm {
namespace {

using testing::UiTest;

// The tool-bar icons of the module's shared image lists, in index order.
const std::vector<int32_t> kToolBarIcons = {
    1116, 1100, 1101, 1102, 1105, 1106, 1115, 1113, 1107, 1108, 1109, 1110, 1112, 1013, 1118, 1117,
    1128, 1129, 1131, 1130, 1119, 1103, 1122, 1123, 1125, 1126, 1132, 1137, 1104, 1127, 1140};

TEST_F(UiTest, AnImageListKeepsOneIndexPerNumberWhateverIsMissing) {
    // Of the first four numbers only 1116 has a good icon: 1100 is never added, 1101 is empty and
    // 1102 is unreadable. The cases below use these gaps to test fallbacks.
    AddIcon("I1116");
    AddIcon("I1101", "");             // a resource without images
    AddIcon("I1102", "not an icon");  // unreadable
    AddIcon("I1140");
    AddIcon("I1013", "");  // an empty fallback
    AddIcon("I1000");

    struct Case {
        int32_t fallback;
        std::vector<std::string> first_four;  // indexes 0 to 3
    } cases[] = {
        {0, {"I1116", "", "", ""}},
        {1000, {"I1116", "I1000", "I1000", "I1000"}},
        {1013, {"I1116", "", "", ""}},
        {4242, {"I1116", "", "", ""}},  // a fallback that does not exist
    };
    // A readable fallback fills every gap. A fallback that is empty, missing or 0 leaves each gap
    // an image with an empty name. In every case the list still has 31 entries, one per number.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallback);
        ui::ImageList list(nullptr);
        list.SetSize(24, 24);
        QmRes()->FillImageList(list, kToolBarIcons, c.fallback);
        ASSERT_EQ(list.Count(), 31);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list.Image(i).name, c.first_four[i]) << i;
        EXPECT_EQ(list.Image(30).name, "I1140");
    }

    TQmGraphic icon = TQmGraphic::Icon();
    // Width reports the requested 24, and Data holds the registered bytes.
    ASSERT_TRUE(QmRes()->LoadIcon(icon, 1140, 24));
    EXPECT_EQ(icon.Width, 24);
    EXPECT_EQ(icon.Data, IconBytes());
}

TEST_F(UiTest, WithoutTheHostLibraryNothingLoadsAndListsAreBlank) {
    AddIcon("I1116");
    QmApplication().SetLibrary(nullptr);
    TQmRes res;
    EXPECT_EQ(res.ResourceModule(), 0u);
    TQmGraphic icon = TQmGraphic::Icon();
    EXPECT_FALSE(res.LoadIcon(icon, 1116, 16));
    EXPECT_FALSE(res.BusyCursorLoaded());
    ui::ImageList list(nullptr);
    // Without a library every number still takes a blank image, so indexes keep lining up with the
    // numbers.
    res.FillImageList(list, {1116, 1100}, 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Image(0).Blank());
}

TEST_F(UiTest, TheHostsBusyCursorReplacesTheHourGlassThroughTheWorkFolder) {
    // The process id keeps concurrent runs out of each other's folder.
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("qm_ui_work_" + std::to_string(::getpid()));
    std::filesystem::create_directories(work);
    host.ctx->Paths.WorkFolder = work.string();
    host.ctx->BinaryResources->Add("ANI", "busy", std::string("RIFF\x10\0\0\0ACON", 12));

    TQmRes res;
    EXPECT_TRUE(res.BusyCursorLoaded());
    EXPECT_EQ(ui.App().GetScreen().CursorImage(ui::cursors::HourGlass),
              res.LoadCursor("busy", true)->Data);
    // The cursor file written to the work folder is gone once loading is done.
    EXPECT_FALSE(std::filesystem::exists(work / "Busy.ani"));
    EXPECT_FALSE(
        res.LoadCursor("busy", false).has_value());  // the library has no cursors of its own
    std::filesystem::remove_all(work);

    // A work folder that cannot be written gives no cursor.
    ui.App().GetScreen().SetCursorImage(ui::cursors::HourGlass, "");
    TQmRes without_folder;
    EXPECT_FALSE(without_folder.BusyCursorLoaded());
    EXPECT_EQ(ui.App().GetScreen().CursorImage(ui::cursors::HourGlass), "");
}

}  // namespace
}  // namespace qm
