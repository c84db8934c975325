#pragma once
// The generic extension object: the host protocol of IQMExtention (construction checks, the
// dispatch of command numbers, the close query, the result codes). A module's package derives
// from it and adds its window registry. The host's reference is the only one; when the host
// releases it, an initialised adapter finalises itself.

#include <cstdint>
#include <string>

#include "api/extension.h"
#include "frame/TQmApplication.h"

namespace qm {

class TQMExtentionAdapter : public RefObject<IQMExtention> {
public:
    // The wrapper the adapter drives (QmApplication() in the library).
    explicit TQMExtentionAdapter(TQmApplication& app);

    // The construction steps: checks the host (interface, product name, version 1.59), then
    // initialises the wrapper, takes the window mode and runs Initialize. Any failure is kept
    // in LastError and leaves the adapter uninitialised. Call once, right after creation.
    void Construct(const std::string& name, int32_t module_kind,
                   const std::string& required_product = {});

    // --- IQMExtention ---
    Status GetVersion(double& version) override;
    Status GetName(std::string& name) override;
    Status GetLastError(std::string& text) override;
    Status GetModuleHandle(Handle& handle) override;
    Status GetInitialized(bool& initialized) override;
    // Without a host: result kExecFailed, "加载核心接口失败。". Otherwise the command table.
    Status Execute(int32_t command, int32_t param, std::string& text, int32_t& result) override;
    Status Notify(int32_t code, int32_t param, const std::string& text, int32_t& result) override;

    // --- Operations a package overrides, in slot order ---

    // Generic part of initialisation: module name, the library's application title, window
    // and icon from the host's system record, then ApplySettings(0).
    virtual void Initialize();
    // Marks the wrapper terminated and finalises it.
    virtual void Finalize();
    virtual bool NeedsVersionCheck();  // true
    // Result 0 without a host, else 1.
    virtual void ApplySettings(int32_t& result, int32_t kind);
    virtual void Execute(int32_t& result, int32_t command, int32_t param, std::string& text);
    virtual void Notify(int32_t& result, int32_t code, int32_t param, const std::string& text);
    virtual void GetMenuXML(int32_t& result, std::string& text);
    virtual void GetOpenFormsXML(int32_t& result, std::string& text);
    virtual void ExecuteDefault(int32_t& result, int32_t param, std::string& text);
    virtual void ExecuteCommand(int32_t& result, int32_t command, int32_t param, std::string& text);
    virtual void QueryStatus(int32_t& result);
    // Result 1 when no modal window is showing, else 3.
    virtual void CanClose(int32_t& result);
    virtual void Terminate(int32_t& result);  // does nothing

    const std::string& Name() const { return name_; }
    const std::string& LastError() const { return last_error_; }
    void SetLastError(std::string text) { last_error_ = std::move(text); }
    double Version() const { return version_; }
    void SetVersion(double version) { version_ = version; }
    int32_t ModuleKind() const { return module_kind_; }
    int32_t WindowMode() const { return window_mode_; }
    bool Initialized() const { return initialized_; }
    bool CloseAllowed() const { return close_allowed_; }
    bool Terminating() const { return terminating_; }
    int32_t HostOption() const { return host_option_; }
    TQmApplication& App() const { return app_; }

protected:
    // Whether a modal window of the module is showing (none in the generic adapter).
    virtual bool ModalWindowShowing();
    void OnFinalRelease() noexcept override;

private:
    void Dispatch(int32_t& result, int32_t command, int32_t param, std::string& text);

    TQmApplication& app_;
    std::string name_;
    std::string last_error_;
    double version_ = 1.0;
    int32_t module_kind_ = 0;
    int32_t window_mode_ = 0;
    bool initialized_ = false;
    bool close_allowed_ = false;
    bool terminating_ = false;
    int32_t host_option_ = 0;
    int32_t service_param_ = 0;  // stored by command -9, not used further
};

}  // namespace qm
