#pragma once
// Every stored procedure of the host database, registered once; connections to the database
// share this registry.

#include <memory>

#include "platform/db/procedure.h"

namespace qm::host {

std::shared_ptr<const ProcedureRegistry> HostProcedures();

}  // namespace qm::host
