#pragma once
// The host component "QM.Rate": receipt and invoice printing and the receipt numbers behind
// it (receipt_store.h). The factory hands out the invoice objects "IQMInvoice_SJ" (receipts)
// and "IQMInvoice_PJ" (invoices), and the component's extension under its own name. Its
// functions (api/components.h): 40 reprint, 42 choice of the receipt batch, 43 current
// receipt number, 44 number check, 45 named values, 46 business-password verification.
// Every print is recorded and its request written to the work folder as XML.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/dialogs.h"
#include "api/extension.h"
#include "api/print.h"
#include "host/services/host_context.h"
#include "host/services/service_settings.h"

namespace qm::host {

// One print the invoice objects or the reprint function were asked for.
struct InvoiceJob {
    std::string Object;   // "IQMInvoice_SJ", "IQMInvoice_PJ" or "QM.Rate"
    int32_t Command = 0;  // 1, 2, 3 (7 voids and prints nothing); 40 reprint
    int32_t Kind = 0;     // the receipt kind (second operation argument)
    std::string Request;  // the XML or the reprint's lines
    std::string File;     // written to the work folder
};

class RateService : public std::enable_shared_from_this<RateService> {
public:
    RateService(std::shared_ptr<HostContext> context,
                std::shared_ptr<const ServiceSettings> settings)
        : context_(std::move(context)), settings_(std::move(settings)) {}

    // The object the component's factory makes for `name`; raises Error for another name.
    // The service must be held by a shared_ptr.
    ComPtr<IInterface> MakeObject(const std::string& name);
    // The business-password check ("IQMCheckUser").
    ComPtr<IQMCheckUser> MakeCheckUser();

    const std::vector<InvoiceJob>& Jobs() const { return jobs_; }
    // The context the service was made for; raises Error once the host has ended. The context
    // owns the service (through its registered makers), so the service holds it weakly.
    HostContext& Context();
    const ServiceSettings& Settings() const { return *settings_; }
    // Records a job and writes its request to the work folder.
    void Record(InvoiceJob job);
    // Whether `typed` is the business password (an unset password verifies nothing).
    bool IsBusinessPassword(const std::string& typed) const;
    bool IsLoginPassword(const std::string& typed) const;

private:
    std::weak_ptr<HostContext> context_;
    std::shared_ptr<const ServiceSettings> settings_;
    std::vector<InvoiceJob> jobs_;
};

}  // namespace qm::host
