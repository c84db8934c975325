#pragma once
// One host context for a fuzz program: an in-memory database with the schema, the script store,
// the demo records and the host's procedures, a data folder with the demo card file, and the
// host's devices and components registered on it. Made on first use and kept until the program
// ends, as a host keeps its services; dialogs answer as a person who cancels.

#include <memory>

#include "host/services/host_context.h"
#include "host/services/host_services.h"
#include "platform/db/connection.h"

namespace qm::fuzz {

struct FuzzHost {
    std::shared_ptr<Connection> db;
    std::shared_ptr<host::HostContext> context;
    std::shared_ptr<host::HostServices> services;

    // The object or component of that name, made as a module asks for it.
    ComPtr<IInterface> Object(const char* name) const;
    ComPtr<IInterface> Component(const char* name) const;
};

FuzzHost& TheFuzzHost();

}  // namespace qm::fuzz
