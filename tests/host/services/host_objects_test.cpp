/*
 * Checks the host application and library objects made from a default context, which has no
 * database and no dialogs. Tests then plug fakes into that shared context to see the same library
 * start using them at once. The library is always obtained through the application, as a module
 * would get it. The cases cover config and user values, language services, the log, database
 * calls, object factories, form notices, status hints and dialogs.
 */
#include <gtest/gtest.h>

#include "host/services/host_application.h"
#include "host/services/host_library.h"
#include "platform/text/error.h"

namespace qm::host {
namespace {

// Answers one script (86) and one parameter (100/104004/122 in scope 1). SaveParameter throws for
// parameter 0, so the test can see how the library turns a thrown Error into a result. NewTableID
// and NextSequenceValue share one counter. NewQuery and Connection give empty pointers.
class FakeDatabase : public HostDatabase {
public:
    std::optional<std::string> Script(int32_t no) override {
        if (no == 86) return "select ID from Reports where Code = %s";
        return std::nullopt;
    }
    std::optional<std::string> ReadParameter(int32_t product, int32_t program, int32_t param,
                                             int32_t scope) override {
        if (product == 100 && program == 104004 && param == 122 && scope == 1) return "1";
        return std::nullopt;
    }
    void SaveParameter(int32_t, int32_t, int32_t param, int32_t, const std::string& value,
                       const std::string&, const std::string&) override {
        if (param == 0) throw Error("参数号无效");
        saved.push_back(value);
    }
    // The first id is 1. After that, a sequence step of 5 gives 6.
    int32_t NewTableID(const std::string&, const std::string&, int32_t) override { return ++id; }
    int32_t NextSequenceValue(const std::string&, const std::string&, int32_t step) override {
        return id += step;
    }
    ComPtr<IQMDataSet> NewQuery() override { return {}; }
    ComPtr<IInterface> Connection(bool) override { return {}; }

    std::vector<std::string> saved;
    int32_t id = 0;
};

// Records each message shown and always answers kIdYes. InputBox records the masked flag. It
// refuses the prompt "cancel" without touching value; any other prompt gets "typed".
class ScriptedDialogs : public HostDialogs {
public:
    int32_t MessageBox(const IQMMsgInfo& info) override {
        shown.push_back(info);
        return kIdYes;
    }
    bool InputBox(const std::string&, const std::string& prompt, bool is_masked,
                  std::string& value) override {
        masked = is_masked;
        if (prompt == "cancel") return false;
        value = "typed";
        return true;
    }
    std::vector<IQMMsgInfo> shown;
    bool masked = false;
};

class HostObjectsTest : public testing::Test {
protected:
    void SetUp() override {
        ctx = MakeDefaultContext("/opt/qm");
        app = MakeHostApplication(ctx);
        ComPtr<IInterface> base;
        std::string error;
        // The library comes from the application's GetLibrary, as a module would get it, and must
        // support IQMLibrary3.
        ASSERT_EQ(app->GetLibrary(0, base, error), kOk);
        lib = base.As<IQMLibrary3>();
        ASSERT_TRUE(lib);
    }
    std::string LastError(IQMInterface* obj) {
        std::string text;
        obj->GetLastError(text);
        return text;
    }

