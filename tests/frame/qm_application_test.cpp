/*
 * Exercises the TQmApplication wrapper against the fake host. It covers which services do nothing
 * or raise before a host library is attached, how script formatting errors are logged, and the
 * order in which lifecycle handlers run. It also covers parameter, program-info and object
 * lookups, exception reporting through the host message box, and the module-wide state that
 * ModuleScope sets up and returns at its end. Most tests call Attach first: host application, then
 * Initialize, then module name. Handlers record each call in g_calls, which SetUp clears.
 */
#include <gtest/gtest.h>

#include "frame/QMUserInfo.h"
#include "frame/TQmApplication.h"
#include "frame/module_scope.h"
#include "frame/module_version.h"
#include "host/db/database.h"
#include "host/services/embedded_database.h"
#include "platform/text/error.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/scripted_platform.h"
#include "tests/frame/host_fixture.h"

namespace qm {
namespace {

using testing::FakeHost;

// Holds one entry per handler call, as a letter plus the stage number; for example "A0" is
// HandlerA at stage 0.
std::vector<std::string> g_calls;
void HandlerA(int stage) { g_calls.push_back("A" + std::to_string(stage)); }
void HandlerB(int stage) {
    g_calls.push_back("B" + std::to_string(stage));
    // Only the free stage raises, so tests can check that freeing continues past a failing
    // handler.
    if (stage == kStageFree) throw Error("B 释放失败");
}
void HandlerC(int stage) { g_calls.push_back("C" + std::to_string(stage)); }

class QmApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // A wrapper attached to the fake host the way CreateInstance and the package do it.
    void Attach() {
        // After these three steps the wrapper has a library and logs under "Qm.Patient". Tests
        // that skip Attach see the unattached behaviour.
        app.SetHostApplication(host.app);
        app.Initialize();
        app.SetModuleName("Qm.Patient");
    }

