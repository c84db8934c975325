/*
 * Builds a fresh host for each test: a private temporary folder, a default host context over it,
 * an in-memory database seeded with the fixture's patients, the host services and lookup windows,
 * and the module loaded over the application made from that context. The database is seeded and
 * attached to the context before the services, lookup windows and module are made from it, and the
 * core clock is then pinned to 2024-03-08 09:00. Execute runs a package command through the
 * module's extension. Rows, Value and Exec work on the same connection the module was given.
 * Teardown releases the module before the application and then deletes the folder.
 */
#include "tests/patient/patient_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "data/TCoreDM.h"
#include "host/db/database.h"
#include "host/services/embedded_database.h"
#include "host/services/host_application.h"
#include "host/windows/host_windows.h"
#include "host/windows/lookup_window.h"
#include "package/module_instance.h"
#include "platform/text/error.h"
#include "platform/toolkit/grid_view.h"
#include "tests/common/seed.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

std::string NewFolder() {
    // The process id and a per-process serial keep each host's folder distinct, e.g.
    // qm_patient_4321_1 and then qm_patient_4321_2; remove_all clears what an earlier run with the
    // same id left behind.
    static int serial = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("qm_patient_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir / "Work");
    return dir.string();
}

}  // namespace

PatientHost::PatientHost(int32_t user_id, const std::string& cards, const std::string& services_ini)
    : folder(NewFolder()), ctx(host::MakeDefaultContext(folder)) {
    // The stream is a temporary that is destroyed, and so flushed and closed, at the end of the
    // statement, before any service can read the file.
    if (!cards.empty()) std::ofstream(folder + "/Cards.ini") << cards;
    if (!services_ini.empty()) std::ofstream(folder + "/Services.ini") << services_ini;
    ctx->Paths.WorkFolder = folder + "/Work";
    ctx->User.UserId = user_id;
    // Only users other than 1 get this name, which the rights test expects in its error text.
    if (user_id != 1) ctx->User.UserName = "护士甲";
    ctx->Dialogs = host::MakeWindowDialogs();
    db = std::make_shared<Connection>("Database=:memory:");
    db->Open();
    host::PrepareDatabase(*db);
    for (const std::string& sql : SeedStatements("patients")) db->Execute(sql);
    host::AttachDatabaseConnection(*ctx, db);
    services = host::RegisterHostServices(ctx, folder);
    host::RegisterLookupWindows(ctx);
    app = host::MakeHostApplication(ctx);

    module = std::make_unique<ModuleInstance>(app);
    if (!module->Initialized()) throw Error("The package did not initialise: " + LastError());
    // The list's registration window and the ages are counted from the workstation's date.
    CoreDM().SetClock([] { return DateTime::FromDateTime(2024, 3, 8, 9, 0, 0); });
}

PatientHost::~PatientHost() {
    // The module goes first, while the application it was made over is still held.
    module.reset();
    app.Reset();
    // The error_code overload keeps a failing removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

int32_t PatientHost::Execute(int32_t command, const std::string& text) {
    std::string inout = text;
    int32_t result = 0;
    module->Extension().Execute(command, 0, inout, result);
    // Idle runs the interface work the command left pending before the test looks at the windows.
    ui.Idle();
    return result;
}

// Guards against a module that has already been reset.
std::string PatientHost::LastError() { return module ? module->LastError() : std::string(); }

ui::Form& PatientHost::OpenForm(const std::string& class_name) {
    // Only a visible window counts; the first one of the class that is found is answered.
    for (ui::Form* f : ui::App().Forms())
        if (f->ClassName() == class_name && f->Visible()) return *f;
    throw Error("No open window " + class_name);
}

std::vector<std::vector<std::string>> PatientHost::Rows(const std::string& sql) {
    ResultSet r = db->Select(sql);
    std::vector<std::vector<std::string>> out;
    for (const auto& row : r.rows) {
        std::vector<std::string> texts;
        // Nulls become "<null>" so that they differ from an empty text, e.g. a VAA76 that was
        // never set.
        for (const Variant& v : row) texts.push_back(v.IsNull() ? "<null>" : v.AsText());
        out.push_back(std::move(texts));
    }
    return out;
}

std::string PatientHost::Value(const std::string& sql) {
    auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? "<none>" : rows[0][0];
}

void PatientHost::Exec(const std::string& sql) { db->Execute(sql); }

std::vector<std::string> ColumnTexts(const ui::GridTableView& view, const std::string& field) {
    std::vector<std::string> out;
    const ui::GridColumn* column = view.ColumnByField(field);
    // A field with no column raises instead of answering no texts.
    if (!column) throw Error("No column of " + field);
    for (int record : view.Records()) out.push_back(view.DisplayText(record, *column));
    return out;
}

}  // namespace qm::testing
