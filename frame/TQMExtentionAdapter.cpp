/*
 * Implements the host-facing extension object. Construct checks the host and initialises the
 * application wrapper. Each IQMExtention entry point runs its work inside Guarded with last_error_
 * as the error target, except GetLastError, which has none. Execute presets the result, then the
 * virtual Execute forwards to Dispatch: positive numbers go to ExecuteCommand, 0 and the known
 * negative codes to their own handlers. Close and terminate requests set flags that the accessors
 * expose. On final release an initialised adapter runs Finalize.
 */
#include "frame/TQMExtentionAdapter.h"

#include "api/guard.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm {

TQMExtentionAdapter::TQMExtentionAdapter(TQmApplication& app) : app_(app) {}

void TQMExtentionAdapter::Construct(const std::string& name, int32_t module_kind,
                                    const std::string& required_product) {
    // Every flag is reset first, so any failure below leaves the adapter uninitialised.
    initialized_ = close_allowed_ = terminating_ = false;
    version_ = 1.0;
    name_ = name;
    module_kind_ = module_kind;
    try {
        if (!app_.HasHost()) throw Error("设置主应用程序接口失败.");
        // An empty required product skips the product check.
        if (!required_product.empty() && !SameText(required_product, app_.GetProductName()))
            throw Error("该文件不是当前应用程序的子系统.");
        // The library named "Qm.Library" skips the version check; a host reporting 1.58, for
        // example, is refused here.
        if (NeedsVersionCheck() && !SameText(name_, "Qm.Library")) {
            double host_version = 0;
            CheckHostCall(app_.HostApp()->GetVersion(host_version), app_.HostApp());
            if (host_version < 1.59)
                throw Error("验证 " + app_.GetProductName() +
                            " 应用程序版本过低，请升级 Quillmere.exe 到 8.0.1.33 及以上版本。");
        }
        app_.Initialize();
        window_mode_ = app_.GetConfigInfo().WindowMode;
        Initialize();
        // Set only after Initialize returns, so a throw anywhere in Construct leaves the host an
        // uninitialised adapter.
        initialized_ = true;
    } catch (const std::exception& e) {
        last_error_ = e.what();
    } catch (...) {
        // Whatever was raised, the host gets an uninitialised extension with a reason.
        last_error_ = "未知异常";
    }
}

// --- IQMExtention ---

Status TQMExtentionAdapter::GetVersion(double& version) {
    version = version_;
    return kOk;
}

Status TQMExtentionAdapter::GetName(std::string& name) {
    return Guarded(&last_error_, [&] { name = name_; });
}

Status TQMExtentionAdapter::GetLastError(std::string& text) {
    // Unlike the other guarded entries, this one gives Guarded no error target.
    return Guarded(nullptr, [&] { text = last_error_; });
}

Status TQMExtentionAdapter::GetModuleHandle(Handle& handle) {
    handle = app_.ModuleHandle();
    return kOk;
}

Status TQMExtentionAdapter::GetInitialized(bool& initialized) {
    initialized = initialized_;
    return kOk;
}

Status TQMExtentionAdapter::Execute(int32_t command, int32_t param, std::string& text,
                                    int32_t& result) {
    // Preset so that a handler that never sets it reports kExecNotHandled. A failure other than
    // kAborted then turns it into kExecFailed, while an abort keeps whatever the handler left.
    result = kExecNotHandled;
    Status s = Guarded(&last_error_, [&] { Execute(result, command, param, text); });
    if (Failed(s) && s != kAborted) result = kExecFailed;
    return s;
}

Status TQMExtentionAdapter::Notify(int32_t code, int32_t param, const std::string& text,
                                   int32_t& result) {
    result = 0;
    return Guarded(&last_error_, [&] { Notify(result, code, param, text); });
}

