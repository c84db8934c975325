// The two functions the library exports; every other symbol of the library stays inside it.

#include "api/module_entry.h"
#include "package/module_entry.h"

namespace {

// Module start-up when the host loads the library.
struct ModuleLoad {
    ModuleLoad() { qm::StartModule(qm::QmApplication()); }
} g_module_load;

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t CreateInstance(qm::IQMExtention** result,
                                                                         qm::IQmApplication* app) {
    if (result) *result = nullptr;
    try {
        return qm::CreateModuleInstance(result, app, qm::QmApplication());
    } catch (...) {
        // Nothing may cross into the host; without an extension the host reports the failure.
        return qm::kFail;
    }
}

extern "C" __attribute__((visibility("default"))) int32_t ReleaseInstance() { return 0; }
