#pragma once
// The module's single gateway to the host. It holds the host application and the host library,
// turns their calls into plain operations that raise qm::Error with the module's messages, owns
// the lifecycle handlers that create and free the module's shared objects, writes the module's
// log through the host and is the last-resort handler of exceptions.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "api/application.h"
#include "api/devices.h"
#include "api/dialogs.h"
#include "api/library.h"
#include "platform/text/variant.h"

namespace qm {

// A procedure of a shared object, called with a lifecycle stage.
using LifecycleHandler = void (*)(int stage);
inline constexpr int kStageCreate = 0;    // at initialisation: create the shared object
inline constexpr int kStageFree = 1;      // at finalisation: free it
inline constexpr int kStageCloseAll = 2;  // the host's close query succeeded

// Date and number formats of the module, fixed whatever the workstation's regional settings.
struct QmFormatSettings {
    std::string CurrencySymbol;     // none
    std::string ThousandSeparator;  // none
    int CurrencyDecimals = 6;
    char DecimalSeparator = '.';
    char DateSeparator = '-';
    char TimeSeparator = ':';
    std::string LongDateFormat = "YYYY-MM-DD HH:NN:SS";
    std::string ShortDateFormat = "YYYY-MM-DD";
    std::string LongTimeFormat = "HH:NN:SS";
    std::string ShortTimeFormat = "HH:NN";
};

// What the library's own application object takes from the host at initialisation.
struct LibraryApplicationInfo {
    std::string Title;
    Handle Window = 0;
    Handle Icon = 0;
};

class TQmApplication {
public:
    // The state at library load: no host, module name "Quillmere", terminated false.
    TQmApplication();
    // Finalises (errors ignored), removes the exception handler and drops the host.
    ~TQmApplication();
    TQmApplication(const TQmApplication&) = delete;
    TQmApplication& operator=(const TQmApplication&) = delete;

    // --- Lifecycle and host attachment ---

    void SetHostApplication(ComPtr<IQmApplication> app);
    // Makes HandleException the application's exception handler (when the window toolkit's
    // application exists), attaches the host library when there is a host and none yet, then
    // calls every lifecycle handler with kStageCreate in registration order. A handler's
    // exception propagates.
    void Initialize();
    void SetLibrary(ComPtr<IQMLibrary2> library);
    // Appends the handler unless it is already registered.
    void RegisterLifecycleHandler(LifecycleHandler handler);
    // Calls every handler with kStageCloseAll.
    void NotifyCloseAll();
    // Calls every handler with kStageFree (all of them, even after one raised; the first
    // exception is raised afterwards), drops the library and empties the handler list.
    void Finalize();
    // Back to the state at library load, whatever happened before: finalised (errors
    // ignored, so every shared object is freed), no handlers, no host or library, the module
    // name "Quillmere", not terminated, no library application, RateMode asked anew. ModuleScope
    // (frame/module_scope.h) is its one caller.
    void ResetToLoadState();
    // Logs "Terminated 终止应用程序接口" when the value changes. Terminating also ends the
    // window application (when there is one), so every modal loop ends with Cancel.
    void SetTerminated(bool terminated);

    bool Terminated() const { return terminated_; }
    bool HasHost() const { return static_cast<bool>(host_); }
    bool HasLibrary() const { return static_cast<bool>(library_); }
    IQmApplication* HostApp() const { return host_.Get(); }
    IQMLibrary2* Library() const { return library_.Get(); }
    // The library seen as IQMLibrary3, null when the host's library does not offer it.
    IQMLibrary3* Library3() const { return library3_.Get(); }
    const std::vector<LifecycleHandler>& LifecycleHandlers() const { return handlers_; }
    // Passed with every log entry: "Quillmere" until the package names the module.
    const std::string& ModuleName() const { return module_name_; }
    void SetModuleName(std::string name) { module_name_ = std::move(name); }
    // Full path of the library file (of the program in tests) and its load address.
    const std::string& ModuleFileName() const { return module_file_name_; }
    Handle ModuleHandle() const { return module_handle_; }
    const QmFormatSettings& FormatSettings() const { return format_settings_; }
    const LibraryApplicationInfo& LibraryApplication() const { return library_app_; }
    void SetLibraryApplication(LibraryApplicationInfo info) { library_app_ = std::move(info); }

    // --- Scripts and parameters ---

    // The host library's script text; empty without a host library.
    std::string GetScript(int32_t script_no);
    // GetScript filled by Format. A format error is logged (level 5, source the host's product
    // name, action "提取脚本", the unformatted text) and raised again.
    std::string FormatScript(int32_t script_no, const std::vector<Variant>& args);
    // The stored value (empty when not stored); `value` untouched without a host library.
    void ReadParameter(int32_t product_no, int32_t program_no, int32_t param_no, int32_t scope,
                       std::string& value);
    // Raises "配置信息操作失败." without a host library and "保存配置信息失败." followed by the
    // library's last error when the store refuses.
    void SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no, int32_t scope,
                       const std::string& value, const std::string& name,
                       const std::string& description);
    // A host setting by key: 1 when found (value set), else 0 (value untouched).
    int32_t GetConfigValue(const std::string& key, std::string& value);
    // ".Programs " + ModuleName + ";" + command: "ProgramNo;IconNo" sets both (0 for a part
    // that is not a number); an answer without ";" leaves both. True when the key was found.
    bool GetProgramInfo(int32_t command_no, int32_t& program_no, int32_t& icon_no);
    // Column ID of the first row of script 86 for the quoted code, run on a host query; 0 when
    // there is no row.
    int32_t GetReportID(const std::string& report_code);

