#pragma once
// The host component "QM.System": report queries by ID (Core_ReportQueries). Function 23 takes
// the caller's "name=value" lines, shows the report's parameters in the report-query window
// for the user to confirm or change (unless a line "##NoDialog=1" says not to or the report is
// marked NoDialog), and answers result 1 with the line "$SQL" (the statement as hexadecimal
// text of its GBK bytes) and one line per ":name" parameter of the statement: the user's
// value, else the caller's, else the default of Core_ReportQueryParams, else empty. A
// cancelled window answers 2.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "api/extension.h"
#include "host/services/host_context.h"

namespace qm::host {

ComPtr<IQMExtention> MakeReportQueryComponent(std::shared_ptr<HostContext> context);

// One parameter the report-query window asks for.
struct ReportQueryField {
    std::string Name;
    std::string Caption;
    std::string Value;
};

// Shows the report-query window (class "THostReportQuery") modally; on OK answers true and the
// values typed. The toolkit's application must exist.
bool ShowReportQueryWindow(const std::string& caption, std::vector<ReportQueryField>& fields);

}  // namespace qm::host