    FakeHost host;
    TQmApplication app;
};

TEST_F(QmApplicationTest, WithoutHostLibraryScriptsAreEmptyAndOtherServicesDoNothing) {
    host.db->scripts[633] = "select * from VAE1 where VAE01 = %d";
    // No Attach here: even with script 633 stored, the unattached wrapper returns empty text
    // instead of raising.
    EXPECT_EQ(app.GetScript(633), "");
    EXPECT_EQ(app.FormatScript(633, {Variant(-1)}), "");
    std::string value = "kept";
    // Without a library the output is left as it was, unlike the attached case further down, which
    // clears it.
    app.ReadParameter(100, 104004, 122, 1, value);
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(app.GetUserValue("Empid"), "");
    app.WriteLog(0, "Src", "Act", "text");
    EXPECT_TRUE(host.ctx->Log->Entries().empty());
    EXPECT_THROW(app.NewHostQuery(), Error);

    struct Case {
        std::function<void()> call;
        const char* message;
    } raising[] = {
        {[&] { app.NewHostQuery(); }, "创建可回收的查询表失败."},
        {[&] { app.NewXMLDocument(); }, "创建XML文档管理接口失败."},
        {[&] { app.SaveParameter(100, 104004, 122, 1, "1", "n", "d"); }, "配置信息操作失败."},
    };
    // Each call must raise an Error with its own message; a call that returns normally counts as a
    // failure.
    for (const Case& c : raising) {
        try {
            c.call();
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(QmApplicationTest, FormatErrorsLogTheRawScriptAndRaiseAgain) {
    Attach();
    host.db->scripts[642] = "select * from VAE1 where VAA01 = %d and VAE44 = %s";
    EXPECT_EQ(app.FormatScript(642, {Variant(12), Variant("'1'")}),
              "select * from VAE1 where VAA01 = 12 and VAE44 = '1'");
    EXPECT_TRUE(host.LogWith("提取脚本").empty());

    // Giving a text where %d expects an integer, and giving too few arguments, each raise
    // FormatError. Before raising again, each failure logs the unformatted script at level 5 under
    // "提取脚本", so two entries are expected.
    EXPECT_THROW(app.FormatScript(642, {Variant("12"), Variant("'1'")}), FormatError);
    EXPECT_THROW(app.FormatScript(642, {Variant(12)}), FormatError);
    std::vector<std::string> logged = host.LogWith("提取脚本");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0],
              "5|Qm.Patient|Quillmere|select * from VAE1 where VAA01 = %d and VAE44 = %s");
}

TEST_F(QmApplicationTest, LifecycleHandlersRunOncePerStageInRegistrationOrder) {
    app.RegisterLifecycleHandler(HandlerA);
    app.RegisterLifecycleHandler(HandlerB);
    // Registering HandlerA a second time adds nothing, so three handlers remain, in
    // first-registration order.
    app.RegisterLifecycleHandler(HandlerA);
    app.RegisterLifecycleHandler(HandlerC);
    EXPECT_EQ(app.LifecycleHandlers().size(), 3u);

    Attach();
    EXPECT_TRUE(app.HasLibrary());
    EXPECT_NE(app.Library3(), nullptr);
    // Attach ran stage 0 of each handler and NotifyCloseAll ran stage 2, both in registration
    // order.
    app.NotifyCloseAll();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A0", "B0", "C0", "A2", "B2", "C2"}));

    // Freeing goes on past a handler that fails, then reports the failure.
    g_calls.clear();
    // HandlerB raises at stage 1, yet HandlerC still runs and Finalize raises only afterwards. The
    // handler list and the library are gone all the same.
    EXPECT_THROW(app.Finalize(), Error);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A1", "B1", "C1"}));
    EXPECT_TRUE(app.LifecycleHandlers().empty());
    EXPECT_FALSE(app.HasLibrary());
}

TEST_F(QmApplicationTest, ReportIdsComeFromScript86RunOnAHostQuery) {
    // A real in-memory database is prepared and attached to the host context, so the host query
    // runs real SQL. Script 86, stored in Core_Scripts, gets the report code in place of its %s.
    auto db = std::make_shared<Connection>("Database=:memory:");
    db->Open();
    host::PrepareDatabase(*db);
    host::AttachDatabaseConnection(*host.ctx, db);
    db->Execute("CREATE TABLE Reports (ID INT, Code VARCHAR(32))");
    db->Execute("INSERT INTO Reports VALUES (7, 'HIS.S.000003'), (9, 'O''Neil')");
    db->Execute(
        "INSERT OR REPLACE INTO Core_Scripts (ScriptNo, Text) "
        "VALUES (86, 'select ID from Reports where Code = %s')");
    Attach();
    EXPECT_EQ(app.GetReportID("HIS.S.000003"), 7);
    EXPECT_EQ(app.GetReportID("O'Neil"), 9);  // the code enters the statement quoted
    // A code that matches no row gives 0, not an error.
    EXPECT_EQ(app.GetReportID("HIS.S.404"), 0);
    db->Execute("DROP TABLE Reports");
    // With the table dropped, the query itself fails and the Error reaches the caller.
    EXPECT_THROW(app.GetReportID("HIS.S.000003"), Error);
}

TEST_F(QmApplicationTest, TerminationIsLoggedOnlyWhenItChanges) {
    Attach();
    app.SetTerminated(true);
    // The repeated value is no change, so exactly one "Terminated" entry is written, at level 2.
    app.SetTerminated(true);
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(host.LogWith("Terminated"),
              std::vector<std::string>{"2|Qm.Patient|QmApplication|Terminated 终止应用程序接口"});
}

TEST_F(QmApplicationTest, ParametersAreReadAndSavedWithTheStoresMessages) {
    Attach();
    host.db->parameters["100/104004/122/1"] = "1";
    std::string value;
    app.ReadParameter(100, 104004, 122, 1, value);
    EXPECT_EQ(value, "1");
    // When attached, a missing parameter clears the output to empty.
    app.ReadParameter(100, 104004, 999, 1, value);
    EXPECT_EQ(value, "");

    app.SaveParameter(100, 104004, 126, 1, "1", "调整报警值时，输入担保人验证业务密码", "");
    EXPECT_EQ(host.db->parameters["100/104004/126/1"], "1");
    try {
        // The store's own message is appended to the wrapper's prefix; here the fake database
        // refuses parameter number 0.
        app.SaveParameter(100, 104004, 0, 1, "1", "n", "d");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "保存配置信息失败.参数号无效");
    }
    // With no database in the context, the save fails with the not-connected text behind the same
    // prefix.
    host.ctx->Database.reset();
    try {
        app.SaveParameter(100, 104004, 126, 1, "1", "n", "d");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "保存配置信息失败.数据库未连接.");
    }
}

