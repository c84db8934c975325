// Every command of the menu whose window is built opens that window, not a placeholder: a
// window folder whose registration the package forgot to call (or a linker dropped) would
// otherwise go unnoticed until a desk opened the command. A window class is built when a
// module folder holds the header named after it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "package/TCasePackage.h"
#include "tests/patient/patient_fixture.h"
#include "ui/TQmForm.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

// The module folder that holds `<class_name>.h`, or "" when no folder does.
std::string FolderOfClass(const std::string& class_name) {
    const char* root = std::getenv("QM_SOURCE_DIR");
    if (!root) return {};
    for (const char* folder :
         {"patient", "admission", "deposit", "frontpage", "contract", "insurance"})
        if (fs::exists(fs::path(root) / folder / (class_name + ".h"))) return folder;
    return {};
}

TEST(CommandWindows, EveryCommandOfABuiltWindowOpensItsOwnClass) {
    ASSERT_NE(std::getenv("QM_SOURCE_DIR"), nullptr);
    testing::PatientHost host;
    int built = 0;
    for (const TDllRegFormClass& reg : CasePackage()->Registrations()) {
        ASSERT_NE(reg.FormClass, nullptr) << reg.Cmd;
        const std::string folder = FolderOfClass(reg.FormClass->ClassName);
        if (folder.empty()) {
            EXPECT_TRUE(reg.FormClass->Placeholder) << reg.Cmd;
            continue;
        }
        ++built;
        EXPECT_FALSE(reg.FormClass->Placeholder)
            << "command " << reg.Cmd << " opens a placeholder, though " << folder << "/"
            << reg.FormClass->ClassName << ".h is built";
        TQmForm& form = reg.FormClass->Make(&ui::App());
        EXPECT_EQ(form.ClassName(), reg.FormClass->ClassName);
        delete &form;
    }
    EXPECT_GE(built, 2) << "the patient list and editor are built";
}

}  // namespace
}  // namespace qm
