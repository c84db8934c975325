#pragma once
// The patient windows as the command package knows them: their classes registered by name, so
// that commands 300 and 309 open them instead of stand-ins.

namespace qm {

// Registers the window classes of this folder; registering again changes nothing.
void RegisterPatientWindows();

}  // namespace qm
