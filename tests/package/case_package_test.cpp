#include <gtest/gtest.h>

#include <optional>
#include <pugixml.hpp>

#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/TQMDataPicker.h"
#include "data/TQMInvoice.h"
#include "data/TQMPrivileges.h"
#include "data/msg_box.h"
#include "frame/TGridTranslation.h"
#include "frame/module_scope.h"
#include "insurance/TQMSIAdapter.h"
#include "package/module_entry.h"
#include "platform/toolkit/button.h"
#include "platform/toolkit/editor.h"
#include "platform/toolkit/style.h"
#include "platform/toolkit/test_driver.h"
#include "tests/frame/host_fixture.h"
#include "ui/TCForm.h"
#include "ui/TDForm.h"
#include "ui/TQmRes.h"

namespace qm {
namespace {

using testing::FakeHost;

// The stages handed to the lifecycle handler, in call order. It is a global because RecordStage is
// a plain function, which the handler list also compares by identity.
std::vector<int> g_stages;
void RecordStage(int stage) { g_stages.push_back(stage); }

// What the package told the test windows, in order.
std::vector<std::string> g_params;

// The patient list's class with an editor, recording its parameters.
class RecordingChild : public TCForm {
public:
    using TCForm::TCForm;
    // The name must equal the registered class name, since the package looks open windows up by
    // exact class name.
    std::string ClassName() const override { return "TFrmQMPatient_VAA1"; }
    // Every parameter the package sends is appended here. Executing an open command again
    // therefore shows up as a second entry.
    void SetCommandParam(const std::string& text) override { g_params.push_back(text); }

protected:
    void LoadDesign() override {
        SetCaption("病人信息管理");
        // The settings test looks this editor up by the name edt_Name to check the IME name it was
        // given.
        ui::AddEditor<ui::TextEdit>(*this, {.name = "edt_Name"});
    }
};

// The contract-unit window's class: a second child window beside the patient list.
class PlainChild : public TCForm {
public:
    using TCForm::TCForm;
    std::string ClassName() const override { return "TFrmQMPatient_BAQ1"; }

protected:
    void LoadDesign() override { SetCaption("合约单位管理"); }
};

// The patient editor's class: hands back a result text after OK.
class ResultDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "TfrmQMPatient_VAA1_New"; }
    void SetCommandParam(const std::string& text) override { g_params.push_back(text); }
    // After OK, this text replaces the caller's parameter text in the outcome. After Cancel, the
    // caller's text comes back unchanged.
    void GetResultText(std::string& text) override { text = "VAA01=42"; }

protected:
    void LoadDesign() override {
        SetCaption("病人信息编辑");
        ui::Button::Add(*this, {.name = "btn_OK", .modal_result = ui::mr::Ok});
        ui::Button::Add(*this, {.name = "btn_Cancel", .modal_result = ui::mr::Cancel});
    }
};

// The alarm-value window's class: a plain dialog, OK or Cancel.
class PlainDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "Tfrm_QMPatient_ModiBjz"; }

protected:
    void LoadDesign() override {
        SetCaption("调整报警值");
        ui::Button::Add(*this, {.name = "btn_OK", .modal_result = ui::mr::Ok});
        ui::Button::Add(*this, {.name = "btn_Cancel", .modal_result = ui::mr::Cancel});
    }
};

// The patient information's class: refuses its parameter.
class FailingDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "Tfrm_QMPatient_PatInfo"; }
    // The thrown message becomes the command's last error, and the command fails.
    void SetCommandParam(const std::string&) override { throw Error("病人不存在"); }
};

// The front page editor's class: gives up silently on its parameter.
class AbortingDialog : public TDForm {
public:
    using TDForm::TDForm;
    std::string ClassName() const override { return "TfrmQMPatient_VAM1_Edit"; }
    // Abort carries no message from the test, so the package reports its own text for it.
    void SetCommandParam(const std::string&) override { throw Abort(); }
};

// result starts at -1, so an answer that was never written stays visible.
struct Outcome {
    int32_t result = -1;
    std::string text;
};

