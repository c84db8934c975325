#include "tests/scenarios/scenario_hosts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "host/automation/automation.h"
#include "host/automation/interactive_platform.h"
#include "host/db/database.h"
#include "host/services/host_session.h"
#include "host/services/module_library.h"
#include "host/windows/host_windows.h"
#include "platform/toolkit/application.h"
#include "tests/e2e/host_process.h"

namespace qm::testing {

using nlohmann::json;

namespace {

// The host's loops take their events from the scenario: each time the host waits for a
// message, the player checks the last step and hands over the next message.
class ScenarioSource : public host::EventSource {
public:
    ScenarioSource(ScenarioPlayer& player, host::AutomationProtocol& protocol)
        : player_(player), protocol_(protocol) {}

    Wait HandleNext(int) override {
        json message = player_.Turn([this](const json& m) { return protocol_.Handle(m); });
        if (message.is_null()) return Wait::Closed;
        player_.Answered(protocol_.Handle(message));
        return Wait::Handled;
    }

private:
    ScenarioPlayer& player_;
    host::AutomationProtocol& protocol_;
};

}  // namespace

void PrepareData(const Scenario& scenario, const std::filesystem::path& folder) {
    std::unique_ptr<Connection> db =
        host::OpenHostDatabase((folder / "qmhost.db").string(), {.demo_data = true});
    for (const std::string& sql : scenario.setup) db->Execute(sql);
    // The host in this process takes the data folder as its program folder: the insurance
    // component's library is found there as beside qmhost (the centre's settings decide
    // whether the component is handed out).
    std::ofstream(folder / "QmInsurance.Dll") << "Qm.Insurance\n";
}

void PlayInProcess(const Scenario& scenario, const std::filesystem::path& folder,
                   CreateInstanceFn create, ReleaseInstanceFn release) {
    host::InteractivePlatform platform;
    ui::Application application(platform);
    application.SetTitle("Quillmere");  // as qmhost names itself
    host::HostOptions options;
    options.DataDir = folder.string();
    host::HostSession session(options, host::MakeWindowDialogs());
    host::AutomationProtocol protocol(session);
    ScenarioPlayer player(scenario);
    ScenarioSource source(player, protocol);
    platform.SetEventSource(&source);
    session.LoadModule(std::make_unique<host::ModuleLibrary>("(linked in)", create, release));
    platform.Pump([] { return false; });
    session.Shutdown();
}

void PlayInHostProcess(const Scenario& scenario, const std::filesystem::path& folder,
                       const std::string& qmhost, const std::string& module) {
    HostProcess host(qmhost, {"--automation", "--data", folder.string(), "--module", module});
    json ready = host.Receive();
    ASSERT_EQ(ready.value("event", ""), "ready") << ready.dump();
    ScenarioPlayer player(scenario);
    // Reads until the answer with the id; with `modal`, also until a window starts waiting
    // (the message's answer then comes later). Other answers go to the player.
    auto read_until = [&](const json& id, bool modal) -> json {
        while (true) {
            json line = host.Receive();
            if (line.contains("event")) {
                if (modal && line["event"] == "modal") return nullptr;
                continue;
            }
            if (line.value("id", json()) == id) return line;
            player.Answered(line);
        }
    };
    int checks = 0;
    auto call = [&](const json& message) {
        json check = message;
        check["id"] = "check " + std::to_string(++checks);
        host.Send(check);
        return read_until(check["id"], false);
    };
    for (json message = player.Turn(call); !message.is_null(); message = player.Turn(call)) {
        host.Send(message);
        json answer = read_until(message["id"], true);
        if (!answer.is_null()) player.Answered(answer);
    }
    EXPECT_TRUE(call({{"op", "quit"}}).value("ok", false));
    EXPECT_EQ(host.Wait(), 0);
}

}  // namespace qm::testing
