/*
 * Wraps a module's two entry points, found with dlopen and dlsym or passed in directly for a
 * module linked into the program. A missing library, symbol or extension is turned into an Error.
 */
#include "host/services/module_library.h"

#include <dlfcn.h>

#include "platform/text/error.h"

namespace qm::host {

ModuleLibrary::ModuleLibrary(const std::string& path) : path_(path) {
    auto fail = [&](const std::string& reason) {
        throw Error("无法加载模块 " + path + ": " + reason);
    };
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
    // at a later call. The handle is not stored anywhere.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        fail(reason ? reason : "dlopen");
    }
    create_ = reinterpret_cast<CreateInstanceFn>(dlsym(handle, kCreateInstanceSymbol));
    release_ = reinterpret_cast<ReleaseInstanceFn>(dlsym(handle, kReleaseInstanceSymbol));
    if (!create_ || !release_) fail("没有 CreateInstance 或 ReleaseInstance");
}

ModuleLibrary::ModuleLibrary(std::string name, CreateInstanceFn create, ReleaseInstanceFn release)
    : path_(std::move(name)), create_(create), release_(release) {}

ComPtr<IQMExtention> ModuleLibrary::CreateInstance(IQmApplication* app) {
    IQMExtention* raw = nullptr;
    create_(&raw, app);
    // A module that leaves the out pointer null is refused here rather than handed on.
    if (!raw) throw Error("模块没有交出扩展接口: " + path_);
    return ComPtr<IQMExtention>::Adopt(raw);
}

int32_t ModuleLibrary::ReleaseInstance() { return release_(); }

}  // namespace qm::host
