#pragma once
// The host component "Qm.Print": a simulated report printer. It keeps the report variables
// ("SetVars" lines), prepares the report data of a data-set code by running the code's
// statements (Core_PrintDataSets) with the variables as parameters, and answers preview,
// print and design of a report format (Core_ReportFormats) by recording what was asked and
// writing the report data as XML into the work folder. A later printer renders documents
// from the same data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/print.h"
#include "host/services/host_context.h"
#include "host/services/service_settings.h"

namespace qm::host {

// One preview, printout or design the printer was asked for.
struct PrintJob {
    std::string Kind;  // "Preview", "Print", "Design"
    int32_t ReportNo = 0;
    int32_t Flag1 = 0;
    int32_t Flag2 = 0;
    bool EnabledPrint = true;
    std::string DataSetCode;  // of the last LoadData, empty when none
    std::string Vars;         // the variables as "name=value" lines
    std::string File;         // the report data written for it
};

// What every print object of one host shares: settings and the journal of jobs.
class PrintService : public std::enable_shared_from_this<PrintService> {
public:
    PrintService(std::shared_ptr<HostContext> context,
                 std::shared_ptr<const ServiceSettings> settings)
        : context_(std::move(context)), settings_(std::move(settings)) {}

    // A new print object (the component's factory hands out one per request); the service
    // must be held by a shared_ptr.
    ComPtr<IQMPrint2> MakePrintObject();

    const std::vector<PrintJob>& Jobs() const { return jobs_; }
    // The context the service was made for; raises Error once the host has ended. The context
    // owns the service (through its registered makers), so the service holds it weakly.
    HostContext& Context();
    const ServiceSettings& Settings() const { return *settings_; }
    void Record(PrintJob job) { jobs_.push_back(std::move(job)); }

private:
    std::weak_ptr<HostContext> context_;
    std::shared_ptr<const ServiceSettings> settings_;
    std::vector<PrintJob> jobs_;
};

}  // namespace qm::host
