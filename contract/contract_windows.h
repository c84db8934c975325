#pragma once
// The contract-unit windows as the command package knows them: their classes registered by
// name, so that command 302 opens them instead of a stand-in.

namespace qm {

// Registers the window classes of this folder; registering again changes nothing.
void RegisterContractWindows();

}  // namespace qm
