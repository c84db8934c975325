#pragma once
// The host library's abbreviation and money-text services, over the host language services.

#include <memory>
#include <string>

#include "host/lang/abbreviation.h"
#include "host/services/host_context.h"

namespace qm::host {

// The five-stroke table is read on the first abbreviation asked for, so hosts that never ask
// pay nothing; a table that cannot be read fails that call with the reason.
std::shared_ptr<HostTextServices> MakeLanguageServices(
    std::string wubi_table_path = kDefaultWubiTablePath);

}  // namespace qm::host
