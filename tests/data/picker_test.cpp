// The module's side of the host's lookup window.

#include <gtest/gtest.h>

#include <functional>

#include "data/TQMDataPicker.h"
#include "data/TQMDataSetAdapter.h"
#include "data/msg_box.h"
#include "platform/text/error.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/scripted_platform.h"
#include "tests/data/data_fixture.h"

namespace qm {
namespace {

// The module sizes these lists with SetCount and fills them with SetValue, and the tests read
// values directly.
class ArgList : public RefObject<IQMParams> {
public:
    Status GetLastError(std::string& text) override { return text.clear(), kOk; }
    Status GetCount(int32_t& count) override {
        return count = static_cast<int32_t>(values.size()), kOk;
    }
    Status SetCount(int32_t count) override {
        return values.resize(static_cast<size_t>(count)), kOk;
    }
    // at() throws on an index out of range, while SetValue answers kInvalidArg instead.
    Status GetValue(int32_t i, Variant& v) override {
        return v = values.at(static_cast<size_t>(i)), kOk;
    }
    Status SetValue(int32_t i, const Variant& v) override {
        if (i < 0 || i >= static_cast<int32_t>(values.size())) return kInvalidArg;
        values[static_cast<size_t>(i)] = v;
        return kOk;
    }
    // Reports every time that no text was formatted.
    Status FormatText(std::string&, bool& ok) override { return ok = false, kOk; }
    std::vector<Variant> values;
};

// A lookup window that records what the module sends and answers one row.
class RecordingPicker : public RefObject<IQMDataPicker> {
public:
    RecordingPicker() : script(MakeRef<ArgList>()), extra(MakeRef<ArgList>()) {
        row.AddField("BCK01", FieldType::Integer);
        row.AddField("BCK03", FieldType::String, 20);
        row.CreateTable();
        row.Append();
        row.FieldByName("BCK01").SetAsInteger(12);
        row.FieldByName("BCK03").SetAsString("内科");
        row.Post();
    }
    // Properties are recorded as number=text in the order they are set.
    Status SetProperty(int32_t number, const std::string& text) override {
        properties.push_back(std::to_string(number) + "=" + text);
        return kOk;
    }
    Status GetScriptArgs(ComPtr<IQMParams>& args) override { return args = script, kOk; }
    Status GetExtraArgs(ComPtr<IQMParams>& args) override { return args = extra, kOk; }
    // Records whether a window handle was given (1 or 0), the script number, the mode and the
    // search text, then runs the hook, so a test can look at state while the window is open.
    Status Execute(Handle window, int32_t script_no, int32_t mode, const std::string& search,
                   bool& chosen) override {
        executed = std::to_string(window != 0) + "|" + std::to_string(script_no) + "|" +
                   std::to_string(mode) + "|" + search;
        if (on_execute) on_execute();
        chosen = choose;
        // answer lets a test make Execute fail after the hook has run.
        return answer;
    }
    // Each call wraps the one prepared row in a new adapter.
    Status GetResult(ComPtr<IQMDataSet>& result) override {
        result = MakeRef<TQMDataSetAdapter>(row);
        return kOk;
    }

    ComPtr<ArgList> script, extra;
    std::vector<std::string> properties;
    std::string executed;
    bool choose = true;
    Status answer = kOk;
    std::function<void()> on_execute;
    MemTable row;
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        picker = MakeRef<RecordingPicker>();
        // Messages are recorded instead of shown, and TearDown removes the hook again.
        SetMsgBoxFunction([this](const std::string& text, const std::string& caption, int flags) {
            shown.push_back(text + "|" + caption + "|" + std::to_string(flags));
            return 1;
        });
    }
    void TearDown() override { SetMsgBoxFunction({}); }
    void Offer() {
        // Until Offer runs the host has no IQMDataPicker factory, which the first test relies on;
        // each creation records its flags and hands out the same picker.
        host.ctx->Objects["IQMDataPicker"] = [this](int32_t flags, const std::string&) {
            created_flags.push_back(flags);
            return picker.As<IInterface>();
        };
    }

