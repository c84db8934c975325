#pragma once
// The database the host's devices and components keep their records in: the embedded
// database behind the host context.

#include "host/services/host_context.h"
#include "platform/db/connection.h"

namespace qm::host {

// Raises Error "数据库未连接." when the context has no embedded database.
Connection& ServiceDb(HostContext& context);

// Writes a host log entry of the host itself (module "Quillmere").
void HostLogWrite(HostContext& context, int32_t level, const std::string& source,
                  const std::string& action, const std::string& text);

}  // namespace qm::host