    std::shared_ptr<HostContext> ctx;
    ComPtr<IQmApplication> app;
    ComPtr<IQMLibrary3> lib;
};

TEST_F(HostObjectsTest, ApplicationAnswersItsRecordsAndOneLibrary) {
    double version = 0;
    app->GetVersion(version);
    EXPECT_GT(version, 1.59);
    std::string name;
    app->GetName(name);
    EXPECT_EQ(name, "Quillmere");

    IQmUserInfo user;
    ASSERT_EQ(app->GetUserInfo(user), kOk);
    EXPECT_EQ(user.UserName, "管理员");
    IQmPathInfo paths;
    app->GetPathInfo(paths);
    EXPECT_EQ(paths.WorkFolder, "/opt/qm/Work");

    ComPtr<IInterface> second;
    std::string error;
    app->GetLibrary(0, second, error);
    // Asking again gives the same object, not a new library.
    EXPECT_EQ(second.Get(), lib.As<IInterface>().Get());
    // The one object also answers the older IQMLibrary2 and the IQMExtention interface.
    EXPECT_TRUE(lib.As<IQMLibrary2>());
    EXPECT_TRUE(lib.As<IQMExtention>());
    lib->GetName(name);
    EXPECT_EQ(name, "Qm.Library");
}

TEST_F(HostObjectsTest, SettingsAndUserValuesByKey) {
    struct Case {
        const char* key;
        bool found;
        const char* value;
    } settings[] = {
        {".TimeOut", true, "30"},
        {".timeout", true, "30"},
        {".Programs Qm.Patient;300", true, "300;0"},
        {".Programs Qm.Patient;305", true, "104004;0"},
        {".Programs Qm.Patient;303", false, ""},
    };
    for (const Case& c : settings) {
        // Both outputs start as the opposite of what is expected. This proves the call writes
        // found and value even when the key is missing.
        bool found = !c.found;
        std::string value = "stale";
        // Keys ignore case (".TimeOut" and ".timeout"). A key with no setting clears the stale
        // value to "".
        ASSERT_EQ(lib->GetConfigValue(c.key, found, value), kOk);
        EXPECT_EQ(found, c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
    // The module asks "Empid" in one place and "EmpId" in another: both are the same value.
    for (const char* key : {"Empid", "EmpId"}) {
        std::string value;
        lib->GetUserValue(key, value);
        EXPECT_EQ(value, "1") << key;
    }
    std::string unknown = "stale";
    // An unknown key gives an empty string, not the stale value.
    lib->GetUserValue("NoSuchKey", unknown);
    EXPECT_EQ(unknown, "");

    std::string host, ip, mac;
    lib->GetHostName(host);
    lib->GetHostIP(ip);
    lib->GetHostMAC(mac);
    EXPECT_FALSE(host.empty());
    EXPECT_FALSE(ip.empty());
    // 17 characters is six two-digit hex groups with five separators.
    EXPECT_EQ(mac.size(), 17u) << mac;
}

TEST_F(HostObjectsTest, AbbreviationsAndMoneyTextsComeFromTheLanguageServices) {
    std::string text;
    ASSERT_EQ(lib->GetIMEAbbr("张三", kAbbrPinyin, false, text), kOk);
    EXPECT_EQ(text, "ZS");
    ASSERT_EQ(lib->GetIMEAbbr("张三", kAbbrWubi, false, text), kOk);
    EXPECT_EQ(text, "XD");
    ASSERT_EQ(lib->FormatMoneyText(kMoneyCapital, Currency::FromInt(100), text), kOk);
    EXPECT_EQ(text, "壹佰元整");
    // An unknown abbreviation mode becomes kFail with a reason, not an exception.
    EXPECT_EQ(lib->GetIMEAbbr("张三", 9, false, text), kFail);
    EXPECT_FALSE(LastError(lib.Get()).empty());
}

TEST_F(HostObjectsTest, LogEntriesCarryTheModuleNameTheModuleSends) {
    ASSERT_EQ(lib->WriteLog(0, "Qm.Patient", "TFrmQMPatient_VAA1", "创建窗体", "病人信息管理"),
              kOk);
    // The entry lands in the context's log, with the module name exactly as the module passed it.
    std::vector<LogEntry> entries = ctx->Log->Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Module, "Qm.Patient");
    EXPECT_EQ(entries[0].Source, "TFrmQMPatient_VAA1");
    EXPECT_EQ(entries[0].Action, "创建窗体");
    EXPECT_EQ(entries[0].Text, "病人信息管理");
}

TEST_F(HostObjectsTest, DatabaseServicesWithAndWithoutADatabase) {
    std::string script = "stale";
    // Without a database, GetScript still answers kOk but with empty text. SaveParameter answers
    // kOk with saved false and a reason. NewTableID fails outright.
    EXPECT_EQ(lib->GetScript(86, script), kOk);
    EXPECT_EQ(script, "");
    bool saved = true;
    EXPECT_EQ(lib->SaveParameter(100, 104004, 122, 1, "1", "n", "d", saved), kOk);
    EXPECT_FALSE(saved);
    EXPECT_EQ(LastError(lib.Get()), "数据库未连接.");
    int32_t id = 0;
    EXPECT_EQ(lib->NewTableID("BAQ1", "BAQ01", 0, id), kFail);

    auto db = std::make_shared<FakeDatabase>();
    // Setting the database on the shared context is enough: the same library uses it on the next
    // call.
    ctx->Database = db;
    lib->GetScript(86, script);
    EXPECT_EQ(script, "select ID from Reports where Code = %s");
    std::string value;
    bool found = false;
    lib->ReadParameter(100, 104004, 122, 1, value, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(value, "1");
    lib->ReadParameter(100, 104004, 999, 1, value, found);
    EXPECT_FALSE(found);

    EXPECT_EQ(lib->SaveParameter(100, 104004, 122, 1, "0", "n", "d", saved), kOk);
    EXPECT_TRUE(saved);
    // The thrown Error becomes saved false, with its message as the last error, while the call
    // itself still answers kOk. Only the first value reaches the fake's list.
    EXPECT_EQ(lib->SaveParameter(100, 104004, 0, 1, "0", "n", "d", saved), kOk);
    EXPECT_FALSE(saved);
    EXPECT_EQ(LastError(lib.Get()), "参数号无效");
    EXPECT_EQ(db->saved, std::vector<std::string>{"0"});

    EXPECT_EQ(lib->NewTableID("BAQ1", "BAQ01", 0, id), kOk);
    EXPECT_EQ(id, 1);
    int32_t next = 0;
    lib->NextSequenceValue("VBL1", "VBL02", 5, next);
    EXPECT_EQ(next, 6);
    ComPtr<IQMDataSet> query;
    // The fake gives no query object, so NewQuery fails.
    EXPECT_EQ(lib->NewQuery(query), kFail);
}

TEST_F(HostObjectsTest, FactoriesCreateRegisteredObjectsAndNameTheMissingOnes) {
    std::vector<std::pair<int32_t, std::string>> calls;
    ctx->Objects["IQMDataPicker"] = [&](int32_t flags, const std::string& name) {
        calls.emplace_back(flags, name);
        return MakeHostLibrary(ctx).As<IInterface>();  // any object will do
    };
    ComPtr<IQMFactory> factory;
    std::string error;
    // The factory lookup ignores case: "iqmdatapicker" finds the function registered as
    // "IQMDataPicker".
    ASSERT_EQ(app->GetObjectFactory("iqmdatapicker", error, factory), kOk);
    ASSERT_TRUE(factory);
    ComPtr<IInterface> object;
    int32_t result = 0;
    // CreateInstance passes its flags and name to the registered function unchanged. A non-null
    // object gives result 1.
    ASSERT_EQ(factory->CreateInstance(object, 1, "IQMDataPicker", result), kOk);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(object);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_pair(1, std::string("IQMDataPicker")));

    // An unregistered name is not a call failure: it answers kOk with no factory and the name in
    // the error text.
    ASSERT_EQ(app->GetObjectFactory("IQMPOSClient", error, factory), kOk);
    EXPECT_FALSE(factory);
    EXPECT_EQ(error, "没有找到对象[IQMPOSClient].");
    ASSERT_EQ(app->GetComponentFactory("Qm.Print", error, factory), kOk);
    EXPECT_FALSE(factory);
    EXPECT_EQ(error, "没有找到组件[Qm.Print].");
}

TEST_F(HostObjectsTest, WindowNoticesHintsAndTheDialogsOfTheHost) {
    app->NotifyForm(IQMFormInfo{kFormOpened, 77, 0, "病人信息管理"});
    app->NotifyForm(IQMFormInfo{kFormClosed, 77, 0, ""});
    // Notices are kept in arrival order, so the close is the second entry.
    ASSERT_EQ(ctx->FormNotices.size(), 2u);
    EXPECT_EQ(ctx->FormNotices[1].Action, kFormClosed);
    app->SetStatusHint(0, "正在查询...", kHintShow);
    EXPECT_EQ(ctx->Hint.Text, "正在查询...");
    // Hiding clears the hint whatever text is passed.
    app->SetStatusHint(0, "ignored", kHintHide);
    EXPECT_EQ(ctx->Hint.Text, "");

    IQMMsgInfo msg;
    msg.Caption = "提示";
    msg.Message = "保存成功！";
    int32_t button = 0;
    // With no dialogs in the context, messages fail with a reason, not a silent button.
    EXPECT_EQ(app->ShowMessage(msg, button), kFail);
    EXPECT_EQ(LastError(app.Get()), "宿主窗口不可用.");

    auto dialogs = std::make_shared<ScriptedDialogs>();
    ctx->Dialogs = dialogs;
    ASSERT_EQ(app->ShowMessage(msg, button), kOk);
    EXPECT_EQ(button, kIdYes);
    EXPECT_EQ(dialogs->shown.at(0).Message, "保存成功！");

    std::string value = "old";
    bool accepted = false;
    // The masked-input option is handed to the dialog as is_masked on the next InputBox.
    app->SetOption(kOptionMaskedInput, 1);
    app->InputBox("备注", "请输入备注信息", value, accepted);
    EXPECT_TRUE(dialogs->masked);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(value, "typed");
    app->SetOption(kOptionMaskedInput, 0);
    value = "old";
    // A cancelled input leaves value as it was and sets accepted to false.
    app->InputBox("备注", "cancel", value, accepted);
    EXPECT_FALSE(dialogs->masked);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(value, "old");
}

}  // namespace
}  // namespace qm::host
