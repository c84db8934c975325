/*
 * Implements the module's gateway to the host. Each host or library call is checked by
 * CheckHostCall, which turns a failed status into qm::Error carrying the called object's own last
 * error when it offers one. Most library-backed queries answer empty or zero while no library is
 * attached, and RequireLibrary and RequireHost raise the core-load message for calls that cannot
 * go on without one. Initialize attaches the library and runs the registered lifecycle handlers
 * with kStageCreate; Finalize and ResetToLoadState run them with kStageFree and drop the library.
 * The one instance is the function-local static returned by QmApplication.
 */
#include "frame/TQmApplication.h"

#include <dlfcn.h>

#include <climits>

#include "frame/module_version.h"
#include "platform/text/error.h"
#include "platform/text/format.h"
#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"

namespace qm {

namespace {

// Raised by RequireLibrary and RequireHost when the library or the host is missing.
const char* const kNoCore = "加载核心接口失败。";

// Non-numeric and out-of-range text both give 0. For example, "12" gives 12, while "x" and
// "3000000000" give 0.
int32_t IntegerOrZero(std::string_view text) {
    int64_t v = 0;
    if (!TryParseInteger(text, v) || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int32_t>(v);
}

}  // namespace

// Asks source for IQMInterface; an object without it, or one whose GetLastError fails, yields
// empty text.
std::string LastErrorOf(IInterface* source) {
    ComPtr<IQMInterface> intf = ComPtr<IInterface>(source).As<IQMInterface>();
    std::string text;
    if (intf && Succeeded(intf->GetLastError(text))) return text;
    return {};
}

// When the object offers no text, CheckStatus raises the generic error of the status code;
// otherwise the object's text becomes the Error message.
void CheckHostCall(Status status, IInterface* source) {
    if (Succeeded(status)) return;
    std::string text = source ? LastErrorOf(source) : std::string();
    if (text.empty()) CheckStatus(status);
    throw Error(text);
}

TQmApplication::TQmApplication() {
    // dladdr on the address of QmApplication finds the shared object that holds this code, giving
    // its path and load base; when it fails, both keep their defaults.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&QmApplication), &info) != 0) {
        if (info.dli_fname) module_file_name_ = info.dli_fname;
        module_handle_ = reinterpret_cast<Handle>(info.dli_fbase);
    }
    LoadModuleVersion();
}

TQmApplication::~TQmApplication() {
    // Errors raised while freeing the handlers are swallowed, since a destructor must not throw.
    try {
        Finalize();
    } catch (...) {
    }
    // The installed handler captures this, so it is cleared before the instance is gone.
    if (handler_installed_ && ui::Application::Exists()) ui::App().OnException = nullptr;
    host_.Reset();
}

// --- Lifecycle and host attachment ---

void TQmApplication::SetHostApplication(ComPtr<IQmApplication> app) { host_ = std::move(app); }

void TQmApplication::Initialize() {
    if (ui::Application::Exists()) {
        // The lambda captures this; handler_installed_ lets the destructor and ResetToLoadState
        // remove it later.
        ui::App().OnException = [this](const std::exception& e) { HandleException(e); };
        handler_installed_ = true;
    }
    if (HasHost() && !HasLibrary()) {
        ComPtr<IInterface> base;
        std::string error;
        // Takes library 0 of the host and ignores its error text. A failed call, or a library
        // without IQMLibrary2, leaves the module with no library, so library-backed calls fall
        // back to empty results.
        if (Succeeded(host_->GetLibrary(0, base, error)) && base)
            SetLibrary(base.As<IQMLibrary2>());
    }
    // Handler exceptions propagate directly, so a failing handler stops the handlers after it.
    CallHandlers(kStageCreate, false);
}

void TQmApplication::SetLibrary(ComPtr<IQMLibrary2> library) {
    library_ = std::move(library);
    // library3_ is derived again on every assignment, so it is null whenever library_ is null or
    // does not offer IQMLibrary3.
    library3_ = library_.As<IQMLibrary3>();
}

void TQmApplication::RegisterLifecycleHandler(LifecycleHandler handler) {
    // Registering the same function pointer twice keeps its first position and calls it only once
    // per stage.
    for (LifecycleHandler h : handlers_)
        if (h == handler) return;
    handlers_.push_back(handler);
}

void TQmApplication::NotifyCloseAll() { CallHandlers(kStageCloseAll, false); }

void TQmApplication::Finalize() {
    std::exception_ptr first;
    try {
        // Errors are collected so every handler gets its free stage. The library is dropped and
        // the list is emptied before the first error is raised again.
        CallHandlers(kStageFree, true);
    } catch (...) {
        first = std::current_exception();
    }
    SetLibrary(nullptr);
    handlers_.clear();
    if (first) std::rethrow_exception(first);
}

void TQmApplication::ResetToLoadState() {
    try {
        Finalize();
    } catch (...) {
    }
    if (handler_installed_ && ui::Application::Exists()) ui::App().OnException = nullptr;
    handler_installed_ = false;
    handlers_.clear();
    host_.Reset();
    SetLibrary(nullptr);
    // Restores the defaults of a new instance; module_file_name_, module_handle_ and
    // format_settings_ are kept.
    module_name_ = "Quillmere";
    terminated_ = false;
    library_app_ = {};
    // Clearing the cache makes the next RateMode ask the library again.
    rate_mode_.reset();
}

// With collect_errors false, the first exception leaves the loop and skips the remaining handlers.
// With it true, every handler runs and only the first exception is kept.
void TQmApplication::CallHandlers(int stage, bool collect_errors) {
    // A handler may register further handlers; they join the next stage, not this one.
    std::vector<LifecycleHandler> handlers = handlers_;
    std::exception_ptr first;
    for (LifecycleHandler h : handlers) {
        if (!collect_errors) {
            h(stage);
            continue;
        }
        try {
            h(stage);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

void TQmApplication::SetTerminated(bool terminated) {
    // Setting the current value again does nothing, so the log entry appears once per change, in
    // either direction.
    if (terminated == terminated_) return;
    terminated_ = terminated;
    // Module and host share one window application: its flag is what ends every modal loop,
    // the module's local ones and those of host windows the module opened.
    if (terminated && ui::Application::Exists()) ui::App().Terminate();
    WriteLog(2, "QmApplication", "Terminated", "Terminated 终止应用程序接口");
}

IQMLibrary2& TQmApplication::RequireLibrary() {
    if (!library_) throw Error(kNoCore);
    return *library_;
}

IQmApplication& TQmApplication::RequireHost() {
    if (!host_) throw Error(kNoCore);
    return *host_;
}

// --- Scripts and parameters ---

std::string TQmApplication::GetScript(int32_t script_no) {
    if (!library_) return {};
    std::string text;
    CheckHostCall(library_->GetScript(script_no, text), library_.Get());
    return text;
}

std::string TQmApplication::FormatScript(int32_t script_no, const std::vector<Variant>& args) {
    // Without a library the script is empty and Format runs on empty text.
    std::string script = GetScript(script_no);
    try {
        return Format(script, args);
    } catch (const FormatError&) {
        // The level-5 entry keeps the unformatted script so it can be compared with the arguments;
        // the same FormatError is then rethrown.
        WriteLog(5, GetProductName(), "提取脚本", script);
        throw;
    }
}

void TQmApplication::ReadParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                                   int32_t scope, std::string& value) {
    if (!library_) return;
    std::string stored;
    bool found = false;
    CheckHostCall(library_->ReadParameter(product_no, program_no, param_no, scope, stored, found),
                  library_.Get());
    // A parameter that is not found clears value instead of leaving the caller's text.
    value = found ? stored : std::string();
}

void TQmApplication::SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                                   int32_t scope, const std::string& value, const std::string& name,
                                   const std::string& description) {
    if (!library_) throw Error("配置信息操作失败.");
    bool saved = false;
    // This call is not checked by CheckHostCall. A failed status and saved == false both raise the
    // same save message, with the library's last error appended.
    Status s = library_->SaveParameter(product_no, program_no, param_no, scope, value, name,
                                       description, saved);
    if (Failed(s) || !saved) throw Error("保存配置信息失败." + LastErrorOf(library_.Get()));
}

int32_t TQmApplication::GetConfigValue(const std::string& key, std::string& value) {
    if (!library_) return 0;
    bool found = false;
    std::string text;
    CheckHostCall(library_->GetConfigValue(key, found, text), library_.Get());
    // When the key is not found, value keeps the caller's text.
    if (!found) return 0;
    value = text;
    return 1;
}

bool TQmApplication::GetProgramInfo(int32_t command_no, int32_t& program_no, int32_t& icon_no) {
    std::string value;
    // For example, module name "Quillmere" and command 5 give the key ".Programs Quillmere;5". A
    // value of "12;3" sets program 12 and icon 3, and "12;x" sets 12 and 0.
    if (GetConfigValue(".Programs " + module_name_ + ";" + std::to_string(command_no), value) != 1)
        return false;
    size_t sep = value.find(';');
    if (sep != std::string::npos) {
        program_no = IntegerOrZero(std::string_view(value).substr(0, sep));
        icon_no = IntegerOrZero(std::string_view(value).substr(sep + 1));
    }
    return true;
}

int32_t TQmApplication::GetReportID(const std::string& report_code) {
    // The report code is quoted before it is substituted into script 86.
    std::string sql = FormatScript(86, {Variant(QuotedStr(report_code))});
    ComPtr<IQMDataSet> query = NewHostQuery();
    CheckHostCall(query->SetSQL(sql), query.Get());
    CheckHostCall(query->Open(), query.Get());
    bool eof = true;
    CheckHostCall(query->GetEof(eof), query.Get());
    // Only the first row is read; an empty result gives 0.
    if (eof) return 0;
    ComPtr<IQMField> field;
    CheckHostCall(query->FieldByName("ID", field), query.Get());
    if (!field) throw Error("字段名称 ID 不存在.");
    int32_t id = 0;
    CheckHostCall(field->GetAsInteger(id), field.Get());
    return id;
}

// --- Information records ---

IQmSystemInfo TQmApplication::GetSystemInfo() {
    IQmSystemInfo info;
    // These record calls use CheckStatus rather than CheckHostCall, so a failure raises the
    // generic text of the code, not the host's last error. RequireHost raises first when there is
    // no host.
    CheckStatus(RequireHost().GetSystemInfo(info));
    return info;
}

IQmConfigInfo TQmApplication::GetConfigInfo() {
    IQmConfigInfo info;
    CheckStatus(RequireHost().GetConfigInfo(info));
    return info;
}

IQmUserInfo TQmApplication::GetUserInfo() {
    IQmUserInfo info;
    CheckStatus(RequireHost().GetUserInfo(info));
    return info;
}

IQmPathInfo TQmApplication::GetPathInfo() {
    IQmPathInfo info;
    CheckStatus(RequireHost().GetPathInfo(info));
    return info;
}

IQMFontInfo TQmApplication::GetFontInfo() {
    IQMFontInfo info;
    CheckStatus(RequireHost().GetFontInfo(info));
    return info;
}

std::string TQmApplication::GetProductName() {
    std::string name;
    // A failed GetName gives empty text.
    if (host_ && Failed(host_->GetName(name))) name.clear();
    return name;
}

// --- Database and host objects ---

int32_t TQmApplication::GetConnectionMode() {
    if (!library_) return 0;
    int32_t mode = 0;
    CheckHostCall(library_->GetConnectionMode(mode), library_.Get());
    return mode;
}

ComPtr<IInterface> TQmApplication::GetConnection() {
    ComPtr<IInterface> connection;
    CheckHostCall(RequireLibrary().GetConnection(connection), library_.Get());
    return connection;
}

std::string TQmApplication::GetConnectionString() {
    std::string text;
    CheckHostCall(RequireLibrary().GetConnectionString(text), library_.Get());
    return text;
}

ComPtr<IQMDataSet> TQmApplication::NewHostQuery() {
    // A missing library and a null query raise the same message.
    if (!library_) throw Error("创建可回收的查询表失败.");
    ComPtr<IQMDataSet> query;
    CheckHostCall(library_->NewQuery(query), library_.Get());
    if (!query) throw Error("创建可回收的查询表失败.");
    return query;
}

ComPtr<IQMXMLDocument> TQmApplication::NewXMLDocument() {
    if (!library_) throw Error("创建XML文档管理接口失败.");
    ComPtr<IQMXMLDocument> doc;
    CheckHostCall(library_->NewXMLDocument(doc), library_.Get());
    if (!doc) throw Error("创建XML文档管理接口失败.");
    return doc;
}

int32_t TQmApplication::NewTableID(const std::string& table_code, const std::string& column_name,
                                   int32_t extra) {
    int32_t id = 0;
    CheckHostCall(RequireLibrary().NewTableID(table_code, column_name, extra, id), library_.Get());
    return id;
}

int32_t TQmApplication::NextSequenceValue(const std::string& table_code,
                                          const std::string& column_name, int32_t increment) {
    int32_t value = 0;
    CheckHostCall(RequireLibrary().NextSequenceValue(table_code, column_name, increment, value),
                  library_.Get());
    return value;
}

ComPtr<IInterface> TQmApplication::QueryObject(const std::string& object_name, int32_t flags) {
    if (!host_) return {};
    ComPtr<IQMFactory> factory;
    std::string error;
    CheckHostCall(host_->GetObjectFactory(object_name, error, factory), host_.Get());
    // A null factory raises the error text filled in by GetObjectFactory. Only the status of
    // CreateInstance is checked afterwards.
    if (!factory) throw Error(error);
    WriteLog(0, "QueryObj", "Create", "Before");
    ComPtr<IInterface> object;
    int32_t result = 0;
    CheckStatus(factory->CreateInstance(object, flags, object_name, result));
    WriteLog(0, "QueryObj", "Create", "After");
    return object;
}

ComPtr<IInterface> TQmApplication::CreateComponent(const std::string& object_name,
                                                   const std::string& component_name,
                                                   int32_t flags) {
    if (!host_) return {};
    ComPtr<IQMFactory> factory;
    std::string error;
    CheckHostCall(host_->GetObjectFactory(object_name, error, factory), host_.Get());
    // The component factory is tried only when no object factory exists and a component name is
    // given.
    if (!factory && !component_name.empty())
        CheckHostCall(host_->GetComponentFactory(component_name, error, factory), host_.Get());
    if (!factory) throw Error(error);
    ComPtr<IInterface> object;
    int32_t result = 0;
    CheckStatus(factory->CreateInstance(object, flags, object_name, result));
    return object;
}

ComPtr<IQMCheckUser> TQmApplication::GetCheckUser() {
    // Each call creates a new host object. As yields null when the object does not offer the
    // requested interface.
    return QueryObject("IQMCheckUser", 0).As<IQMCheckUser>();
}

ComPtr<IQMGridConfig> TQmApplication::GetGridConfig() {
    return QueryObject("IQMGridConfig", 0).As<IQMGridConfig>();
}

ComPtr<IQMIDCard> TQmApplication::GetIDCardReader() {
    return QueryObject("IQMIDCard", 0).As<IQMIDCard>();
}

ComPtr<IQMDataPicker> TQmApplication::GetDataPickerIntf() {
    return QueryObject("IQMDataPicker", 0).As<IQMDataPicker>();
}

ComPtr<IQMFindDialog> TQmApplication::GetFindDialog() {
    return QueryObject("IQMFindDialog", 0).As<IQMFindDialog>();
}

std::string TQmApplication::GetUserValue(const std::string& key) {
    if (!library_ || key.empty()) return {};
    std::string value;
    CheckHostCall(library_->GetUserValue(key, value), library_.Get());
    return value;
}

std::string TQmApplication::GetResourceText(const std::string& name) {
    if (!library_) return {};
    std::string text;
    bool found = false;
    CheckHostCall(library_->GetResourceText(name, text, found), library_.Get());
    return found ? text : std::string();
}

std::string TQmApplication::GetIMEAbbr(const std::string& text, int32_t mode, bool flag) {
    if (!library_) return {};
    double version = 0;
    // For example, mode 3 with library version 2.6 is sent as mode 1. When GetVersion fails, the
    // mode is sent unchanged.
    if (mode > 2 && Succeeded(library_->GetVersion(version)) && version < 2.7) mode = 1;
    std::string abbr;
    CheckHostCall(library_->GetIMEAbbr(text, mode, flag, abbr), library_.Get());
    return abbr;
}

std::string TQmApplication::FormatMoneyText(int32_t mode, Currency value) {
    if (!library_) return {};
    std::string text;
    CheckHostCall(library_->FormatMoneyText(mode, value, text), library_.Get());
    return text;
}

IQmTraceInfo TQmApplication::GetTraceInfo() {
    IQmTraceInfo info;
    // Without a library, the default-constructed record is returned.
    if (library_) CheckHostCall(library_->GetTraceInfo(info), library_.Get());
    return info;
}

std::string TQmApplication::GetHostName() {
    std::string text;
    if (library_) CheckHostCall(library_->GetHostName(text), library_.Get());
    return text;
}

std::string TQmApplication::GetHostIP() {
    std::string text;
    if (library_) CheckHostCall(library_->GetHostIP(text), library_.Get());
    return text;
}

std::string TQmApplication::GetHostMAC() {
    std::string text;
    if (library_) CheckHostCall(library_->GetHostMAC(text), library_.Get());
    return text;
}

// --- User interface services ---

int32_t TQmApplication::ShowHostMessage(const std::string& text, const std::string& caption,
                                        int32_t flags, int32_t pass_through1, int32_t pass_through2,
                                        Handle owner) {
    if (!host_) return 0;
    IQMMsgInfo info;
    // An owner of 0 is replaced by the toolkit's active form when there is one; otherwise it stays
    // 0.
    if (owner == 0 && ui::Application::Exists() && ui::App().ActiveForm())
        owner = static_cast<Handle>(ui::App().ActiveForm()->Handle());
    info.Owner = owner;
    info.PassThrough1 = pass_through1;
    info.Style = flags;
    info.PassThrough2 = pass_through2;
    info.Caption = caption;
    info.Message = text;
    int32_t button = 0;
    CheckHostCall(host_->ShowMessage(info, button), host_.Get());
    return button;
}

int32_t TQmApplication::HostMessageBox(const std::string& text, int32_t flags) {
    if (!host_) return 0;
    // The caption comes from GetSystemInfo, which raises when the host call fails.
    return ShowHostMessage(text, GetSystemInfo().AppTitle, flags);
}

bool TQmApplication::InputQuery(const std::string& caption, const std::string& prompt, bool masked,
                                std::string& value) {
    if (!host_) return false;
    CheckHostCall(host_->SetOption(kOptionMaskedInput, masked ? 1 : 0), host_.Get());
    bool accepted = false;
    Status s = host_->InputBox(caption, prompt, value, accepted);
    // The option is reset even when InputBox failed, and only then is the InputBox status checked.
    // The status of this reset call is ignored.
    host_->SetOption(kOptionMaskedInput, 0);
    CheckHostCall(s, host_.Get());
    return accepted;
}

void TQmApplication::ShowProgressHint(const std::string& text) {
    if (host_) CheckHostCall(host_->SetStatusHint(0, text, kHintShow), host_.Get());
}

void TQmApplication::HideProgressHint() {
    if (host_) CheckHostCall(host_->SetStatusHint(0, "", kHintHide), host_.Get());
}

void TQmApplication::ReportConnectionLost() {
    if (host_) CheckHostCall(host_->SetStatusHint(0, "", kHintConnectionLost), host_.Get());
}

void TQmApplication::NotifyFormState(int32_t action, Handle window, const std::string& caption,
                                     Handle icon) {
    if (!host_) return;
    // IQMFormInfo is filled in the order action, window, icon, caption.
    CheckHostCall(host_->NotifyForm(IQMFormInfo{action, window, icon, caption}), host_.Get());
}

bool TQmApplication::CheckBusinessPassword(const std::string& password, bool with_prefix,
                                           bool flag) {
    ComPtr<IQMCheckUser> check = GetCheckUser();
    if (!check) return false;
    bool ok = false;
    // For example, password "abc" with with_prefix is sent as "WorkPass@abc".
    CheckHostCall(check->CheckPassword(with_prefix ? "WorkPass@" + password : password, flag, ok),
                  check.Get());
    return ok;
}

// --- Logging and exceptions ---

void TQmApplication::WriteLog(int32_t level, const std::string& source, const std::string& action,
                              const std::string& text) {
    if (!library_) return;
    // The status of the library's WriteLog is discarded, so logging never raises a host error.
    library_->WriteLog(level, module_name_, source, action, text);
}

void TQmApplication::HandleException(const std::exception& e) {
    // Abort is the silent exception; it is neither logged nor shown.
    if (dynamic_cast<const Abort*>(&e)) return;
    try {
        const auto* error = dynamic_cast<const Error*>(&e);
        std::string message = error ? error->Message() : std::string(e.what());
        WriteLog(5, error ? error->ClassName() : "Exception", "未知异常", message);
        // A message containing this phrase is replaced by a fixed advice text before it is shown.
        if (message.find("灾难性故障") != std::string::npos)
            message =
                "系统参数设置错误，请偿试重新启动系统。如果问题仍存在，请联系管理员解决或与软件开发"
                "商联系。";
        // This is inside the try block because logging or showing the box may itself raise, and
        // this handler must not.
        HostMessageBox(message, kMbIconError);
    } catch (...) {
        // The last-resort handler has nowhere further to report to.
    }
}

void TQmApplication::HandleException(std::exception_ptr e) {
    if (!e) return;
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        HandleException(ex);
    } catch (...) {
        // An exception that is not a std::exception is reported as a qm::Error with a generic
        // text.
        HandleException(Error("未知异常"));
    }
}

// --- Cached user values ---

int32_t TQmApplication::RateMode() {
    // The cache is filled only once a library exists; until then 0 is returned and the next call
    // asks again. A non-numeric RateMode is cached as 0.
    if (!rate_mode_) {
        if (!library_) return 0;
        rate_mode_ = IntegerOrZero(GetUserValue("RateMode"));
    }
    return *rate_mode_;
}

TQmApplication& QmApplication() {
    // The function-local static is constructed on the first call. Its destructor runs during
    // static destruction and finalises the handlers then.
    static TQmApplication instance;
    return instance;
}

std::string DateText(DateTime date) { return date.DateText(); }

std::string DateTimeText(DateTime date_time) { return date_time.DateTimeText(); }

}  // namespace qm