class CasePackageTest : public ::testing::Test {
protected:
    // StopModule is queued with AtEnd, so resetting the scope stops the module. The lifecycle
    // handler is registered after StartModule, which makes it the last handler. The globals are
    // cleared last, so nothing recorded during set-up remains.
    void SetUp() override {
        scope.emplace(ModuleScope::Options{.initialize = false});
        scope->AtEnd(StopModule);
        TQmApplication& app = scope->App();
        StartModule(app);
        // Stand-ins for the module's windows, in place of those start-up registered.
        RegisterFormClass(FormClassOf<RecordingChild>("TFrmQMPatient_VAA1"));
        RegisterFormClass(FormClassOf<PlainChild>("TFrmQMPatient_BAQ1"));
        RegisterFormClass(FormClassOf<ResultDialog>("TfrmQMPatient_VAA1_New"));
        RegisterFormClass(FormClassOf<FailingDialog>("Tfrm_QMPatient_PatInfo"));
        RegisterFormClass(FormClassOf<AbortingDialog>("TfrmQMPatient_VAM1_Edit"));
        RegisterFormClass(FormClassOf<PlainDialog>("Tfrm_QMPatient_ModiBjz"));
        app.RegisterLifecycleHandler(RecordStage);
        g_stages.clear();
        g_params.clear();
    }
    // The extension goes first, so the package is freed while the scope and its application still
    // exist.
    void TearDown() override {
        extension.Reset();
        scope.reset();
    }

    // Adopt takes over the pointer that CreateModuleInstance filled in. The package itself is then
    // reached through the global CasePackage().
    TCasePackage& Create() {
        IQMExtention* raw = nullptr;
        EXPECT_EQ(CreateModuleInstance(&raw, host.app.Get(), QmApplication()), 0);
        extension = ComPtr<IQMExtention>::Adopt(raw);
        return *CasePackage();
    }
    // The text goes in as the command's parameter text and comes back as its result text, because
    // Execute writes into the same string. For example, Execute(309, 0, "VAA01=7") comes back as
    // "VAA01=42" after OK.
    Outcome Execute(int32_t command, int32_t param = 0, std::string text = {}) {
        Outcome out{-1, std::move(text)};
        extension->Execute(command, param, out.text, out.result);
        return out;
    }
    std::string LastError() {
        std::string text;
        extension->GetLastError(text);
        return text;
    }
    // A freed window is no longer in the application's form list, so its absence shows that the
    // window was destroyed.
    static bool Exists(const ui::Form* form) {
        const auto& forms = ui::App().Forms();
        return std::find(forms.begin(), forms.end(), form) != forms.end();
    }
    static std::vector<std::string> ModuleWindows() {
        std::vector<std::string> names;
        // Only TQmForm windows count, so host windows and the driver's own windows are left out.
        for (ui::Form* f : ui::App().Forms())
            if (dynamic_cast<TQmForm*>(f)) names.push_back(f->ClassName());
        return names;
    }

    ui::TestDriver ui;  // the window application outlives the package and its windows
    FakeHost host;
    std::optional<ModuleScope> scope;
    ComPtr<IQMExtention> extension;
};

