/*
 * Builds one host shared by all fuzz inputs: an in-memory demo database, a card file and host
 * services rooted in a new temporary folder, with dialogs that always cancel. TheFuzzHost makes it
 * on first use and never frees it; the folder is removed at exit. Object and Component look up a
 * factory by name and call it.
 */
#include "fuzz/fuzz_host_context.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/records.h"
#include "host/db/database.h"
#include "host/devices/card_file.h"
#include "host/services/embedded_database.h"

namespace qm::fuzz {
namespace {

// Every message box answers Cancel and every input box is declined, so no input waits on a user.
class CancellingDialogs : public host::HostDialogs {
public:
    int32_t MessageBox(const IQMMsgInfo&) override { return kIdCancel; }
    bool InputBox(const std::string&, const std::string&, bool, std::string&) override {
        return false;
    }
};

std::string TheFolder;

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(TheFolder, ignored);
}

FuzzHost* MakeFuzzHost() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    TheFolder = pattern;
    // Removal waits for exit because the context and services go on using the folder.
    std::atexit(RemoveFolder);

    auto* host = new FuzzHost;
    host->db = std::make_shared<Connection>("Database=:memory:");
    host->db->Open();
    host::PrepareDatabase(*host->db, {.demo_data = true});
    host::WriteDemoCardFile((std::filesystem::path(pattern) / "Cards.ini").string(), *host->db);
    host->context = host::MakeDefaultContext(pattern);
    host->context->Dialogs = std::make_shared<CancellingDialogs>();
    host::AttachDatabaseConnection(*host->context, host->db);
    host->services = host::RegisterHostServices(host->context, pattern);
    return host;
}

}  // namespace

ComPtr<IInterface> FuzzHost::Object(const char* name) const {
    // at throws std::out_of_range for a name with no factory; the factory is called with 0 and the
    // name.
    return context->Objects.at(name)(0, name);
}

ComPtr<IInterface> FuzzHost::Component(const char* name) const {
    return context->Components.at(name)(0, name);
}

FuzzHost& TheFuzzHost() {
    // Function-local static: made once on the first call and never deleted.
    static FuzzHost* host = MakeFuzzHost();
    return *host;
}

}  // namespace qm::fuzz
