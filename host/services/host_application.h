#pragma once
// The host application object handed to modules: the context's records, factories of host
// objects and named components, the host library (one per application object), window
// notices, the status hint, and the message and input boxes of the context's dialogs.

#include <memory>

#include "api/application.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQmApplication> MakeHostApplication(std::shared_ptr<HostContext> context);

}  // namespace qm::host
