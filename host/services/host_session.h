#pragma once
// One run of the reference host: the data folder with its embedded database, log, work and
// configuration folders; the host application object over them; the module library with its
// extension; the menu the module describes; and the orderly end (close query, termination,
// release of the extension, which makes the module finalise and log its shutdown).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/services/host_context.h"
#include "host/services/module_library.h"
#include "platform/db/connection.h"
#include "platform/db/result_set.h"
#include "platform/text/error.h"

namespace qm::host {

// The largest answer of a read-only query: enough for any list a window shows.
inline constexpr size_t kQueryMaxRows = 100000;
inline constexpr size_t kQueryMaxBytes = size_t{16} << 20;

struct HostOptions {
    std::string DataDir;     // database, "Log", "Work" and "Config" live here
    std::string ModulePath;  // the module library
    std::string ProgramDir;  // the host's program folder (companion libraries)
    bool DemoData = true;    // a database created now gets the demo records
    std::string UserCode;    // the user the session runs as (Core_Users); empty: the built-in
                             // administrator
};

// The session's user cannot run it: no user has the code, or the user is disabled.
class UserRefused : public Error {
public:
    using Error::Error;
};

// One item of the module's menu (an `Item` of its `FormList`).
struct MenuEntry {
    int32_t Command = 0;
    std::string FormClass;
    std::string Caption;
};

struct CommandOutcome {
    int32_t Result = 0;
    std::string Text;
    std::string Error;  // the module's last error when the result is 3 or the call failed
};

// The per-user data folder: $XDG_DATA_HOME/qmhost, else ~/.local/share/qmhost.
std::string DefaultDataDir();
// The database of a data folder, opened as a session opens it: the folder made when missing,
// the file "qmhost.db" created (with the demo records and, for the simulated card reader, the
// demo card file when `demo_data`) or upgraded in place. Raises Error with the reason when the
// folder or the database cannot be used.
std::shared_ptr<Connection> OpenDataFolderDatabase(const std::string& data_dir, bool demo_data);

// The folder of the running program.
std::string ProgramDir();
// The items of a `FormList` document (those with an ID that is a number), in order.
std::vector<MenuEntry> ParseMenu(const std::string& form_list_xml);

class HostSession {
public:
    // Creates the folders, opens (creating with demo data when asked) the database, opens the
    // log file, takes the user of UserCode and makes the host application object with
    // `dialogs`. Raises UserRefused for an unknown or disabled user, Error with the reason when
    // the data folder or database cannot be used.
    HostSession(HostOptions options, std::shared_ptr<HostDialogs> dialogs);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Loads the module (the library at ModulePath, unless one is given) and creates its
    // extension. Raises Error with the module's last error when it reports itself
    // uninitialised (the extension is released again).
    void LoadModule(std::unique_ptr<ModuleLibrary> library = nullptr);
    bool ModuleLoaded() const { return static_cast<bool>(extension_); }

    // The module's menu (command -1).
    std::vector<MenuEntry> Menu();
    // Executes a command of the module; a failing call is reported, never raised.
    CommandOutcome Execute(int32_t command, int32_t param, const std::string& text);

    // Close query, termination and release of the extension; nothing when no module is loaded.
    // Answers the close query's result (1 allowed, 3 refused while a modal window shows).
    int32_t Shutdown();

    HostContext& Context() { return *context_; }
    std::shared_ptr<HostContext> SharedContext() const { return context_; }
    const HostOptions& Options() const { return options_; }
    const std::string& DatabasePath() const { return database_path_; }
    // Runs a statement on a read-only connection to the database (checks by tests and
    // automation clients); raises the database's error.
    // Raises when the result exceeds kQueryMaxRows rows or about kQueryMaxBytes of cells.
    ResultSet ReadOnlyQuery(const std::string& sql);

private:
    HostOptions options_;
    std::string database_path_;
    std::shared_ptr<HostContext> context_;
    ComPtr<IQmApplication> application_;
    std::unique_ptr<ModuleLibrary> library_;
    ComPtr<IQMExtention> extension_;
};

}  // namespace qm::host
