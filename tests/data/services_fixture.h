#pragma once
// The module's wrapper (QmApplication) attached to a reference host with an in-memory embedded
// database and the host's devices and components configured from a temporary data folder.
// Message and input boxes of the host are answered from queues and recorded.

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frame/module_scope.h"
#include "host/services/host_context.h"
#include "host/services/host_services.h"
#include "platform/db/connection.h"

namespace qm::testing {

class QueuedDialogs : public host::HostDialogs {
public:
    int32_t MessageBox(const IQMMsgInfo& info) override;
    bool InputBox(const std::string& caption, const std::string& prompt, bool masked,
                  std::string& value) override;

    std::vector<IQMMsgInfo> messages;
    std::vector<bool> masked;       // masking of each input box shown
    std::deque<std::string> typed;  // answers of input boxes; none left: cancelled
};

class ServicesHost {
public:
    // `services_ini` and `cards_ini` become the data folder's files (empty: no file).
    explicit ServicesHost(const std::string& services_ini = {}, const std::string& cards_ini = {});
    ~ServicesHost();
    ServicesHost(const ServicesHost&) = delete;
    ServicesHost& operator=(const ServicesHost&) = delete;

    // Host log entries with that action, as "source|text".
    std::vector<std::string> LogWith(const std::string& action) const;
    std::string ReadFile(const std::string& path) const;
    // A patient of the tests' own (9001 测试甲, inpatient number ZY9001, ward 9901 测试病区)
    // with a stay of each kind: 90011 discharged, 90012 cancelled, 90013 booked, 90014 under
    // observation and 90015 in hospital.
    void AddPatientWithStays();

    std::filesystem::path folder;  // data folder; the work folder is folder/Work
    std::shared_ptr<Connection> db;
    std::shared_ptr<host::HostContext> ctx;
    std::shared_ptr<QueuedDialogs> dialogs = std::make_shared<QueuedDialogs>();
    std::shared_ptr<host::HostServices> services;
    // The module's state over the host; reset when the fixture ends.
    std::unique_ptr<ModuleScope> scope;
};

}  // namespace qm::testing