    ui::ScriptedPlatform platform;
    ui::Application application{platform};
    testing::DataHost host;
    ComPtr<RecordingPicker> picker;
    std::vector<std::string> shown;
    std::vector<int32_t> created_flags;
};

TEST_F(PickerTest, APickerTheHostCannotProvideAbortsAfterTheMessage) {
    TQMDataPicker dp(host.qm, true);
    ui::Form form(nullptr);
    auto& editor = form.Create<ui::ButtonEdit>("col_BCK01");
    editor.SetEditValue(Variant("内科"));
    // With no factory the pick shows the start-failure message and throws Abort, leaving the
    // editor's value and style as they were.
    EXPECT_THROW(dp.Pick(&editor, 1014, "科室", Variant("内科"), {}, {}, "BCK01", 2, "张"), Abort);
    EXPECT_EQ(shown, std::vector<std::string>{"公共检索窗口启动失败.||16"});
    EXPECT_FALSE(dp.Connected());
    EXPECT_EQ(editor.EditValue(), Variant("内科"));
    EXPECT_FALSE(editor.Style().Assigned());

    // A factory that returns null fails the same way and shows a second message.
    host.ctx->Objects["IQMDataPicker"] = [](int32_t, const std::string&) {
        return ComPtr<IInterface>();
    };
    EXPECT_THROW(dp.PickSimple(nullptr, 1014, 1, "张"), Abort);
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(PickerTest, PropertiesArgumentsAndTheChosenRow) {
    Offer();
    TQMDataPicker dp(host.qm, true);
    ui::Form form(nullptr);
    auto& editor = form.Create<ui::TextEdit>("col_BCK01");
    // Script arguments pass through as given, while the Currency extra argument is converted to
    // text.
    EXPECT_TRUE(dp.Pick(&editor, 1022, "科室", Variant(12), {Variant("'B'"), Variant(3)},
                        {Variant(Currency::Parse("2.5"))}, "BCK01", 2, "内"));
    // This picker was constructed with true and asks the host with flags 1; the one constructed
    // with false in the last test asks with 0.
    EXPECT_EQ(created_flags, std::vector<int32_t>{1});
    // The first four properties are reset (7 to 1), then mode 2 sends the current value 12 as 6,
    // and then the key field and the caption follow as 8 and 4.
    EXPECT_EQ(picker->properties,
              (std::vector<std::string>{"8=", "7=1", "4=", "2=", "6=12", "8=BCK01", "4=科室"}));
    ASSERT_EQ(picker->script->values.size(), 2u);
    EXPECT_EQ(picker->script->values[0], Variant("'B'"));
    EXPECT_EQ(picker->script->values[1], Variant(3));
    ASSERT_EQ(picker->extra->values.size(), 1u);
    EXPECT_EQ(picker->extra->values[0], Variant("2.5"));  // money travels as text
    // The leading 1 shows an editor was given, so a window handle was passed.
    EXPECT_EQ(picker->executed, "1|1022|2|内");

    int32_t id = 0;
    std::string name;
    dp.Field("BCK01")->GetAsInteger(id);
    // Field lookup ignores case, so bck03 finds BCK03.
    dp.Field("bck03")->GetAsString(name);
    EXPECT_EQ(id, 12);
    EXPECT_EQ(name, "内科");
    try {
        dp.Field("BCK99");
        ADD_FAILURE() << "a missing column went unnoticed";
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "字段名[BCK99]不存在.");
    }

    // The second pick reuses the connection, empties the lists and sends no current value
    // outside mode 2.
    picker->properties.clear();
    picker->choose = false;
    // Mode 0x80001, which is 524289, is not 2, so no property 6 is sent; the empty key and caption
    // still go as empty 8 and 4.
    EXPECT_FALSE(dp.PickSimple(nullptr, 1014, 0x80001, ""));
    // The second pick creates no new picker, since the first one is still connected.
    EXPECT_EQ(created_flags.size(), 1u);
    EXPECT_EQ(picker->properties, (std::vector<std::string>{"8=", "7=1", "4=", "2=", "8=", "4="}));
    EXPECT_TRUE(picker->script->values.empty());
    EXPECT_TRUE(picker->extra->values.empty());
    EXPECT_EQ(picker->executed, "0|1014|524289|");
}

// While the lookup window is open its editor shows the module's focused border with buttons
// in the application's look; afterwards, also after a failure, it has no style of its own.
TEST_F(PickerTest, TheEditorIsMarkedWhileTheLookupWindowIsOpen) {
    Offer();
    // CoreDm's focused edit style supplies the red border the editor wears during the pick.
    TCoreDM& dm = host.CoreDm();
    dm.cxtEditStyle().StyleFocused.SetBorderColor(ui::colors::Red);
    TQMDataPicker dp(host.qm, true);
    ui::Form form(nullptr);
    auto& editor = form.Create<ui::ButtonEdit>("col_BCK01");
    std::string seen;
    // Captures the editor's style while Execute runs, that is, while the lookup window is open.
    picker->on_execute = [&] {
        const ui::EditStyle& s = editor.Style();
        seen = std::to_string(static_cast<int>(s.BorderStyle())) + "|" +
               std::to_string(s.BorderColor()) + "|" +
               std::to_string(static_cast<int>(s.ButtonStyle()));
    };
    auto expected = [](ui::EditButtonStyle buttons) {
        return std::to_string(static_cast<int>(ui::EditBorderStyle::Thick)) + "|" +
               std::to_string(ui::colors::Red) + "|" + std::to_string(static_cast<int>(buttons));
    };
    struct Case {
        ui::LookAndFeelKind look;
        ui::EditButtonStyle buttons;
    } cases[] = {{ui::LookAndFeelKind::Standard, ui::EditButtonStyle::Default},
                 {ui::LookAndFeelKind::UltraFlat, ui::EditButtonStyle::UltraFlat},
                 {ui::LookAndFeelKind::Flat, ui::EditButtonStyle::Flat},
                 {ui::LookAndFeelKind::Office2003, ui::EditButtonStyle::Office11}};
    // Each look of the application picks its own button style, while the thick red border comes
    // from CoreDm in every case.
    for (const Case& c : cases) {
        ui::LookAndFeel::Root().SetKind(c.look);
        seen.clear();
        dp.PickSimple(&editor, 1014, 1, "");
        EXPECT_EQ(seen, expected(c.buttons)) << static_cast<int>(c.look);
        // After the pick the style is unassigned again and the border is back to ThreeD.
        EXPECT_FALSE(editor.Style().Assigned());
        EXPECT_EQ(editor.Style().BorderStyle(), ui::EditBorderStyle::ThreeD);
    }

    // When Execute fails the call raises Error, yet the editor was styled during it, still in the
    // Office2003 look left by the loop, and is reset afterwards.
    picker->answer = kFail;
    EXPECT_THROW(dp.PickSimple(&editor, 1014, 1, ""), Error);
    EXPECT_EQ(seen, expected(ui::EditButtonStyle::Office11));
    EXPECT_FALSE(editor.Style().Assigned());
}

TEST_F(PickerTest, TheSharedPickerIsAskedWithoutFlagsAndTheLifecycleMakesAnOwnOne) {
    Offer();
    // The shared picker, constructed with false, asks the host with flags 0.
    TQMDataPicker shared(host.qm, false);
    shared.PickSimple(nullptr, 1014, 1, "");
    EXPECT_EQ(created_flags, std::vector<int32_t>{0});

    EXPECT_FALSE(DataPickerExists());
    // The create stage builds the module-wide picker, which owns its instance, and the free stage
    // removes it again.
    DataPickerLifecycle(kStageCreate);
    EXPECT_TRUE(DataPicker().OwnInstance());
    DataPickerLifecycle(kStageFree);
    EXPECT_FALSE(DataPickerExists());
}

}  // namespace
}  // namespace qm