TEST_F(QmApplicationTest, ProgramInfoComesFromTheProgramsSetting) {
    Attach();
    // Settings are keyed by ".Programs", the module name and the command number, and hold the
    // program and the icon separated by ";".
    host.ctx->Settings[".Programs Qm.Patient;9001"] = "104004;12";
    host.ctx->Settings[".Programs Qm.Patient;9002"] = "abc;x";
    host.ctx->Settings[".Programs Qm.Patient;9003"] = "300";
    struct Case {
        int32_t command;
        bool found;
        int32_t program, icon;
    } cases[] = {
        {9001, true, 104004, 12}, {9002, true, 0, 0}, {9003, true, 7, 8},  // no ";": both stay
        {9004, false, 7, 8},                                               // no such setting
        {305, true, 104004, 0},
    };
    // Both outputs start at 7 and 8, so each case shows what was overwritten. Non-numeric parts
    // become 0 and a value without ";" touches neither output. Command 305 is answered with
    // program 104004 and icon 0 although no setting for it was added.
    for (const Case& c : cases) {
        int32_t program = 7, icon = 8;
        EXPECT_EQ(app.GetProgramInfo(c.command, program, icon), c.found) << c.command;
        EXPECT_EQ(program, c.program) << c.command;
        EXPECT_EQ(icon, c.icon) << c.command;
    }
    std::string timeout;
    // Returns 1 when the key exists, here answered "30" by the default context. On a missing key
    // it returns 0 and leaves the output as it was.
    EXPECT_EQ(app.GetConfigValue(".TimeOut", timeout), 1);
    EXPECT_EQ(timeout, "30");
    EXPECT_EQ(app.GetConfigValue(".NoSuchKey", timeout), 0);
    EXPECT_EQ(timeout, "30");
}

TEST_F(QmApplicationTest, HostObjectsAreCreatedByNameWithLogging) {
    Attach();
    int created = 0;
    // The factory returns a host application object, which does not offer the check-user
    // interface, so GetCheckUser below gives none.
    host.ctx->Objects["IQMCheckUser"] = [&](int32_t, const std::string&) {
        ++created;
        return host::MakeHostApplication(host.ctx).As<IInterface>();
    };
    host.ctx->Components["QM.Rate"] = [&](int32_t flags, const std::string& name) {
        EXPECT_EQ(flags, 1);
        EXPECT_EQ(name, "IQMInvoice_PJ");
        return host::MakeHostApplication(host.ctx).As<IInterface>();
    };
    EXPECT_TRUE(app.QueryObject("IQMCheckUser", 0));
    EXPECT_EQ(created, 1);
    // QueryObject brackets the creation with "Before" and "After" entries, at level 0 under the
    // action "Create".
    EXPECT_EQ(host.LogWith("Create"), (std::vector<std::string>{"0|Qm.Patient|QueryObj|Before",
                                                                "0|Qm.Patient|QueryObj|After"}));
    // The object does not offer the check-user interface: the typed getter answers none.
    EXPECT_FALSE(app.GetCheckUser());

    try {
        // An unregistered name raises with that name in the message; this failed lookup still adds
        // two "Create" entries to the four counted below.
        app.QueryObject("IQMPOSClient", 0);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.Message(), "没有找到对象[IQMPOSClient].");
    }
    EXPECT_TRUE(app.CreateComponent("IQMInvoice_PJ", "QM.Rate", 1));
    // An empty library name for the component raises.
    EXPECT_THROW(app.CreateComponent("IQMInvoice_PJ", "", 1), Error);
    // Two objects were asked by name; components are created without logging.
    EXPECT_EQ(host.LogWith("Create").size(), 4u);
}

