/*
 * Runs a host session around one module. The constructor prepares the data folder, log, database,
 * optional user, services, lookup windows and application object in that order. LoadModule creates
 * and checks the module's extension, Execute passes commands to it, and Shutdown asks whether it
 * may close before terminating and releasing it. Helpers give the default folders, turn the
 * module's menu XML into entries and run bounded read-only statements on the database file.
 */
#include "host/services/host_session.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <pugixml.hpp>

#include "host/db/database.h"
#include "host/devices/card_file.h"
#include "host/services/embedded_database.h"
#include "host/services/host_application.h"
#include "host/services/host_services.h"
#include "host/services/host_users.h"
#include "host/services/service_db.h"
#include "host/services/service_settings.h"
#include "host/windows/lookup_window.h"
#include "platform/db/connection.h"
#include "platform/text/error.h"
#include "platform/text/strings.h"

namespace qm::host {

namespace fs = std::filesystem;

// Uses XDG_DATA_HOME/qmhost when that is set and non-empty, otherwise HOME/.local/share/qmhost,
// with the current folder standing in for an unset HOME.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "qmhost").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : ".") / ".local" / "share" / "qmhost").string();
}

std::string ProgramDir() {
    std::error_code ec;
    // Resolves the running executable through the Linux proc link; on failure the current
    // directory is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

std::vector<MenuEntry> ParseMenu(const std::string& form_list_xml) {
    std::vector<MenuEntry> entries;
    pugi::xml_document doc;
    // Expects FormList/Item elements with ID, FormClass and Caption attributes; empty or malformed
    // XML gives no entries, and an item whose ID is not an integer is skipped.
    if (form_list_xml.empty() || !doc.load_string(form_list_xml.c_str())) return entries;
    for (pugi::xml_node item : doc.child("FormList").children("Item")) {
        int64_t id = 0;
        if (!TryParseInteger(item.attribute("ID").value(), id)) continue;
        entries.push_back(MenuEntry{static_cast<int32_t>(id), item.attribute("FormClass").value(),
                                    item.attribute("Caption").value()});
    }
    return entries;
}

namespace {

fs::path MadeDataFolder(const std::string& data_dir) {
    const fs::path data = fs::absolute(data_dir);
    std::error_code ec;
    // The empty name creates the data folder itself; the first failure stops with an error naming
    // the folder.
    for (const char* sub : {"", "Log", "Work", "Config"}) {
        fs::create_directories(data / sub, ec);
        if (ec) throw Error("无法创建数据目录 " + (data / sub).string() + ": " + ec.message());
    }
    return data;
}

std::shared_ptr<Connection> OpenFolderDatabase(const fs::path& data, bool demo_data) {
    const std::string path = (data / "qmhost.db").string();
    std::error_code ec;
    // Freshness is judged before OpenHostDatabase, so a missing or zero-byte file counts as new
    // even though opening may create it.
    const bool fresh = !fs::exists(path, ec) || fs::file_size(path, ec) == 0;
    DatabaseOptions options;
    options.demo_data = demo_data;
    std::shared_ptr<Connection> db = OpenHostDatabase(path, options);
    // A new demo database comes with cards of its patients for the simulated reader.
    if (fresh && demo_data)
        WriteDemoCardFile((data / LoadServiceSettings(data.string()).CardFile).string(), *db);
    return db;
}

}  // namespace

std::shared_ptr<Connection> OpenDataFolderDatabase(const std::string& data_dir, bool demo_data) {
    return OpenFolderDatabase(MadeDataFolder(data_dir), demo_data);
}

HostSession::HostSession(HostOptions options, std::shared_ptr<HostDialogs> dialogs)
    : options_(std::move(options)) {
    const fs::path data = MadeDataFolder(options_.DataDir);
    context_ = MakeDefaultContext(data.string());
    if (!options_.ProgramDir.empty()) context_->Paths.ProgramFolder = options_.ProgramDir;
    LogOptions log;
    log.FilePath = (data / "Log" / "qmhost.log").string();
    context_->Log = std::make_shared<HostLog>(log);
    context_->Dialogs = std::move(dialogs);
    database_path_ = (data / "qmhost.db").string();
    std::shared_ptr<Connection> db = OpenFolderDatabase(data, options_.DemoData);
    // The user is checked against the database before the connection is handed to the context; a
    // missing or disabled user ends construction with UserRefused.
    if (!options_.UserCode.empty()) {
        std::optional<HostUser> user = FindUser(*db, options_.UserCode);
        if (!user) throw UserRefused("用户[" + options_.UserCode + "]不存在.");
        if (user->Disabled) throw UserRefused("用户[" + options_.UserCode + "]已停用.");
        ApplyUser(*context_, *user);
    }
    AttachOpenDatabaseFile(*context_, std::move(db), database_path_);
    RegisterHostServices(context_, data.string());
    RegisterLookupWindows(context_);
    application_ = MakeHostApplication(context_);
}

HostSession::~HostSession() {
    try {
        Shutdown();
    } catch (...) {
        // The process is ending; the module has logged what it could.
    }
}

void HostSession::LoadModule(std::unique_ptr<ModuleLibrary> library) {
    // Without a library given, the module is loaded from ModulePath. The extension is kept only
    // when it reports itself initialised; otherwise its own reason, or the path when it gives
    // none, goes into the error.
    library_ = library ? std::move(library) : std::make_unique<ModuleLibrary>(options_.ModulePath);
    ComPtr<IQMExtention> extension = library_->CreateInstance(application_.Get());
    bool initialized = false;
    if (Failed(extension->GetInitialized(initialized)) || !initialized) {
        std::string reason;
        extension->GetLastError(reason);
        throw Error("模块未能初始化: " + (reason.empty() ? options_.ModulePath : reason));
    }
    extension_ = std::move(extension);
}

std::vector<MenuEntry> HostSession::Menu() {
    // The menu is whatever XML text the module answers; text that is empty or not XML yields no
    // entries.
    CommandOutcome menu = Execute(kCmdMenuXML, 0, "");
    return ParseMenu(menu.Text);
}

CommandOutcome HostSession::Execute(int32_t command, int32_t param, const std::string& text) {
    CommandOutcome out;
    if (!extension_) {
        out.Result = kExecFailed;
        out.Error = "模块未加载.";
        return out;
    }
    // Keeps the extension alive if a window asks the host to shut down meanwhile.
    ComPtr<IQMExtention> extension = extension_;
    // Text is both input and output. GetLastError is read when the call fails or the module
    // reports kExecFailed, and StatusText fills in only when a failed status left no reason.
    out.Text = text;
    Status status = extension->Execute(command, param, out.Text, out.Result);
    if (Failed(status) || out.Result == kExecFailed) {
        extension->GetLastError(out.Error);
        if (Failed(status) && out.Error.empty()) out.Error = StatusText(status);
    }
    return out;
}

int32_t HostSession::Shutdown() {
    if (!extension_) return kExecDone;
    CommandOutcome close = Execute(kCmdCanClose, 0, "");
    // Any answer other than kExecDone is a refusal: it is returned and the module stays loaded.
    if (close.Result != kExecDone) return close.Result;
    Execute(kCmdTerminate, 0, "");
    extension_.Reset();  // the module finalises when its last reference goes
    // The instance is released only after the host has dropped its own reference.
    library_->ReleaseInstance();
    return kExecDone;
}

namespace {

// Materialises a result while it stays within the limits of a query answer; a larger one ends
// the statement with an error instead of growing the host's memory without bound.
class BoundedResultSink : public ResultSetSink {
public:
    explicit BoundedResultSink(ResultSet& target) : ResultSetSink(target) {}
    void Begin(const std::vector<ColumnInfo>& columns) override {
        count_ = columns.size();
        ResultSetSink::Begin(columns);
    }
    void Row(const RowReader& row) override {
        // Rows are counted before any byte check, and each value is estimated at 16 bytes plus its
        // text, so a row of texts "ab", "" and "xyz" adds 48 + 5 = 53.
        if (++rows_ > kQueryMaxRows)
            throw Error("the result has more than " + std::to_string(kQueryMaxRows) +
                        " rows; narrow the statement");
        for (size_t i = 0; i < count_; ++i) bytes_ += 16 + row.Get(static_cast<int>(i)).text.size();
        if (bytes_ > kQueryMaxBytes)
            throw Error("the result holds more than " + std::to_string(kQueryMaxBytes >> 20) +
                        " MiB; narrow the statement");
        ResultSetSink::Row(row);
    }

private:
    size_t count_ = 0;
    size_t rows_ = 0;
    size_t bytes_ = 0;
};

}  // namespace

ResultSet HostSession::ReadOnlyQuery(const std::string& sql) {
    // Each call opens its own read-only connection on the database file; the path is quoted so its
    // characters cannot break the connection text.
    Connection connection("Driver=Embedded;Database=" + ConnectionText::Quote(database_path_) +
                          ";Mode=ReadOnly");
    connection.Open();
    ResultSet result;
    BoundedResultSink sink(result);
    connection.Run(sql, nullptr, &sink);
    return result;
}

}  // namespace qm::host
