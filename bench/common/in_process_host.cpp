/*
 * Builds and tears down the in-process host. The constructor makes a temporary folder named with
 * the process id, such as "qm_bench_admission_1234". It then wires the context, services and
 * lookup windows over the given database, and creates the module, throwing when the module does
 * not initialize. The destructor releases the module before the host application, then deletes the
 * folder.
 */
#include "bench/common/in_process_host.h"

#include <unistd.h>

#include <stdexcept>

#include "host/services/embedded_database.h"
#include "host/services/host_application.h"
#include "host/windows/host_windows.h"
#include "host/windows/lookup_window.h"

namespace qm::bench {

namespace fs = std::filesystem;

InProcessHost::InProcessHost(const std::string& name, std::shared_ptr<Connection> database)
    : folder(fs::temp_directory_path() / ("qm_bench_" + name + "_" + std::to_string(::getpid()))),
      app(platform),
      db(std::move(database)) {
    fs::create_directories(folder / "Work");
    // Platform failures become exceptions, so a broken window stops the benchmark instead of
    // continuing.
    platform.SetFailureHandler([](const std::string& what) { throw std::runtime_error(what); });
    ctx = host::MakeDefaultContext(folder.string());
    ctx->Paths.WorkFolder = (folder / "Work").string();
    ctx->User.UserId = 1;
    ctx->Dialogs = host::MakeWindowDialogs();
    host::AttachDatabaseConnection(*ctx, db);
    services = host::RegisterHostServices(ctx, folder.string());
    host::RegisterLookupWindows(ctx);
    host_app = host::MakeHostApplication(ctx);
    module = std::make_unique<ModuleInstance>(host_app);
    if (!module->Initialized()) throw std::runtime_error(module->LastError());
}

InProcessHost::~InProcessHost() {
    module.reset();
    host_app.Reset();
    std::error_code ignored;
    // The error_code overload lets a folder that cannot be removed stay behind without throwing
    // from the destructor.
    fs::remove_all(folder, ignored);
}

}  // namespace qm::bench
