/*
 * Builds a test host around an in-memory database that the host prepares, with a Which table
 * reading "main", optionally a read-only second database file reading "slave", and the module
 * scope the data module runs in. CoreDm creates and configures the data module on first use, so
 * host settings must be changed before that call. LogWith and Actions read the host's in-memory
 * log, and the destructor releases everything and deletes the second file.
 */
#include "tests/data/data_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "host/db/database.h"
#include "host/services/embedded_database.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

// A database file of its own that answers "slave" from the table Which, so that a test sees
// which connection ran a statement.
std::string MakeSlaveFile() {
    // The process id and serial make each file name unique, so several hosts in one run or
    // concurrent runs never share a file.
    static int serial = 0;
    fs::path file = fs::temp_directory_path() / ("qm_data_slave_" + std::to_string(::getpid()) +
                                                 "_" + std::to_string(++serial) + ".db");
    fs::remove(file);
    Connection c("Database=" + file.string());
    c.Open();
    c.Execute("CREATE TABLE Which (Name VARCHAR(10))");
    c.Execute("INSERT INTO Which VALUES ('slave')");
    return file.string();
}

}  // namespace

DataHost::DataHost(bool with_slave) : ctx(host::MakeDefaultContext("/opt/qm")) {
    db = std::make_shared<Connection>("Database=:memory:");
    db->Open();
    host::PrepareDatabase(*db);
    db->Execute("CREATE TABLE Which (Name VARCHAR(10))");
    db->Execute("INSERT INTO Which VALUES ('main')");
    host::AttachDatabaseConnection(*ctx, db);
    if (with_slave) {
        slave_file = MakeSlaveFile();
        host::HostContext* c = ctx.get();
        // The second database opens the file read-only; the owner callback reads the user id
        // through the raw context pointer each time it is called, with 1 as the second member.
        ctx->Database = std::make_shared<host::EmbeddedHostDatabase>(
            db, "Database=" + slave_file + ";Mode=ReadOnly", [c] {
                return host::ParameterOwner{c->User.UserId, 1};
            });
    }
    app = host::MakeHostApplication(ctx);
    scope = std::make_unique<ModuleScope>(
        ModuleScope::Options{.host = app, .module_name = "Qm.Patient", .app = &qm});
}

DataHost::~DataHost() {
    // Released in reverse order of creation, the data module first, so nothing is freed before
    // what was built on it.
    dm.reset();
    scope.reset();
    app.Reset();
    ctx.reset();
    if (!slave_file.empty()) fs::remove(slave_file);
}

TCoreDM& DataHost::CoreDm() {
    if (!dm) {
        dm = std::make_unique<TCoreDM>(qm);
        // ConfigureConnection runs only with the first call, reading the context settings as they
        // are at that moment.
        dm->ConfigureConnection();
    }
    return *dm;
}

// Each entry is rendered as level|source|text, the form the tests compare against.
std::vector<std::string> DataHost::LogWith(const std::string& action) const {
    std::vector<std::string> out;
    for (const host::LogEntry& e : ctx->Log->Entries())
        if (e.Action == action)
            out.push_back(std::to_string(e.Level) + "|" + e.Source + "|" + e.Text);
    return out;
}

std::vector<std::string> DataHost::Actions() const {
    std::vector<std::string> out;
    for (const host::LogEntry& e : ctx->Log->Entries()) out.push_back(e.Action);
    return out;
}

void DataHost::ClearLog() { ctx->Log->ClearMemory(); }

// FillNames gives the table a single VAA05 field, appends one row per name and leaves the cursor
// on the first row.
void FillNames(MemTable& table, std::initializer_list<const char*> names) {
    table.AddField("VAA05", FieldType::String, 20);
    table.CreateTable();
    for (const char* name : names) {
        table.Append();
        table.FieldByName("VAA05").SetAsString(name);
        table.Post();
    }
    table.First();
}

}  // namespace qm::testing
