/*
 * Tests TQMExtentionAdapter through TestPackage, whose command 303 throws and whose modal flag
 * each test sets, against a FakeHost. Construct attaches the fake host's application to the shared
 * TQmApplication before constructing the package, and RecordStage gathers lifecycle stages in
 * `g_stages`, cleared in SetUp. The tests cover refused construction with its kept reason, the
 * results of service requests, the close query while a modal window shows, failures turned into
 * error codes, requests to an uninitialised package, and finalisation when the last reference
 * goes.
 */
#include <gtest/gtest.h>

#include "frame/TQMExtentionAdapter.h"
#include "platform/text/error.h"
#include "tests/frame/host_fixture.h"

namespace qm {
namespace {

using testing::FakeHost;

// Filled by RecordStage once a test registers it; SetUp clears it so no stages carry over between
// tests.
std::vector<int> g_stages;
void RecordStage(int stage) { g_stages.push_back(stage); }

// A package with a modal window that can be shown, and a command that fails.
class TestPackage : public TQMExtentionAdapter {
public:
    using TQMExtentionAdapter::TQMExtentionAdapter;
    bool modal = false;

    void ExecuteCommand(int32_t& result, int32_t command, int32_t, std::string& text) override {
        // The thrown Error is expected to come back as kFail with its message as the last error.
        if (command == 303) throw Error("命令(303)不存在或没有注册窗口");
        text = "opened " + std::to_string(command);
        result = kExecDone;
    }

protected:
    bool ModalWindowShowing() override { return modal; }
};

class ExtentionAdapterTest : public ::testing::Test {
protected:
    void SetUp() override { g_stages.clear(); }
    ComPtr<TestPackage> Construct(const std::string& required_product = {}) {
        // The host is handed over before construction because construction checks it; the "no
        // host" case resets it so null is handed over.
        app.SetHostApplication(host.app);
        ComPtr<TestPackage> package = MakeRef<TestPackage>(app);
        package->Construct("Qm.Patient", 0, required_product);
        return package;
    }
    static std::string LastError(IQMExtention* ext) {
        std::string text;
        ext->GetLastError(text);
        return text;
    }

    FakeHost host;
    TQmApplication app;
};

TEST_F(ExtentionAdapterTest, ConstructionChecksTheHostAndKeepsTheReason) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::string required_product;
        std::string message;
    } cases[] = {
        {"no host", [&] { host.app.Reset(); }, "", "设置主应用程序接口失败."},
        {"other product", [] {}, "Other", "该文件不是当前应用程序的子系统."},
        {"old host", [&] { host.ctx->Version = 1.58; }, "",
         "验证 Quillmere 应用程序版本过低，请升级 Quillmere.exe 到 8.0.1.33 及以上版本。"},
    };
    // Each case starts from a fresh FakeHost and a detached application so one case's setup cannot
    // leak into the next; the setup runs after that reset and before Construct.
    for (const Case& c : cases) {
        FakeHost fresh;
        host = fresh;
        app.SetHostApplication(nullptr);
        c.setup();
        ComPtr<TestPackage> package = Construct(c.required_product);
        bool initialized = true;
        package->GetInitialized(initialized);
        EXPECT_FALSE(initialized) << c.what;
        EXPECT_EQ(LastError(package.Get()), c.message) << c.what;
    }

    // Together with the 1.58 case this brackets the accepted host version.
    host.ctx->Version = 1.59;
    host.ctx->Config.WindowMode = 2;
    ComPtr<TestPackage> package = Construct("quillmere");
    EXPECT_TRUE(package->Initialized()) << package->LastError();
    EXPECT_EQ(package->WindowMode(), 2);
    EXPECT_EQ(app.ModuleName(), "Qm.Patient");
    EXPECT_EQ(app.LibraryApplication().Title, "Quillmere");
    std::string name;
    package->GetName(name);
    EXPECT_EQ(name, "Qm.Patient");
}

