#pragma once
// The module as a host runs it, as one object: the module's state in a ModuleScope, the module
// started (StartModule) and its package created over the host (CreateModuleInstance). When it
// ends, the host's reference to the package goes (its windows are freed and the database
// detached), the hooks the module installed are removed and the scope resets everything else.
// Tests make one per test instead of starting and stopping the module by hand.

#include "api/extension.h"
#include "frame/module_scope.h"
#include "package/TCasePackage.h"

namespace qm {

class ModuleInstance {
public:
    // Raises when the package was not created; `initialized` may still be false (a host that
    // refused it), which Initialized() tells.
    explicit ModuleInstance(ComPtr<IQmApplication> host);
    ~ModuleInstance();
    ModuleInstance(const ModuleInstance&) = delete;
    ModuleInstance& operator=(const ModuleInstance&) = delete;

    IQMExtention& Extension() const { return *extension_; }
    TCasePackage& Package() const;
    ModuleScope& Scope() { return scope_; }
    bool Initialized() const;
    // The extension's last error text.
    std::string LastError() const;
    // Releases the host's reference now (as the host does at shutdown); idempotent.
    void Release();

private:
    ModuleScope scope_;
    ComPtr<IQMExtention> extension_;
};

}  // namespace qm
