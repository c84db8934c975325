#pragma once
// The two functions a module library exports with C linkage, and their types for dlsym.

#include <cstdint>

#include "api/application.h"
#include "api/extension.h"

// Delivers the module's extension object in *result (with one reference for the caller),
// initialised or not: the host checks GetInitialized and GetLastError. `app` is the host
// application; the module keeps its own reference. Answers 0.
extern "C" int32_t CreateInstance(qm::IQMExtention** result, qm::IQmApplication* app);
// Answers 0 and does nothing: the module goes when the host releases the extension.
extern "C" int32_t ReleaseInstance();

namespace qm {

using CreateInstanceFn = int32_t (*)(IQMExtention** result, IQmApplication* app);
using ReleaseInstanceFn = int32_t (*)();

inline constexpr const char* kCreateInstanceSymbol = "CreateInstance";
inline constexpr const char* kReleaseInstanceSymbol = "ReleaseInstance";

}  // namespace qm
