#pragma once
// The module's entry: start-up at library load and the steps of CreateInstance. The exported
// functions of the library call these; tests call them directly.

#include <cstdint>

#include "api/application.h"
#include "package/TCasePackage.h"

namespace qm {

// Start-up at library load: the window classes of every folder are registered, the wrapper and
// the common utilities exist, the data layer's
// message box is the module's own, and the lifecycle handlers of the shared objects are
// registered in their order (resources, data module, lookup picker and printing, the grid
// toolkit's translation, privileges, the shared invoice). Starting again changes nothing.
void StartModule(TQmApplication& app);

// Undoes what start-up installed outside the application wrapper: the data layer's message box,
// the open-form registry and the links between window folders. A ModuleScope runs it at its end
// (the scope resets the wrapper and its shared objects itself).
void StopModule();

// The window classes of every subsystem folder, registered by name (replacing classes
// registered under the same names before).
void RegisterModuleWindows();

// The module's commands with their window classes, in their order: 300, 301, 302, 304, 305,
// 30501, 306, 307, 308, 309, 30502, 30401 (303 is not registered). A command
// whose window class no folder registers opens a placeholder window.
void RegisterModuleCommands(TCasePackage& package);

// CreateInstance: hands `host` to the wrapper, constructs the package ("Qm.Patient", kind 0,
// no required product), registers the commands and puts the package's extension interface,
// with one reference for the caller, into *result; initialised or not. Answers 0.
int32_t CreateModuleInstance(IQMExtention** result, IQmApplication* host, TQmApplication& app);

}  // namespace qm
