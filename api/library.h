#pragma once
// The host library: scripts, parameters, settings, user values, IDs, log, the database
// connection and the query and XML document objects. It is itself an extension.

#include <cstdint>
#include <string>

#include "api/dataset.h"
#include "api/extension.h"
#include "api/records.h"
#include "api/xml.h"
#include "platform/text/currency.h"

namespace qm {

// Connection modes of IQMLibrary2::GetConnectionMode.
inline constexpr int32_t kConnectionOwn = 0;     // the module opens its own connection
inline constexpr int32_t kConnectionShared = 1;  // the module shares the host's connection

// Abbreviation modes of IQMLibrary2::GetIMEAbbr.
inline constexpr int32_t kAbbrPinyin = 1;  // initials of the pinyin syllables
inline constexpr int32_t kAbbrWubi = 2;    // five-stroke codes

// Money-text mode of IQMLibrary2::FormatMoneyText: the amount in capital Chinese numerals.
inline constexpr int32_t kMoneyCapital = 2;

class IQMLibrary2 : public IQMExtention {
public:
    using Base = IQMExtention;
    static constexpr Guid kIid = Guid::FromText("{16A9CB12-DACE-48FC-A7F9-CD091F68D24A}");

    // The host's own database connection object (used in kConnectionShared mode).
    virtual Status GetConnection(ComPtr<IInterface>& connection) = 0;
    virtual Status GetConnectionMode(int32_t& mode) = 0;
    // Connection text for the module's own connection.
    virtual Status GetConnectionString(std::string& text) = 0;
    virtual Status GetTraceInfo(IQmTraceInfo& info) = 0;
    // Module holding the host's icons and other binary resources.
    virtual Status GetResourceModule(Handle& module) = 0;
    // A fresh query on the host's connection: SetSQL, Open, fields, GetEof/Next.
    virtual Status NewQuery(ComPtr<IQMDataSet>& query) = 0;
    virtual Status NewXMLDocument(ComPtr<IQMXMLDocument>& document) = 0;
    // Statement text of a numbered script; empty when the store has none.
    virtual Status GetScript(int32_t script_no, std::string& text) = 0;
    // A parameter of the parameter store; `found` false (value empty) when it is not stored.
    virtual Status ReadParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                                 int32_t scope, std::string& value, bool& found) = 0;
    // Stores a parameter; `saved` false (reason in GetLastError) when the store refused it.
    virtual Status SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no,
                                 int32_t scope, const std::string& value, const std::string& name,
                                 const std::string& description, bool& saved) = 0;
    // `found` false when there is no resource of that name.
    virtual Status GetResourceText(const std::string& name, std::string& text, bool& found) = 0;
    // A value of the current user and workstation by key ("Empid", "DeptId", "RateMode" ...);
    // empty for an unknown key.
    virtual Status GetUserValue(const std::string& key, std::string& value) = 0;
    virtual Status WriteLog(int32_t level, const std::string& module_name,
                            const std::string& source, const std::string& action,
                            const std::string& text) = 0;
    virtual Status FormatMoneyText(int32_t mode, Currency value, std::string& text) = 0;
    virtual Status GetIMEAbbr(const std::string& text, int32_t mode, bool flag,
                              std::string& abbr) = 0;
    // Next key of a table's key column.
    virtual Status NewTableID(const std::string& table_code, const std::string& column_name,
                              int32_t extra, int32_t& id) = 0;
    virtual Status NextSequenceValue(const std::string& table_code, const std::string& column_name,
                                     int32_t increment, int32_t& value) = 0;
    // A host setting by key (keys begin with "."); `found` false when it is not set.
    virtual Status GetConfigValue(const std::string& key, bool& found, std::string& value) = 0;
    virtual Status GetHostName(std::string& name) = 0;
    virtual Status GetHostIP(std::string& ip) = 0;
    virtual Status GetHostMAC(std::string& mac) = 0;
};

class IQMLibrary3 : public IQMLibrary2 {
public:
    using Base = IQMLibrary2;
    static constexpr Guid kIid = Guid::FromText("{05908F70-BED6-4586-BF72-CE88EC0605C9}");

    // A second, read-only connection object.
    virtual Status GetSlaveConnection(ComPtr<IInterface>& connection) = 0;
};

}  // namespace qm