TEST_F(CasePackageTest, TheTwelveCommandsAreRegisteredInOrderAndDescribedAsTheMenu) {
    TCasePackage& package = Create();
    ASSERT_TRUE(package.Initialized()) << package.LastError();
    // The shared objects' handlers in their order, each once however often the module starts
    // (the test's recorder last); stage 0 has made the grid toolkit's translation.
    const std::vector<LifecycleHandler> handlers{
        QmResLifecycle,           CoreDMLifecycle,     DataPickerLifecycle, PrintPackageLifecycle,
        GridTranslationLifecycle, PrivilegesLifecycle, InvoiceLifecycle,    SIAdapterLifecycle,
        RecordStage};
    // The handlers are listed in registration order, with RecordStage last because SetUp added it
    // after start-up.
    EXPECT_EQ(QmApplication().LifecycleHandlers(), handlers);
    StartModule(QmApplication());
    // Starting the module a second time adds no handler twice.
    EXPECT_EQ(QmApplication().LifecycleHandlers(), handlers);
    ASSERT_NE(GridTranslation(), nullptr);
    EXPECT_TRUE(GridTranslation()->Active());

    Outcome menu = Execute(kCmdMenuXML);
    EXPECT_EQ(menu.result, kExecDone);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(menu.text.c_str())) << menu.text;
    pugi::xml_node root = doc.child("FormList");
    // The menu carries the version as Ver and the module's file name as Cmd.
    EXPECT_STREQ(root.attribute("Ver").value(), "2.8");
    EXPECT_EQ(root.attribute("Cmd").value(), QmApplication().ModuleFileName());

    struct Item {
        int id;
        const char* form_class;
        const char* caption;
    } expected[] = {
        {300, "TFrmQMPatient_VAA1", "病人信息管理"},
        {301, "TFrmQMPatient_VAA2", "病人入院管理"},
        {302, "TFrmQMPatient_BAQ1", "合约单位管理"},
        {304, "TFrm_QMPatient_VBLYj", "病人预交款管理"},
        {305, "Tfrm_QMPatient_VAE1New", "病人入院登记"},
        {30501, "Tfrm_QMPatient_VAE1Brow", "病人入院登记"},
        {306, "Tfrm_QMPatient_PatInfo", "病人信息"},
        {307, "TfrmQMPatient_VAM1_Edit", "首页编辑"},
        {308, "Tfrm_QMpatient_Card", "就诊发卡管理"},
        {309, "TfrmQMPatient_VAA1_New", "病人信息编辑"},
        {30502, "Tfrm_QMPatient_ModiBjz", "调整报警值"},
        {30401, "Tfrm_QMpatient_VALYj_Edit", "预交款窗口"},
    };
    // The items follow registration order, so item i is checked against Registrations()[i]. There
    // are twelve, and each is in the menu with tag 0.
    std::vector<pugi::xml_node> items(root.children("Item").begin(), root.children("Item").end());
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].attribute("ID").as_int(), expected[i].id);
        EXPECT_STREQ(items[i].attribute("FormClass").value(), expected[i].form_class);
        EXPECT_STREQ(items[i].attribute("Caption").value(), expected[i].caption);
        EXPECT_STREQ(items[i].text().get(), "");
        const TDllRegFormClass& reg = package.Registrations()[i];
        EXPECT_TRUE(reg.InMenu);
        EXPECT_EQ(reg.Tag, 0);
    }
    package.SetCommandTag(305, 7);
    EXPECT_EQ(package.FindRegistration(305)->Tag, 7);
    // Command 303 is not registered, so the lookup returns null instead of the neighbouring 302 or
    // 304.
    EXPECT_EQ(package.FindRegistration(303), nullptr);
    EXPECT_EQ(package.GetFormClass(300)->ClassName, "TFrmQMPatient_VAA1");

    // kCmdModuleKind answers "0" as its text.
    Outcome kind = Execute(kCmdModuleKind);
    EXPECT_EQ(kind.result, kExecDone);
    EXPECT_EQ(kind.text, "0");
    double version = 0;
    extension->GetVersion(version);
    EXPECT_EQ(version, 2.8);
}