TEST_F(ExtentionAdapterTest, ServiceRequestsFollowTheCommandTable) {
    ComPtr<TestPackage> package = Construct();
    ASSERT_TRUE(package->Initialized());
    struct Case {
        int32_t command, param;
        int32_t result;
        const char* text;  // null: the text sent in comes back unchanged
    } cases[] = {
        {300, 0, kExecDone, "opened 300"},  {0, 0, kExecNothing, nullptr},
        {-1, 0, kExecNothing, nullptr},     {-2, 0, kExecDone, nullptr},
        {-3, 0, kExecNothing, nullptr},     {-4, 0, kExecNotHandled, nullptr},
        {-5, 0, kExecNothing, nullptr},     {-6, 0, kExecNotHandled, nullptr},
        {-9, 7, kExecNotHandled, nullptr},  {-10, 0, kExecDone, "0"},
        {-11, 0, kExecDone, nullptr},       {-12, 5, kExecNotHandled, nullptr},
        {-13, 0, kExecNotHandled, nullptr}, {-8, 0, kExecDone, nullptr},
    };
    // Text starts as "in" so a null case proves the request leaves it untouched, and result starts
    // at -1 so every result checked was written by the request.
    for (const Case& c : cases) {
        std::string text = "in";
        int32_t result = -1;
        EXPECT_EQ(package->Execute(c.command, c.param, text, result), kOk) << c.command;
        EXPECT_EQ(result, c.result) << c.command;
        EXPECT_EQ(text, c.text ? c.text : "in") << c.command;
    }
    // State the requests leave behind is checked after them all; the only case passing 5 as its
    // parameter is -12.
    EXPECT_EQ(package->HostOption(), 5);
    EXPECT_TRUE(package->Terminating());
}

TEST_F(ExtentionAdapterTest, CloseQueryFailsWhileAModalWindowShows) {
    app.RegisterLifecycleHandler(RecordStage);
    ComPtr<TestPackage> package = Construct();
    // Stages from construction are dropped so only those of the close query are compared.
    g_stages.clear();
    std::string text;
    int32_t result = 0;
    package->modal = true;
    package->Execute(kCmdCanClose, 0, text, result);
    EXPECT_EQ(result, kExecFailed);
    EXPECT_FALSE(package->CloseAllowed());
    EXPECT_TRUE(g_stages.empty());

    package->modal = false;
    package->Execute(kCmdCanClose, 0, text, result);
    EXPECT_EQ(result, kExecDone);
    EXPECT_TRUE(package->CloseAllowed());
    EXPECT_EQ(g_stages, std::vector<int>{kStageCloseAll});
}

TEST_F(ExtentionAdapterTest, FailuresStayInsideTheInterface) {
    ComPtr<TestPackage> package = Construct();
    std::string text;
    int32_t result = 0;
    EXPECT_EQ(package->Execute(303, 0, text, result), kFail);
    EXPECT_EQ(result, kExecFailed);
    EXPECT_EQ(LastError(package.Get()), "命令(303)不存在或没有注册窗口");

    // Detaching the host after construction still gives kOk from Execute, but the result is
    // kExecFailed and the last error is replaced.
    app.SetHostApplication(nullptr);
    EXPECT_EQ(package->Execute(300, 0, text, result), kOk);
    EXPECT_EQ(result, kExecFailed);
    EXPECT_EQ(LastError(package.Get()), "加载核心接口失败。");
}

TEST_F(ExtentionAdapterTest, AnUninitialisedPackageStillAnswersServiceRequests) {
    // A version this low makes construction fail, yet menu and module-kind requests are still
    // answered.
    host.ctx->Version = 1.0;
    ComPtr<TestPackage> package = Construct();
    ASSERT_FALSE(package->Initialized());
    std::string text;
    int32_t result = -1;
    package->Execute(kCmdMenuXML, 0, text, result);
    EXPECT_EQ(result, kExecNothing);
    EXPECT_EQ(text, "");
    package->Execute(kCmdModuleKind, 0, text, result);
    EXPECT_EQ(text, "0");
}

TEST_F(ExtentionAdapterTest, ReleasingTheLastReferenceFinalisesTheWrapper) {
    app.RegisterLifecycleHandler(RecordStage);
    // Held through the interface so that Reset drops the last reference, which records the free
    // stage after create.
    ComPtr<IQMExtention> ext = Construct();
    EXPECT_EQ(g_stages, std::vector<int>{kStageCreate});
    ext.Reset();
    EXPECT_EQ(g_stages, (std::vector<int>{kStageCreate, kStageFree}));
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(app.HasLibrary());
    // The termination is logged through the library before it is dropped.
    EXPECT_EQ(host.LogWith("Terminated"),
              std::vector<std::string>{"2|Qm.Patient|QmApplication|Terminated 终止应用程序接口"});
}

}  // namespace
}  // namespace qm
