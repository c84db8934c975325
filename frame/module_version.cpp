/*
 * Keeps the module's version text in a function-local static that holds zero digits until
 * LoadModuleVersion replaces it with the build's normalised file version. The default macro
 * applies when the build defines none.
 */
#include "frame/module_version.h"

#include "platform/text/sql_text.h"
#include "platform/text/strings.h"
#include "platform/text/version.h"

#ifndef QM_MODULE_FILE_VERSION
#define QM_MODULE_FILE_VERSION "0.0.0.0"
#endif

namespace qm {

namespace {
std::string& VersionText() {
    static std::string text = "0000.0000.0000.0000";
    return text;
}
}  // namespace

std::string ModuleVersionText(bool quoted) {
    return quoted ? QuotedStr(VersionText()) : VersionText();
}

void SetModuleVersionText(std::string_view file_version) {
    VersionText() = NormalizeVersionText(Trim(file_version));
}

void LoadModuleVersion() { SetModuleVersionText(QM_MODULE_FILE_VERSION); }

}  // namespace qm