TEST_F(CasePackageTest, ExecutingAnOpenCommandAgainReactivatesItsWindowWithTheNewParameter) {
    TCasePackage& package = Create();
    EXPECT_EQ(Execute(300, 0, "VAA01=1").result, kExecDone);
    ASSERT_EQ(package.OpenForms().size(), 1u);
    TQmForm* window = package.OpenForms()[0];
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->GetWindowState(), ui::WindowState::Maximized);
    // The window is shown maximised and borderless, and both its command number and program number
    // are 300.
    EXPECT_EQ(window->GetBorderStyle(), ui::BorderStyle::None);  // embedded, host shows no border
    EXPECT_EQ(window->CommandNo(), 300);
    EXPECT_EQ(window->ProgramNo(), 300);
    EXPECT_EQ(package.FindOpenForm("TFrmQMPatient_VAA1"), window);
    EXPECT_EQ(package.FindOpenForm("TFRMQMPATIENT_VAA1"), nullptr);  // class names match exactly
    package.AddOpenForm(window);
    EXPECT_EQ(package.OpenForms().size(), 1u);

    // Minimised child windows hide; the command shows the same window again.
    window->Perform(ui::msgs::SysCommand, ui::syscmd::Minimize);
    ASSERT_FALSE(window->Visible());
    EXPECT_EQ(Execute(300, 0, "VAA01=2").result, kExecDone);
    // Idle lets the pending messages run before visibility is checked.
    ui.Idle();
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(package.OpenForms(), std::vector<TQmForm*>{window});
    // The same window received both parameters, and there is still only one window of its class.
    EXPECT_EQ(g_params, (std::vector<std::string>{"VAA01=1", "VAA01=2"}));
    EXPECT_EQ(ModuleWindows(), std::vector<std::string>{"TFrmQMPatient_VAA1"});

    // The open windows as the host lists them.
    EXPECT_EQ(Execute(302).result, kExecDone);
    // Items are numbered by their place among the open windows, 0 and 1 here. Each visible window
    // reports True and a positive handle.
    Outcome forms = Execute(kCmdOpenFormsXML);
    EXPECT_EQ(forms.result, kExecDone);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(forms.text.c_str())) << forms.text;
    std::vector<std::string> listed;
    for (pugi::xml_node item : doc.child("FormList").children("Item"))
        listed.push_back(
            std::string(item.attribute("ID").value()) + " " + item.attribute("FormClass").value() +
            " " + item.attribute("Caption").value() + " " + item.attribute("Visible").value() +
            " " + (item.attribute("Handle").as_llong() > 0 ? "handle" : "none"));
    EXPECT_EQ(listed, (std::vector<std::string>{"0 TFrmQMPatient_VAA1 病人信息管理 True handle",
                                                "1 TFrmQMPatient_BAQ1 合约单位管理 True handle"}));

    // Closing frees a child window and takes it off the list.
    window->Close();
    ui.Idle();
    EXPECT_FALSE(Exists(window));
    ASSERT_EQ(package.OpenForms().size(), 1u);
    EXPECT_EQ(package.OpenForms()[0]->ClassName(), "TFrmQMPatient_BAQ1");
}

// OK answers kExecDone with the dialog's result text. ModiBjz gives none, so its text comes back
// empty instead of "VAA01=7". Cancel answers kExecNotHandled and leaves the caller's text as it
// was.
TEST_F(CasePackageTest, DialogsAnswerOneAfterOkAndTwoAfterCancelAndAreGoneAfterwards) {
    TCasePackage& package = Create();
    struct Case {
        int32_t command;
        const char* class_name;
        const char* button;
        int32_t result;
        const char* text;
    } cases[] = {
        {309, "TfrmQMPatient_VAA1_New", "btn_OK", kExecDone, "VAA01=42"},
        {309, "TfrmQMPatient_VAA1_New", "btn_Cancel", kExecNotHandled, "VAA01=7"},
        {30502, "Tfrm_QMPatient_ModiBjz", "btn_OK", kExecDone, ""},
        {30502, "Tfrm_QMPatient_ModiBjz", "btn_Cancel", kExecNotHandled, "VAA01=7"},
    };
    for (const Case& c : cases) {
        ui::Form* shown = nullptr;
        // The callback runs once, while the named window is showing modally. That is why the
        // dialog counts as the one open window inside it and its caption is that of the
        // registration.
        ui.OnModalOnce(c.class_name, [&](ui::Form& form) {
            shown = &form;
            EXPECT_EQ(package.OpenForms().size(), 1u) << c.class_name;
            EXPECT_EQ(form.Caption(), package.FindRegistration(c.command)->Caption);
            ui.Click(ui.Find<ui::Button>(form, c.button));
        });
        Outcome out = Execute(c.command, 0, "VAA01=7");
        EXPECT_EQ(out.result, c.result) << c.class_name << " " << c.button;
        EXPECT_EQ(out.text, c.text) << c.class_name << " " << c.button;
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(Exists(shown)) << c.class_name;
        EXPECT_TRUE(package.OpenForms().empty()) << c.class_name;
    }

    // Show mode 1 makes a child window modal too; it goes once it closes.
    ui.OnModalOnce("TFrmQMPatient_BAQ1", [](ui::Form& form) { form.Close(); });
    // With show mode 1 the child window is shown modally. Closing it answers kExecNotHandled and
    // frees it.
    EXPECT_EQ(Execute(302, 1).result, kExecNotHandled);
    EXPECT_TRUE(ModuleWindows().empty());
}

