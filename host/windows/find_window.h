#pragma once
// The host's find window ("IQMFindDialog", "HostFind"), shown modally in the window toolkit so
// that a person and the automation protocol answer it like every other window: a text, "match
// case", "upwards" and "current column only" switches, 查找 and 关闭. 查找 asks the installed
// find handler; without one it searches the dataset itself from the record after the current
// one (before it upwards) for a field whose text contains the typed text, and makes that record
// current or tells that none was found.

#include <memory>

#include "api/dialogs.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQMFindDialog> MakeFindWindow(std::shared_ptr<HostContext> context);

}  // namespace qm::host
