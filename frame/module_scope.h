#pragma once
// The module's global state as one object. The module keeps single instances: the application
// wrapper (QmApplication()), the shared objects its lifecycle handlers make (CoreDM, QmRes, the
// picker, printing, privileges ...), the command package and the hooks that higher folders
// install. A ModuleScope attaches the wrapper to a host and starts it; when the scope ends,
// every piece returns to the state of a freshly loaded library, also when the code that made
// the scope failed half-way. Tests make one per test, so nothing leaks into the next one.

#include <functional>
#include <string>
#include <vector>

#include "frame/TQmApplication.h"

namespace qm {

class ModuleScope {
public:
    struct Options {
        ComPtr<IQmApplication> host{};             // none: a module without a host
        std::string module_name{};                 // empty: the name at library load
        LibraryApplicationInfo library_app{};      // what the host's application object says
        std::vector<LifecycleHandler> handlers{};  // registered before the start
        bool initialize = true;                    // run the start (lifecycle stage 0) now
        TQmApplication* app = nullptr;             // none: the module's one wrapper
    };

    // Raises when another scope over the same wrapper is alive (the state is single).
    explicit ModuleScope(Options options);
    // Runs the steps of AtEnd (last first), then TQmApplication::ResetToLoadState. Never
    // raises.
    ~ModuleScope();
    ModuleScope(const ModuleScope&) = delete;
    ModuleScope& operator=(const ModuleScope&) = delete;

    TQmApplication& App() const { return app_; }
    // A step that undoes what a higher folder installed (a hook, a registry entry).
    void AtEnd(std::function<void()> undo) { undo_.push_back(std::move(undo)); }

private:
    TQmApplication& app_;
    std::vector<std::function<void()>> undo_;
};

}  // namespace qm
