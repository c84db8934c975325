#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "frame/TGridTranslation.h"
#include "frame/TQmApplication.h"
#include "frame/module_scope.h"
#include "platform/toolkit/choice_properties.h"
#include "platform/toolkit/toolkit_texts.h"
#include "tests/frame/host_fixture.h"

namespace qm {
namespace {

using testing::FakeHost;

class GridTranslationTest : public ::testing::Test {
protected:
    void TearDown() override { ui::ResetTexts(); }
};

TEST_F(GridTranslationTest, TheLocalesSectionReplacesTheToolkitsTextsUntilFreed) {
    {
        TGridTranslation translation;
        translation.LoadFromText(
            "; the grid toolkit's texts\r\n"
            "invalid_input=outside any section\r\n"
            "[1033]\r\n"
            "no_data=<Nothing>\r\n"
            "[2052]\r\n"
            " Invalid_Input = 输入的值无效 \r\n"
            "no_data=<没有可显示的数据>\r\n"
            "no_such_text=忽略\r\n"
            "a line without a value\r\n"
            "[zh]\r\n"
            "check_true=不是区域号\r\n");
        ASSERT_NE(translation.Section(2052), nullptr);
        EXPECT_EQ(translation.Section(2052)->size(), 3u);

        EXPECT_FALSE(translation.Activate(1031));  // no German section: nothing changes
        EXPECT_FALSE(translation.Active());
        EXPECT_EQ(ui::Texts().invalid_input, "Invalid input value");

        EXPECT_TRUE(translation.Activate(kLocaleChinese));
        EXPECT_EQ(ui::Texts().invalid_input, "输入的值无效");
        EXPECT_EQ(ui::Texts().no_data, "<没有可显示的数据>");
        EXPECT_EQ(ui::Texts().group_by_box, "Drag a column header here to group by that column");
        EXPECT_EQ(ui::Texts().check_true, "True");
    }
    // Freed: the toolkit's own texts are back.
    EXPECT_EQ(ui::Texts().invalid_input, "Invalid input value");
    EXPECT_EQ(ui::Texts().no_data, "<No data to display>");
}

// A module whose host ends without shutting it down frees its translation among the static
// objects at the end of the process; putting the toolkit's texts back must find them alive,
// although they were first used after the translation's holder was made.
TEST(GridTranslationAtExit, TheTextsPutBackAtTheProcessEndAreStillThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no texts used yet
    EXPECT_EXIT(
        {
            static std::unique_ptr<TGridTranslation> kept;
            kept = std::make_unique<TGridTranslation>();
            kept->LoadFromText("[2052]\ninvalid_input=输入的值无效\n");
            kept->Activate(kLocaleChinese);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(GridTranslationTest, TheLifecycleLoadsTheHostsTableAndFreesItAtTheEnd) {
    FakeHost host;
    {
        // The handler works on the module's one wrapper.
        ModuleScope scope({.host = host.app, .handlers = {GridTranslationLifecycle}});
        ASSERT_NE(GridTranslation(), nullptr);
        EXPECT_TRUE(GridTranslation()->Active());
        // What the toolkit's editors show and say from now on.
        ui::CheckBoxProperties check;
        EXPECT_EQ(check.DisplayText(Variant(true)), "是");
        EXPECT_EQ(check.DisplayText(Variant(false)), "否");
        EXPECT_EQ(ui::Texts().invalid_input, "输入的值无效");
    }
    EXPECT_EQ(GridTranslation(), nullptr);
    ui::CheckBoxProperties check;
    EXPECT_EQ(check.DisplayText(Variant(true)), "True");

    // A host without the table: the translation exists but the toolkit keeps its texts.
    host.ctx->Resources.erase(kGridTranslationResource);
    ModuleScope scope({.host = host.app, .handlers = {GridTranslationLifecycle}});
    ASSERT_NE(GridTranslation(), nullptr);
    EXPECT_FALSE(GridTranslation()->Active());
    EXPECT_EQ(ui::Texts().check_true, "True");
}

}  // namespace
}  // namespace qm
