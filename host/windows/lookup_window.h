#pragma once
// The host's lookup window ("IQMDataPicker"), shown modally in the window toolkit so that a
// person and the automation protocol answer it like every other window.
//
// The lookup window runs the numbered script on the host's database, its format directives
// filled from the first argument list, and shows the rows in a grid ("cg_Rows") under a
// search box ("edt_Search"). The rows shown are those with a cell containing the search text
// (letters in any case); the first of them is focused, or the row whose key field (property
// 8) holds the current value (property 6). OK, Enter or a double-click chooses the focused
// row. Property 4 is the window's caption; properties 2 and 7 and the second argument list
// are kept for scripts that want them and not read by the window.

#include <memory>

#include "api/dialogs.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQMDataPicker> MakeLookupWindow(std::shared_ptr<HostContext> context);

// Registers it and the find window (find_window.h) on the context as "IQMDataPicker" and
// "IQMFindDialog".
void RegisterLookupWindows(const std::shared_ptr<HostContext>& context);

}  // namespace qm::host
