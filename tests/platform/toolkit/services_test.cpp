// Platform services windows rely on: timers on the virtual clock, settings files, text
// measurement, the clipboard, the screen and the look-and-feel notices.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/clipboard.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/ini_file.h"
#include "platform/toolkit/style.h"
#include "platform/toolkit/test_driver.h"
#include "platform/toolkit/text_measure.h"
#include "platform/toolkit/timer.h"

namespace qm::ui {
namespace {

TEST(Services, TimersTickOnTheVirtualClockInTimeOrder) {
    TestDriver ui;
    auto& form = ui.Open<Form>();
    std::vector<std::string> ticks;
    auto& blink = form.Create<Timer>("tmr_Blink");
    blink.SetInterval(500);
    blink.SetOnTimer(
        [&](Timer&) { ticks.push_back("blink " + std::to_string(ui.App().Milliseconds())); });
    auto& once = form.Create<Timer>("tmr_Once");
    once.SetInterval(1200);
    once.SetOnTimer([&](Timer& t) {
        ticks.push_back("once " + std::to_string(ui.App().Milliseconds()));
        t.SetEnabled(false);
    });
    ui.AdvanceClock(499);
    EXPECT_TRUE(ticks.empty());
    ui.AdvanceClock(1101);
    EXPECT_EQ(ticks,
              (std::vector<std::string>{"blink 500", "blink 1000", "once 1200", "blink 1500"}));

    ticks.clear();
    blink.SetEnabled(false);
    ui.AdvanceClock(5000);
    EXPECT_TRUE(ticks.empty());
    blink.SetEnabled(true);  // counts again from now
    ui.AdvanceClock(500);
    EXPECT_EQ(ticks, std::vector<std::string>{"blink 7100"});

    // A failing tick is reported like any handler's error, and the timer goes on.
    blink.SetOnTimer([&](Timer&) { throw Error("定时器出错"); });
    ui.ExpectMessage("定时器出错");
    ui.ExpectMessage("定时器出错");
    ui.AdvanceClock(1000);
    EXPECT_EQ(ui.App().Now(), DateTime::FromDateTime(2024, 3, 8, 9, 0, 8, 100));
}

TEST(Services, SettingsFilesAreRealFilesThatKeepTheirOtherLines) {
    TestDriver ui;
    auto dir = std::filesystem::temp_directory_path() / ("qm_ini_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Config");
    const std::string path = (dir / "Config" / "ContinueSel.ini").string();
    {
        std::ofstream f(path);
        f << "; 入院登记\n[VAE1]\nHeight=600\nContinue=True\n\n[Other]\nx=1\n"
             "Password = secret \t\n";
    }
    {
        IniFile ini(path);
        EXPECT_EQ(ini.ReadInteger("vae1", "height", 0), 600);
        EXPECT_TRUE(ini.ReadBool("VAE1", "Continue"));
        EXPECT_EQ(ini.ReadString("VAE1", "Missing", "默认"), "默认");
        EXPECT_EQ(ini.ReadInteger("Other", "x", 7), 1);
        EXPECT_EQ(ini.ReadString("Other", "Password"), "secret") << "blanks around a value";
        ini.WriteString("VAE1", "Search", "张三");
        ini.WriteInteger("VAE1", "Height", 480);
        ini.WriteBool("New", "Flag", true);
    }
    IniFile again(path);
    EXPECT_EQ(again.ReadString("VAE1", "Search"), "张三");
    EXPECT_EQ(again.ReadInteger("VAE1", "Height"), 480);
    EXPECT_TRUE(again.ReadBool("New", "Flag"));
    EXPECT_EQ(again.ReadSections(), (std::vector<std::string>{"VAE1", "Other", "New"}));
    std::ifstream f(path);
    std::string first;
    std::getline(f, first);
    EXPECT_EQ(first, "; 入院登记\r") << "comments stay";

    IniFile missing_folder((dir / "NoSuchFolder" / "a.ini").string());
    EXPECT_EQ(missing_folder.ReadString("S", "k", "d"), "d");
    EXPECT_THROW(missing_folder.WriteString("S", "k", "v"), Error);
    EXPECT_FALSE(missing_folder.ValueExists("S", "k")) << "a failed write keeps nothing";
    std::filesystem::remove_all(dir);
}

TEST(Services, TextMeasurementIsTheSameEverywhere) {
    Font font;  // 9 points: a 12-pixel cell, lines of 14
    struct Case {
        std::string text;
        int max_width;
        TextSize expected;
    };
    const std::vector<Case> cases = {
        {"", 100, {0, 0}},
        {"abc", 100, {18, 14}},
        {"必输项目不能为空！", 1000, {108, 14}},
        {"第一行\r\n第二行很长", 1000, {60, 28}},
        {"aaa bbb ccc", 42, {42, 28}},  // "aaa bbb" fits exactly, "ccc" breaks
        {"一二三四五", 30, {24, 42}},   // Han characters break anywhere
        {"abcdefghij", 30, {60, 14}},   // one long word stays whole
        {"a\tb", 1000, {18, 14}},       // a tab is one blank unless expanded
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeasureText(font, c.text, c.max_width), c.expected) << c.text;
    }
    EXPECT_EQ(MeasureText(font, "a\tb", 1000, {.expand_tabs = true}).width, 9 * 6);
    EXPECT_EQ(TextWidth(font, "共(0)条"), 12 * 2 + 6 * 3);
    EXPECT_EQ(LineHeight(Font{.size = 12}), 18);
}

TEST(Services, ClipboardScreenAndLooks) {
    TestDriver ui;
    SetClipboardText("消息创建时间：2024-03-08 09:00:00");
    EXPECT_EQ(ClipboardText(), "消息创建时间：2024-03-08 09:00:00");

    Screen& screen = ui.App().GetScreen();
    EXPECT_EQ(screen.WorkArea(), (Rect{0, 0, 1280, 984}));
    {
        BusyCursor busy(screen);
        EXPECT_EQ(screen.GetCursor(), cursors::HourGlass);
    }
    EXPECT_EQ(screen.GetCursor(), cursors::Default);
    screen.SetCursorImage(cursors::HourGlass, "Busy.ani");
    EXPECT_EQ(screen.CursorImage(cursors::HourGlass), "Busy.ani");

    LookAndFeel own, fixed;
    fixed.SetKind(LookAndFeelKind::Flat);
    int own_changes = 0, fixed_changes = 0;
    own.OnChanged = [&](LookAndFeel&) { ++own_changes; };
    fixed.OnChanged = [&](LookAndFeel&) { ++fixed_changes; };
    LookAndFeelKind before = LookAndFeel::Root().Kind();
    LookAndFeel::Root().SetKind(LookAndFeelKind::Office2003);
    EXPECT_EQ(own.Kind(), LookAndFeelKind::Office2003);
    EXPECT_EQ(fixed.Kind(), LookAndFeelKind::Flat);
    EXPECT_EQ(own_changes, 1);
    EXPECT_EQ(fixed_changes, 0) << "a look of its own does not follow the root";
    LookAndFeel::Root().SetKind(before);
}

// A look whose owner is freed among the static objects at the end of the process (a module the
// host could not shut down) takes itself off the list of looks, which must still be there
// although it was first used after the owner's holder was made.
TEST(Services, ALookFreedAtTheProcessEndFindsTheListOfLooks) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no look made yet
    EXPECT_EXIT(
        {
            static std::unique_ptr<LookAndFeel> kept;
            kept = std::make_unique<LookAndFeel>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace qm::ui
