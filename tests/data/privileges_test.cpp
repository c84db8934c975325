// Rights through the host's privilege service: programs, named rights within the program
// asked last, the actions of a window, and the trace switch.

#include <gtest/gtest.h>

#include "data/TQMPrivileges.h"
#include "frame/TQmApplication.h"
#include "host/services/privilege_service.h"
#include "platform/toolkit/action.h"
#include "platform/toolkit/component.h"
#include "tests/data/services_fixture.h"

namespace qm {
namespace {

using testing::ServicesHost;

constexpr int32_t kClerk = 2;

// The demo user 1 is the host's administrator; user 2 holds what each test grants.
void LogInAsClerk(ServicesHost& host) { host.ctx->User.UserId = kClerk; }

TEST(Privileges, ProgramsAndRightsOfAUser) {
    ServicesHost host;
    // The administrator holds every program and every right a program defines.
    EXPECT_TRUE(Privileges().HasProgram(300));
    EXPECT_FALSE(Privileges().HasRight("Action_Delete", true));
    host::DefineRight(*host.ctx, "Qm.Patient", 300, "Action_Delete");
    EXPECT_TRUE(Privileges().HasRight("Action_Delete", true));

    LogInAsClerk(host);
    host::GrantProgram(*host.ctx, kClerk, "Qm.Patient", 300);
    host::GrantRight(*host.ctx, kClerk, "Qm.Patient", 300, "Action_Edit");
    host::GrantRight(*host.ctx, 3, "Qm.Patient", 300, "Action_Delete");  // another user's

    EXPECT_FALSE(Privileges().HasProgram(302));
    EXPECT_FALSE(Privileges().HasProgram(300, "Qm.CRM"));
    ASSERT_TRUE(Privileges().HasProgram(300));  // the module's own name by default
    struct Case {
        const char* right;
        bool check_exists;
        bool expected;
    } cases[] = {
        {"Action_Edit", false, true},    {"Action_Edit", true, true},     // granted
        {"Action_Delete", false, false}, {"Action_Delete", true, false},  // defined, not granted
        {"Action_Print", false, true},   {"Action_Print", true, false},   // not defined
    };
    for (const Case& c : cases)
        EXPECT_EQ(Privileges().HasRight(c.right, c.check_exists), c.expected)
            << c.right << " " << c.check_exists;
}

TEST(Privileges, WithoutAPrivilegeServiceNothingIsAllowed) {
    ServicesHost host;
    host.ctx->Objects.erase("IQMPrivileges");
    EXPECT_FALSE(Privileges().HasProgram(300));
    EXPECT_FALSE(Privileges().HasRight("Action_Edit", false));
    EXPECT_FALSE(Privileges().Connected());
}

// A window's action list: its owner owns the list and the actions.
struct Window {
    ui::Action& Add(const char* name, bool visible) {
        ui::Action& a =
            list.Add({.name = name, .shortcut = "F" + std::to_string(++keys), .visible = visible});
        a.OnExecute = [this, name = std::string(name)] { ran.push_back(name); };
        return a;
    }
    ui::Component owner{nullptr};
    ui::ActionList& list = owner.Create<ui::ActionList>("ActionList1");
    std::vector<std::string> ran;
    int keys = 0;
};

TEST(Privileges, ActionsShowOnlyWithTheirRightAndHiddenOnesNeverRun) {
    ServicesHost host;
    LogInAsClerk(host);
    host::GrantProgram(*host.ctx, kClerk, "Qm.Patient", 300);
    host::GrantRight(*host.ctx, kClerk, "Qm.Patient", 300, "Action_Edit");
    host::GrantRight(*host.ctx, kClerk, "Qm.Patient", 300, "Action_Stop");
    host::DefineRight(*host.ctx, "Qm.Patient", 300, "Action_Delete");

    Window w;
    ui::Action& edit = w.Add("Action_Edit", true);
    ui::Action& stop = w.Add("Action_Stop", false);  // hidden in the window's design
    ui::Action& del = w.Add("Action_Delete", true);
    ui::Action& refresh = w.Add("Action_Refresh", true);  // no right of that name exists
    ASSERT_TRUE(Privileges().HasProgram(300));
    Privileges().ApplyToActions(w.list);

    EXPECT_TRUE(edit.Visible());
    EXPECT_FALSE(stop.Visible());  // the right does not bring it back
    EXPECT_FALSE(del.Visible());
    EXPECT_TRUE(refresh.Visible());

    // A hidden action runs neither by its short-cut nor by a direct execution.
    w.list.IsShortCut(del.GetShortCut());
    del.Execute();
    w.list.IsShortCut(edit.GetShortCut());
    EXPECT_EQ(w.ran, (std::vector<std::string>{"Action_Edit"}));
}

TEST(Privileges, TheTraceSwitchLogsEveryDecision) {
    ServicesHost host("[Privileges]\nTrace=1\n");
    LogInAsClerk(host);
    host::GrantProgram(*host.ctx, kClerk, "Qm.Patient", 300);
    host::DefineRight(*host.ctx, "Qm.Patient", 300, "Action_Delete");
    Window w;
    w.Add("Action_Delete", true);
    w.Add("Action_Stop", false);
    ASSERT_TRUE(Privileges().HasProgram(300));
    Privileges().ApplyToActions(w.list);
    EXPECT_EQ(host.LogWith("设置权限节点"),
              (std::vector<std::string>{"权限|Action_Delete:True -> False",
                                        "权限|Action_Stop:False -> True"}));
    // The host logs its own answers as well.
    EXPECT_EQ(host.LogWith("HasProgram"),
              (std::vector<std::string>{"权限|用户2 Qm.Patient;300 -> True"}));

    host.ctx->Trace.PrivilegeTrace = false;
    Privileges().ApplyToActions(w.list);
    EXPECT_EQ(host.LogWith("设置权限节点").size(), 2u);
}

}  // namespace
}  // namespace qm