TEST_F(QmApplicationTest, OlderLibrariesGetPinyinForAbbreviationModesTheyDoNotKnow) {
    host.ctx->LibraryVersion = 2.6;
    Attach();
    // Under library version 2.6, mode 3 is answered with pinyin initials while mode 2 gives a
    // different abbreviation.
    EXPECT_EQ(app.GetIMEAbbr("张三", 3), "ZS");
    EXPECT_EQ(app.GetIMEAbbr("张三", 2), "XD");
    host.ctx->LibraryVersion = 2.7;
    // The version is read at each call, not only at Attach, since changing it afterwards changes
    // the outcome.
    EXPECT_THROW(app.GetIMEAbbr("张三", 3), Error);
}

TEST_F(QmApplicationTest, RateModeIsAskedOnceForTheLifeOfTheLibrary) {
    EXPECT_EQ(app.RateMode(), 0);  // no library yet: nothing to remember
    host.ctx->UserValues["RateMode"] = "2";
    Attach();
    EXPECT_EQ(app.RateMode(), 2);
    host.ctx->UserValues["RateMode"] = "5";
    // The value is cached on the first ask after Attach, so changing the user value later has no
    // effect.
    EXPECT_EQ(app.RateMode(), 2);
}

TEST_F(QmApplicationTest, UserInfoReadsTheGlobalWrapper) {
    // The scope attaches the global wrapper, which the static QMUserInfo getters read.
    ModuleScope global({.host = host.app});
    host.ctx->UserValues["DeptId"] = "12";
    host.ctx->UserValues["HostId"] = "x";
    EXPECT_EQ(QMUserInfo::DeptId(), 12);
    // A non-numeric HostId reads as 0; Empid and both names come from the default context's user
    // values.
    EXPECT_EQ(QMUserInfo::HostId(), 0);
    EXPECT_EQ(QMUserInfo::Empid(), 1);
    EXPECT_EQ(QMUserInfo::EmpName(), "管理员");
    EXPECT_EQ(QMUserInfo::UserName(), "管理员");
}

TEST_F(QmApplicationTest, ExceptionsReachTheLogAndTheHostMessageBox) {
    Attach();
    // The second argument names the exception class, which becomes the log source; a plain Error
    // is logged with "Exception" as its source.
    app.HandleException(Error("病人ID不能为空", "EDatabaseError"));
    app.HandleException(Error("灾难性故障"));
    // An Abort is neither logged nor shown, which is why only two log entries and two messages are
    // expected.
    app.HandleException(std::make_exception_ptr(Abort()));
    EXPECT_EQ(host.LogWith("未知异常"),
              (std::vector<std::string>{"5|Qm.Patient|EDatabaseError|病人ID不能为空",
                                        "5|Qm.Patient|Exception|灾难性故障"}));
    ASSERT_EQ(host.dialogs->messages.size(), 2u);
    EXPECT_EQ(host.dialogs->messages[0].Message, "病人ID不能为空");
    EXPECT_EQ(host.dialogs->messages[0].Caption, "Quillmere");
    EXPECT_EQ(host.dialogs->messages[0].Style, kMbIconError);
    // The plain error reaches the user as a generic system message, while the log keeps the raw
    // text.
    EXPECT_EQ(host.dialogs->messages[1].Message,
              "系统参数设置错误，请偿试重新启动系统。如果问题仍存在，请联系管理员解决或与软件开发商"
              "联系。");

    // With no host window at all the handler still returns quietly.
    host.ctx->Dialogs.reset();
    app.HandleException(Error("x"));
}

TEST_F(QmApplicationTest, TheHandlerCatchesWhatWindowHandlersRaise) {
    ui::ScriptedPlatform platform;
    ui::Application ui_app(platform);
    {
        TQmApplication wrapper;
        wrapper.SetHostApplication(host.app);
        wrapper.Initialize();
        // While a wrapper is initialized over a host, the toolkit application's exception handler
        // sends errors to the host message box instead of the platform.
        ui_app.HandleException(std::make_exception_ptr(Error("病人ID不能为空")));
        ASSERT_EQ(host.dialogs->messages.size(), 1u);
        EXPECT_EQ(host.dialogs->messages[0].Message, "病人ID不能为空");
        EXPECT_TRUE(platform.Messages().empty());
    }
    // Once the wrapper is gone the application shows errors itself again.
    platform.ExpectMessage("x");
    // The wrapper's destructor undid the routing: the platform shows this message and the host
    // dialog count stays at one.
    ui_app.HandleException(std::make_exception_ptr(Error("x")));
    EXPECT_EQ(host.dialogs->messages.size(), 1u);
    platform.VerifyExpectations();
}

