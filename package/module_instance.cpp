/*
 * Runs the module for one host inside a ModuleScope. The constructor registers StopModule as the
 * scope's end step, then starts the module and takes ownership of the extension it creates. The
 * destructor releases that extension before the scope member is destroyed.
 */
#include "package/module_instance.h"

#include "package/module_entry.h"
#include "platform/text/error.h"

namespace qm {

ModuleInstance::ModuleInstance(ComPtr<IQmApplication> host)
    : scope_({.host = host, .initialize = false}) {
    scope_.AtEnd(StopModule);
    StartModule(scope_.App());
    IQMExtention* raw = nullptr;
    CreateModuleInstance(&raw, host.Get(), scope_.App());
    // A missing extension is the only failure raised; an uninitialised one is kept.
    if (!raw) throw Error("The package was not created");
    extension_ = ComPtr<IQMExtention>::Adopt(raw);
}

ModuleInstance::~ModuleInstance() { Release(); }

void ModuleInstance::Release() {
    // Errors from the release are swallowed, so the destructor never throws.
    try {
        extension_.Reset();
    } catch (...) {
    }
}

TCasePackage& ModuleInstance::Package() const {
    if (!CasePackage()) throw Error("The package has been released");
    return *CasePackage();
}

bool ModuleInstance::Initialized() const {
    bool initialized = false;
    if (extension_) extension_->GetInitialized(initialized);
    return initialized;
}

std::string ModuleInstance::LastError() const {
    std::string text;
    if (extension_) extension_->GetLastError(text);
    return text;
}

}  // namespace qm
