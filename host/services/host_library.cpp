/*
 * Implements the host library that modules get from the application. It answers from the shared
 * HostContext and passes database, text and resource work to the services the context holds. Each
 * call that can fail runs through Guarded, which keeps the failure text for GetLastError. Calls
 * that need the database or the text services fail when these are absent. GetScript and
 * ReadParameter are the exceptions: without a database they report nothing found. As an extension
 * it handles no commands.
 */
#include "host/services/host_library.h"

#include "api/guard.h"
#include "api/resources.h"
#include "host/services/xml_document.h"

namespace qm::host {
namespace {

const char* const kNoDatabase = "数据库未连接.";

class HostLibrary : public RefObject<IQMLibrary3, IQMResources> {
public:
    explicit HostLibrary(std::shared_ptr<HostContext> context) : ctx_(std::move(context)) {}

    // The library as an extension.
    Status GetVersion(double& version) override { return version = ctx_->LibraryVersion, kOk; }
    Status GetName(std::string& name) override {
        return Run([&] { name = "Qm.Library"; });
    }
    Status GetLastError(std::string& text) override {
        return Run([&] { text = last_error_; });
    }
    Status GetModuleHandle(Handle& handle) override { return handle = 0, kOk; }
    Status GetInitialized(bool& initialized) override { return initialized = true, kOk; }
    // Every command is reported as not handled and every notice answers 0.
    Status Execute(int32_t, int32_t, std::string&, int32_t& result) override {
        return result = kExecNotHandled, kOk;
    }
    Status Notify(int32_t, int32_t, const std::string&, int32_t& result) override {
        return result = 0, kOk;
    }

    // Main connection; GetSlaveConnection gets the read-only one, which is this same connection
    // when no read-only text was given.
    Status GetConnection(ComPtr<IInterface>& connection) override {
        return Run([&] { connection = Db().Connection(false); });
    }
    Status GetConnectionMode(int32_t& mode) override { return mode = ctx_->ConnectionMode, kOk; }
    Status GetConnectionString(std::string& text) override {
        return Run([&] { text = ctx_->ConnectionString; });
    }
    Status GetTraceInfo(IQmTraceInfo& info) override { return info = ctx_->Trace, kOk; }
    Status GetResourceModule(Handle& module) override { return module = ctx_->ResourceModule, kOk; }
    Status FindResource(Handle module, const std::string& type, const std::string& name,
                        std::string& data, bool& found) override {
        return Run([&] {
            found = false;
            // Only the host's own resource module is served; handle 0, another handle or a missing
            // store leave found false without an error.
            if (module == 0 || module != ctx_->ResourceModule || !ctx_->BinaryResources) return;
            if (std::optional<std::string> bytes = ctx_->BinaryResources->Find(type, name)) {
                data = std::move(*bytes);
                found = true;
            }
        });
    }
    Status NewQuery(ComPtr<IQMDataSet>& query) override {
        return Run([&] {
            query = Db().NewQuery();
            // A null query is turned into a failure instead of being returned.
            if (!query) throw Error("创建查询对象失败.");
        });
    }
    Status NewXMLDocument(ComPtr<IQMXMLDocument>& document) override {
        return Run([&] { document = NewXmlDocument(); });
    }
    Status GetScript(int32_t script_no, std::string& text) override {
        return Run([&] {
            text.clear();
            // A missing script and an empty script both give an empty text.
            if (ctx_->Database) text = ctx_->Database->Script(script_no).value_or("");
        });
    }
    Status ReadParameter(int32_t product_no, int32_t program_no, int32_t param_no, int32_t scope,
                         std::string& value, bool& found) override {
        return Run([&] {
            std::optional<std::string> v;
            if (ctx_->Database)
                v = ctx_->Database->ReadParameter(product_no, program_no, param_no, scope);
            found = v.has_value();
            // found comes from the optional, so a stored empty value still reports true.
            value = v.value_or("");
        });
    }
    Status SaveParameter(int32_t product_no, int32_t program_no, int32_t param_no, int32_t scope,
                         const std::string& value, const std::string& name,
                         const std::string& description, bool& saved) override {
        saved = false;
        // A refusal is the store's answer, not a failure of the call: the reason goes to
        // GetLastError and `saved` stays false.
        Guarded(&last_error_, [&] {
            Db().SaveParameter(product_no, program_no, param_no, scope, value, name, description);
            saved = true;
        });
        // Always kOk, even without a database; the caller must check saved.
        return kOk;
    }
    Status GetResourceText(const std::string& name, std::string& text, bool& found) override {
        return Run([&] {
            auto it = ctx_->Resources.find(name);
            found = it != ctx_->Resources.end();
            text = found ? it->second : std::string();
        });
    }
    Status GetUserValue(const std::string& key, std::string& value) override {
        return Run([&] {
            auto it = ctx_->UserValues.find(key);
            // A missing key gives an empty value with no found flag, unlike GetConfigValue.
            value = it != ctx_->UserValues.end() ? it->second : std::string();
        });
    }
    Status WriteLog(int32_t level, const std::string& module_name, const std::string& source,
                    const std::string& action, const std::string& text) override {
        return Run([&] { ctx_->Log->Write(level, module_name, source, action, text); });
    }
    Status FormatMoneyText(int32_t mode, Currency value, std::string& text) override {
        return Run([&] { text = Text().MoneyText(mode, value); });
    }
    Status GetIMEAbbr(const std::string& text, int32_t mode, bool flag,
                      std::string& abbr) override {
        return Run([&] { abbr = Text().Abbreviation(text, mode, flag); });
    }
    Status NewTableID(const std::string& table_code, const std::string& column_name, int32_t extra,
                      int32_t& id) override {
        return Run([&] { id = Db().NewTableID(table_code, column_name, extra); });
    }
    Status NextSequenceValue(const std::string& table_code, const std::string& column_name,
                             int32_t increment, int32_t& value) override {
        // Errors from the database, such as an increment below 1, become a failure status with the
        // text kept in last_error_.
        return Run([&] { value = Db().NextSequenceValue(table_code, column_name, increment); });
    }
    Status GetConfigValue(const std::string& key, bool& found, std::string& value) override {
        return Run([&] {
            auto it = ctx_->Settings.find(key);
            found = it != ctx_->Settings.end();
            value = found ? it->second : std::string();
        });
    }
    Status GetHostName(std::string& name) override {
        return Run([&] { name = ctx_->Workstation.Name; });
    }
    Status GetHostIP(std::string& ip) override {
        return Run([&] { ip = ctx_->Workstation.IP; });
    }
    Status GetHostMAC(std::string& mac) override {
        return Run([&] { mac = ctx_->Workstation.MAC; });
    }
    Status GetSlaveConnection(ComPtr<IInterface>& connection) override {
        return Run([&] { connection = Db().Connection(true); });
    }

private:
    template <class Body>
    Status Run(Body&& body) {
        return Guarded(&last_error_, std::forward<Body>(body));
    }
    // Every method routed through here fails with the same no-database text when the context has
    // none.
    HostDatabase& Db() {
        if (!ctx_->Database) throw Error(kNoDatabase);
        return *ctx_->Database;
    }
    HostTextServices& Text() {
        if (!ctx_->TextServices) throw Error("宿主没有提供简码和金额大写服务.");
        return *ctx_->TextServices;
    }

    std::shared_ptr<HostContext> ctx_;
    std::string last_error_;
};

}  // namespace

ComPtr<IQMLibrary3> MakeHostLibrary(std::shared_ptr<HostContext> context) {
    return MakeRef<HostLibrary>(std::move(context));
}

}  // namespace qm::host
