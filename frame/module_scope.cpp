/*
 * Guards the single module state with a static list of wrappers that live scopes hold. The
 * constructor claims a wrapper, then resets and configures it; if any step throws, it resets the
 * wrapper, drops the claim and rethrows. The destructor runs the undo steps newest first, ignoring
 * their exceptions, then resets the wrapper and releases it.
 */
#include "frame/module_scope.h"

#include <algorithm>

#include "platform/text/error.h"

namespace qm {
namespace {

std::vector<const TQmApplication*>& LiveScopes() {
    static std::vector<const TQmApplication*> live;
    return live;
}

}  // namespace

ModuleScope::ModuleScope(Options options) : app_(options.app ? *options.app : QmApplication()) {
    auto& live = LiveScopes();
    if (std::find(live.begin(), live.end(), &app_) != live.end())
        throw Error("The module's state is already held by another scope");
    // The claim is taken before configuring, so the catch below has to remove this entry again.
    live.push_back(&app_);
    try {
        app_.ResetToLoadState();
        app_.SetHostApplication(std::move(options.host));
        if (!options.module_name.empty()) app_.SetModuleName(std::move(options.module_name));
        app_.SetLibraryApplication(std::move(options.library_app));
        for (LifecycleHandler handler : options.handlers) app_.RegisterLifecycleHandler(handler);
        if (options.initialize) app_.Initialize();
    } catch (...) {
        app_.ResetToLoadState();
        live.erase(std::find(live.begin(), live.end(), &app_));
        throw;
    }
}

ModuleScope::~ModuleScope() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
    app_.ResetToLoadState();
    auto& live = LiveScopes();
    live.erase(std::find(live.begin(), live.end(), &app_));
}

}  // namespace qm
