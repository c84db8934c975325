// Every scenario of the window folders, played in this process and against the host program.

#include <gtest/gtest.h>

#include "frame/TQmApplication.h"
#include "frame/module_scope.h"
#include "package/module_entry.h"
#include "tests/common/temp_folder.h"
#include "tests/scenarios/scenario_hosts.h"

namespace qm::testing {
namespace {

// The module linked into this program, started afresh for each host session as the library
// is when a host loads it.
int32_t CreateLinkedModule(IQMExtention** result, IQmApplication* app) {
    TQmApplication& qm = QmApplication();
    StartModule(qm);
    return CreateModuleInstance(result, app, qm);
}

int32_t ReleaseLinkedModule() {
    QmApplication().SetHostApplication(ComPtr<IQmApplication>());
    return 0;
}

class Scenarios : public ::testing::TestWithParam<std::string> {
protected:
    Scenario scenario = ReadScenario(std::filesystem::path(QM_SCENARIOS_DIR) / GetParam());
    TempFolder data{"qm-scenario"};
};

TEST_P(Scenarios, InProcess) {
    PrepareData(scenario, data.Path());
    // The module's state for this scenario alone, whatever the scenario leaves behind.
    ModuleScope module_state({.initialize = false});
    module_state.AtEnd(StopModule);
    PlayInProcess(scenario, data.Path(), CreateLinkedModule, ReleaseLinkedModule);
}

TEST_P(Scenarios, HostProcess) {
    PrepareData(scenario, data.Path());
    // Each scenario starts at a fresh workstation: the admission window keeps its check buttons
    // (连续增加, 检索病人信息) in a settings file of the host's program folder, which the windows of
    // earlier scenarios wrote when they closed.
    std::error_code ignored;
    std::filesystem::remove(
        std::filesystem::path(QMHOST_PATH).parent_path() / "Config" / "ContinueSel.ini", ignored);
    PlayInHostProcess(scenario, data.Path(), QMHOST_PATH, QMPATIENT_PATH);
}

std::vector<std::string> ScenarioFiles(const std::string& folder) {
    std::vector<std::string> paths;
    for (const std::string& name :
         CaseFileNames(std::filesystem::path(QM_SCENARIOS_DIR) / folder, ".scenario"))
        paths.push_back(folder + "/" + name);
    return paths;
}

std::string NameOf(const ::testing::TestParamInfo<std::string>& info) {
    return TestNameOf(info.param.substr(info.param.rfind('/') + 1));
}

INSTANTIATE_TEST_SUITE_P(Patient, Scenarios, ::testing::ValuesIn(ScenarioFiles("patient")), NameOf);
INSTANTIATE_TEST_SUITE_P(Admission, Scenarios, ::testing::ValuesIn(ScenarioFiles("admission")),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(Deposit, Scenarios, ::testing::ValuesIn(ScenarioFiles("deposit")), NameOf);
INSTANTIATE_TEST_SUITE_P(FrontPage, Scenarios, ::testing::ValuesIn(ScenarioFiles("frontpage")),
                         NameOf);
INSTANTIATE_TEST_SUITE_P(Contract, Scenarios, ::testing::ValuesIn(ScenarioFiles("contract")),
                         NameOf);

}  // namespace
}  // namespace qm::testing