void TQMExtentionAdapter::Dispatch(int32_t& result, int32_t command, int32_t param,
                                   std::string& text) {
    if (!app_.HasHost()) {
        result = kExecFailed;
        last_error_ = "加载核心接口失败。";
        return;
    }
    // Every positive number goes to ExecuteCommand; the switch only sees 0 and negative codes.
    if (command > 0) {
        ExecuteCommand(result, command, param, text);
        return;
    }
    switch (command) {
        case 0:
            ExecuteDefault(result, param, text);
            break;
        case kCmdMenuXML:
            GetMenuXML(result, text);
            break;
        case kCmdApplySettings:
            ApplySettings(result, param);
            break;
        case kCmdOpenFormsXML:
            GetOpenFormsXML(result, text);
            break;
        case kCmdQueryStatus:
            QueryStatus(result);
            break;
        case kCmdCanClose:
            CanClose(result);
            // Only a kExecDone from CanClose allows closing, and only then are all windows told.
            close_allowed_ = result == kExecDone;
            if (close_allowed_) app_.NotifyCloseAll();
            break;
        case kCmdTerminate:
            // Preset before Terminate so that an override may change it; terminating_ is set even
            // if it throws.
            result = kExecDone;
            terminating_ = true;
            Terminate(result);
            break;
        case kCmdSetParam:
            service_param_ = param;
            break;
        case kCmdModuleKind:
            result = kExecDone;
            text = std::to_string(module_kind_);
            break;
        case kCmdNeedsVersionCheck:
            result = NeedsVersionCheck() ? 1 : 0;
            break;
        case kCmdHostOption:
            host_option_ = param;
            break;
        default:
            break;  // -4, -6 and below -12: not handled
    }
}

// --- Operations a package overrides ---

void TQMExtentionAdapter::Initialize() {
    // Without a host the module name and title are skipped, but ApplySettings still runs and its
    // result is thrown away.
    if (app_.HasHost()) {
        app_.SetModuleName(name_);
        IQmSystemInfo system = app_.GetSystemInfo();
        app_.SetLibraryApplication({system.AppTitle, system.AppWindow, system.AppIcon});
    }
    int32_t result = 0;
    ApplySettings(result, 0);
}

void TQMExtentionAdapter::Finalize() {
    // The wrapper is marked terminated before it is finalised.
    app_.SetTerminated(true);
    app_.Finalize();
}

bool TQMExtentionAdapter::NeedsVersionCheck() { return true; }

void TQMExtentionAdapter::ApplySettings(int32_t& result, int32_t) {
    result = app_.HasHost() ? kExecDone : kExecNothing;
}

void TQMExtentionAdapter::Execute(int32_t& result, int32_t command, int32_t param,
                                  std::string& text) {
    Dispatch(result, command, param, text);
}

void TQMExtentionAdapter::Notify(int32_t& result, int32_t, int32_t, const std::string&) {
    result = 0;
}

void TQMExtentionAdapter::GetMenuXML(int32_t& result, std::string&) { result = 0; }

void TQMExtentionAdapter::GetOpenFormsXML(int32_t& result, std::string&) { result = 0; }

void TQMExtentionAdapter::ExecuteDefault(int32_t& result, int32_t, std::string&) { result = 0; }

void TQMExtentionAdapter::ExecuteCommand(int32_t& result, int32_t, int32_t, std::string&) {
    result = 0;
}

void TQMExtentionAdapter::QueryStatus(int32_t& result) { result = 0; }

void TQMExtentionAdapter::CanClose(int32_t& result) {
    result = ModalWindowShowing() ? kExecFailed : kExecDone;
}

void TQMExtentionAdapter::Terminate(int32_t&) {}

bool TQMExtentionAdapter::ModalWindowShowing() { return false; }

void TQMExtentionAdapter::OnFinalRelease() noexcept {
    // Only an adapter that finished Construct is finalised, and any exception is swallowed because
    // this runs noexcept.
    if (!initialized_) return;
    try {
        Finalize();
    } catch (...) {
        // The host is letting go; there is no one left to report to.
    }
}

}  // namespace qm
