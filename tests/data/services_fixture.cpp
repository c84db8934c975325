/*
 * Builds a throwaway host for each test: a uniquely named temporary folder with optional
 * Services.ini and Cards.ini, an in-memory database prepared with demo data, and a context whose
 * dialogs are answered by QueuedDialogs. The database is opened and prepared before it is attached
 * to the context. Host services are registered before the ModuleScope runs the module's lifecycle
 * handlers over the host. CoreDM's connection is configured only once that scope exists. The
 * destructor drops the scope before deleting the folder.
 */
#include "tests/data/services_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "data/TCommonPOS.h"
#include "data/TCoreDM.h"
#include "data/TPrintPackage.h"
#include "data/TQMInvoice.h"
#include "data/TQMPrivileges.h"
#include "frame/TQmApplication.h"
#include "host/db/database.h"
#include "host/services/embedded_database.h"
#include "host/services/host_application.h"

namespace qm::testing {

// Every box is recorded and answered OK, whatever it asks, so tests inspect `messages` afterwards
// rather than steering the answer.
int32_t QueuedDialogs::MessageBox(const IQMMsgInfo& info) {
    messages.push_back(info);
    return kIdOk;
}

// Masking is recorded even when the box is then cancelled. Example: with two queued answers, a
// third box still appends to `masked`, but it returns false and leaves `value` as it was.
bool QueuedDialogs::InputBox(const std::string&, const std::string&, bool is_masked,
                             std::string& value) {
    masked.push_back(is_masked);
    if (typed.empty()) return false;
    value = typed.front();
    typed.pop_front();
    return true;
}

ServicesHost::ServicesHost(const std::string& services_ini, const std::string& cards_ini) {
    // The counter is shared by every fixture in the process. Together with the pid, it keeps
    // folders distinct across parallel test processes and across successive fixtures, for example
    // qm_services_4242_1 and then qm_services_4242_2.
    static std::atomic<int> serial{0};
    folder = std::filesystem::temp_directory_path() /
             ("qm_services_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
    std::filesystem::create_directories(folder);
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the host reads it.
    if (!services_ini.empty()) std::ofstream(folder / "Services.ini") << services_ini;
    if (!cards_ini.empty()) std::ofstream(folder / "Cards.ini") << cards_ini;

    // The in-memory database exists only while this connection lives, so each fixture starts from
    // fresh demo data.
    db = std::make_shared<Connection>("Database=:memory:");
    db->Open();
    host::DatabaseOptions options;
    options.demo_data = true;
    host::PrepareDatabase(*db, options);
    ctx = host::MakeDefaultContext(folder.string());
    // The work folder is placed under the data folder so that the destructor's remove_all also
    // deletes work files.
    ctx->Paths.WorkFolder = (folder / "Work").string();
    ctx->Dialogs = dialogs;
    host::AttachDatabaseConnection(*ctx, db);
    services = host::RegisterHostServices(ctx, folder.string());

    scope = std::make_unique<ModuleScope>(
        ModuleScope::Options{.host = host::MakeHostApplication(ctx),
                             .module_name = "Qm.Patient",
                             .handlers = {&CoreDMLifecycle, &PrintPackageLifecycle,
                                          &PrivilegesLifecycle, &InvoiceLifecycle}});
    CoreDM().ConfigureConnection();
}

ServicesHost::~ServicesHost() {
    // The module's state is torn down while the connection, context and folder still exist.
    scope.reset();
    // This overload reports failure through `ignored` instead of throwing, so a locked or
    // already-missing folder cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<std::string> ServicesHost::LogWith(const std::string& action) const {
    std::vector<std::string> found;
    for (const host::LogEntry& e : ctx->Log->Entries())
        if (e.Action == action) found.push_back(e.Source + "|" + e.Text);
    return found;
}

// The path is used as given, not relative to `folder`. A missing file yields an empty string.
std::string ServicesHost::ReadFile(const std::string& path) const {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ServicesHost::AddPatientWithStays() {
    db->Execute("INSERT INTO BCK1 (BCK01, BCK02, BCK03) VALUES (9901, 'T99', '测试病区')");
    db->Execute(
        "INSERT INTO VAA1 (VAA01, VAA03, VAA04, VAA05, ABW01, VAA75) "
        "VALUES (9001, 'T9001', 'ZY9001', '测试甲', '2', '2023-12-01 08:00:00')");
    db->Execute(
        "INSERT INTO VAE1 (VAE01, VAA01, VAE04, VAE44, VAE19, VAE11, VAE26, BCK01C) VALUES "
        "(90011, 9001, 0, 6, 1, '2024-01-05 09:00:00', '2024-01-20 10:00:00', 9901), "
        "(90012, 9001, 0, 5, 2, '2024-02-01 09:00:00', NULL, 9901), "
        "(90013, 9001, 0, 0, 2, '2024-03-01 09:00:00', NULL, 9901), "
        "(90014, 9001, 1, 2, 1, '2024-03-10 08:00:00', NULL, NULL), "
        "(90015, 9001, 0, 2, 2, '2024-03-12 10:00:00', NULL, 9901)");
}

}  // namespace qm::testing
