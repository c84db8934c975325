// Commands: actions with their action-list hook, short-cuts, menus and pop-up copies, tool-bar
// buttons including linked check buttons, and how they describe themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/action.h"
#include "platform/toolkit/bars.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/menu.h"
#include "platform/toolkit/test_driver.h"

namespace qm::ui {
namespace {

// A list window's commands: an action list whose hook skips hidden actions, a menu, a tool
// bar, a hidden refresh button that still answers F5, and a pop-up copy of the edit menu.
class CommandsForm : public Form {
public:
    using Form::Form;
    // Names of the handlers that ran, in order; each check clears it first and then compares the
    // whole list.
    std::vector<std::string> ran;
    // Pointers to parts that LoadDesign builds, kept so the checks can reach them directly.
    Action* Action_Edit = nullptr;
    Action* Action_Stop = nullptr;
    BarButton* Btn_Refresh = nullptr;
    MenuItem* mnu_Edit = nullptr;
    PopupMenu* pop_Grid = nullptr;
    TextEdit* edt_Find = nullptr;

protected:
    // Builds the window: two actions with short-cuts, a main menu whose items use them, a bar with
    // a short-cut-only refresh button and a button for Action_Edit, and a pop-up menu copied from
    // the edit menu and attached to edt_Find.
    void LoadDesign() override {
        auto& actions = Create<ActionList>("ActionList1");
        // With this hook a hidden action runs nothing, whatever control or key triggers it.
        actions.OnExecute = ActionList::SkipInvisible;
        Action_Edit = &actions.Add(
            {.name = "Action_Edit", .caption = "修改", .shortcut = "Ctrl+E", .on_execute = [this] {
                 ran.push_back("edit");
             }});
        Action_Stop = &actions.Add({.name = "Action_Stop",
                                    .caption = "停用病人",
                                    .shortcut = "Ctrl+T",
                                    .on_execute = [this] { ran.push_back("stop"); }});

        auto& menu = Create<MainMenu>("MainMenu1");
        SetMenu(&menu);
        // The edit menu has four items: two bound to actions, a separator given by the caption -,
        // and a named item with its own click handler.
        mnu_Edit =
            &menu.Add({.name = "mnu_Edit",
                       .caption = "编辑",
                       .items = {{.name = "mnu_Modify", .action = Action_Edit},
                                 {.caption = "-"},
                                 {.name = "mnu_Stop", .action = Action_Stop},
                                 {.name = "mnu_Special", .caption = "特殊病人", .on_click = [this] {
                                      ran.push_back("special");
                                  }}}});

        auto& bars = Create<BarManager>("BarManager1");
        // shortcut_only keeps the button off screen, so it cannot be clicked, yet F5 still runs
        // it.
        Btn_Refresh = &bars.Add<BarButton>({.name = "Btn_Refresh",
                                            .caption = "刷新",
                                            .shortcut = "F5",
                                            .shortcut_only = true,
                                            .on_click = [this] { ran.push_back("refresh"); }});
        bars.AddBar("Bar1", "工具栏",
                    {&bars.Add<BarButton>({.name = "btn_Edit", .action = Action_Edit})});

        pop_Grid = &Create<PopupMenu>("pop_Grid");
        // The copies keep captions, separators, actions and handlers but not names, and they stay
        // usable after mnu_Edit is deleted.
        pop_Grid->Items().CopyItemsFrom(*mnu_Edit);
        edt_Find = &AddEditor<TextEdit>(*this, {.name = "edt_Find"});
        // Attaching the pop-up to edt_Find lets its items answer short-cuts while that box has
        // focus.
        edt_Find->SetPopupMenu(pop_Grid);
        // A third control bound to Action_Edit, used to show that hiding the action also hides a
        // plain button.
        Button::Add(*this, {.name = "btn_Edit2", .action = Action_Edit});
    }
};

TEST(Commands, AHiddenActionNeverRunsNeitherByClickNorByShortCut) {
    TestDriver ui;
    auto& form = ui.Open<CommandsForm>();
    auto& edit_item = ui.Find<MenuItem>(form, "mnu_Modify");
    auto& bar_button = ui.Find<BarButton>(form, "btn_Edit");
    auto& button = ui.Find<Button>(form, "btn_Edit2");

    struct Attempt {
        const char* how;
        std::function<void()> act;
    };
    // Each attempt triggers Action_Edit by a different route: the action itself, its short-cut,
    // the menu item, the bar button and the pop-up copy.
    std::vector<Attempt> attempts = {
        {"action", [&] { ui.Click(*form.Action_Edit); }},
        {"short-cut", [&] { ui.PressKey("Ctrl+E"); }},
        {"menu item", [&] { edit_item.Click(); }},
        {"tool-bar button", [&] { bar_button.Click(); }},
        {"pop-up copy", [&] { form.pop_Grid->Items().Item(0).Click(); }},
    };
    for (const Attempt& a : attempts) {
        form.ran.clear();
        a.act();
        EXPECT_EQ(form.ran, std::vector<std::string>{"edit"}) << a.how << " of a visible action";
    }

    // Hiding the action hides every control bound to it, the pop-up copy included, and after that
    // none of the five routes runs it.
    form.Action_Edit->SetVisible(false);  // as a missing right hides it
    EXPECT_FALSE(edit_item.Visible());
    EXPECT_FALSE(bar_button.Visible());
    EXPECT_FALSE(button.Visible());
    EXPECT_FALSE(form.pop_Grid->Items().Item(0).Visible()) << "the pop-up copy follows the action";
    for (const Attempt& a : attempts) {
        form.ran.clear();
        a.act();
        EXPECT_TRUE(form.ran.empty()) << a.how << " ran a hidden action";
    }
    // The driver acts as a person would, so clicking a hidden control throws instead of silently
    // doing nothing.
    EXPECT_THROW(ui.Click(button), Error) << "a person cannot click a hidden button";

    // A disabled action is not run by its short-cut either; the key goes on to the control.
    form.Action_Stop->SetEnabled(false);
    std::vector<std::string> keys_seen;
    ui.Focus(*form.edt_Find);
    // Records which key reaches the edit box, to show that Ctrl+T is passed on to it once
    // Action_Stop is disabled.
    form.edt_Find->OnKeyDown = [&](WinControl&, Key& key, ShiftState) {
        keys_seen.push_back(ShortCutToText(key));
    };
    form.ran.clear();
    ui.PressKey("Ctrl+T");
    EXPECT_TRUE(form.ran.empty());
    EXPECT_EQ(keys_seen, std::vector<std::string>{"T"});
}

// A plain button ignores SetDown; once it is a toggle, each click flips Down before the handler
// runs, and making it plain again raises it.
TEST(Commands, AToggleButtonIsDownAfterAClickUntilTheNextAndAPlainOneNever) {
    TestDriver ui;
    auto& form = ui.Open<CommandsForm>();
    std::vector<bool> seen;
    Button& refund = Button::Add(form, {.name = "btn_Refund", .caption = "退"});
    refund.OnClick = [&](Control&) { seen.push_back(refund.Down()); };
    refund.SetDown(true);
    EXPECT_FALSE(refund.Down()) << "a plain button cannot be down";
    ui.Click(refund);

    refund.SetToggle(true);
    ui.Click(refund);
    ui.Click(refund);
    refund.SetDown(true);
    EXPECT_EQ(refund.Describe().Attribute("down"), "1");
    refund.SetToggle(false);
    EXPECT_FALSE(refund.Down()) << "making the button plain raises it";
    // false comes from the plain click, then true and false from the two toggle clicks.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}))
        << "the click sees the state it left the button in";
}

TEST(Commands, ShortCutOnlyBarButtonsAnswerTheirKeysWhileHiddenOnesRunNoWay) {
    TestDriver ui;
    auto& form = ui.Open<CommandsForm>();
    // The refresh button is never shown, so it cannot be clicked, but F5 runs it until it is
    // disabled; after that, ran keeps its single entry.
    EXPECT_THROW(ui.Click(*form.Btn_Refresh), Error) << "never shown, so never clicked";
    ui.PressKey("F5");
    EXPECT_EQ(form.ran, std::vector<std::string>{"refresh"});
    form.Btn_Refresh->SetEnabled(false);
    ui.PressKey("F5");
    EXPECT_EQ(form.ran.size(), 1u);

    // A button hidden because its command is not offered now: not by its key, not by code or
    // a menu item that clicks it, until it is shown again.
    auto& hidden =
        form.Get<BarManager>("BarManager1")
            .Add<BarButton>({.name = "btn_Admit",
                             .shortcut = "F6",
                             .visible = false,
                             .on_click = [&](BarItem&) { form.ran.push_back("admit"); }});
    // btn_Admit starts hidden: while hidden, neither F6 nor a direct Click adds to ran, and once
    // shown each adds admit.
    form.ran.clear();
    ui.PressKey("F6");
    hidden.Click();
    EXPECT_TRUE(form.ran.empty());
    hidden.SetVisible(true);
    ui.PressKey("F6");
    hidden.Click();
    EXPECT_EQ(form.ran, (std::vector<std::string>{"admit", "admit"}));
}

TEST(Commands, PopupCopiesKeepHandlersAndAnswerShortCutsOfTheFocusedControl) {
    TestDriver ui;
    auto& form = ui.Open<CommandsForm>();
    MenuItem& copies = form.pop_Grid->Items();
    // Four copies, matching the edit menu: Modify, a separator line, Stop, and the special item,
    // which keeps its caption but loses its name.
    ASSERT_EQ(copies.Count(), 4);
    EXPECT_TRUE(copies.Item(1).IsLine());
    EXPECT_EQ(copies.Item(3).Caption(), "特殊病人");
    EXPECT_TRUE(copies.Item(3).Name().empty());
    // A person opens the pop-up menu before clicking one of its items.
    form.pop_Grid->OnPopup = [&form](PopupMenu&) { form.ran.push_back("popup"); };
    ui.Click(copies.Item(3));
    EXPECT_EQ(form.ran, (std::vector<std::string>{"popup", "special"}));
    // Cleared so that later steps do not record popup.
    form.pop_Grid->OnPopup = nullptr;

    // The original menu goes; the copies stay usable.
    delete form.mnu_Edit;
    form.ran.clear();
    ui.Focus(*form.edt_Find);
    // With edt_Find focused, Ctrl+T reaches the copy of the stop item and runs stop.
    ui.PressKey("Ctrl+T");
    EXPECT_EQ(form.ran, std::vector<std::string>{"stop"});
}

// Two menus of two linked check buttons each, as an editing dialog's 显示 and 输入 menus.
class ModesForm : public Form {
public:
    using Form::Form;
    // Names of the buttons whose handlers ran, one entry per press.
    std::vector<std::string> clicked;
    BarButton *all = nullptr, *required = nullptr, *visit_all = nullptr, *visit_required = nullptr;

protected:
    // Builds two pairs of Check-style bar buttons; buttons with the same group index are linked,
    // so pressing one raises the other, and each pair sits under its own sub-item.
    void LoadDesign() override {
        auto& bars = Create<BarManager>("BarManager1");
        // Makes one linked check button whose handler records its name; the name pointer is
        // captured, which works because every caller passes a string literal.
        auto check = [&](const char* name, const char* caption, int group,
                         bool down) -> BarButton& {
            return bars.Add<BarButton>({.name = name,
                                        .caption = caption,
                                        .style = BarButtonStyle::Check,
                                        .group_index = group,
                                        .down = down,
                                        .on_click = [this, name] { clicked.push_back(name); }});
        };
        // Groups 1 and 2 each start with their all button down.
        all = &check("btn_ShowAll", "显示所有", 1, true);
        required = &check("btn_ShowRequired", "只显示必输项", 1, false);
        visit_all = &check("btn_VisitAll", "光标经过所有", 2, true);
        visit_required = &check("btn_VisitRequired", "光标只经过必须项", 2, false);
        bars.Add<BarSubItem>({.name = "mnu_Show", .caption = "显示", .items = {all, required}});
        bars.Add<BarSubItem>(
            {.name = "mnu_Input", .caption = "输入", .items = {visit_all, visit_required}});
    }
};

TEST(Commands, PressingOneLinkedCheckButtonRaisesTheOther) {
    TestDriver ui;
    auto& form = ui.Open<ModesForm>();
    struct Step {
        BarButton* press;
        bool all, required, visit_all, visit_required;
    };
    // Each row gives the button pressed and the Down state of all four buttons after the press.
    const std::vector<Step> steps = {
        {form.required, false, true, true, false},
        {form.required, false, true, true, false},        // pressing the pressed one keeps it down
        {form.visit_required, false, true, false, true},  // the other group is independent
        {form.all, true, false, false, true},
    };
    for (const Step& s : steps) {
        ui.Click(*s.press);
        EXPECT_EQ(form.all->Down(), s.all) << s.press->Name();
        EXPECT_EQ(form.required->Down(), s.required) << s.press->Name();
        EXPECT_EQ(form.visit_all->Down(), s.visit_all) << s.press->Name();
        EXPECT_EQ(form.visit_required->Down(), s.visit_required) << s.press->Name();
    }
    // Handlers run even when a press changes nothing, so four presses give four entries.
    EXPECT_EQ(form.clicked.size(), steps.size()) << "every press runs the button's handler";
}

// Auto-check actions in group 3 behave like the linked buttons: executing b checks it and unchecks
// a, and executing b again leaves it checked.
TEST(Commands, LinkedCheckActionsUncheckTheirGroup) {
    TestDriver ui;
    auto& form = ui.Open<ModesForm>();
    auto& list = form.Create<ActionList>("ActionList1");
    Action& a = list.Add({.name = "act_A", .checked = true, .auto_check = true, .group_index = 3});
    Action& b = list.Add({.name = "act_B", .auto_check = true, .group_index = 3});
    ui.Click(b);
    EXPECT_TRUE(b.Checked());
    EXPECT_FALSE(a.Checked());
    ui.Click(b);
    EXPECT_TRUE(b.Checked()) << "a checked action of a group stays checked when executed again";
}

// Bar edit boxes get key and exit events, a combo refuses an index past its list, and a drop-down
// button runs its items and drops an item once it is freed.
TEST(Commands, ToolBarEditBoxesCombosAndDropDownButtons) {
    TestDriver ui;
    auto& form = ui.Open<ModesForm>();
    auto& bars = form.Get<BarManager>("BarManager1");
    std::vector<std::string> seen;
    auto& search = bars.Add<BarEdit>({.name = "edt_Outpatient", .caption = "门诊号"});
    search.OnKeyDown = [&](BarEdit& e, Key& key, ShiftState) {
        // Only Return starts a search, and it reads the typed text before OnExit empties the box.
        if (key == keys::Return) seen.push_back("search " + e.Text());
    };
    search.OnExit = [](BarEdit& e) { e.SetText(""); };  // the box empties when left
    ui.Type(search, "M0001");
    ui.PressKey(search, keys::Return);
    ui.Leave(search);
    EXPECT_EQ(seen, std::vector<std::string>{"search M0001"});
    EXPECT_EQ(search.Text(), "");

    auto& formats = bars.Add<BarCombo>({.name = "cmb_Report", .list = {"入院证", "首页"}});
    formats.SetItemIndex(1);
    EXPECT_EQ(formats.Text(), "首页");
    // The list has two entries, indexes 0 and 1, so index 2 throws.
    EXPECT_THROW(formats.SetItemIndex(2), Error);

    auto& member =
        bars.Add<BarButton>({.name = "btn_Member", .caption = "会员刷卡", .on_click = [&] {
                                 seen.push_back("member");
                             }});
    auto& read = bars.Add<BarButton>({.name = "btn_Read",
                                      .caption = "读卡",
                                      .style = BarButtonStyle::DropDown,
                                      .items = {&member}});
    ASSERT_EQ(read.DropDownItems().size(), 1u);
    ui.Click(*read.DropDownItems()[0]);
    EXPECT_EQ(seen.back(), "member");
    delete &member;
    EXPECT_TRUE(read.DropDownItems().empty()) << "a freed item leaves the drop-down";
}

// Describe builds a tree for automation: each action appears once, under its list, with visible
// false when hidden; a bar button that is never shown is still listed; and a control names its
// pop-up menu, or gives empty text when it has none.
TEST(Commands, FormsDescribeTheirCommandsForAutomation) {
    TestDriver ui;
    auto& form = ui.Open<CommandsForm>();
    form.Action_Stop->SetVisible(false);
    Description d = form.Describe();
    const Description* list = d.Find("ActionList1");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->children.size(), 2u);
    EXPECT_EQ(list->children[0].name, "Action_Edit");
    EXPECT_EQ(list->children[0].Attribute("shortcut"), "Ctrl+E");
    EXPECT_FALSE(list->children[1].visible);
    EXPECT_EQ(d.Find("Action_Edit"), &list->children[0])
        << "actions are described once, in their list";
    const Description* refresh = d.Find("Btn_Refresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_FALSE(refresh->visible);
    ASSERT_NE(d.Find("edt_Find"), nullptr);
    EXPECT_EQ(d.Find("edt_Find")->Attribute("editor_kind"), "text");
    // A control names its popup menu, so a client offers that menu on it.
    EXPECT_EQ(d.Find("edt_Find")->Attribute("popup_menu"), "pop_Grid");
    EXPECT_EQ(d.Find("Btn_Refresh")->Attribute("popup_menu"), "");
}

}  // namespace
}  // namespace qm::ui
