#pragma once
// The module over the reference host in this process, as the window benchmarks drive it: a
// scripted platform that raises on a failure, the host's services over a given database, and
// the module's package loaded on them. The host's folder is a temporary one, removed at the end.

#include <filesystem>
#include <memory>
#include <string>

#include "api/application.h"
#include "host/services/host_context.h"
#include "host/services/host_services.h"
#include "package/module_instance.h"
#include "platform/db/connection.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/scripted_platform.h"

namespace qm::bench {

struct InProcessHost {
    // `name` tells the temporary folder apart; `db` is the open database the host works on.
    InProcessHost(const std::string& name, std::shared_ptr<Connection> database);
    ~InProcessHost();
    InProcessHost(const InProcessHost&) = delete;
    InProcessHost& operator=(const InProcessHost&) = delete;

    int64_t Value(const std::string& sql) { return db->Select(sql).rows[0][0].AsInt64(); }

    std::filesystem::path folder;
    ui::ScriptedPlatform platform;
    ui::Application app;
    std::shared_ptr<host::HostContext> ctx;
    std::shared_ptr<host::HostServices> services;
    std::shared_ptr<Connection> db;
    ComPtr<IQmApplication> host_app;
    std::unique_ptr<ModuleInstance> module;
};

}  // namespace qm::bench
