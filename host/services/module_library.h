#pragma once
// A module library loaded into the host: its two exported functions. The library stays loaded
// for the life of the process, since windows and objects it made may outlive the extension.

#include <cstdint>
#include <string>

#include "api/module_entry.h"

namespace qm::host {

class ModuleLibrary {
public:
    // Loads the library; raises Error "无法加载模块 <path>: <reason>" when it cannot be loaded
    // or lacks CreateInstance or ReleaseInstance.
    explicit ModuleLibrary(const std::string& path);
    // A module linked into the program itself (in-process tests); `name` stands for the path.
    ModuleLibrary(std::string name, CreateInstanceFn create, ReleaseInstanceFn release);
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The module's extension, initialised or not (the caller checks GetInitialized).
    ComPtr<IQMExtention> CreateInstance(IQmApplication* app);
    int32_t ReleaseInstance();
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    CreateInstanceFn create_ = nullptr;
    ReleaseInstanceFn release_ = nullptr;
};

}  // namespace qm::host