TEST_F(CasePackageTest, FailuresAnswerThreeWithTheirMessageAndLeaveNoWindow) {
    TCasePackage& package = Create();
    struct Case {
        int32_t command;
        const char* message;
    } cases[] = {
        {303, "命令(303)不存在或没有注册窗口"},
        {306, "病人不存在"},  // the window refused its parameter
        // A silent abort still fails the command, with its own text, not the previous one.
        {307, "Operation aborted"},
    };
    for (const Case& c : cases) {
        // Each failure answers kExecFailed, sets the last error, and leaves neither a listed nor
        // an existing module window.
        EXPECT_EQ(Execute(c.command).result, kExecFailed) << c.command;
        EXPECT_EQ(LastError(), c.message) << c.command;
        EXPECT_TRUE(package.OpenForms().empty()) << c.command;
        EXPECT_TRUE(ModuleWindows().empty()) << c.command;
    }
}

TEST_F(CasePackageTest, CloseQueryRefusesWhileADialogIsShowingWithoutTellingTheSharedObjects) {
    Create();
    // Creating the package reports kStageCreate and nothing else.
    EXPECT_EQ(g_stages, std::vector<int>{kStageCreate});
    g_stages.clear();
    ui.OnModalOnce("Tfrm_QMPatient_ModiBjz", [&](ui::Form& form) {
        // Asked while the dialog is modal, the close query fails without calling any lifecycle
        // handler.
        Outcome refused = Execute(kCmdCanClose);
        EXPECT_EQ(refused.result, kExecFailed);
        EXPECT_TRUE(g_stages.empty());
        ui.Click(ui.Find<ui::Button>(form, "btn_Cancel"));
    });
    EXPECT_EQ(Execute(30502).result, kExecNotHandled);
    EXPECT_EQ(Execute(kCmdCanClose).result, kExecDone);
    // Once the dialog is gone, the same query succeeds and reports kStageCloseAll once.
    EXPECT_EQ(g_stages, std::vector<int>{kStageCloseAll});
}

TEST_F(CasePackageTest, AnUninitialisedPackageOnlyAnswersServiceRequests) {
    // The host's version 1.5 is below what the package accepts, so it stays uninitialised, with
    // the version message as its last error and no registrations.
    host.ctx->Version = 1.5;
    TCasePackage& package = Create();
    bool initialized = true;
    extension->GetInitialized(initialized);
    EXPECT_FALSE(initialized);
    EXPECT_EQ(LastError(),
              "验证 Quillmere 应用程序版本过低，请升级 Quillmere.exe 到 8.0.1.33 及以上版本。");
    EXPECT_TRUE(package.Registrations().empty());

    Outcome menu = Execute(kCmdMenuXML, 0, "in");
    // An uninitialised package answers the menu request with kExecNothing and empty text, even
    // when text was passed in. The module kind is still answered.
    EXPECT_EQ(menu.result, kExecNothing);
    EXPECT_EQ(menu.text, "");
    EXPECT_EQ(Execute(kCmdModuleKind).text, "0");
    // With nothing registered, every command fails as unregistered.
    EXPECT_EQ(Execute(300).result, kExecFailed);
    EXPECT_EQ(LastError(), "命令(300)不存在或没有注册窗口");
}

TEST_F(CasePackageTest, TheDataLayersMessagesShowInTheModulesMessageBox) {
    Create();
    ui.ExpectMessage("内容为空，查找失败。");
    // DataMsgBox goes to the module's box. The platform records the caption, the host log gains
    // one entry, and the host's own dialog list stays empty.
    EXPECT_EQ(DataMsgBox("内容为空，查找失败。", "提示", kMbIconError), ui::mr::Ok);
    ASSERT_FALSE(ui.Platform().Messages().empty());
    EXPECT_EQ(ui.Platform().Messages().back().caption, "提示");
    // The module's box logs what it showed; the host's box was not asked.
    EXPECT_EQ(host.LogWith("对话框").size(), 1u);
    EXPECT_TRUE(host.dialogs->messages.empty());
}

