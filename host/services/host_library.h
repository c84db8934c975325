#pragma once
// The host library object: scripts, parameters, IDs and queries from the context's database;
// settings, user values, resources, workstation and log from the context; XML documents over
// pugixml. Without a database, scripts are empty, parameters are not found and the rest of the
// database services fail with "数据库未连接.".

#include <memory>

#include "api/library.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQMLibrary3> MakeHostLibrary(std::shared_ptr<HostContext> context);

}  // namespace qm::host
