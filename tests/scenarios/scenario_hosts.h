#pragma once
// The two hosts a scenario is played against: the host session inside this process and a
// qmhost --automation process. Both start on a data folder prepared the same way and take the
// scenario's messages through the same automation protocol, so a scenario must give the same
// results in both.

#include <filesystem>
#include <string>

#include "api/module_entry.h"
#include "tests/scenarios/scenario.h"

namespace qm::testing {

// The host's database with its demo records in the folder, and the scenario's setup rows.
void PrepareData(const Scenario& scenario, const std::filesystem::path& folder);

// A host session over the module linked into this program (`create`, `release`), its
// automation protocol, and the host's loops pumping the scenario's messages.
void PlayInProcess(const Scenario& scenario, const std::filesystem::path& folder,
                   CreateInstanceFn create, ReleaseInstanceFn release);

// The program `qmhost` with the module library `module`, talked to through its standard input
// and output; it must end cleanly after the scenario.
void PlayInHostProcess(const Scenario& scenario, const std::filesystem::path& folder,
                       const std::string& qmhost, const std::string& module);

}  // namespace qm::testing