TEST_F(CasePackageTest, TerminatingTheModuleEndsTheModalLoopsOfTheSharedWindowApplication) {
    Create();
    // A host window shown modally (a lookup window, say) while the module is terminated ends
    // with Cancel instead of being left open.
    std::unique_ptr<ui::Form> host_window(&ui::Form::MakePlain<ui::Form>(&ui::App()));
    host_window->SetName("HostLookup");
    // Marking the module terminated while the host window is modal ends its loop, and ShowModal
    // returns Cancel.
    ui.OnModalOnce("HostLookup", [](ui::Form&) { QmApplication().SetTerminated(true); });
    EXPECT_EQ(host_window->ShowModal(), ui::mr::Cancel);
}

TEST_F(CasePackageTest, SettingsRefreshGivesOpenWindowsAndEditorsTheHostSettings) {
    Create();
    Execute(300);
    TQmForm& window = *CasePackage()->OpenForms()[0];
    auto& edit = ui.Find<ui::TextEdit>(window, "edt_Name");

    host.ctx->Config.ImeName = "五笔型输入法";
    // Parameter 9 passes the host's IME name on to the editors of open windows.
    EXPECT_EQ(Execute(kCmdApplySettings, 9).result, kExecDone);
    EXPECT_EQ(edit.Properties().ImeName(), "五笔型输入法");

    host.ctx->Font = IQMFontInfo{"黑体", true, 12, kFontBold};
    host.ctx->Config.StyleIndex = 3;
    // Parameter 0 applies the host's font to open windows and to the data module's edit font.
    // Style index 3 gives the UltraFlat look.
    EXPECT_EQ(Execute(kCmdApplySettings, 0).result, kExecDone);
    EXPECT_EQ(window.GetFont().name, "黑体");
    EXPECT_EQ(CoreDM().EditFont(), (ui::Font{.name = "黑体", .size = 12, .bold = true}));
    EXPECT_EQ(ui::LookAndFeel::Root().Kind(), ui::LookAndFeelKind::UltraFlat);

    // The reconnect step ignores a database that cannot be opened.
    EXPECT_EQ(Execute(kCmdApplySettings, 10).result, kExecDone);
}

// Two windows are opened. The notices and stages recorded so far are cleared, so only what the
// release does remains.
TEST_F(CasePackageTest, ReleaseFreesTheOpenWindowsTellsTheHostAndLogsTheShutdown) {
    TCasePackage& package = Create();
    Execute(300);
    Execute(302);
    std::vector<int64_t> handles;
    for (TQmForm* f : package.OpenForms()) handles.push_back(f->Handle());
    host.ctx->FormNotices.clear();
    g_stages.clear();

    // Releasing the last reference frees the package, so CasePackage() is null afterwards.
    extension.Reset();
    EXPECT_EQ(CasePackage(), nullptr);
    EXPECT_TRUE(ModuleWindows().empty());
    std::vector<int64_t> closed;
    for (const IQMFormInfo& notice : host.ctx->FormNotices)
        if (notice.Action == kFormClosed) closed.push_back(static_cast<int64_t>(notice.Window));
    EXPECT_EQ(closed, (std::vector<int64_t>{handles[1], handles[0]}));  // last opened first
    EXPECT_EQ(host.LogWith("Terminated"),
              (std::vector<std::string>{"2|Qm.Patient|Dll 接口|准备终止DLL接口",
                                        "2|Qm.Patient|QmApplication|Terminated 终止应用程序接口"}));
    EXPECT_EQ(host.LogWith("释放接口"),
              std::vector<std::string>{"0|Qm.Patient|RozaDize核心接口|未释放的窗口："});
    // The release reports kStageFree once and then empties the handler list. The grid translation
    // is gone, and both the module and the window application are marked terminated.
    EXPECT_EQ(g_stages, std::vector<int>{kStageFree});
    EXPECT_TRUE(QmApplication().LifecycleHandlers().empty());
    EXPECT_EQ(GridTranslation(), nullptr);
    EXPECT_TRUE(QmApplication().Terminated());
    EXPECT_TRUE(ui::App().Terminated()) << "the window application's modal loops end too";
}

}  // namespace
}  // namespace qm
