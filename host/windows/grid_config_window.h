#pragma once
// The host's grid-layout service ("IQMGridConfig"): one layout document per user, module, window
// class and grid, kept in the embedded database (Core_GridLayouts), and the layout window
// (表格设置) in which the user orders the columns, shows or hides them, renames them, sets their
// widths and the grid's row numbers, footer, group box and automatic widths. Only 确定 stores the
// edited document.

#include <memory>

#include "api/dialogs.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQMGridConfig> MakeGridConfigWindow(std::shared_ptr<HostContext> context);

}  // namespace qm::host