    // --- Information records (a host failure raises its generic text) ---

    IQmSystemInfo GetSystemInfo();
    IQmConfigInfo GetConfigInfo();
    IQmUserInfo GetUserInfo();
    IQmPathInfo GetPathInfo();
    IQMFontInfo GetFontInfo();
    // Empty without a host.
    std::string GetProductName();

    // --- Database and host objects ---

    // kConnectionShared: use the host's connection object. 0 without a host library.
    int32_t GetConnectionMode();
    ComPtr<IInterface> GetConnection();
    std::string GetConnectionString();
    // Raises "创建可回收的查询表失败." without a host library.
    ComPtr<IQMDataSet> NewHostQuery();
    // Raises "创建XML文档管理接口失败." without a host library.
    ComPtr<IQMXMLDocument> NewXMLDocument();
    int32_t NewTableID(const std::string& table_code, const std::string& column_name,
                       int32_t extra = 0);
    int32_t NextSequenceValue(const std::string& table_code, const std::string& column_name,
                              int32_t increment);
    // A new host object by name, created with `flags`; logs "Before" and "After" around the
    // creation (level 0, source "QueryObj", action "Create"). Raises the host's error text when
    // the host has no such object; none without a host.
    ComPtr<IInterface> QueryObject(const std::string& object_name, int32_t flags);
    // Like QueryObject without logging; falls back to the named component when the host has no
    // object of that name and a component name is given.
    ComPtr<IInterface> CreateComponent(const std::string& object_name,
                                       const std::string& component_name, int32_t flags);
    ComPtr<IQMCheckUser> GetCheckUser();
    ComPtr<IQMGridConfig> GetGridConfig();
    ComPtr<IQMIDCard> GetIDCardReader();
    ComPtr<IQMDataPicker> GetDataPickerIntf();
    ComPtr<IQMFindDialog> GetFindDialog();
    // Empty without a host library or for an empty key.
    std::string GetUserValue(const std::string& key);
    // Empty without a host library or when there is no such resource.
    std::string GetResourceText(const std::string& name);
    // Sends mode 1 instead of a mode above 2 to a library older than 2.7. Empty without one.
    std::string GetIMEAbbr(const std::string& text, int32_t mode, bool flag = false);
    std::string FormatMoneyText(int32_t mode, Currency value);
    IQmTraceInfo GetTraceInfo();
    // The workstation as the host library reports it; empty without one.
    std::string GetHostName();
    std::string GetHostIP();
    std::string GetHostMAC();

    // --- User interface services ---

    // Shows the host's message box; answers the button (0 without a host). An owner of 0 is
    // replaced by the active window of the application.
    int32_t ShowHostMessage(const std::string& text, const std::string& caption, int32_t flags,
                            int32_t pass_through1 = 0, int32_t pass_through2 = 0, Handle owner = 0);
    // ShowHostMessage with the host application's title as caption.
    int32_t HostMessageBox(const std::string& text, int32_t flags);
    // The host's input box; the masking option is set for the call and reset to 0 afterwards,
    // also on failure. False without a host or when the user cancelled.
    bool InputQuery(const std::string& caption, const std::string& prompt, bool masked,
                    std::string& value);
    void ShowProgressHint(const std::string& text);
    void HideProgressHint();
    void ReportConnectionLost();
    void NotifyFormState(int32_t action, Handle window, const std::string& caption = {},
                         Handle icon = 0);
    // Asks the host's check-user object; "WorkPass@" + password when with_prefix.
    bool CheckBusinessPassword(const std::string& password, bool with_prefix, bool flag);

    // --- Logging and exceptions ---

    // The host log receives (level, ModuleName, source, action, text); nothing without a host
    // library, and a failing log never raises.
    void WriteLog(int32_t level, const std::string& source, const std::string& action,
                  const std::string& text);
    // The last-resort handler: logs (5, class name, "未知异常", message) and shows the message
    // in the host's message box with the error icon. The silent abort is ignored. Never raises.
    void HandleException(const std::exception& e);
    void HandleException(std::exception_ptr e);

    // --- Cached user values ---

    // The host's "RateMode" as an integer, asked once for the life of the library (0 and not
    // cached while there is no host library).
    int32_t RateMode();

private:
    IQMLibrary2& RequireLibrary();
    IQmApplication& RequireHost();
    void CallHandlers(int stage, bool collect_errors);

    ComPtr<IQmApplication> host_;
    ComPtr<IQMLibrary2> library_;
    ComPtr<IQMLibrary3> library3_;
    std::vector<LifecycleHandler> handlers_;
    std::string module_name_ = "Quillmere";
    std::string module_file_name_;
    Handle module_handle_ = 0;
    bool terminated_ = false;
    QmFormatSettings format_settings_;
    LibraryApplicationInfo library_app_;
    bool handler_installed_ = false;
    std::optional<int32_t> rate_mode_;
};

// The module's one instance, from library load to unload.
TQmApplication& QmApplication();

// "YYYY-MM-DD" and "YYYY-MM-DD HH:NN:SS".
std::string DateText(DateTime date);
std::string DateTimeText(DateTime date_time);

// Raises the failure of a host call: the object's own last error when it offers one, else the
// generic text of the code.
void CheckHostCall(Status status, IInterface* source);
// The last error text an object of the host offers; empty when it offers none.
std::string LastErrorOf(IInterface* source);

}  // namespace qm