TEST_F(QmApplicationTest, InputBoxMaskingIsResetAfterTheCallEvenWhenItFails) {
    Attach();
    std::string value;
    // The masked option is set only for the call (the dialog sees true) and is put back to 0
    // afterwards.
    EXPECT_TRUE(app.InputQuery("备注", "请输入备注信息", true, value));
    EXPECT_EQ(value, "typed");
    EXPECT_EQ(host.ctx->Options[kOptionMaskedInput], 0);
    host.dialogs->fail_input = true;
    // The option is reset even when the dialog raises, before the Error leaves InputQuery.
    EXPECT_THROW(app.InputQuery("密码", "", true, value), Error);
    EXPECT_EQ(host.dialogs->input_masked, (std::vector<bool>{true, true}));
    EXPECT_EQ(host.ctx->Options[kOptionMaskedInput], 0);
}

TEST(ModuleVersionTest, FileVersionsAreNormalisedToFourPaddedParts) {
    // The version text is module-wide state, so it is saved here and restored after the cases.
    const std::string saved = ModuleVersionText();
    struct Case {
        const char* file_version;
        const char* text;
    } cases[] = {
        {"2.8", "0002.0008.0000.0000"},
        {" 8.0.1.33 ", "0008.0000.0001.0033"},
        {"1.x.3", "0001.0000.0003.0000"},
        {"12345.1.2.3.4", "12345.0001.0002.0003"},
    };
    // Each part is padded to four digits, and surrounding spaces are dropped. A missing or
    // non-numeric part becomes 0000, and parts past the fourth are ignored. A part longer than
    // four digits stays whole, so "12345.1.2.3.4" gives "12345.0001.0002.0003".
    for (const Case& c : cases) {
        SetModuleVersionText(c.file_version);
        EXPECT_EQ(ModuleVersionText(), c.text) << c.file_version;
    }
    // Passing true wraps the text last set in single quotes.
    EXPECT_EQ(ModuleVersionText(true), "'12345.0001.0002.0003'");
    SetModuleVersionText(saved);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// Whatever a test did to the module's state, the end of its scope returns the library to the
// state it had at load: the shared objects freed, no host, no handlers, the load-time name.
TEST(ModuleScopeTest, EndingReturnsTheWrapperToItsStateAtLoadWhateverHappened) {
    FakeHost host;
    g_calls.clear();
    {
        // Starting the scope attaches the host, names the module and runs stage 0 of each handler;
        // while it lives, a second scope raises.
        ModuleScope scope(
            {.host = host.app, .module_name = "Qm.Patient", .handlers = {HandlerA, HandlerB}});
        EXPECT_EQ(g_calls, (std::vector<std::string>{"A0", "B0"}));
        EXPECT_THROW(ModuleScope({}), Error) << "the module's state is single";
        bool undone = false;
        // Steps registered with AtEnd run when the scope ends, last registered first. A step that
        // throws does not stop the others.
        scope.AtEnd([&] { undone = true; });
        QmApplication().SetTerminated(true);
        host.ctx->UserValues["RateMode"] = "2";
        EXPECT_EQ(QmApplication().RateMode(), 2);
        scope.AtEnd([&] { EXPECT_FALSE(undone) << "the last step registered runs first"; });
        scope.AtEnd([] { throw Error("a failing step does not stop the others"); });
    }
    // HandlerB's stage 1 failure neither stops the other handler nor escapes the scope's end,
    // since the test carries on.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A0", "B0", "A1", "B1"}))
        << "every shared object is freed, even after one refused";
    TQmApplication& app = QmApplication();
    EXPECT_FALSE(app.HasHost());
    EXPECT_FALSE(app.HasLibrary());
    EXPECT_FALSE(app.Terminated());
    EXPECT_TRUE(app.LifecycleHandlers().empty());
    // The name returns to "Quillmere", the name the module had at load.
    EXPECT_EQ(app.ModuleName(), "Quillmere");
    EXPECT_EQ(app.RateMode(), 0) << "asked anew of the next host";
    ModuleScope next({});  // a new scope may start now
}

}  // namespace
}  // namespace qm
