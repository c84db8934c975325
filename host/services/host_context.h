#pragma once
// Everything the host application and host library objects answer from: the records, settings
// and user values of the running host, its log, and the services that stand behind it (the
// embedded database, the host windows that ask the user, abbreviations and money texts).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/application.h"
#include "api/dataset.h"
#include "api/library.h"
#include "api/records.h"
#include "host/services/host_log.h"
#include "host/services/resource_store.h"
#include "host/services/workstation.h"

namespace qm::host {

// Keys of settings, user values and object names compare without regard to ASCII case.
struct KeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using KeyedValues = std::map<std::string, std::string, KeyLess>;

// The database behind scripts, parameters, IDs and queries. Failures raise qm::Error.
class HostDatabase {
public:
    virtual ~HostDatabase() = default;
    // Statement text of a numbered script; none when the store has no such script.
    virtual std::optional<std::string> Script(int32_t script_no) = 0;
    // A stored parameter of the current user and workstation; none when not stored.
    virtual std::optional<std::string> ReadParameter(int32_t product_no, int32_t program_no,
                                                     int32_t param_no, int32_t scope) = 0;
    virtual void SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                               int32_t scope, const std::string& value, const std::string& name,
                               const std::string& description) = 0;
    virtual int32_t NewTableID(const std::string& table_code, const std::string& column_name,
                               int32_t extra) = 0;
    virtual int32_t NextSequenceValue(const std::string& table_code, const std::string& column_name,
                                      int32_t increment) = 0;
    virtual ComPtr<IQMDataSet> NewQuery() = 0;
    // The connection object shared with modules (read-only: the second connection).
    virtual ComPtr<IInterface> Connection(bool read_only) = 0;
};

// Host windows that ask the user something.
class HostDialogs {
public:
    virtual ~HostDialogs() = default;
    // Answers the button pressed (kIdOk, kIdYes ...).
    virtual int32_t MessageBox(const IQMMsgInfo& info) = 0;
    // False when the user cancelled; `value` carries the text in and out.
    virtual bool InputBox(const std::string& caption, const std::string& prompt, bool masked,
                          std::string& value) = 0;
};

// Abbreviations of names and money amounts in words. Failures raise qm::Error.
class HostTextServices {
public:
    virtual ~HostTextServices() = default;
    virtual std::string Abbreviation(const std::string& text, int32_t mode, bool flag) = 0;
    virtual std::string MoneyText(int32_t mode, Currency value) = 0;
};

struct StatusHint {
    std::string Text;
    int32_t Mode = kHintHide;
};

// Creates a host object for the factories of HostContext::Objects and ::Components; `flags`
// and the object name as the module passed them. Raising qm::Error refuses the creation.
using ObjectMaker = std::function<ComPtr<IInterface>(int32_t flags, const std::string& name)>;

struct HostContext {
    std::string ProductName = "Quillmere";
    double Version = 8.0;         // above the 1.59 a module requires
    double LibraryVersion = 3.0;  // 3.0 and above: the library offers the second connection
    IQmSystemInfo System;
    IQmConfigInfo Config;
    IQmUserInfo User;
    IQmPathInfo Paths;
    IQMFontInfo Font;
    IQmTraceInfo Trace;
    KeyedValues Settings;    // ".TimeOut", ".Programs Qm.Patient;300" ...
    KeyedValues UserValues;  // "Empid", "DeptId", "RateMode" ... of the current user
    KeyedValues Resources;   // text resources by name
    WorkstationInfo Workstation;
    int32_t ConnectionMode = kConnectionOwn;
    std::string ConnectionString;
    Handle ResourceModule = 0;                       // names BinaryResources while both are set
    std::shared_ptr<ResourceStore> BinaryResources;  // icons, bitmaps and cursors
    std::map<int32_t, int32_t> Options;              // host options set by modules
    std::vector<IQMFormInfo> FormNotices;            // window notices in the order received
    StatusHint Hint;
    std::shared_ptr<HostLog> Log = std::make_shared<HostLog>();
    std::shared_ptr<HostDatabase> Database;
    std::shared_ptr<HostDialogs> Dialogs;
    std::shared_ptr<HostTextServices> TextServices;
    std::map<std::string, ObjectMaker, KeyLess> Objects;     // "IQMDataPicker" ...
    std::map<std::string, ObjectMaker, KeyLess> Components;  // "Qm.Print" ...
};

// A context with the reference host's own settings: a 30 s command time-out, the program and
// icon numbers of the patient module's commands, a logged-in demo user with its employee and
// department values, the folders under `host_folder`, the detected workstation and the
// language services.
std::shared_ptr<HostContext> MakeDefaultContext(const std::string& host_folder);

}  // namespace qm::host
